// The main window's page from a remote origin.
(async () => {
  const r = {};
  r.open = await settle(api().invoke("open_mic_settings"));
  r.reset = await settle(api().invoke("reset_webview_mic_permission"));
  r.title = await settle(api().invoke("plugin:window|title"));
  r.channel = await settle(api().invoke("plugin:__TRELLIS_CHANNEL__|get", { id: 7 }));
  document.title = "DONE " + encodeURIComponent(JSON.stringify(r));
})();
