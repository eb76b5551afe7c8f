// The web build played by touch in headless chromium, as a phone would (./dev web-test).
//
//   node tests/web/web_test.mjs --app build/web/page --out build/web/test [--readme-shots docs/screenshots]
//   node tests/web/web_test.mjs --app build/web/page --out build/web/test --short
//
// It serves the page's folder from 127.0.0.1 as a plain static server does, opens it in a
// landscape phone viewport with touch, and with touch events only: double-taps the page's start
// button (which must answer nothing), answers the first run's ads question and privacy notice,
// plays the whole loop (menu, carousel, road, workshop: every tool dragged over the car until its
// activity ends, a sticker, a photo) back to the carousel; checks that the page can be installed
// and what a first and a repeat visit download; reloads and checks that the answers were kept and
// that the browser's back goes to the game; starts again with the network off, takes the
// graphics away and gives them back, and plays the loop from the main menu to the carousel; publishes a new build and checks that it is picked up whole
// at the next start; then, in a fresh browser, that a broken stored value is set aside, that the
// progress bar moves on a slow line and that a failed download says so. The finger follows
// plan.json (make_plan.py), waiting for the game's own log lines on the console. Screenshots and
// figures go to --out.
//
// --short is the check CI runs (no figures): the start, the double tap unanswered, the first-run
// questions answered by touch, a reload that keeps the answers, an offline start from the cache
// that reaches the main menu, and the graphics lost and given back with touch still playing on.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = Object.fromEntries(
  process.argv.slice(2).reduce((acc, a, i, all) => (a.startsWith('--') ? [...acc, [a.slice(2), all[i + 1]]] : acc), []));
const appDir = path.resolve(args.app || 'build/web/page');
const short = process.argv.includes('--short');
const outDir = path.resolve(args.out || 'build/web/test');
const readmeShots = args['readme-shots'] ? path.resolve(args['readme-shots']) : null;
const plan = JSON.parse(fs.readFileSync(path.join(here, 'plan.json'), 'utf8'));
const VIEW = { width: 844, height: 390 };
const RATIO = plan.size[0] / VIEW.width;  // the plan is in drawable pixels
const SLACK = 1.25;                       // the page's pauses are this much longer than the recording's
const started = Date.now();

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const secs = () => ((Date.now() - started) / 1000).toFixed(1) + ' s';
function say(text) { console.log(`[${secs()}] ${text}`); }
let failures = 0;
function check(ok, what) {
  if (ok) say('ok: ' + what);
  else { failures++; say('FAILED: ' + what); }
  return ok;
}

// --- A small static server on 127.0.0.1 ---------------------------------------------------------
// It answers as python3 -m http.server does (the way the docs say to serve the page): the file,
// its type, length and modification time, no caching rules of its own. It keeps a list of what it
// served, and its folder can be switched (a new build published).
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json' };
function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.normalize(path.join(serve.root, decodeURIComponent(url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname)));
    if (!file.startsWith(serve.root + path.sep)) { res.writeHead(403).end(); return; }
    fs.stat(file, (serr, st) => fs.readFile(file, async (err, body) => {
      if (err) { res.writeHead(404).end('not found'); return; }
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (since && Math.floor(st.mtimeMs / 1000) * 1000 <= since) {
        serve.checked.push(path.basename(file));
        res.writeHead(304).end();
        return;
      }
      serve.served.push(path.basename(file));
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': body.length, 'Last-Modified': st.mtime.toUTCString() });
      // A slow line for the data when asked (to watch the progress bar), at about 2 MB/s.
      if (serve.slow && file.endsWith('.data')) {
        for (let at = 0; at < body.length; at += 65536) { res.write(body.subarray(at, at + 65536)); await sleep(30); }
        res.end();
      } else {
        res.end(body);
      }
    }));
  });
  serve.root = root;
  serve.served = [];   // files sent whole
  serve.checked = [];  // files only asked about (304: the copy at hand is current)
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- The page's console: the game's log -----------------------------------------------------------
class Console {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    page.on('console', (m) => this.add(m.text()));
    page.on('pageerror', (e) => this.add('PAGE ERROR: ' + e.message));
  }
  add(text) {
    for (const line of text.split('\n')) {
      this.lines.push({ text: line, at: Date.now() });
      if (/^(ERROR|PAGE ERROR)|^Page: /.test(line)) say('console: ' + line);
    }
    for (const w of this.waiters.slice()) w();
  }
  count(text) { return this.lines.filter((l) => l.text === text || l.text === 'INFO: ' + text).length; }
  matching(re) { return this.lines.filter((l) => re.test(l.text)); }
  // When `text` has been logged `n` times: the time of its n-th line.
  async waitFor(text, n = 1, timeoutMs = 30000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const hits = this.lines.filter((l) => l.text === text || l.text === 'INFO: ' + text);
      if (hits.length >= n) return hits[n - 1].at;
      if (Date.now() > deadline) throw new Error(`no "${text}" (#${n}) on the console within ${timeoutMs / 1000} s`);
      await new Promise((r) => { this.waiters.push(r); setTimeout(r, 200); });
      this.waiters = [];
    }
  }
  reset() { this.lines = []; }
}

