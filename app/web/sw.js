// The page's offline copy: the page, its script, the program, the asset pack,
// the manifest and the icons, cached when this worker installs. The build's
// name below changes with every build, so a new build served installs a new
// worker, which caches the new files and drops the old ones; the page then
// starts from the new copy at its next load.
'use strict';
var BUILD = '__MORVALEN_BUILD__';
var CACHE = 'morvalen-' + BUILD;
var FILES = ['morvalen.html', 'morvalen.js', 'morvalen.wasm', 'morvalen.data', 'manifest.webmanifest',
             'favicon.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Past the browser's own cache: these must be the files of this build.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('morvalen-') == 0 && n != CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method != 'GET') return;
  var url = new URL(request.url);
  if (url.origin != self.location.origin) return;
  var scope = new URL(self.registration.scope);
  var name = url.pathname.indexOf(scope.pathname) == 0 ? url.pathname.slice(scope.pathname.length) : null;
  if (name === '' || name == 'index.html') name = 'morvalen.html';
  if (name === null || FILES.indexOf(name) < 0) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (hit) { return hit || fetch(request); });
  }));
});
