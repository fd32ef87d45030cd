// The data folder /data lives in memory while the game runs; the browser's
// IndexedDB keeps it between visits, in the record layout of Emscripten's
// IDBFS (database "/data", store "FILE_DATA", one record per file and folder
// keyed by its path), so the progress of earlier versions is read as it was.
//
// One tab plays at a time: the tab that holds the "picture-quiz" Web Lock.
// A tab opened while another plays shows "The game is open in another tab"
// with a button to play there instead; the tab that played then stores what
// it has, stops and lets go of the lock, and the new one reads the store only
// once it holds it. Each saved file is written alone, as soon as the game has
// renamed it into place. The folder's own record counts the writes and names
// the tab of the last one: a write that finds a count it does not know, from
// another tab, is refused, so older progress never replaces newer progress
// (the same holds in a browser without Web Locks).
(function () {
  var dbName = '/data', dbVersion = 21, storeName = 'FILE_DATA', root = '/data';
  var lockName = 'picture-quiz', channelName = 'picture-quiz';
  var folderMode = 16877;                     // a folder, rwxr-xr-x
  var slowWriteMs = 4000;                     // a write not done by then is reported and tried again
  var firstRetryMs = 1000, lastRetryMs = 30000;

  var store = Module.pqStore = {
    state: 'starting',                        // starting, waiting, playing, stopped or memory
    tab: (Date.now().toString(36) + Math.random().toString(36).slice(2)),
    db: null,
    generation: 0,                            // the write count this tab last read or wrote
    pending: new Set(),                       // paths saved since they were last stored
    writing: null,                            // the write under way
    retryMs: firstRetryMs,
    retryTimer: 0,
    failing: false,
    release: null,                            // lets go of the lock
    channel: null,
  };

  // ---- what the player sees --------------------------------------------------------------
  function notice(title, detail) {
    var box = document.getElementById('pq-notice');
    if (!box) return;
    box.querySelector('.pq-title').textContent = title;
    box.querySelector('.pq-detail').textContent = detail || '';
    box.hidden = false;
  }
  function clearNotice() {
    var box = document.getElementById('pq-notice');
    if (box) box.hidden = true;
  }
  Module.pqNotice = notice;

  // The tab does not play: another one does. onPlay runs when the player asks
  // to play here.
  function elsewhere(onPlay) {
    var cover = document.getElementById('pq-elsewhere');
    if (!cover) return;
    var button = cover.querySelector('button');
    button.onclick = function () {
      button.disabled = true;
      onPlay();
    };
    button.disabled = false;
    cover.hidden = false;
    button.focus();
  }
  function hideElsewhere() {
    var cover = document.getElementById('pq-elsewhere');
    if (cover) cover.hidden = true;
  }

  // ---- the store -------------------------------------------------------------------------
  function storageFactory() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB ? indexedDB : null;
    } catch (e) {
      return null;
    }
  }

  function openDb() {
    return new Promise(function (resolve, reject) {
      var factory = storageFactory();
      if (!factory) return reject(new Error('this browser offers web pages no IndexedDB storage'));
      var req;
      try {
        req = factory.open(dbName, dbVersion);
      } catch (e) {
        return reject(e);
      }
      req.onupgradeneeded = function (e) {
        var db = req.result;
        var files = db.objectStoreNames.contains(storeName) ? e.target.transaction.objectStore(storeName)
          : db.createObjectStore(storeName);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function (e) {
        e.preventDefault();
        reject(req.error || new Error('the browser refused to open the storage'));
      };
      req.onblocked = function () { reject(new Error('an older version of the game holds the storage')); };
    });
  }

  // A stored path the game may have: under /data, plain names only.
  function plainPath(key) {
    if (typeof key !== 'string' || key.indexOf(root + '/') !== 0) return false;
    return key.slice(root.length + 1).split('/').every(function (part) {
      return part !== '' && part !== '.' && part !== '..';
    });
  }

  function parentOf(path) { return path.slice(0, path.lastIndexOf('/')); }

  // Reads every stored file into /data and the write count from the folder's record.
  function load(db) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction(storeName, 'readonly');
      var files = tx.objectStore(storeName);
      var req = files.openCursor();
      var entries = [];
      req.onsuccess = function () {
        var cursor = req.result;
        if (!cursor) return;
        entries.push([cursor.key, cursor.value]);
        cursor.continue();
      };
      tx.oncomplete = function () {
        var read = 0;
        entries.forEach(function (entry) {
          var key = entry[0], value = entry[1] || {};
          if (key === root) {
            store.generation = Number(value.pqGeneration) || 0;
            return;
          }
          if (!plainPath(key)) return;
          try {
            if (FS.isDir(value.mode)) {
              FS.mkdirTree(key);
            } else if (value.contents instanceof Uint8Array || ArrayBuffer.isView(value.contents)) {
              FS.mkdirTree(parentOf(key));
              FS.writeFile(key, new Uint8Array(value.contents.buffer, value.contents.byteOffset,
                value.contents.byteLength));
              ++read;
            }
          } catch (e) {
            console.error('picture-quiz: the stored file ' + key + ' cannot be read: ' + e);
          }
        });
        resolve(read);
      };
      tx.onerror = tx.onabort = function () { reject(tx.error || new Error('reading the storage failed')); };
    });
  }

  function describe(err) {
    if (!err) return 'unknown error';
    return (err.name && err.name !== 'Error' ? err.name + ': ' : '') + (err.message || String(err));
  }

  function fullStorage(err) {
    return err && (err.name === 'QuotaExceededError' || /quota/i.test(String(err.message || err)));
  }

  // The paths saved since, written in one transaction, each file alone with its folders.
  function write() {
    if (store.writing || !store.pending.size || !store.db || store.state !== 'playing') return;
    clearTimeout(store.retryTimer);
    store.retryTimer = 0;
    var paths = Array.from(store.pending);
    store.pending.clear();
    var job = store.writing = { paths: paths, over: false };
    Module.pqSyncing = true;

    function finish(err) {
      if (job.over) return;
      job.over = true;
      clearTimeout(job.slow);
      if (store.writing === job) store.writing = null;
      Module.pqSyncing = !!store.writing;
      if (!err) {
        store.generation = job.generation;
        store.retryMs = firstRetryMs;
        if (store.failing) {
          store.failing = false;
          clearNotice();
        }
        write();
        settle();
        return;
      }
      if (err === 'newer') {
        console.error('picture-quiz: another tab stored newer progress; this tab stops');
        stop(false);
        settle();
        return;
      }
      // Not stored: the paths go back to be written with the next save, or after a wait.
      paths.forEach(function (p) { store.pending.add(p); });
      store.failing = true;
      var why = fullStorage(err) ? 'the browser\u2019s storage is full'
        : err === 'slow' ? 'the browser\u2019s storage does not answer' : describe(err);
      console.error('picture-quiz: progress could not be saved: ' + why);
      notice('Progress could not be saved: ' + why, 'The game tries again; what you play now is kept once it can.');
      store.retryTimer = setTimeout(function () {
        store.retryTimer = 0;
        write();
      }, store.retryMs);
      store.retryMs = Math.min(lastRetryMs, store.retryMs * 2);
      settle();
    }

    job.slow = setTimeout(function () { finish('slow'); }, slowWriteMs);
    try {
      var tx = store.db.transaction(storeName, 'readwrite');
      var files = tx.objectStore(storeName);
      var get = files.get(root);
      get.onsuccess = function () {
        var last = get.result || {};
        var count = Number(last.pqGeneration) || 0;
        if (count !== store.generation && last.pqTab !== store.tab) {
          job.newer = true;
          tx.abort();
          return;
        }
        var now = new Date();
        var folders = new Set();
        paths.forEach(function (path) {
          for (var f = parentOf(path); f.length > root.length; f = parentOf(f)) folders.add(f);
          var info = FS.analyzePath(path);
          if (info.exists && FS.isFile(info.object.mode)) {
            files.put({ timestamp: now, mode: info.object.mode, contents: FS.readFile(path) }, path);
          } else if (!info.exists) {
            files.delete(path);
          }
        });
        folders.forEach(function (f) { files.put({ timestamp: now, mode: folderMode }, f); });
        job.generation = count + 1;
        files.put({ timestamp: now, mode: folderMode, pqGeneration: job.generation, pqTab: store.tab }, root);
      };
      tx.oncomplete = function () {
        // A write reported slow that lands after all: the count moves on all the same.
        if (job.over) store.generation = Math.max(store.generation, job.generation);
        finish(null);
      };
      tx.onabort = tx.onerror = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        finish(job.newer ? 'newer' : tx.error || (e && e.target && e.target.error) || new Error('the write was cancelled'));
      };
    } catch (e) {
      finish(e);
    }
  }

  // Promises of "nothing left to store" wait here.
  var waiters = [];
  function settle() {
    if (store.writing || (store.pending.size && store.state === 'playing' && !store.failing)) return;
    var ready = waiters;
    waiters = [];
    ready.forEach(function (w) { w(); });
  }

  // Resolves once every save made so far is stored (or can only wait for a retry).
  Module.pqStored = function () {
    return new Promise(function (resolve) {
      waiters.push(resolve);
      settle();
    });
  };

  // The game renamed a file into place under /data: it is stored now.
  Module.pqPersist = function (path) {
    if (store.state !== 'playing' || typeof path !== 'string' || !plainPath(path)) return;
    store.pending.add(path);
    write();
  };

  // This tab stops playing: its saves are stored (a stuck write is not waited
  // for long), the game and its sound hold still and the lock goes.
  function stop(handOver) {
    if (store.state === 'stopped') return Promise.resolve();
    var wasPlaying = store.state === 'playing';
    var drained = wasPlaying && handOver ? Promise.race([Module.pqStored(), new Promise(function (r) {
      setTimeout(r, slowWriteMs);
    })]) : Promise.resolve();
    return drained.then(function () {
      store.state = 'stopped';
      Module.pqSyncing = false;
      clearTimeout(store.retryTimer);
      try { if (Module.pauseMainLoop) Module.pauseMainLoop(); } catch (e) {}
      try { if (Module.SDL2 && Module.SDL2.audioContext) Module.SDL2.audioContext.suspend(); } catch (e) {}
      if (store.release) store.release();
      store.release = null;
      settle();
      elsewhere(function () {
        // A stopped tab plays again from the newest progress: it starts afresh and takes over at once.
        try { sessionStorage.setItem('pq-take-over', '1'); } catch (e) {}
        location.reload();
      });
    });
  }

  // Holds the lock from now on; false when another tab holds it (unless wait).
  function takeLock(wait) {
    return new Promise(function (resolve) {
      navigator.locks.request(lockName, wait ? {} : { ifAvailable: true }, function (lock) {
        if (!lock) {
          resolve(false);
          return null;
        }
        resolve(true);
        return new Promise(function (let_go) { store.release = let_go; });
      }).catch(function (e) {
        console.error('picture-quiz: the tab lock failed: ' + describe(e));
        resolve(true);
      });
    });
  }

  function listen() {
    if (typeof BroadcastChannel === 'undefined') return;
    store.channel = new BroadcastChannel(channelName);
    store.channel.onmessage = function (e) {
      if (e.data && e.data.type === 'take-over' && e.data.tab !== store.tab && store.state === 'playing') stop(true);
    };
  }

  function askToTakeOver() {
    if (store.channel) store.channel.postMessage({ type: 'take-over', tab: store.tab });
  }

  // Plays without keeping progress; the notice says why.
  function memoryOnly(err) {
    store.state = 'memory';
    var why = describe(err);
    console.error('picture-quiz: progress cannot be kept in this browser: ' + why);
    notice('Progress cannot be kept in this browser', 'The game plays, but starts afresh next time: ' + why + '.');
  }

  function begin() {
    var db;
    return openDb().then(function (opened) {
      db = opened;
      listen();
      if (typeof navigator === 'undefined' || !navigator.locks) return;
      var takeOver = false;
      try {
        takeOver = sessionStorage.getItem('pq-take-over') === '1';
        sessionStorage.removeItem('pq-take-over');
      } catch (e) {}
      if (takeOver) {
        askToTakeOver();
        return takeLock(true);
      }
      return takeLock(false).then(function (got) {
        if (got) return;
        store.state = 'waiting';
        Module.setStatus('');
        // The other tab may be going (closed, reloaded): this one plays as soon
        // as the lock is free, or when the player asks to play here.
        return new Promise(function (resolve) {
          var asked = false, looking = Promise.resolve(false);
          var poll = setInterval(function () {
            if (asked) return;
            looking = looking.then(function (free) {
              if (free || asked) return free;
              return takeLock(false).then(function (got) {
                if (got) {
                  clearInterval(poll);
                  resolve();
                }
                return got;
              });
            });
          }, 500);
          elsewhere(function () {
            asked = true;
            clearInterval(poll);
            askToTakeOver();
            looking.then(function (free) { if (!free) takeLock(true).then(resolve); });
          });
        });
      });
    }).then(function () {
      if (!db) return;
      hideElsewhere();
      return load(db).then(function () {
        store.db = db;
        store.state = 'playing';
        db.onversionchange = function () { db.close(); };
      });
    }).catch(function (err) {
      if (store.release) store.release();
      memoryOnly(err);
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.pqTimes = Module.pqTimes || {};
    Module.pqTimes.preRun = performance.now();
    FS.mkdir(root);
    addRunDependency('pq-data');
    begin().then(function () {
      Module.pqTimes.dataLoaded = performance.now();
      removeRunDependency('pq-data');
    });
  });

  // A tab that goes stores what it still has.
  addEventListener('pagehide', function () { write(); });
})();
