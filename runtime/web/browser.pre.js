// The browser's side of runtime/web/browser.cpp, as Module.rtWeb. Also: standard output to
// console.log, standard error to console.error and notes (rt::note) to console.info, one call
// a line; the per-user folder
// (SDL keeps it under /libsdl) kept in IndexedDB; the program started by Module.runMain.
// The steps of loading are performance marks ("kestrand:script", "kestrand:storage").
performance.mark('kestrand:script');

// NOTE: the lines reach the console in order but a moment later, when the page is idle (or asked
// for anything): each console call costs a good part of a millisecond where DevTools listen, and
// start-up writes over fifty lines before its first frame.
const rtWebConsole = (() => {
  const lines = [];
  let due = false;
  function flush() {
    due = false;
    for (const entry of lines.splice(0)) console[entry.level](entry.line);
  }
  function add(level, line) {
    lines.push({level, line});
    if (due) return;
    due = true;
    if (typeof requestIdleCallback === 'function')
      requestIdleCallback(() => due && flush(), {timeout: 100});
    else
      setTimeout(() => due && flush(), 0);
  }
  return {flush, add};
})();
Module.print = Module.print || ((line) => rtWebConsole.add('log', line));
Module.printErr = Module.printErr || ((line) => rtWebConsole.add('error', line));

