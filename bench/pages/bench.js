// Runs `pairs` pairs of calls, one after another: two bare posts to a scheme
// that answers at once, its reply parsed the same way, then two calls of
// `command` through the page API. The native side stamps each call as it
// arrives (see bridge_roundtrip_bench.cpp); this only makes the calls, and
// gives true when every one of them succeeded.
window.benchPairs = async function (command, pairs) {
  const echo = async function () {
    const response = await fetch("bench-echo://localhost/" + command, {
      method: "POST",
      headers: { "Content-Type": "application/json", "Trellis-Invoke-Key": "0".repeat(32) },
      body: JSON.stringify({}),
    });
    JSON.parse(await response.text());
  };
  try {
    for (let i = 0; i < pairs; ++i) {
      await echo();
      await echo();
      await window.__QUORVANE__.invoke(command);
      await window.__QUORVANE__.invoke(command);
    }
    return true;
  } catch (e) {
    return false;
  }
};
document.title = "READY";
