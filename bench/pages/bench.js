// Runs `pairs` pairs of calls, one after another: two bare posts to a scheme
// that answers at once, its reply parsed the same way, then two calls of
// `command`. Without `key` the calls go through the page API. With it, the
// page posts each call to the command scheme itself, in the form the page
// API's transport uses, so the hand-over between the two script worlds is
// left out. The native side stamps each call as it arrives (see
// bridge_roundtrip_bench.cpp); this only makes the calls, and gives true when
// every one of them succeeded.
window.benchPairs = async function (command, pairs, key) {
  const echo = async function () {
    const response = await fetch("bench-echo://localhost/" + command, {
      method: "POST",
      headers: { "Content-Type": "application/json", "Trellis-Invoke-Key": "0".repeat(32) },
      body: JSON.stringify({}),
    });
    JSON.parse(await response.text());
  };
  const direct = async function () {
    const response = await fetch("trellis-ipc://localhost/", {
      method: "POST",
      headers: {
        "Trellis-Invoke-Key": key,
        "Trellis-Invoke-Command": encodeURIComponent(command),
        "Trellis-Invoke-Args": encodeURIComponent(JSON.stringify({})),
      },
    });
    const value = JSON.parse(await response.text());
    if (response.status !== 200) throw new Error(value);
  };
  const call = key === null ? () => window.__QUORVANE__.invoke(command) : direct;
  try {
    for (let i = 0; i < pairs; ++i) {
      await echo();
      await echo();
      await call();
      await call();
    }
    return true;
  } catch (e) {
    return false;
  }
};
document.title = "READY";
