// One of the page's art workers (web/shell.html starts them at page load). It is sent the
// compiled rasteriser (artworker.wasm, web/artworker.c) once, then jobs: {ticket, svg (the file's
// bytes), w, h (the box to fit the drawing in), area}. Each job comes back as {ticket, w, h,
// pixels} (straight-alpha RGBA8, bottom row first, its buffer transferred) or {ticket, why}.
// Jobs that wait are taken the largest first, so that a large one does not come last.
'use strict';
let art = null;
const waiting = [];
let scheduled = false;

function rasterise(job) {
  const n = job.svg.byteLength;
  const text = art.art_alloc(n + 1);
  if (!text) return { ticket: job.ticket, why: 'no memory for the file' };
  const heap = new Uint8Array(art.memory.buffer);
  heap.set(new Uint8Array(job.svg), text);
  heap[text + n] = 0;
  const at = art.art_raster(text, job.w, job.h);  // frees the text
  if (!at) return { ticket: job.ticket, why: 'the rasteriser cannot read the drawing' };
  const w = art.art_width(), h = art.art_height();
  const pixels = new Uint8Array(art.memory.buffer, at, w * h * 4).slice();
  art.art_free(at);
  return { ticket: job.ticket, w, h, pixels: pixels.buffer };
}

function work() {
  scheduled = false;
  if (!art || !waiting.length) return;
  let most = 0;
  for (let i = 1; i < waiting.length; i++) if (waiting[i].area > waiting[most].area) most = i;
  const [job] = waiting.splice(most, 1);
  let done;
  try {
    done = rasterise(job);
  } catch (e) {
    done = { ticket: job.ticket, why: String(e && e.message || e) };
  }
  postMessage(done, done.pixels ? [done.pixels] : []);
  later();
}

// The next job in a task of its own: the jobs posted meanwhile are in the queue by then.
function later() {
  if (!scheduled && waiting.length) scheduled = true, setTimeout(work, 0);
}

onmessage = (e) => {
  const m = e.data;
  if (m.module) {
    WebAssembly.instantiate(m.module, { env: { emscripten_notify_memory_growth() {} } }).then((instance) => {
      art = instance.exports;
      art._initialize();
      later();
    }, (err) => postMessage({ broken: String(err && err.message || err) }));
    return;
  }
  waiting.push(m);
  if (art) later();
};