Module.rtWeb = (() => {
  const storageRoot = '/libsdl';
  const halfFrameMs = 1000 / 120;
  const yieldEveryMs = 100;
  let resume = null;  // ends the wait under way
  let timer = 0;
  let lastYield = performance.now();

  const say = (line) => Module.ccall('rt_web_diag', null, ['string'], [line]);

  function wake() {
    if (resume) resume();
  }

  // Resolves at wake(), or once `ms` have passed, in the animation frame closest to it.
  function wait(ms) {
    return new Promise((resolve) => {
      const finish = () => {
        if (resume !== finish) return;
        resume = null;
        clearTimeout(timer);
        lastYield = performance.now();
        resolve();
      };
      resume = finish;
      if (ms < 0) return;
      if (ms === 0) {
        timer = setTimeout(finish, 0);
        return;
      }
      const deadline = performance.now() + ms;
      const frame = () => {
        if (resume !== finish) return;
        const left = deadline - performance.now();
        if (left <= halfFrameMs) return finish();
        // A hidden page gets no animation frames.
        if (document.hidden)
          timer = setTimeout(finish, left);
        else
          requestAnimationFrame(frame);
      };
      if (ms > 50 || document.hidden)
        timer = setTimeout(frame, Math.max(0, ms - 40));
      else
        requestAnimationFrame(frame);
    });
  }

  function overdue() { return performance.now() - lastYield > yieldEveryMs; }

  // Every change under storageRoot is written to IndexedDB; busy until it is.
  const storage = {
    busy: false,
    again: false,
    problem: '',
    failed: false,
    waiters: [],
    idle() {
      return storage.busy ? new Promise((resolve) => storage.waiters.push(resolve)) :
                            Promise.resolve();
    },
    // NOTE: the write begins once the program lets the page run, so that it sees a save whole
    // (its temporary file already renamed into place) rather than halfway; a pass that failed
    // while files changed under it is simply made again. Once the storage has failed, the
    // counters are kept in memory for the rest of the visit.
    persist() {
      if (storage.failed) return;
      if (storage.busy) {
        storage.again = true;
        return;
      }
      storage.busy = true;
      Promise.resolve().then(storage.write);
    },
    // NOTE: the file system's write answers neither a transaction the browser aborts (a full
    // quota) nor a request that fails; the database hears both, and a write still unanswered
    // after a while counts as failed, so that the game is never held waiting for it.
    write() {
      const db = IDBFS.dbs[storageRoot];
      let settled = false;
      const heard = (event) => finish((event.target && event.target.error) || event.type);
      const timer = setTimeout(() => finish('no answer within ' + storage.patienceMs + ' ms'),
                               storage.patienceMs);
      function finish(error) {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        if (db) {
          db.removeEventListener('abort', heard);
          db.removeEventListener('error', heard);
        }
        if (error) {
          storage.fail('the counters cannot be kept in this browser\'s storage (' + error +
                       '); they last for this visit');
        } else if (storage.again) {
          storage.again = false;
          storage.write();
          return;
        }
        storage.again = false;
        storage.busy = false;
        const waiters = storage.waiters;
        storage.waiters = [];
        waiters.forEach((w) => w());
        wake();
      }
      if (db) {
        db.addEventListener('abort', heard);
        db.addEventListener('error', heard);
      }
      try {
        FS.syncfs(false, finish);
      } catch (e) {
        finish(e);
      }
    },
    patienceMs: 5000,
    // Said once: on the console, and to the player by the page (Module.storageFailed).
    fail(line) {
      if (storage.failed) return;
      storage.failed = true;
      say(line);
      if (Module.storageFailed) Module.storageFailed();
    },
    // NOTE: the C library's rename, close and unlink end in these FS calls; wrapping them is how
    // a save anywhere under storageRoot starts its write to IndexedDB.
    watch() {
      const under = (path) => {
        try {
          const abs = PATH_FS.resolve(path);
          return abs === storageRoot || abs.startsWith(storageRoot + '/');
        } catch (e) {
          return false;
        }
      };
      const wrap = (name, touches) => {
        const original = FS[name];
        FS[name] = function(...args) {
          const changes = touches(...args);
          const result = original.apply(this, args);
          if (changes) storage.persist();
          return result;
        };
      };
      wrap('rename', (from, to) => under(from) || under(to));
      wrap('unlink', (path) => under(path));
      wrap('rmdir', (path) => under(path));
      wrap('mkdir', (path) => under(path));
      wrap(
          'close',
          (stream) => Boolean(stream && stream.path && (stream.flags & 3) && under(stream.path)));
    },
    load() {
      FS.mkdir(storageRoot);
      if (typeof indexedDB !== 'object' || !indexedDB) {
        // The folder stays in memory only: the game plays and says so once it has begun.
        storage.failed = true;
        storage.problem = 'this browser has no storage for the counters (no IndexedDB); ' +
            'they last for this visit';
        if (Module.storageFailed) Module.storageFailed();
        performance.mark('kestrand:storage');
        return;
      }
      FS.mount(IDBFS, {}, storageRoot);
      addRunDependency('rt-web-storage');
      // The page may have opened the database already (Module.storageDatabase), just as IDBFS
      // opens it; one it opened otherwise is closed, and IDBFS opens its own.
      const early = Module.storageDatabase || Promise.resolve(null);
      early.then((db) => {
        if (db && !IDBFS.dbs[storageRoot] && db.version === IDBFS.DB_VERSION &&
            db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) {
          IDBFS.dbs[storageRoot] = db;
        } else if (db) {
          db.close();
        }
        storage.populate();
      });
    },
    populate() {
      FS.syncfs(true, (error) => {
        if (error) {
          storage.failed = true;
          storage.problem = 'the counters cannot be read from this browser\'s storage (' + error +
              '); they last for this visit';
          if (Module.storageFailed) Module.storageFailed();
        }
        performance.mark('kestrand:storage');
        storage.watch();
        removeRunDependency('rt-web-storage');
      });
    },
  };

  function openUrl(url) {
    const scheme = url.slice(0, url.indexOf(':') + 1).toLowerCase();
    const open = () => {
      if (scheme === 'mailto:' || scheme === 'sms:')
        window.location.href = url;
      else
        window.open(url, '_blank', 'noopener');
    };
    if ((scheme === 'mailto:' || scheme === 'sms:') && navigator.share) {
      const query = new URLSearchParams(url.slice(url.indexOf('?') + 1));
      const data = {text: query.get('body') || ''};
      if (query.get('subject')) data.title = query.get('subject');
      navigator.share(data).catch((e) => {
        if (e && e.name !== 'AbortError') open();
      });
      return;
    }
    open();
  }

  // Fullscreen needs a user's gesture: the next touch or click brings it, where allowed.
  const page = {fullscreen: true, frames: 0, firstFrameMs: undefined, shown: false};
  let fullscreenArmed = false;
  function fullscreenOnTouch() {
    if (fullscreenArmed) return;
    fullscreenArmed = true;
    const go = () => {
      ['touchend', 'click'].forEach((type) => document.removeEventListener(type, go, true));
      if (!page.fullscreen || document.fullscreenElement || !document.fullscreenEnabled) return;
      if (window.matchMedia && window.matchMedia('(display-mode: standalone)').matches) return;
      const root = document.documentElement;
      root.requestFullscreen({navigationUI: 'hide'})
          .then(
              () => screen.orientation && screen.orientation.lock &&
                  screen.orientation.lock('portrait'))
          .catch(() => {});
    };
    ['touchend', 'click'].forEach((type) => document.addEventListener(type, go, true));
  }

  // Each frame's cost is a "kestrand-frame" performance measure (the last few thousand kept).
  // NOTE: the page keeps its loading screen up until the first frame is about to be drawn (its
  // pictures in): a canvas on show before that costs the browser a copy of its empty pixels each
  // frame while the program waits for them.
  function showGame() {
    if (page.shown) return;
    page.shown = true;
    if (Module.showGame) Module.showGame();
  }

  function frameDrawn(startMs) {
    page.frames += 1;
    showGame();
    const end = performance.now();
    if (page.firstFrameMs === undefined) {
      page.firstFrameMs = end;
      images.dropEarly();
    }
    if (page.frames % 3000 === 0) performance.clearMeasures('kestrand-frame');
    performance.measure('kestrand-frame', {start: startMs, end});
  }

  // The name of what a touch at that CSS pixel of the canvas reaches ('' for nothing); null
  // before the loop has begun.
  function hitAt(x, y) {
    if (!runtimeInitialized || ABORT) return null;
    return UTF8ToString(Module._rt_web_hit_at(x, y));
  }

  function displayTree() {
    rtWebConsole.flush();
    if (!runtimeInitialized || ABORT) return null;
    const text = Module._rt_web_display_tree();
    return text ? UTF8ToString(text) : null;
  }

  // Browsers start sound only after a gesture; SDL asks on the first touchstart, which some
  // do not count, so every gesture asks again. Between sounds the audio rests (an idle mixer
  // still runs 43 times a second) and wakes for the next one.
  const sound = {
    gestured: false,
    context: () => Module.SDL2 && Module.SDL2.audioContext,
    wanted() {
      const context = sound.context();
      if (sound.gestured && context && context.state === 'suspended')
        context.resume().catch(() => {});
    },
    idle() {
      const context = sound.context();
      if (context && context.state === 'running') context.suspend().catch(() => {});
    },
    listen() {
      // A resume still pending when the program closes its sound is of no interest to anyone
      // (SDL's own first-gesture resume has no handler for that).
      if (typeof AudioContext === 'function') {
        const resume = AudioContext.prototype.resume;
        AudioContext.prototype.resume = function() {
          const pending = resume.call(this);
          pending.catch(() => {});
          return pending;
        };
      }
      const gesture = () => {
        sound.gestured = true;
        sound.wanted();
      };
      ['touchend', 'mousedown', 'keydown', 'click'].forEach(
          (type) => document.addEventListener(type, gesture, true));
    },
  };

  // Files the page hands over after start (Module.laterFiles: pending(path), wait(path) and
  // done), there empty until then: a read of one waits until it is in.
  const files = {
    later: Module.laterFiles || null,
    path: (path) => {
      try {
        return PATH_FS.resolve(path);
      } catch (e) {
        return path;
      }
    },
    in: (path) => !files.later || !files.later.pending(files.path(path)),
    allIn: () => !files.later || files.later.done,
    arrival: (path) => (files.in(path) ? Promise.resolve() : files.later.wait(files.path(path))),
  };

  // Image files decoded by the browser, side by side off this thread, for the program to take:
  // straight into a texture where it can, its pixels otherwise.
  // The page may have begun some already (Module.earlyPictures: path -> promise of one, or null),
  // as RGBA bytes (`pixels`) rather than a bitmap, and maybe in a texture already.
  const images = {
    ready: new Map(),  // path -> {width, height, opaque, bitmap or pixels, texture?}
    early: Module.earlyPictures || new Map(),
    async decode(paths) {
      await Promise.all(paths.map(files.arrival));
      if (typeof createImageBitmap !== 'function') return;
      await Promise.all(paths.map(async (path) => {
        if (!/\.(png|jpe?g)$/i.test(path) || images.ready.has(path)) return;
        if (images.early.has(path)) {
          const early = await images.early.get(path);
          images.early.delete(path);
          if (early && !images.ready.has(path)) {
            images.ready.set(path, early);
            return;
          }
          if (early) images.release(early);
          if (images.ready.has(path)) return;
        }
        try {
          const bytes = FS.readFile(path);
          const kind = images.kind(bytes);
          const blob = new Blob([bytes], {type: kind.type});
          // As the files hold them: no colour management, no premultiplied alpha.
          const bitmap = await createImageBitmap(
              blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
          images.ready.set(
              path, {width: bitmap.width, height: bitmap.height, opaque: kind.opaque, bitmap});
        } catch (e) {
          // Left to the program's own decoder, which says what is wrong with the file.
        }
      }));
      if (page.firstFrameMs === undefined) showGame();  // the first frame's pictures are in
    },
    // The type by the first bytes (the web build's pictures are WebP under their own names);
    // opaque by its kind alone: a JPEG, or a lossy WebP with no alpha.
    kind(bytes) {
      const tag = (at, text) => [...text].every((c, i) => bytes[at + i] === c.charCodeAt(0));
      if (bytes.length >= 16 && tag(0, 'RIFF') && tag(8, 'WEBP'))
        return {type: 'image/webp', opaque: tag(12, 'VP8 ')};
      if (bytes.length >= 3 && bytes[0] === 0xff && bytes[1] === 0xd8)
        return {type: 'image/jpeg', opaque: true};
      return {type: 'image/png', opaque: false};
    },
    get(path) { return images.ready.get(path); },
    // Into the texture bound to TEXTURE_2D (level 0, RGBA bytes); false where WebGL refuses it.
    upload(path) {
      const image = images.ready.get(path);
      const gl = typeof GLctx === 'object' ? GLctx : null;
      if (!image || !gl) return false;
      if (image.texture && images.adopt(gl, image.texture)) {
        image.texture = null;
        images.forget(path);
        return true;
      }
      try {
        if (image.pixels) {
          gl.texImage2D(
              gl.TEXTURE_2D, 0, gl.RGBA, image.width, image.height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
              image.pixels);
        } else {
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image.bitmap);
        }
      } catch (e) {
        return false;
      }
      images.forget(path);
      return true;
    },
    // Its pixels (RGBA bytes, unpremultiplied) copied to the program's memory.
    take(path, pointer) {
      const image = images.ready.get(path);
      if (image.pixels) {
        HEAPU8.set(image.pixels, pointer);
        images.forget(path);
        return true;
      }
      if (typeof OffscreenCanvas !== 'function') return false;
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(image.bitmap, 0, 0);
      HEAPU8.set(context.getImageData(0, 0, image.width, image.height).data, pointer);
      images.forget(path);
      return true;
    },
    // NOTE: SDL has made and bound a texture of the picture's size; the page's texture holding
    // the picture takes its place under SDL's name for it (emscripten's GL.textures), so SDL
    // draws, sets and frees that one. Its own set-up is as SDL's: clamped at the edges, the
    // filters set by SDL for every draw.
    adopt(gl, texture) {
      if (gl.isContextLost() || typeof GL !== 'object') return false;
      const own = gl.getParameter(gl.TEXTURE_BINDING_2D);
      if (!own || !own.name || GL.textures[own.name] !== own) return false;
      texture.name = own.name;
      GL.textures[own.name] = texture;
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.deleteTexture(own);
      return true;
    },
    // The page's pictures the first frame did not take (another size than the page guessed).
    dropEarly() {
      const left = [...images.early.values()];
      images.early.clear();
      for (const early of left) {
        early.then((image) => image && images.release(image));
      }
    },
    forget(path) {
      const image = images.ready.get(path);
      if (image) images.release(image);
      images.ready.delete(path);
    },
    release(image) {
      if (image.bitmap) image.bitmap.close();
      if (image.texture && typeof GLctx === 'object') GLctx.deleteTexture(image.texture);
    },
  };

  // The page's "turn your phone" card (Module.rtWeb.turn.set by the page): each change is
  // taken once by the program, which pauses under the card.
  const turn = {
    away: false,
    told: false,
    set(away) {
      if (away === turn.away) return;
      turn.away = away;
      wake();
    },
    change() {
      if (turn.away === turn.told) return -1;
      turn.told = turn.away;
      return turn.away ? 1 : 0;
    },
  };

  // The page's mirror of the picture for assistive technology: the program hands it what to
  // show and say (to window.kestrandMirror, web/a11y_mirror.js, once it is there) and takes
  // back what its elements ask for, as input: a press or a focus of item N.
  const mirror = {
    last: null,  // the last description, for a mirror that comes late
    requests: [],
    show(text) {
      mirror.last = JSON.parse(text);
      if (window.kestrandMirror) window.kestrandMirror.show(mirror.last);
    },
    announce(text) {
      if (window.kestrandMirror) window.kestrandMirror.announce(text);
    },
    press(index) {
      mirror.requests.push(2 * index + 1);
      wake();
    },
    focus(index) {
      mirror.requests.push(2 * index);
      wake();
    },
    take() { return mirror.requests.length ? mirror.requests.shift() : -1; },
  };

  // Runs main with these arguments; resolves with its exit status when it returns.
  function runMain(args) {
    const argv = [thisProgram].concat(args);
    const pointers = argv.map((arg) => {
      const size = lengthBytesUTF8(arg) + 1;
      const p = _malloc(size);
      stringToUTF8(arg, p, size);
      return p;
    });
    const table = _malloc(4 * (pointers.length + 1));
    pointers.forEach((p, i) => (HEAP32[(table >> 2) + i] = p));
    HEAP32[(table >> 2) + pointers.length] = 0;
    return Module.ccall(
        'main', 'number', ['number', 'number'], [pointers.length, table], {async: true});
  }

  // SDL cancels every touch event, which the browser refuses (and says so) for one it sends
  // uncancelable; only cancelable ones are cancelled.
  function cancelOnlyWhatCanBe() {
    const register = JSEvents.registerOrRemoveHandler;
    JSEvents.registerOrRemoveHandler = function(handler) {
      const listener = handler.handlerFunc;
      if (listener && /^touch/.test(handler.eventTypeString)) {
        handler.handlerFunc = function(event) {
          if (!event.cancelable) event.preventDefault = () => {};
          return listener.call(this, event);
        };
      }
      return register.call(this, handler);
    };
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(() => storage.load());
  Module.preRun.push(cancelOnlyWhatCanBe);
  sound.listen();

  return {
    wait,
    wake,
    overdue,
    storage,
    sound,
    turn,
    files,
    images,
    mirror,
    openUrl,
    fullscreenOnTouch,
    frameDrawn,
    displayTree,
    hitAt,
    runMain,
    flushConsole: rtWebConsole.flush,
    info: (line) => rtWebConsole.add('info', line),
    page
  };
})();
