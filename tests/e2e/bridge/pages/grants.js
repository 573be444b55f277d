// A page of the shell's own origin trying module commands the table grants,
// one of an unregistered module, ungranted ones, the channel fetch and an own
// command: what each row of the gate's outcomes gives from a real page.
(async () => {
  const r = {};
  r.granted = await settle(api().invoke("plugin:window|inner_size"));
  r.tray = await settle(api().invoke("plugin:tray|new"));
  r.close = await settle(api().invoke("plugin:window|close"));
  r.log = await settle(api().invoke("plugin:log|log"));
  r.channel = await settle(api().invoke("plugin:__TRELLIS_CHANNEL__|get", { id: 7 }));
  r.own = await settle(api().invoke("open_mic_settings"));
  document.title = "DONE " + encodeURIComponent(JSON.stringify(r));
})();