// --- A finger: CDP touch events ---------------------------------------------------------------
class Finger {
  constructor(cdp) { this.cdp = cdp; }
  point(p) { return [{ x: p[0] / RATIO, y: p[1] / RATIO, id: 1, radiusX: 6, radiusY: 6, force: 1 }]; }
  async send(type, p) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : this.point(p) });
  }
  async tap(p, holdMs = 80) {
    await this.send('touchStart', p);
    await sleep(holdMs);
    await this.send('touchEnd', p);
  }
  // Press at the first point, move through the rest at the recorded times, lift at the last.
  async drag(points, times, midway) {
    const t0 = Date.now();
    await this.send('touchStart', points[0]);
    for (let i = 1; i < points.length; i++) {
      if (midway && i === points.length >> 1) await midway();
      const wait = t0 + Math.max(times[i] * 1000, i * 16) - Date.now();
      if (wait > 0) await sleep(wait);
      await this.send('touchMove', points[i]);
    }
    await sleep(30);
    await this.send('touchEnd', points[points.length - 1]);
  }
}

// --- Screenshots that show something --------------------------------------------------------------
async function shoot(page, name, readme, minSpread = 20) {
  const png = await page.screenshot({ scale: 'css' });
  fs.writeFileSync(path.join(outDir, name + '.png'), png);
  if (readme && readmeShots && README_SHOTS.has(name)) fs.writeFileSync(path.join(readmeShots, 'web-' + name + '.png'), png);
  // Mean and spread of the picture, decoded by the page itself.
  const spread = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    let sum = 0, sq = 0;
    for (let i = 0; i < d.length; i += 4) { const v = (d[i] + d[i + 1] + d[i + 2]) / 3; sum += v; sq += v * v; }
    const n = d.length / 4, mean = sum / n;
    return Math.sqrt(sq / n - mean * mean);
  }, png.toString('base64'));
  check(spread > minSpread, `screenshot ${name}.png is a picture (spread ${spread.toFixed(1)})`);
}

// --- The whole loop ----------------------------------------------------------------------------
// The start tap; `again` taps the same place again that many milliseconds after it (a double
// tap, and more), on the lower left of the button, where the first run's Yes lies under it (at
// 844x390 the ads question's Yes spans x 242..407 and y 232..288 of the page, the button
// x 352..492).
async function startPage(page, finger, log, shot, again = []) {
  await page.locator('#play').waitFor({ state: 'visible', timeout: 60000 });
  if (shot) await shoot(page, shot, true, 10);
  const box = await page.locator('#play').boundingBox();
  const at = again.length ? [(box.x + box.width * 0.22) * RATIO, (box.y + box.height * 0.72) * RATIO]
                          : [(box.x + box.width / 2) * RATIO, (box.y + box.height / 2) * RATIO];
  if (again.length) say(`the start button at ${JSON.stringify(box)}; the taps at ${at.map((v) => (v / RATIO).toFixed(0))}`);
  const t0 = Date.now();
  await finger.tap(at);
  for (const ms of again) {
    await sleep(Math.max(0, t0 + ms - Date.now()));
    await finger.tap(at, 40);
  }
  await log.waitFor('Page: started', 1, 10000);
}

const SHOTS = { MainMenu: 'first-run', CarSelection: 'carousel', Road: 'road' };
const README_SHOTS = new Set(['start', 'first-run', 'workshop', 'workshop-done']);

