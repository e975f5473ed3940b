// The page's service worker: it keeps this version's files for offline
// play and answers from them first. A new version of the site comes with a
// new copy of this file (the browser compares it at each start); its files
// are fetched in the background, and the page runs them from its next
// start on. A running page has all it needs in memory, so the old files
// can go as soon as the new ones are in.
"use strict";
const VERSION = "{{version}}";
const CACHE = "wordgame-" + VERSION;
const FILES = {{files}};

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("wordgame-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // Any address of the page (?level=5, ?scene=map) is the one page.
  const kept = request.mode === "navigate"
    ? caches.open(CACHE).then((cache) => cache.match("./"))
    : caches.open(CACHE).then((cache) => cache.match(request));
  event.respondWith(kept.then((response) => response || fetch(request)));
});
