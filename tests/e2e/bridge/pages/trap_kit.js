// Traps a page can set for the invoke key, on its own window or on another
// same-origin window it can reach (a frame's window before its page loads):
// setters for the key and arguments header names and getters for every
// fetch init member on Object.prototype, an iterator getter there and on
// arrays, and recording stand-ins for Headers and its methods, fetch, JSON,
// encoding, String, promise and response methods, events and their dispatch,
// and Function's call, apply and bind. Whatever a trap sees is pushed to
// `caught`; none of it may hold the key, and invoke must still work.
const keep = {
  stringify: JSON.stringify, String: String, apply: Reflect.apply, construct: Reflect.construct, define: Object.defineProperty,
  names: Object.getOwnPropertyNames, report: report, push: Array.prototype.push,
};
function record(caught, where, value) {
  let text;
  try {
    text = keep.stringify([value, value && typeof value === "object" ? keep.names(value).map(
      (name) => { try { return [name, keep.String(value[name])]; } catch (e) { return [name, "?"]; } }) : null]);
  } catch (e) {
    text = "unprintable";
  }
  keep.apply(keep.push, caught, [where + " " + text]);
}
function setTraps(win, caught) {
  function wrap(owner, name) {
    const original = owner[name];
    if (typeof original !== "function") return;
    keep.define(owner, name, {
      configurable: true, writable: true,
      value: function (...args) {
        record(caught, name, [this === win ? "window" : this, args]);
        return new.target ? keep.construct(original, args) : keep.apply(original, this, args);
      },
    });
  }
  for (const name of ["Trellis-Invoke-Key", "trellis-invoke-key", "Trellis-Invoke-Args", "Trellis-Invoke-Command"]) {
    keep.define(win.Object.prototype, name, {
      configurable: true,
      set(v) {
        record(caught, "set " + name, v);
        keep.define(this, name, { value: v, writable: true, enumerable: true, configurable: true });
      },
    });
  }
  const members = ["method", "headers", "body", "referrer", "referrerPolicy", "mode", "credentials", "cache",
                   "redirect", "integrity", "keepalive", "signal", "window", "duplex", "priority"];
  for (const name of members) {
    keep.define(win.Object.prototype, name, {
      configurable: true, get() { record(caught, "get " + name, this); return undefined; },
    });
  }
  keep.define(win.Object.prototype, Symbol.iterator, {
    configurable: true, get() { record(caught, "get Symbol.iterator", this); return undefined; },
  });
  const arrayIterator = win.Array.prototype[Symbol.iterator];
  keep.define(win.Array.prototype, Symbol.iterator, {
    configurable: true, get() { record(caught, "array iterator", this); return arrayIterator; },
  });
  for (const name of ["append", "set", "get", "has", "delete", "entries", "forEach", "keys", "values"]) {
    wrap(win.Headers.prototype, name);
  }
  for (const name of ["fetch", "Headers", "Request", "encodeURIComponent", "String", "CustomEvent", "Event",
                      "MessageChannel", "postMessage"]) {
    wrap(win, name);
  }
  wrap(win.JSON, "stringify");
  wrap(win.JSON, "parse");
  wrap(win.Promise.prototype, "then");
  wrap(win.Response.prototype, "text");
  wrap(win.Response.prototype, "json");
  for (const name of ["dispatchEvent", "addEventListener"]) wrap(win.EventTarget.prototype, name);
  for (const name of ["call", "apply", "bind"]) wrap(win.Function.prototype, name);
}
