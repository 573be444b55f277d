// Requests a hostile page or frame could make to the command address, each
// without the key and with it: bodies the engine cannot hand over (a Blob, a
// FormData file, a stream), a huge body, arguments over the bound. Then the
// page API must still answer.
const address = "trellis-ipc://localhost/";
const command = { "Trellis-Invoke-Command": "open_mic_settings" };
const channel = { "Trellis-Invoke-Command": encodeURIComponent("plugin:__TRELLIS_CHANNEL__|get") };

// {ok: value} or {err: value} for a reply, {failed: name} for none.
async function reply(request) {
  try {
    const response = await request;
    const text = await response.text();
    return response.status === 200 ? { ok: JSON.parse(text) } : { err: JSON.parse(text) };
  } catch (e) {
    return { failed: e.name };
  }
}

function bodies() {
  const form = new FormData();
  form.append("file", new File(["{}"], "args.json", { type: "application/json" }));
  return {
    blob: new Blob(["{}"]),
    form: form,
    stream: new ReadableStream({
      start(c) {
        c.enqueue(new Uint8Array([123, 125]));
        c.close();
      },
    }),
    huge: new Uint8Array(16 * 1024 * 1024),
  };
}

async function attack(key) {
  const r = {};
  for (const keyed of [false, true]) {
    const headers = keyed ? { ...command, "Trellis-Invoke-Key": key } : { ...command };
    const out = {};
    for (const [name, body] of Object.entries(bodies())) {
      out[name] = await reply(fetch(address, { method: "POST", headers, body, duplex: "half" }));
    }
    out.hugeArgs = await reply(fetch(address, {
      method: "POST", headers: { ...headers, "Trellis-Invoke-Args": "%20".repeat(350000) },
    }));
    // A body beside well-formed arguments is no part of the call.
    out.blobWithArgs = await reply(fetch(address, {
      method: "POST", headers: { ...headers, ...channel, "Trellis-Invoke-Args": encodeURIComponent('{"id":7}') },
      body: new Blob(['{"id":8}']),
    }));
    r[keyed ? "keyed" : "keyless"] = out;
  }
  r.after = await settle(api().invoke("plugin:__TRELLIS_CHANNEL__|get", { id: 7 }));
  return r;
}

async function testKey() {
  return (await fetch("e2e-key://localhost/")).text();
}