// The loop of the plan. `again`: a later run, whose main menu asks nothing: only the plan's
// last tap there (the play button) is made, once the menu is up; no screenshots, no figures.
async function playLoop(page, finger, log, figures, again = false) {
  let prevEnd = Date.now();
  const outcomes = () => log.count('Filled') + log.count('Removed');
  const scenes = !again ? plan.scenes : plan.scenes.map((sc) => sc.name !== 'MainMenu' ? sc
    : { ...sc, gestures: [{ ...sc.gestures[sc.gestures.length - 1], sync: { line: '2nd Time Play', count: 1 } }] });
  for (const scene of scenes) {
    say(`scene ${scene.name}: ${scene.gestures.length} gestures`);
    let shot = again, doneShot = again;
    if (scene.name === 'Workshop' && !again) await startFrameSampler(page);
    for (const [i, g] of scene.gestures.entries()) {
      let base = prevEnd;
      if (g.sync) {
        const at = await log.waitFor(g.sync.line, g.sync.count, 60000);
        base = Math.max(base, at);
      }
      if (/Opened event received/.test(g.sync?.line || '') && i === 0) {
        // A full-screen ad: its close control comes after its delay; tap it until it has closed.
        const closed = g.sync.line.replace('Opened', 'Closed');
        const before = log.count(closed);
        await sleep(Math.max(0, base + 3000 - Date.now()));
        for (let tries = 0; tries < 5 && log.count(closed) === before; tries++) {
          await finger.tap(g.points[0]);
          await sleep(1500);
        }
        check(log.count(closed) > before, 'the full-screen ad was closed by touch');
        prevEnd = Date.now();
        continue;
      }
      await sleep(Math.max(0, base + g.pause * SLACK * 1000 - Date.now()));
      if (!shot && SHOTS[scene.name]) { await shoot(page, SHOTS[scene.name], true); shot = true; }
      const photo = log.matching(/^INFO: Photo saved/)[0];
      if (scene.name === 'Workshop' && !doneShot && photo) {
        doneShot = true;
        await sleep(Math.max(0, photo.at + 1500 - Date.now()));  // the camera's flash is over
        await shoot(page, 'workshop-done', true);
      }
      if (g.kind === 'tap') {
        await finger.tap(g.points[0], Math.max(50, (g.times[g.times.length - 1] || 0.05) * 1000));
      } else {
        // The activity this drag ended in the recording may have ended already here.
        if (outcomes() > g.before && outcomes() >= g.after) { say(`drag ${i} skipped: its activity is over`); continue; }
        for (let tries = 0; ; tries++) {
          // The sponge at work, half way through its first drag.
          const midway = scene.name === 'Workshop' && i === 3 && tries === 0 && !again ? () => shoot(page, 'workshop', true) : null;
          await finger.drag(g.points, g.times, midway);
          if (g.after <= g.before) break;
          const deadline = Date.now() + 2500;
          while (outcomes() < g.after && Date.now() < deadline) await sleep(100);
          if (outcomes() >= g.after) break;
          if (!check(tries < 5, `drag ${i} of the workshop ends its activity within 6 tries`)) break;
          say(`drag ${i} again (${outcomes()} of ${g.after} activities done)`);
          await sleep(1200);  // the tool goes back to its place
        }
      }
      prevEnd = Date.now();
    }
    if (scene.name === 'Workshop' && !again) figures.workshopFrames = await stopFrameSampler(page);
  }
  await log.waitFor('Loading scene "CarSelection"', 2, 60000);
}

// Before the page's own script: every animation frame callback is timed (the game's frame is
// one), so the work of a frame can be told from the wait for the display.
const FRAME_TIMING = () => {
  const raw = window.requestAnimationFrame.bind(window);
  window.rawAnimationFrame = raw;
  window.frameWork = null;
  window.requestAnimationFrame = (cb) => raw((t) => {
    const s = performance.now();
    try { cb(t); } finally { if (window.frameWork) window.frameWork.push(performance.now() - s); }
  });
};

// Frame times while the workshop plays: the gaps between animation frames, and the work in them.
async function startFrameSampler(page) {
  await page.evaluate(() => {
    window.frameTimes = [];
    window.frameWork = [];
    let last = performance.now();
    const step = (t) => { if (!window.frameTimes) return; window.frameTimes.push(t - last); last = t; window.rawAnimationFrame(step); };
    window.rawAnimationFrame(step);
  });
}
async function stopFrameSampler(page) {
  return page.evaluate(() => {
    const stats = (list) => {
      const f = list.slice(5).sort((a, b) => a - b);
      const mean = f.reduce((a, b) => a + b, 0) / f.length;
      return { frames: f.length, meanMs: +mean.toFixed(2), medianMs: +f[f.length >> 1].toFixed(2),
        p95Ms: +f[Math.floor(f.length * 0.95)].toFixed(2) };
    };
    const out = { interval: stats(window.frameTimes), work: stats(window.frameWork) };
    window.frameTimes = window.frameWork = null;
    return out;
  });
}

