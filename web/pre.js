// Runs before the game starts: the data folder lives in the browser's
// IndexedDB, loaded into /data first so the game reads the last save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Module.pqTimes = { preRun: performance.now() };
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pq-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('picture-quiz: the saved data cannot be read: ' + err);
    Module.pqTimes.dataLoaded = performance.now();
    removeRunDependency('pq-data');
  });
});

// Writes the data folder back to IndexedDB. One sync at a time; a request made
// while one runs is done after it, so the last state always reaches the store.
Module.pqPersist = function () {
  if (Module.pqSyncing) {
    Module.pqSyncAgain = true;
    return;
  }
  Module.pqSyncing = true;
  FS.syncfs(false, function (err) {
    if (err) console.warn('picture-quiz: the data cannot be stored: ' + err);
    Module.pqSyncing = false;
    if (Module.pqSyncAgain) {
      Module.pqSyncAgain = false;
      Module.pqPersist();
    }
  });
};
