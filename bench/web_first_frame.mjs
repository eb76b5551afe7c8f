// Navigation to the page's first frame, in headless chromium, the page served from 127.0.0.1:
// a first visit each run (a fresh browser profile: nothing cached, no stored answers, so the
// first run's question is on screen). The page and, when given, another build of it are opened
// in turn, run by run; medians and the ratio. Beside the first frame it tells where the time
// went: the script, the wasm and the data arriving, the program ready (its main() called), and
// the start's parts as the page times them itself (its "Start parts" line: main's own start after
// navigation, then each part of the way to the first frame).
//
//   node bench/web_first_frame.mjs --page build/web/page [--base OTHER/page] [--runs 9] [--cold]
//        [--trace out.json]   (a DevTools performance trace of the last run of --page)
//        [--profile out.cpuprofile]   (a sampled profile of the last run of --page, the functions
//        that took the most time printed; build with --profiling-funcs for the wasm's names)
//
// It needs ./dev web (the page) and ./dev web-test's playwright-core (tests/web/node_modules).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(path.join(root, 'tests/web/node_modules/playwright-core/index.mjs'));

const argv = process.argv.slice(2);
const opt = (name, fallback) => (argv.includes('--' + name) ? argv[argv.indexOf('--' + name) + 1] : fallback);
const pages = [['page', path.resolve(opt('page', 'build/web/page'))]];
if (opt('base')) pages.push(['base', path.resolve(opt('base'))]);
const runs = +opt('runs', 9);
const tracePath = opt('trace');
const profilePath = opt('profile');

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json' };
// A plain static server, as python3 -m http.server answers (no compression, no caching rules).
function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    // An empty page of the same origin: the profiler is started there, in the page's own process.
    if (url.pathname === '/__blank') { res.writeHead(200, { 'Content-Type': 'text/html' }).end('<!doctype html>'); return; }
    const file = path.normalize(path.join(dir, decodeURIComponent(url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname)));
    if (!file.startsWith(dir + path.sep)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (r.status === 0 && r.stdout.trim()) return r.stdout.trim();
  }
  throw new Error('no chromium on PATH');
}

// One first visit: the figures in ms after navigation.
async function visit(browser, url, trace, profile) {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  let first = null;
  const parts = {};
  const seen = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no first frame within 30 s')), 30000);
    page.on('console', (m) => {
      const said = /Start parts \(ms\): (.*)/.exec(m.text());
      if (said) for (const part of said[1].split(', ')) parts[part.replace(/ -?\d+$/, '')] = +part.split(' ').pop();
      const hit = /First frame at (\d+) ms/.exec(m.text());
      if (hit) { first = +hit[1]; clearTimeout(timer); resolve(); }
    });
  });
  if (trace) await browser.startTracing(page, { path: trace, screenshots: true });
  let profiler = null;
  if (profile) {
    await page.goto(url + '__blank');
    profiler = await context.newCDPSession(page);
    await profiler.send('Profiler.enable');
    await profiler.send('Profiler.setSamplingInterval', { interval: 100 });
    await profiler.send('Profiler.start');
  }
  await page.goto(url);
  await seen;
  if (profiler) writeProfile(profile, (await profiler.send('Profiler.stop')).profile);
  await new Promise((r) => setTimeout(r, 300));
  if (trace) await browser.stopTracing();
  const t = await page.evaluate(() => {
    const end = (re) => { const e = performance.getEntriesByType('resource').find((r) => re.test(r.name)); return e ? e.responseEnd : null; };
    const mark = (name) => { const m = performance.getEntriesByName(name)[0]; return m ? m.startTime : null; };
    return { js: end(/carwash-.*\.js$/), wasm: end(/carwash-.*\.wasm$/), data: end(/\.data$/), ready: mark('carwash:ready') };
  });
  await context.close();
  return { first, ...t, parts };
}

// The profile to a file, and the functions with the most time of their own (and within them).
function writeProfile(file, profile) {
  fs.writeFileSync(file, JSON.stringify(profile));
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const own = new Map(), within = new Map();
  const name = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'native'})`;
  profile.samples.forEach((id, i) => {
    const ms = (profile.timeDeltas[i + 1] || 0) / 1000;
    own.set(name(nodes.get(id)), (own.get(name(nodes.get(id))) || 0) + ms);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) seen.add(name(nodes.get(at)));
    for (const n of seen) within.set(n, (within.get(n) || 0) + ms);
  });
  const top = (m) => [...m].sort((a, b) => b[1] - a[1]).slice(0, 15).map(([n, t]) => `  ${t.toFixed(1).padStart(7)} ms  ${n.slice(0, 120)}`);
  console.log(`profile in ${file}; own time:\n${top(own).join('\n')}\nwithin:\n${top(within).join('\n')}`);
}

const launch = { executablePath: findChromium(), headless: true,
  args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] };
// --cold: a browser of its own for each visit (as a first start of the browser meets the page);
// else one browser for every visit.
const cold = argv.includes('--cold');
let browser = await chromium.launch(launch);
const servers = {};
for (const [name, dir] of pages) {
  if (!fs.existsSync(path.join(dir, 'index.html'))) throw new Error(`no page in ${dir}: run ./dev web first`);
  const s = await serve(dir);
  servers[name] = { server: s, url: `http://127.0.0.1:${s.address().port}/` };
}
const results = Object.fromEntries(pages.map(([n]) => [n, []]));
await visit(browser, servers.page.url);  // the browser's own start-up out of the way
for (let i = 0; i < runs; i++)
  for (const [name] of pages) {
    if (cold) {
      await browser.close();
      browser = await chromium.launch(launch);
    }
    const last = name === 'page' && i === runs - 1;
    results[name].push(await visit(browser, servers[name].url, last ? tracePath : null, last ? profilePath : null));
  }
await browser.close();
for (const { server } of Object.values(servers)) server.close();

const median = (v) => { const s = v.filter((x) => x !== null).sort((a, b) => a - b); return s.length ? s[s.length >> 1] : null; };
const ms = (v) => (v === null ? '-' : v.toFixed(0));
for (const [name] of pages) {
  const r = results[name];
  const m = (k) => median(r.map((x) => x[k]));
  const firsts = r.map((x) => x.first);
  console.log(`${name}: first frame ${ms(m('first'))} ms median (min ${ms(Math.min(...firsts))}, max ${ms(Math.max(...firsts))}, ${r.length} runs);` +
    ` script ${ms(m('js'))}, wasm ${ms(m('wasm'))}, data ${ms(m('data'))} ms arrived, program ready ${ms(m('ready'))} ms`);
  // (A page from before the parts were timed has none.)
  const names = [...new Set(r.flatMap((x) => Object.keys(x.parts)))];
  if (names.length) console.log(`  parts (median ms): ${names.map((n) => `${n} ${ms(median(r.map((x) => x.parts[n] ?? null)))}`).join(', ')}`);
}
if (pages.length > 1) {
  const ratio = results.page.map((p, i) => p.first / results.base[i].first);
  console.log(`page/base: ${median(ratio).toFixed(2)}x median of the run-by-run ratios`);
}
