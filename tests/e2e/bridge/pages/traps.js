// Before any call, this page sets every trap it can for the key: setters
// for the key and arguments header names and getters for every fetch init
// member on Object.prototype, an iterator getter there and on arrays, and
// recording stand-ins for Headers, its methods, fetch, JSON, encoding,
// String, promise and response methods and Function's call, apply and bind.
// Whatever a trap sees is kept; none of it may hold the key, and invoke must
// still work.
const keep = {
  stringify: JSON.stringify, String: String, apply: Reflect.apply, define: Object.defineProperty, report: report,
};
const caught = [];
function record(where, value) {
  let text;
  try {
    text = keep.stringify([value, value && typeof value === "object" ? Object.getOwnPropertyNames(value).map(
      (name) => { try { return [name, keep.String(value[name])]; } catch (e) { return [name, "?"]; } }) : null]);
  } catch (e) {
    text = "unprintable";
  }
  caught.push(where + " " + text);
}
function wrap(owner, name) {
  const original = owner[name];
  keep.define(owner, name, {
    configurable: true, writable: true,
    value: function (...args) {
      record(name, [this === window ? "window" : this, args]);
      return keep.apply(original, this, args);
    },
  });
}

for (const name of ["Trellis-Invoke-Key", "trellis-invoke-key", "Trellis-Invoke-Args"]) {
  keep.define(Object.prototype, name, {
    configurable: true,
    set(v) { record("set " + name, v); keep.define(this, name, { value: v, writable: true, enumerable: true, configurable: true }); },
  });
}
const members = ["method", "headers", "body", "referrer", "referrerPolicy", "mode", "credentials", "cache", "redirect",
                 "integrity", "keepalive", "signal", "window", "duplex", "priority"];
for (const name of members) {
  keep.define(Object.prototype, name, { configurable: true, get() { record("get " + name, this); return undefined; } });
}
keep.define(Object.prototype, Symbol.iterator, { configurable: true, get() { record("get Symbol.iterator", this); return undefined; } });
const arrayIterator = Array.prototype[Symbol.iterator];
keep.define(Array.prototype, Symbol.iterator, { configurable: true, get() { record("array iterator", this); return arrayIterator; } });
for (const name of ["append", "set", "get", "has", "delete", "entries", "forEach", "keys", "values"]) wrap(Headers.prototype, name);
wrap(window, "fetch");
wrap(window, "Headers");
wrap(window, "encodeURIComponent");
wrap(window, "String");
wrap(JSON, "stringify");
wrap(JSON, "parse");
wrap(Promise.prototype, "then");
wrap(Response.prototype, "text");
wrap(Response.prototype, "json");
for (const name of ["call", "apply", "bind"]) wrap(Function.prototype, name);

(async () => {
  const r = {};
  // The traps are live: a page's own fetch with a plain init is seen.
  r.ownFetch = await settle(fetch("trellis-ipc://localhost/open_mic_settings", {
    method: "POST", headers: { "Trellis-Invoke-Key": "sentinel-not-a-key" },
  }).then((res) => res.status));
  r.open = await settle(api().invoke("open_mic_settings", { note: "after the traps" }));
  r.channel = await settle(api().invoke("plugin:__TRELLIS_CHANNEL__|get", { id: 7 }));
  r.refused = await settle(api().invoke("plugin:window|close"));
  r.source = keep.String(api().invoke);
  r.caught = caught.slice();
  keep.report(r);
})();
