// A page of the shell's own origin: calls both commands and names that must
// be declined, sends requests that must run nothing, and embeds a frame of
// the remote origin that tries the commands too.
const declined = [
  "Open_mic_settings", "open_mic_settingS", "open_mic_settings ", "open_mic_setting",
  "reset_webview_mic_permissioN", "",
];
(async () => {
  const r = { hasApi: typeof api() === "object" && typeof api().invoke === "function" };
  r.open1 = await settle(api().invoke("open_mic_settings"));
  r.open2 = await settle(api().invoke("open_mic_settings", { ignored: true }));
  r.reset = await settle(api().invoke("reset_webview_mic_permission", { app: "page-sent" }));
  r.openMic = await settle(api().invoke("open_mic"));
  r.declined = [];
  for (const name of declined) r.declined.push(await settle(api().invoke(name)));
  const wrongKey = { "Trellis-Invoke-Key": "0123456789abcdef0123456789abcdef", "Trellis-Invoke-Command": "open_mic_settings" };
  r.wrongKey = await settle(fetch("trellis-ipc://localhost/", {
    method: "POST", body: "{}", headers: wrongKey,
  }).then((res) => res.status));
  r.noCors = await settle(fetch("trellis-ipc://localhost/", {
    method: "POST", mode: "no-cors", body: "{}", headers: wrongKey,
  }).then((res) => res.type));
  const port = new URLSearchParams(location.search).get("port");
  r.frame = await new Promise((resolve) => {
    window.addEventListener("message", (e) => resolve(e.data));
    const frame = document.createElement("iframe");
    frame.src = "http://127.0.0.1:" + port + "/frame.html";
    document.body.appendChild(frame);
  });
  document.title = "DONE " + encodeURIComponent(JSON.stringify(r));
})();