async function memory(page, cdp) {
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  const m = Object.fromEntries(metrics.map((x) => [x.name, x.value]));
  const wasm = await page.evaluate(() => (window.Module && Module.HEAP8 ? Module.HEAP8.length : 0));
  return { wasmHeapMiB: +(wasm / 1048576).toFixed(1), jsHeapUsedMiB: +(m.JSHeapUsedSize / 1048576).toFixed(1),
    jsHeapTotalMiB: +(m.JSHeapTotalSize / 1048576).toFixed(1) };
}

// Bytes of each published file, raw and with gzip and brotli (what a server that compresses
// sends).
function fileSizes(dir) {
  const out = {};
  for (const f of fs.readdirSync(dir).sort()) {
    const body = fs.readFileSync(path.join(dir, f));
    out[f.replace(/^(carwash|artworker)-[0-9a-f]+\./, '$1.')] = { bytes: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(body).length };
  }
  return out;
}
// What a visit downloaded: the files the server sent, and their sum raw and with gzip.
function visit(files, dir) {
  let bytes = 0, gzip = 0;
  for (const f of files) {
    const body = fs.readFileSync(path.join(dir, f));
    bytes += body.length;
    gzip += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { files: [...files].sort(), bytes, gzip };
}

// The service worker's caches, and whether a worker controls the page.
const offlineState = (page) => page.evaluate(async () => ({ caches: await caches.keys(),
  controlled: !!navigator.serviceWorker.controller }));
async function waitForOffline(page, build) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const st = await offlineState(page).catch(() => ({ caches: [] }));
    if (st.controlled && st.caches.length === 1 && st.caches[0] === 'carwash-' + build) return st;
    if (Date.now() > deadline) return st;
    await sleep(200);
  }
}
const buildOf = (log) => { const l = log.matching(/^Page: build ([0-9a-f]+)/)[0]; return l && /build ([0-9a-f]+)/.exec(l.text)[1]; };

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error('no chromium on PATH');
}

// The graphics taken away and given back, as a phone under memory pressure does (the WebGL
// context lost, then restored half a second later): the game rebuilds them and draws its picture
// again, with no message from the page.
async function graphicsComeBack(page, log, shot) {
  const rebuilt = log.count('Graphics rebuilt');
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const lose = (canvas.getContext('webgl2') || canvas.getContext('webgl')).getExtension('WEBGL_lose_context');
    lose.loseContext();
    setTimeout(() => lose.restoreContext(), 500);
  });
  await log.waitFor('Graphics rebuilt', rebuilt + 1, 10000).catch(() => {});
  await sleep(1000);
  const message = await page.locator('#error').isVisible();
  check(log.count('Page: graphics lost') >= 1 && log.count('Graphics rebuilt') === rebuilt + 1 && !message,
    `the graphics lost and given back are rebuilt (${log.count('Graphics rebuilt') - rebuilt} rebuild, page message shown: ${message})`);
  if (shot) await shoot(page, shot, false);
}

// The first run's questions by touch, as in the plan: the ads question answered, the notice's OK.
async function answerFirstRun(finger, log) {
  const menu = plan.scenes.find((sc) => sc.name === 'MainMenu');
  let prev = Date.now();
  for (const g of menu.gestures.slice(0, -1)) {
    const at = await log.waitFor(g.sync.line, g.sync.count, 30000);
    await sleep(Math.max(0, Math.max(prev, at) + g.pause * SLACK * 1000 - Date.now()));
    await finger.tap(g.points[0], Math.max(50, (g.times[g.times.length - 1] || 0.05) * 1000));
    prev = Date.now();
  }
}

