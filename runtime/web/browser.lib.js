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

  // NOTE: SDL gives the canvas 1x1 pixels, then its real size, to learn whether the page's CSS
  // sizes it (index.html's always does, whatever the canvas holds); every size a canvas with a
  // WebGL context is given remakes its drawing buffer, tens of milliseconds at a phone's size.
  // So that probe leaves the canvas as it is, and so does a size it has already (the page gives
  // it its size before the program starts).
  emscripten_set_canvas_element_size__deps: ['$findCanvasEventTarget'],
  emscripten_set_canvas_element_size__sig: 'iiii',
  emscripten_set_canvas_element_size: function(target, width, height) {
    var canvas = findCanvasEventTarget(target);
    if (!canvas) return -4;  // EMSCRIPTEN_RESULT_UNKNOWN_TARGET
    if (width === 1 && height === 1) return 0;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    return 0;
  },
});
