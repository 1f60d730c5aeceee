// The C library's calls the browser build answers its own way (linked with --js-library).
mergeInto(LibraryManager.library, {
  // NOTE: Emscripten's fsync writes the whole IndexedDB store and suspends the program until it
  // is done, twice a save (the file, then its folder). Every save under the per-user folder
  // starts that write already when the file is closed or renamed (Module.rtWeb.storage), and no
  // input is handled until it is kept; so fsync need not wait as well, and start-up's first
  // saves no longer hold back the first frame.
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    try {
      SYSCALLS.getStreamFromFD(fd);
    } catch (e) {
      if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    return 0;
  },
});
