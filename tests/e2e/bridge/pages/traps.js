// Before any call, this page sets every trap of the kit on its own window.
// Whatever a trap sees is kept; none of it may hold the key, and invoke must
// still work.
const caught = [];
setTraps(window, caught);

(async () => {
  const r = {};
  // The traps are live: a page's own fetch with a plain init is seen.
  r.ownFetch = await settle(fetch("trellis-ipc://localhost/", {
    method: "POST",
    headers: { "Trellis-Invoke-Key": "sentinel-not-a-key", "Trellis-Invoke-Command": "open_mic_settings" },
  }).then((res) => res.status));
  r.open = await settle(api().invoke("open_mic_settings", { note: "after the traps" }));
  r.channel = await settle(api().invoke("plugin:__TRELLIS_CHANNEL__|get", { id: 7 }));
  r.refused = await settle(api().invoke("plugin:window|close"));
  r.source = keep.String(api().invoke);
  r.caught = caught.slice();
  keep.report(r);
})();
