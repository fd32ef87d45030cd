// Keeps the page, its code and its data in the browser's cache, so the game
// starts with no network and installs like an app. Each build has its own
// cache, named by the build's hash; a new build's worker fills its cache and
// removes the older ones. Only the page's own files are answered from the
// cache; every other request (the promotion list, links) goes to the network.
const build = '@PQ_BUILD@';
const cacheName = `picture-quiz-${build}`;
const files = @PQ_FILES@;
const kept = new Set(files.map((f) => new URL(f, self.location).href));

self.addEventListener('install', (event) => {
  // Asked again of the server (not taken from the browser's own cache): the
  // files keep their names from build to build, so an older copy may linger there.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('picture-quiz-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  if (!kept.has(url.href)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(url.href))
    .then((hit) => hit || fetch(request)));
});
