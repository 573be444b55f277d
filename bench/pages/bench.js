// Runs `count` calls one after another and gives the total in milliseconds:
// "invoke" through the page API to dispatch_command and back, or "echo", a
// bare post to a scheme that answers the body at once, parsed the same way.
window.bench = async function (kind, count) {
  const start = performance.now();
  for (let i = 0; i < count; ++i) {
    if (kind === "invoke") {
      await window.__QUORVANE__.invoke("open_mic_settings");
    } else {
      const response = await fetch("bench-echo://localhost/open_mic_settings", {
        method: "POST",
        headers: { "Content-Type": "application/json", "Trellis-Invoke-Key": "0".repeat(32) },
        body: JSON.stringify({}),
      });
      JSON.parse(await response.text());
    }
  }
  return performance.now() - start;
};
document.title = "READY";
