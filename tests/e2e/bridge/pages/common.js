// Runs one call and says how it ended: {ok: value} or {err: value}; a
// rejection that is no reply (a refused request) becomes {failed: name}.
async function settle(promise) {
  try {
    return { ok: await promise };
  } catch (e) {
    if (e instanceof Error) return { failed: e.name };
    return { err: e };
  }
}
function api() {
  return window.__QUORVANE__;
}
// Hands the results to the test host when they are too long for a title.
function report(r) {
  fetch("e2e-done://localhost/?" + encodeURIComponent(JSON.stringify(r)));
}
