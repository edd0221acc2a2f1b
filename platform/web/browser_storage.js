// The data folder in IndexedDB (see browser_storage.h): loaded before main runs, written
// through after any frame that changed it.
Module.deflectStorage = {
  folder: '/data',
  changed: false,
  copying: false,
  // Resolves when every change made so far is in IndexedDB (the tests wait on it).
  idle: Promise.resolve(),
  endIdle: null,

  // Every call that changes a file or folder goes through one of these.
  watch() {
    const inFolder = (path) => {
      const absolute = PATH.normalize(path.startsWith('/') ? path : FS.cwd() + '/' + path);
      return absolute === this.folder || absolute.startsWith(this.folder + '/');
    };
    const watchCall = (name, pathsOf) => {
      const call = FS[name];
      FS[name] = (...args) => {
        const result = call(...args);
        if (pathsOf(...args).some((path) => typeof path === 'string' && inFolder(path))) {
          this.noteChange();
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

  noteChange() {
    if (this.changed || this.copying) { this.changed = true; return; }
    this.changed = true;
    this.idle = new Promise((resolve) => { this.endIdle = resolve; });
  },

  writeThrough() {
    if (!this.changed || this.copying) return;
    this.changed = false;
    this.copying = true;
    FS.syncfs(false, (error) => {
      this.copying = false;
      if (error) Module.deflectPage.warn('Progress could not be kept in this browser: ' + error);
      if (this.changed) { this.writeThrough(); return; }
      this.endIdle();
    });
  },

  load() {
    FS.mkdir(this.folder);
    FS.mount(IDBFS, {}, this.folder);
    addRunDependency('deflect-storage');
    FS.syncfs(true, (error) => {
      if (error) Module.deflectPage.warn('Kept progress could not be read in this browser: ' + error);
      this.watch();
      removeRunDependency('deflect-storage');
    });
  },
};

Module.preRun = Module.preRun || [];
Module.preRun.push(() => Module.deflectStorage.load());
// A phone may end a hidden page without notice: what is pending goes now.
addEventListener('pagehide', () => Module.deflectStorage.writeThrough());
