// Argument texts the page API never sends or the shell must refuse, each
// sent three ways: through invoke (where JSON.stringify can make it), as a
// hand-crafted hand-over to the transport's world, and (with the key the
// test host hands out) as a raw request to the command scheme. All go to the
// channel fetch, whose reply shows what the arguments amounted to.
const channel = "plugin:__TRELLIS_CHANNEL__|get";
const bound = 1 << 20;

function nested(depth) {
  let value = 0;
  for (let i = 0; i < depth; ++i) value = [value];
  return value;
}
// {"id":7,"s":"xxx..."} whose percent-encoded text is exactly `size` bytes.
function sized(size) {
  const overhead = encodeURIComponent(JSON.stringify({ id: 7, s: "" })).length;
  return { id: 7, s: "x".repeat(size - overhead) };
}

// The hand-over as the page API makes it, made by hand: the call's id, name
// and argument text in a string, and the reply as an event back.
let handOverId = 1000000;
function handOver(name, text) {
  const id = ++handOverId;
  return new Promise((resolve) => {
    const seen = (e) => {
      const reply = JSON.parse(e.detail);
      if (reply[0] !== id) return;
      window.removeEventListener("trellis:reply", seen);
      resolve(reply[1] === "failed" ? { failed: reply[2] } : { [reply[1]]: JSON.parse(reply[2]) });
    };
    window.addEventListener("trellis:reply", seen);
    window.dispatchEvent(new CustomEvent("trellis:invoke", { detail: JSON.stringify([id, name, text]), cancelable: true }));
  });
}

async function raw(key, encodedArgs) {
  try {
    const response = await fetch("trellis-ipc://localhost/", {
      method: "POST",
      headers: { "Trellis-Invoke-Key": key, "Trellis-Invoke-Command": encodeURIComponent(channel),
                 "Trellis-Invoke-Args": encodedArgs },
    });
    const text = await response.text();
    return response.status === 200 ? { ok: JSON.parse(text) } : { err: JSON.parse(text) };
  } catch (e) {
    return { failed: e.name };
  }
}

(async () => {
  const key = await (await fetch("e2e-key://localhost/")).text();
  const r = { invoke: {}, handOver: {}, raw: {} };
  // Through invoke: JSON.stringify escapes what would be raw, so a NUL in a
  // string is just a character and a lone surrogate an escape no parser takes.
  r.invoke.nulInString = await settle(api().invoke(channel, { id: 7, s: "a\u0000b" }));
  r.invoke.loneSurrogate = await settle(api().invoke(channel, { id: 7, s: "\uD800" }));
  r.invoke.loneSurrogateName = await settle(api().invoke("\uD800"));
  r.invoke.atDepth = await settle(api().invoke(channel, { id: 7, d: nested(127) }));
  r.invoke.tooDeep = await settle(api().invoke(channel, { id: 7, d: nested(128) }));
  r.invoke.atBound = await settle(api().invoke(channel, sized(bound)));
  r.invoke.overBound = await settle(api().invoke(channel, sized(bound + 1)));
  r.invoke.farOverBound = await settle(api().invoke(channel, sized(4 * bound)));
  r.invoke.hugeName = await settle(api().invoke("x".repeat(bound + 1)));
  // A hand-over made by hand gets what invoke would, and can carry texts
  // invoke never makes.
  r.handOver.plain = await handOver(channel, '{"id":7}');
  r.handOver.empty = await handOver(channel, "");
  r.handOver.nul = await handOver(channel, '{"id":7}\u0000{"id":8}');
  r.handOver.loneSurrogate = await handOver(channel, '{"id":7,"s":"\uD800"}');
  r.handOver.loneSurrogateName = await handOver("\uD800", "{}");
  r.handOver.tooDeep = await handOver(channel, "[".repeat(300000));
  r.handOver.atDepth = await handOver(channel, '{"id":7,"d":' + "[".repeat(127) + "]".repeat(127) + "}");
  r.handOver.overBound = await handOver(channel, JSON.stringify(sized(bound + 1)));
  r.handOver.farOverBound = await handOver(channel, JSON.stringify(sized(4 * bound)));
  r.handOver.hugeName = await handOver("x".repeat(4 * bound), "{}");
  r.handOver.notJson = await handOver(channel, '{"id":7');
  // Raw requests bearing the key: the shell's own checks, unhelped.
  r.raw.plain = await raw(key, encodeURIComponent('{"id":7}'));
  r.raw.nul = await raw(key, encodeURIComponent('{"id":7}') + "%00x");
  r.raw.notUtf8 = await raw(key, "%7B%22id%22%3A7%2C%22s%22%3A%22%FF%22%7D");
  r.raw.overlong = await raw(key, "%7B%22id%22%3A7%2C%22s%22%3A%22%C0%AF%22%7D");
  r.raw.tooDeep = await raw(key, "%5B".repeat(300000));
  r.raw.overBound = await raw(key, "a".repeat(bound + 1));
  r.after = await settle(api().invoke(channel, { id: 7 }));
  report(r);
})();