// A published copy of the page that is another build of the same game: web/publish.py over the
// page's own game files, under another label.
function publishAgain(from, to, label) {
  const raw = fs.mkdtempSync(path.join(outDir, 'raw-'));
  for (const f of fs.readdirSync(from)) {
    const m = /^(carwash-[0-9a-f]+\.(js|wasm|data)|artworker-[0-9a-f]+\.wasm)$/.exec(f);
    if (m) fs.copyFileSync(path.join(from, f), path.join(raw, f.replace(/-[0-9a-f]+\./, '.')));
  }
  const r = spawnSync('python3', [path.join(here, '..', '..', 'web', 'publish.py'), raw, to, '--label', label], { encoding: 'utf8' });
  fs.rmSync(raw, { recursive: true, force: true });
  if (r.status !== 0) throw new Error('publish.py failed: ' + r.stderr);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  if (readmeShots) fs.mkdirSync(readmeShots, { recursive: true });
  if (!fs.existsSync(path.join(appDir, 'index.html'))) throw new Error(`no page in ${appDir}: run ./dev web first`);
  const server = await serve(appDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  say('serving ' + appDir + ' at ' + url + (short ? ' (the short check)' : ''));
  const launch = {
    executablePath: findChromium(),
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--autoplay-policy=user-gesture-required'],
  };
  const figures = { files: fileSizes(appDir) };
  const phone = { viewport: VIEW, deviceScaleFactor: RATIO, isMobile: true, hasTouch: true, acceptDownloads: true };
  // A browser profile of its own (a page cannot be installed from a private window), and a
  // second browser for the checks that want no service worker.
  const profile = fs.mkdtempSync(path.join(outDir, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, { ...launch, ...phone });
  const browser = await chromium.launch(launch);
  try {
    await context.addInitScript(FRAME_TIMING);
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    const log = new Console(page);
    const finger = new Finger(cdp);
    // The car's photo is handed to the player as a download (the page's own files are gone
    // after a reload).
    const downloads = [];
    page.on('download', (d) => downloads.push(d));

    // First run: no stored preferences.
    const t0 = Date.now();
    await page.goto(url);
    say('page opened');
    const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    await page.locator('#play').waitFor({ state: 'visible', timeout: 60000 });
    await sleep(500);
    const soundBefore = await sound();
    // A double tap on the start button, and a third tap: the ads question under it answers none.
    await startPage(page, finger, log, short ? null : 'start', [150, 400]);
    await sleep(1200);
    const storedAfterTaps = await page.evaluate(() => localStorage.getItem('carwash.prefs') || '');
    check(!/ConsentSet/.test(storedAfterTaps) && log.count('Page: started') === 1 && log.count('1st Time Play') === 1,
      `a double tap on the start button (and a third tap) answers nothing: ConsentSet unset ("${storedAfterTaps.replace(/\n/g, ' ')}")`);
    const soundAfter = await sound();
    check(soundAfter === 'running', `the sound runs after the start tap (${soundBefore} before it, ${soundAfter} after)`);
    const page1 = await page.evaluate(() => ({ full: !!document.fullscreenElement, entry: !!(history.state && history.state.carwash) }));
    check(page1.full && page1.entry, `the start tap asks for full screen (${page1.full}) and puts the game's own history entry on top (${page1.entry})`);
    const build = buildOf(log);
    check(!!build, `the page says its build (${build})`);
    if (!short) {
      const first = log.matching(/First frame at (\d+) ms/)[0];
      figures.firstFrameMs = first ? +/First frame at (\d+) ms/.exec(first.text)[1] : null;
      check(figures.firstFrameMs !== null, `a first frame (${figures.firstFrameMs} ms after the page started)`);
      // The page's own timing of its start (bench/web_first_frame.mjs reads it): named parts of
      // whole ms that add up to the first frame's time (each is rounded: a ms apiece at most).
      const partsSaid = log.matching(/^INFO: Start parts \(ms\): /)[0];
      const parts = partsSaid ? /Start parts \(ms\): (.*)$/.exec(partsSaid.text)[1].split(', ').map((p) => /^([a-z ]+) (\d+)$/.exec(p)) : [];
      figures.startPartsMs = Object.fromEntries(parts.filter(Boolean).map((p) => [p[1], +p[2]]));
      const partsSum = parts.reduce((sum, p) => sum + (p ? +p[2] : NaN), 0);
      check(parts.length >= 5 && Math.abs(partsSum - figures.firstFrameMs) <= parts.length + 1,
        `the page says its start part by part, adding up to its first frame (${partsSaid ? partsSaid.text : 'not said'}; ${partsSum} ms in all)`);
      await playLoop(page, finger, log, figures);
      figures.memoryAfterLoop = await memory(page, cdp);
      const course = log.matching(/^INFO: (1st Time Play|Loading scene|Filled|Removed|Photo saved)/)
        .map((l) => l.text.replace(/Photo saved: .*/, 'Photo saved').replace('INFO: ', ''));
      const dedup = course.filter((c, i) => !(c === 'Filled' && course[i - 1] === 'Filled'));
      check(JSON.stringify(dedup) === JSON.stringify(['1st Time Play', 'Loading scene "CarSelection"', 'Loading scene "Road"',
        'Loading scene "Workshop"', 'Filled', 'Removed', 'Removed', 'Removed', 'Filled', 'Photo saved',
        'Loading scene "CarSelection"']), 'the whole loop in order: ' + dedup.join(', '));
      check(log.matching(/^(ERROR|PAGE ERROR)/).length === 0, 'no error on the console');
      const saved = log.matching(/^INFO: Photo saved: (.*)$/).map((l) => path.basename(/Photo saved: (.*)$/.exec(l.text)[1]));
      const offered = downloads.map((d) => d.suggestedFilename());
      let png = false;
      if (downloads.length) {
        const file = await downloads[0].path();
        const head = file ? fs.readFileSync(file).subarray(0, 8) : Buffer.alloc(0);
        png = head.equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
      }
      check(saved.length > 0 && JSON.stringify(offered) === JSON.stringify(saved) && png,
        `the photo is offered as a download (${offered.join(', ') || 'none'}, a PNG: ${png})`);
      figures.loopSeconds = +((Date.now() - t0) / 1000).toFixed(1);
    } else {
      await answerFirstRun(finger, log);
      await sleep(1500);  // the notice slides out, and the first run is over
    }
    const stored = await page.evaluate(() => localStorage.getItem('carwash.prefs'));
    check(/FirstTimeGamePlay=1/.test(stored) && /ConsentSet=0/.test(stored), 'the answers, given by touch, are in the browser storage');

    // The offline copy: this build's files in one cache, the page under its worker.
    const kept = await waitForOffline(page, build);
    check(kept.controlled && JSON.stringify(kept.caches) === JSON.stringify(['carwash-' + build]),
      `the service worker keeps this build (${kept.caches.join(', ') || 'no cache'}, controls the page: ${kept.controlled})`);
    const firstVisit = visit(serve.served, appDir);
    if (!short) {
      figures.firstVisit = firstVisit;
      check(firstVisit.files.every((f) => serve.served.filter((g) => g === f).length === 1),
        `the first visit downloads each of its files once, the page too (${serve.served.join(', ')})`);
      check(firstVisit.gzip <= 1200000, `a first visit is at most 1.2 MB with gzip (${firstVisit.gzip} bytes)`);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0,
        `the page can be installed (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no installability error'})`);
    }

    // Second run: the answers survived the reload; the menu is live at once; nothing but the
    // worker's check is downloaded.
    log.reset();
    serve.served = [];
    serve.checked = [];
    await page.reload();
    await startPage(page, finger, log);
    await log.waitFor('2nd Time Play');
    check(log.count('1st Time Play') === 0, 'after a reload the first-run questions are not asked again');
    const repeat = { ...visit(serve.served, appDir), checked: [...serve.checked] };
    check(repeat.files.every((f) => f === 'sw.js'),
      `a repeat visit downloads only the worker's check (sent: ${repeat.files.join(', ') || 'nothing'}, ${repeat.bytes} bytes; asked about: ${repeat.checked.join(', ') || 'nothing'})`);
    if (!short) {
      figures.repeatVisit = repeat;
      await sleep(2500);
      await shoot(page, 'main-menu', true);
      // The phone's back: the game's back key (the exit popup), the page stays.
      const here = page.url();
      await page.goBack({ timeout: 3000 }).catch(() => {});
      await log.waitFor('Slides', 1, 10000).catch(() => {});
      check(log.count('Slides') === 1 && page.url() === here, "the browser's back opens the exit popup and stays on the page");
      await sleep(800);
      await shoot(page, 'exit', false);
      // Its yes: no page can close its tab, so the page goes back to where the player came from
      // (here the blank page the browser opened with). The button's place follows the menu's
      // canvas in assets/scenes/MainMenu.json: "UI/Exit Popup/Panel/Yes" at (-140, -115) from the
      // centre of a 1280x720 canvas that expands to fit the screen.
      const scale = Math.min(plan.size[0] / 1280, plan.size[1] / 720);
      await finger.tap([plan.size[0] / 2 - 140 * scale, plan.size[1] / 2 + 115 * scale]);
      await log.waitFor('Game ended', 1, 10000).catch(() => {});
      await page.waitForURL('about:blank', { timeout: 5000 }).catch(() => {});
      check(log.count('Game ended') === 1 && page.url() === 'about:blank', "the exit popup's yes ends the game and leaves the page");
    }

    // No network: the game starts from the phone's own copy and plays.
    log.reset();
    serve.served = [];
    await context.setOffline(true);
    await page.goto(url).catch((e) => say('offline start: ' + e.message));
    await startPage(page, finger, log);
    await log.waitFor('2nd Time Play', 1, 20000).catch(() => {});
    check(log.count('2nd Time Play') === 1 && buildOf(log) === build && serve.served.length === 0,
      `offline, the game starts from its cache to the main menu (build ${buildOf(log)}, ${serve.served.length} files from the server)`);
    // The graphics lost and given back: the picture comes back, and touch still plays on (the
    // loop to the carousel; in the short check the menu's play button).
    await graphicsComeBack(page, log, 'graphics-back');
    if (short) {
      const play = plan.scenes.find((sc) => sc.name === 'MainMenu').gestures.at(-1);
      await finger.tap(play.points[0], 80);
      await log.waitFor('Loading scene "CarSelection"', 1, 10000).catch(() => {});
      check(log.count('Loading scene "CarSelection"') === 1, 'after the graphics came back a tap on play opens the carousel');
    }
    if (!short) {
      await playLoop(page, finger, log, figures, true);
      const course = log.matching(/^INFO: Loading scene/).map((l) => l.text.replace('INFO: ', ''));
      check(JSON.stringify(course) === JSON.stringify(['Loading scene "CarSelection"', 'Loading scene "Road"',
        'Loading scene "Workshop"', 'Loading scene "CarSelection"']), 'offline, the loop plays to the carousel again: ' + course.join(', '));
      check(log.matching(/^(ERROR|PAGE ERROR)/).length === 0, 'no error on the console offline');
    }
    await context.setOffline(false);

    if (!short) {
      // A new build published: the next start still plays the kept one while the worker fetches
      // the new one; the start after that is the new build, every file of it, and the old cache
      // is gone.
      const next = fs.mkdtempSync(path.join(outDir, 'next-'));
      publishAgain(appDir, next, 'the next release');
      serve.root = next;
      log.reset();
      await page.goto(url);
      await startPage(page, finger, log);
      await log.waitFor('2nd Time Play', 1, 20000);
      const during = buildOf(log);
      const nextBuild = /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(next, 'index.html'), 'utf8'))[1];
      const updated = await waitForOffline(page, nextBuild);
      log.reset();
      await page.reload();
      await startPage(page, finger, log);
      await log.waitFor('2nd Time Play', 1, 20000).catch(() => {});
      const names = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name).filter((n) => /carwash-/.test(n)));
      const whole = names.length >= 3 && names.every((n) => n.includes('carwash-' + nextBuild + '.'));
      check(during === build && buildOf(log) === nextBuild && whole && JSON.stringify(updated.caches) === JSON.stringify(['carwash-' + nextBuild]),
        `a new build is picked up whole at the next start (${during} while it loads, then ${buildOf(log)}; its files ${names.map((n) => path.basename(n)).join(', ')}; caches ${updated.caches.join(', ')})`);
      serve.root = appDir;
      fs.rmSync(next, { recursive: true, force: true });

      // A fresh browser (no worker): a damaged stored value is set aside with an error, and the
      // game starts as on a first run. The download is slowed down this time, to see the
      // progress bar move.
      const fresh = await browser.newContext(phone);
      const page2 = await fresh.newPage();
      const log2 = new Console(page2);
      const finger2 = new Finger(await fresh.newCDPSession(page2));
      // (Stored from another file of the page's origin, so that no game runs before it.)
      await page2.goto(url + 'manifest.webmanifest');
      await page2.evaluate(() => localStorage.setItem('carwash.prefs', 'prefs 1\nFirstTimeGamePlay=1\nConsentSet='));
      serve.slow = true;
      await page2.goto(url, { waitUntil: 'commit' });
      let widths = new Set();
      for (let i = 0; i < 400; i++) {
        const seen = await page2.evaluate(() => ({ bar: document.getElementById('bar').style.width,
          ready: !document.getElementById('play').classList.contains('hidden') })).catch(() => ({}));
        if (seen.ready) break;
        widths.add(seen.bar);
        await sleep(25);
      }
      serve.slow = false;
      widths = [...widths].filter((w) => w && w !== '0px' && w !== '100%');
      check(widths.length >= 2, `the progress bar moves while the data loads (${widths.slice(0, 4).join(', ')}, ...)`);
      await startPage(page2, finger2, log2);
      await log2.waitFor('1st Time Play', 1, 20000).catch(() => {});
      const damaged = log2.matching(/^ERROR: Preferences in browser storage item "carwash.prefs" are damaged/).length;
      check(damaged === 1 && log2.count('1st Time Play') === 1,
        `a damaged stored value is reported (${damaged}) and the game starts afresh (${log2.count('1st Time Play')})`);

      // Data that does not arrive: the page says so instead of hanging on its progress bar.
      const broken = await (await browser.newContext(phone)).newPage();
      await broken.route('**/carwash-*.data', (r) => r.abort());
      await broken.goto(url);
      const error = broken.locator('#error');
      await error.waitFor({ state: 'visible', timeout: 20000 }).catch(() => {});
      const text = (await error.isVisible()) ? await error.textContent() : '';
      const playShown = await broken.locator('#play').isVisible();
      check(/could not start|stopped/.test(text) && !playShown, `a failed download shows its message ("${text}"), no play button (${playShown})`);
      await shoot(broken, 'load-failed', false, 0);
    }

    // The first scene's art, rasterised in the workers, against the page thread's own rasteriser
    // picture by picture, byte by byte (rows the wrong way up, a picture given another's pixels
    // or a size mixed up on its way back would show here).
    const artPage = await (await browser.newContext(phone)).newPage();
    const artLog = new Console(artPage);
    await artPage.addInitScript(() => { globalThis.engineArtCheck = true; });
    await artPage.goto(url);
    await artLog.waitFor('1st Time Play', 1, 30000).catch(() => {});
    const checked = artLog.matching(/^INFO: Art checked: /).map((l) => /'(.*)' (\d+) of (\d+)/.exec(l.text));
    const apart = checked.filter((m) => +m[2] > 0).map((m) => path.basename(m[1]) + ' ' + m[2]);
    check(checked.length >= 20 && apart.length === 0 && artLog.matching(/Art check: |rasterised by the game itself|no art workers/).length === 0,
      `the workers' pictures are the game rasteriser's, byte for byte (${checked.length} compared, apart: ${apart.join(', ') || 'none'})`);

    // Workers whose script does not come: the game rasterises its art itself, says so once, and
    // plays on with every picture.
    const noWorkers = await (await browser.newContext(phone)).newPage();
    const noWorkersLog = new Console(noWorkers);
    await noWorkers.route('**/artworker-*.js', (r) => r.abort());
    await noWorkers.goto(url);
    await noWorkersLog.waitFor('1st Time Play', 1, 30000).catch(() => {});
    await noWorkers.waitForTimeout(500);
    const toldItself = noWorkersLog.matching(/rasterised by the game itself|no art workers/).length;
    await shoot(noWorkers, 'art-without-workers', false);
    check(noWorkersLog.count('1st Time Play') === 1 && toldItself === 1,
      `without its workers the page rasterises its art itself (said ${toldItself} time(s), the game started: ${noWorkersLog.count('1st Time Play')})`);

    if (!short) {
      // A browser without WebGL: the game draws with SDL's software renderer, whose picture is
      // the window's size in points; the canvas keeps that size (the browser stretches it over
      // the screen), where at the screen's pixels it showed the picture in its top-left quarter.
      const plain = await chromium.launch({ ...launch, args: [...launch.args, '--disable-webgl', '--disable-3d-apis'] });
      try {
        const soft = await (await plain.newContext(phone)).newPage();
        const softLog = new Console(soft);
        await soft.goto(url);
        for (const end = Date.now() + 60000; !softLog.matching(/First frame at/).length && Date.now() < end;) await sleep(200);
        const size = await soft.evaluate(() => {
          const c = document.getElementById('canvas');
          return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, gl: !!document.createElement('canvas').getContext('webgl') };
        });
        check(!size.gl && softLog.matching(/First frame at/).length === 1 && size.w === size.cssW && size.h === size.cssH,
          `without WebGL the game draws on a canvas of the screen's points (${size.w}x${size.h} on ${size.cssW}x${size.cssH}, WebGL ${size.gl})`);
        await soft.evaluate(() => document.getElementById('start').classList.add('hidden'));
        await shoot(soft, 'no-webgl', false);
      } finally {
        await plain.close();
      }
    }
  } finally {
    await context.close();
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (!short) {
    figures.testSeconds = +((Date.now() - started) / 1000).toFixed(1);
    fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
    say('figures: ' + JSON.stringify(figures));
  }
  say(failures ? `${failures} check(s) FAILED` : 'all checks passed');
  process.exit(failures ? 1 : 0);
}

main().catch((e) => { say('FAILED: ' + (e.stack || e)); process.exit(1); });
