// The page's service worker: the game plays offline and starts from the phone's own storage.
// web/publish.py writes it with this build's content hash and file list in place of the marks.
//
// One cache per build, named by its hash and filled whole when the worker installs: a start is
// served entirely from one build's cache, never a script of one build with a wasm or data of
// another. A new build's worker installs beside the running game (the browser checks this file
// at each start), takes over at once, and removes every older cache; the game already running
// has all its files and plays on, and the next start is the new build's, whole.
'use strict';
const BUILD = '{{{ BUILD }}}';
const FILES = {{{ FILES }}};
const CACHE = 'carwash-' + BUILD;
const PREFIX = 'carwash-';

async function isThisBuild(response) {
  return response.ok && (await response.clone().text()).includes("const BUILD = '" + BUILD + "'");
}

// The address the page was opened at (most often the folder itself, "./"): the first visit has
// just downloaded the page under it, so the browser's copy is found there, not under index.html.
async function openedPage() {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const page = pages.find((client) => client.url.startsWith(self.registration.scope));
  return page ? page.url : 'index.html';
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (name) => {
      // Every file but the page is named by its hash, so whatever copy the browser already
      // holds (the first visit has just downloaded them) is the right one. The page changes
      // from one publication to the next: the copy at hand is taken only when it is this
      // build's, else it is fetched again, and it must be this build's then.
      let response = await fetch(name === 'index.html' ? await openedPage() : name, { cache: 'force-cache' });
      if (name === 'index.html' && !(await isThisBuild(response))) {
        response = await fetch(name, { cache: 'reload' });
        if (!(await isThisBuild(response))) throw new Error('index.html is of another build');
      }
      if (!response.ok) throw new Error(name + ': ' + response.status);
      await cache.put(name, response);
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = request.mode === 'navigate' ? await cache.match('index.html')
                                            : await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
