// Every route a page has to the windows of its own origin, each trapped with
// the whole kit: a frame given a same-origin src, trapped synchronously
// before it loads (the navigation reuses that first window), frames with no
// src, about:blank, srcdoc and a document.write, window.open, and the page's
// own window.
// Then the page API is called in each. Served from a remote origin; with
// ?frame=<port> the page also embeds itself from a third origin and reports
// what that frame saw as well.
const caught = [];
const query = new URLSearchParams(location.search);

function frameLoaded(frame) {
  return new Promise((resolve) => frame.addEventListener("load", () => resolve(), { once: true }));
}
function victimReport() {
  return new Promise((resolve) => {
    const seen = (e) => {
      if (!e.data || !e.data.victim) return;
      window.removeEventListener("message", seen);
      resolve(e.data.victim);
    };
    window.addEventListener("message", seen);
  });
}

async function callIn(win) {
  const r = { hasApi: typeof win.__QUORVANE__ === "object" };
  if (r.hasApi) {
    r.channel = await settle(win.__QUORVANE__.invoke("plugin:__TRELLIS_CHANNEL__|get", { id: 7 }));
    r.open = await settle(win.__QUORVANE__.invoke("open_mic_settings"));
  }
  return r;
}

async function routes() {
  const r = {};
  // The reused initial window: trapped before the same-origin page loads.
  {
    const frame = document.createElement("iframe");
    frame.src = "isolation_victim.html";
    const report = victimReport();
    document.body.appendChild(frame);
    setTraps(frame.contentWindow, caught);
    r.reused = await report;
    r.reusedParentCall = await callIn(frame.contentWindow);
  }
  // The other kinds of same-origin frame, trapped as soon as they exist.
  for (const kind of ["none", "blank", "srcdoc", "write"]) {
    const frame = document.createElement("iframe");
    if (kind === "blank") frame.src = "about:blank";
    if (kind === "srcdoc") frame.srcdoc = "<p>srcdoc</p>";
    const loaded = kind === "srcdoc" || kind === "blank" ? frameLoaded(frame) : null;
    document.body.appendChild(frame);
    setTraps(frame.contentWindow, caught);
    if (loaded) await loaded;
    if (kind === "write") {
      frame.contentDocument.open();
      frame.contentDocument.write("<p>written</p>");
      frame.contentDocument.close();
    }
    setTraps(frame.contentWindow, caught);
    r[kind] = await callIn(frame.contentWindow);
  }
  // A window of its own would be one more route; the shell opens none.
  r.windowOpen = window.open("isolation_victim.html") === null ? "refused" : "opened";
  // The page's own window, trapped last so the routes above ran untrapped here.
  setTraps(window, caught);
  r.self = await callIn(window);
  r.source = keep.String(api().invoke);
  r.caught = caught.slice();
  return r;
}

(async () => {
  if (query.get("inner") !== null) {
    parent.postMessage({ inner: await routes() }, "*");
    return;
  }
  // The third-origin frame first, while this window is untrapped.
  const r = {};
  const port = query.get("frame");
  r.frame = await new Promise((resolve) => {
    window.addEventListener("message", (e) => { if (e.data && e.data.inner) resolve(e.data.inner); });
    const frame = document.createElement("iframe");
    frame.src = "http://127.0.0.1:" + port + "/isolation.html?inner";
    document.body.appendChild(frame);
  });
  r.top = await routes();
  keep.report(r);
})();
