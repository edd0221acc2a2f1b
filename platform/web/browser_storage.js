// The data folder in IndexedDB (see browser_storage.h): loaded before main runs, written
// through after any frame that changed it.
//
// One tab at a time keeps the folder: each tab copies what it changed over IndexedDB, so two
// tabs writing at once would undo each other's progress. The tab that holds the lock
// "deflect-store" writes; another asks the player first and takes the lock over, and the tab
// it was taken from stops at once and writes nothing more.
//
// The records are those emscripten's IDBFS kept (database "/data", store "FILE_DATA", one
// record a path), so what earlier pages stored loads as it was.
Module.deflectStorage = {
  folder: '/data',
  database: '/data',
  records: 'FILE_DATA',
  lockName: 'deflect-store',
  db: null,
  // What IndexedDB holds, path -> modification time, as of the last whole copy.
  kept: new Map(),
  // Paths changed since the last whole copy, whatever their times say (a write in the same
  // millisecond as the last copy leaves the time as it was).
  touched: new Set(),
  changed: false,
  copying: false,
  // After a refused copy the next waits for a new change or this time (performance.now()).
  retryAt: 0,
  // 'kept': IndexedDB takes the copies; 'refused': the last copy was refused; 'blocked': the
  // browser gives the page no IndexedDB; 'elsewhere': another tab took the folder over.
  state: 'kept',
  // Resolves when every change made so far is in IndexedDB, or was refused (the tests wait).
  idle: Promise.resolve(),
  endIdle: null,

  inFolder(path) {
    const absolute = PATH.normalize(path.startsWith('/') ? path : FS.cwd() + '/' + path);
    return absolute === this.folder || absolute.startsWith(this.folder + '/') ? absolute : null;
  },

  // Every call that changes a file or folder goes through one of these.
  watch() {
    const watchCall = (name, pathsOf) => {
      const call = FS[name];
      FS[name] = (...args) => {
        const result = call(...args);
        for (const path of pathsOf(...args)) {
          const inside = typeof path === 'string' && this.inFolder(path);
          if (inside) this.noteChange(inside);
        }
        return result;
      };
    };
    watchCall('write', (stream) => [stream.path]);
    watchCall('truncate', (path) => [path]);
    watchCall('ftruncate', (fd) => [FS.getStream(fd) && FS.getStream(fd).path]);
    watchCall('rename', (from, to) => [from, to]);
    watchCall('unlink', (path) => [path]);
    watchCall('mkdir', (path) => [path]);
    watchCall('rmdir', (path) => [path]);
  },

  noteChange(path) {
    this.touched.add(path);
    this.retryAt = 0;
    this.changed = true;
    if (!this.endIdle) this.idle = new Promise((resolve) => { this.endIdle = resolve; });
  },

  settle() {
    if (this.endIdle) this.endIdle();
    this.endIdle = null;
  },

  // The folder as it is: path -> its stat.
  localEntries() {
    const entries = new Map();
    const visit = (path) => {
      const stat = FS.stat(path);
      if (!FS.isDir(stat.mode) && !FS.isFile(stat.mode)) return;
      entries.set(path, stat);
      if (!FS.isDir(stat.mode)) return;
      for (const name of FS.readdir(path)) {
        if (name !== '.' && name !== '..') visit(PATH.join2(path, name));
      }
    };
    visit(this.folder);
    return entries;
  },

  writeThrough() {
    // Nothing more goes to IndexedDB from a tab that lost it or never had it.
    if (this.state === 'elsewhere' || this.state === 'blocked') {
      this.settle();
      return;
    }
    if (!this.changed || this.copying) return;
    if (this.retryAt && performance.now() < this.retryAt) return;
    this.changed = false;
    this.copying = true;
    const entries = this.localEntries();
    const copied = new Set(this.touched);
    this.touched.clear();
    const finish = (problem) => {
      this.copying = false;
      if (problem) {
        for (const path of copied) this.touched.add(path);
        this.changed = true;
        this.retryAt = performance.now() + 5000;
        this.refused(problem);
        this.settle();
        return;
      }
      this.kept = new Map();
      entries.forEach((stat, path) => this.kept.set(path, stat.mtime.getTime()));
      this.state = 'kept';
      if (this.changed) { this.writeThrough(); return; }
      this.settle();
    };
    let transaction;
    try {
      transaction = this.db.transaction([this.records], 'readwrite');
    } catch (error) {
      finish(error);
      return;
    }
    const store = transaction.objectStore(this.records);
    // As IDBFS stored them: {timestamp, mode}, and a file's contents.
    entries.forEach((stat, path) => {
      if (!copied.has(path) && this.kept.get(path) === stat.mtime.getTime()) return;
      const record = {timestamp: stat.mtime, mode: stat.mode};
      if (FS.isFile(stat.mode)) record.contents = FS.readFile(path);
      store.put(record, path);
    });
    for (const path of this.kept.keys()) {
      if (!entries.has(path)) store.delete(path);
    }
    // A full quota aborts the whole transaction, with no error event: what IndexedDB held
    // stays as it was, the last whole copy.
    transaction.oncomplete = () => finish(null);
    transaction.onabort = () => finish(transaction.error || new Error('the copy was abandoned'));
  },

  // What the title's quit panel says of the kept progress. A page cannot tell a private window,
  // which forgets everything when closed, from any other.
  progressNote() {
    if (this.state === 'blocked') return 'This browser does not keep your progress.';
    if (this.state === 'refused') return 'Your progress is not being saved in this browser now.';
    return 'Your progress is kept in this browser, but a private window forgets it.';
  },

  refused(problem) {
    console.error('deflect: progress could not be kept: ' + problem);
    if (this.state === 'refused') return;
    this.state = 'refused';
    const full = problem && problem.name === 'QuotaExceededError';
    Module.deflectPage.warn(full ? 'Your progress is not being saved: this browser has no room left for it.'
                                 : 'Your progress is not being saved: this browser refused to keep it.');
  },

  blocked(problem) {
    console.error('deflect: kept progress cannot be read: ' + problem);
    this.state = 'blocked';
    Module.deflectPage.warn('This browser does not let the game keep your progress: it is lost when you leave.');
  },

  open() {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open(this.database, 21);
      opening.onupgradeneeded = () => {
        const db = opening.result;
        const store = db.objectStoreNames.contains(this.records)
          ? opening.transaction.objectStore(this.records) : db.createObjectStore(this.records);
        if (!store.indexNames.contains('timestamp')) {
          store.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
      opening.onblocked = () => reject(new Error('the stored data is held open elsewhere'));
    });
  },

  // Every stored record into the folder, parents first.
  read() {
    return new Promise((resolve, reject) => {
      const transaction = this.db.transaction([this.records], 'readonly');
      const store = transaction.objectStore(this.records);
      const keys = store.getAllKeys();
      const values = store.getAll();
      transaction.oncomplete = () => {
        const paths = [...keys.result.keys()]
          .filter((i) => this.inFolder(keys.result[i]))
          .sort((a, b) => keys.result[a].length - keys.result[b].length);
        for (const i of paths) {
          const path = keys.result[i];
          const entry = values.result[i];
          if (FS.isDir(entry.mode)) {
            FS.mkdirTree(path, entry.mode);
          } else {
            FS.writeFile(path, entry.contents, {canOwn: true});
          }
          FS.chmod(path, entry.mode);
          FS.utime(path, entry.timestamp, entry.timestamp);
          this.kept.set(path, entry.timestamp.getTime());
        }
        resolve();
      };
      transaction.onabort = () => reject(transaction.error);
    });
  },

  async loadHeld() {
    try {
      if (!self.indexedDB) throw new Error('no IndexedDB');
      this.db = await this.open();
      await this.read();
    } catch (error) {
      this.blocked(error);
    }
    this.watch();
  },

  // Resolves once this tab holds the folder: at once when no other tab has it, else when the
  // other lets it go (closed, or reloaded: its lock may outlive it a moment) or the player
  // chooses to play here. Without the browser's locks (a page served over plain http to another
  // machine) every tab keeps the folder as it can.
  takeLock() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((granted) => {
      let held = false;
      const hold = (lock) => {
        if (!lock) return null;
        held = true;
        Module.deflectPage.playingHere();
        granted();
        // Held until the page goes, or another tab takes it over.
        return new Promise(() => {});
      };
      // A lock taken over ends its request in failure, as does a wait given up; one the browser
      // refuses (site data blocked) leaves the page to play as it can.
      const lost = (error) => {
        if (held) this.takenOver(); else if (!error || error.name !== 'AbortError') granted();
      };
      const takeOver = () => navigator.locks.request(this.lockName, {steal: true}, hold).catch(lost);
      if (this.playHereAsked()) {
        takeOver();
        return;
      }
      navigator.locks.request(this.lockName, {ifAvailable: true}, (lock) => {
        if (lock) return hold(lock);
        const waiting = new AbortController();
        navigator.locks.request(this.lockName, {signal: waiting.signal}, hold).catch(lost);
        Module.deflectPage.openElsewhere(false, () => {
          waiting.abort();
          takeOver();
        });
        return null;
      }).catch(lost);
    });
  },

  // The player chose to play here in the page before this reload; blocked site data keeps no
  // such note either.
  playHereAsked() {
    try {
      const asked = sessionStorage.getItem('deflect-play-here') !== null;
      sessionStorage.removeItem('deflect-play-here');
      return asked;
    } catch (error) {
      return false;
    }
  },

  // Another tab took the folder over: this one stops, and reloads for the player who comes
  // back to it, to play on from what the other tab kept.
  takenOver() {
    this.state = 'elsewhere';
    Module.deflectPage.openElsewhere(true, () => {
      sessionStorage.setItem('deflect-play-here', '1');
      location.reload();
    });
  },

  load() {
    FS.mkdir(this.folder);
    addRunDependency('deflect-storage');
    this.takeLock()
      .then(() => this.loadHeld())
      .then(() => removeRunDependency('deflect-storage'));
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(() => Module.deflectStorage.load());
// A phone may end a hidden page without notice: what is pending goes now.
addEventListener('pagehide', () => Module.deflectStorage.writeThrough());
