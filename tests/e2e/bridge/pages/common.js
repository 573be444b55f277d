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
