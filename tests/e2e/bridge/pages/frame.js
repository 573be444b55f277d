// A remote frame inside a local page: refused like any remote page.
(async () => {
  const r = {};
  r.open = await settle(api().invoke("open_mic_settings"));
  r.reset = await settle(api().invoke("reset_webview_mic_permission"));
  parent.postMessage(r, "*");
})();
