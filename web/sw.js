// Keeps a copy of the page and the game so that it plays offline after the first visit. Each
// build has a cache of its own, named after a digest of its files: a new build is fetched whole
// and the old copy dropped, so the page never mixes the files of two builds.
'use strict';

const VERSION = '__VERSION__';
const CACHE = 'gridlegion-' + VERSION;
const FILES = __FILES__;
// Fetched only when asked for (the CJK font), then kept like the rest.
const ON_DEMAND = /\/fonts\//;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('gridlegion-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The address's options do not change the files: ./?seed=3 is the page ./ itself.
function keyOf(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (url.pathname.endsWith('/index.html')) url.pathname = url.pathname.slice(0, -'index.html'.length);
  return url.href;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const key = keyOf(request);
    const kept = await cache.match(key);
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok && ON_DEMAND.test(new URL(request.url).pathname)) cache.put(key, response.clone());
    return response;
  }));
});
