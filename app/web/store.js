// The page's store: /store on the browser's IndexedDB (emscripten's IDBFS
// layout, read in by IDBFS before the game's first frame). Written back after
// every flush of the game's store, and when the page is hidden or left or
// another tab takes over, in that event itself. Without IndexedDB the game plays
// on an in-memory folder and says so once.
Module.morvalenSetUpStore = function () {
  FS.mkdir('/store');
  var noSaving = function (why) {
    console.log('morvalen: ' + why + ': playing without saving');
    Module.morvalenStoreUnread = true;
    if (Module.morvalenNotice) Module.morvalenNotice('This browser keeps no saved games: playing without saving.');
  };
  // Whether this page may write the store: once it was read in, and while no
  // other tab has taken it over.
  var mayWrite = function () {
    return Module.morvalenStoreReady && !Module.morvalenStoreUnread && !Module.morvalenHandedOver;
  };
  if (Module.morvalenNoStore) {
    noSaving('no IndexedDB');
    Module.morvalenSaveStore = function () {};
    Module.morvalenWriteStoreNow = function () { return Promise.resolve(); };
    Module.morvalenStoreReady = true;
  } else {
    FS.mount(IDBFS, {}, '/store');
    // The paths IndexedDB holds.
    var written = {};
    // Every file of /store (a few small ones), and the removal of those that
    // went, in one transaction that reads nothing:
    // it is asked for before this returns, and nothing it waits for needs a
    // later turn of the page's event loop, which a page being left never
    // gets (the transaction still commits then).
    var writeStore = function () {
      var db = IDBFS.dbs['/store'];
      if (!mayWrite() || !db) return Promise.resolve();
      var local;
      IDBFS.getLocalSet(FS.lookupPath('/store').node.mount, function (err, set) { local = err ? null : set.entries; });
      if (!local) return Promise.resolve();
      var changed = Object.keys(local);
      var gone = Object.keys(written).filter(function (p) { return !local[p]; });
      return new Promise(function (resolve) {
        var tx;
        try {
          tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          console.error('morvalen: cannot save the store: ' + e);
          resolve();
          return;
        }
        var files = tx.objectStore(IDBFS.DB_STORE_NAME);
        changed.sort().forEach(function (path) {
          written[path] = true;
          IDBFS.loadLocalEntry(path, function (err, entry) {
            if (!err) IDBFS.storeRemoteEntry(files, path, entry, function () {});
          });
        });
        gone.forEach(function (p) { delete written[p]; });
        gone.forEach(function (path) { IDBFS.removeRemoteEntry(files, path, function () {}); });
        tx.oncomplete = function () {
          Module.morvalenStoreSaves = (Module.morvalenStoreSaves || 0) + 1;
          resolve();
        };
        tx.onerror = tx.onabort = function () {
          console.error('morvalen: cannot save the store: ' + tx.error);
          resolve();
        };
        if (tx.commit) tx.commit();
      });
    };
    Module.morvalenSaveStore = writeStore;
    Module.morvalenWriteStoreNow = writeStore;
    FS.syncfs(true, function (err) {
      // Unread, the browser's copy is kept as it is: this visit plays
      // without saving rather than wiping it.
      if (err) {
        noSaving('cannot read the store (' + err + ')');
      } else {
        IDBFS.getLocalSet(FS.lookupPath('/store').node.mount, function (e, set) {
          if (!e) Object.keys(set.entries).forEach(function (p) { written[p] = true; });
        });
      }
      Module.morvalenStoreReady = true;
    });
  }
  // The game saves (its flush writes the store out), then whatever else
  // changed in /store goes too.
  var saveNow = function (save) {
    if (!Module.morvalenRunning || Module.morvalenHandedOver) return Promise.resolve();
    save();
    return Module.morvalenWriteStoreNow();
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState == 'hidden') saveNow(function () { Module._morvalen_save(0); });
  });
  window.addEventListener('pagehide', function () { saveNow(function () { Module._morvalen_save(1); }); });
  // The page calls this when another tab takes over.
  Module.morvalenStopGame = function () {
    return saveNow(function () { Module._morvalen_stop(); });
  };
};
