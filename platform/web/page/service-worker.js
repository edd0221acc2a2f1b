// Keeps the page's files, so the installed game starts and plays offline. scripts/build-web.sh
// names the build's version and files below; a new build is a new cache, filled whole before it
// serves anything, and the old one is dropped once the new one took over.
'use strict';

const kVersion = '@VERSION@';
const kFiles = [@FILES@];
const kCache = `deflect-${kVersion}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    // Past the browser's own cache, which may still hold another build's files.
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('deflect-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The kept copy first; a page address with any query is the page itself.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const kept = request.mode === 'navigate'
    ? caches.match('index.html', {cacheName: kCache, ignoreSearch: true})
    : caches.match(request, {cacheName: kCache});
  event.respondWith(kept.then((response) => response || fetch(request)));
});
