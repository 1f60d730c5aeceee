// The page around the game: checks what the browser has, starts every download and the
// program's compiling at once, and hands the program what it needs (Module) when it runs.
import { startMirror } from "./a11y_mirror.js";
import { chooseLanguage, commandLine } from "./command_line.js";
import { allPackages, fetchPackage, pagePackage } from "./data_package.js";
import { makeContext } from "./gl_context.js";
import { fetchLanguage, keepLanguage, writeLanguage } from "./language_files.js";
import { loadingCard } from "./loading_card.js";
import { N_, pageMessages } from "./page_messages.js";
import { picturePool } from "./picture_pool.js";
import { compileProgram } from "./program_fetch.js";
import { openStorageDatabase } from "./storage_database.js";
import { titlePictures } from "./title_pictures.js";
import { turnCard } from "./turn_card.js";

// What the build wrote about the program: the data package's size, what the page's own packages
// hold (the title's pictures, plain and high, and the later files), and the database its file
// system keeps the counters in.
function readPackageInfo() {
  try {
    return JSON.parse(document.getElementById("package").textContent);
  } catch (e) {
    return { size: 0, storage: null };
  }
}

// NOTE: registered once the page has every file it fetches: the worker then keeps them from the
// HTTP cache instead of downloading them a second time beside the page.
function registerWorker(pageHasItsFiles) {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return Promise.resolve(false);
  return pageHasItsFiles.then(() => navigator.serviceWorker.register("sw.js"))
    .then(() => navigator.serviceWorker.ready)
    .then(() => navigator.serviceWorker.controller ? true : new Promise((resolve) =>
      navigator.serviceWorker.addEventListener("controllerchange", () => resolve(true), { once: true })))
    .catch(() => false);
}

// NOTE: the downloads and the program begin once the loading card is on the screen (its first
// paint reported, not merely drawn): begun with the page they would hold up nothing of it, yet a
// page's measures then count them as the card's. (A page in a hidden tab paints nothing; the
// timer starts it there.)
function painted() {
  return new Promise((resolve) => {
    setTimeout(resolve, 250);
    try {
      new PerformanceObserver((list, observer) => {
        if (!list.getEntriesByName("first-contentful-paint").length) return;
        observer.disconnect();
        resolve();
      }).observe({ type: "paint", buffered: true });
    } catch (e) {
      requestAnimationFrame(() => requestAnimationFrame(resolve));
    }
  });
}

async function start() {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const bar = document.querySelector("#bar div");
  const packageInfo = readPackageInfo();
  const languages = packageInfo.languages || {};
  const language = chooseLanguage(query, navigator.languages, Object.keys(languages));
  const words = (languages[language] && languages[language].page) || {};
  const say = (text) => words[text] || text;
  const { stop, closed, cannotLoad, tell } = pageMessages(loading, say);
  const status = document.getElementById("status");
  if (status) status.textContent = say(N_("Loading…"));
  const upright = document.querySelector("#turn p");
  if (upright) upright.textContent = say(N_("Turn your phone upright to play."));

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    stop(N_("Kestrand Trivia needs WebAssembly, which this browser does not have or has turned off. Please open it in an up-to-date browser."));
    return;
  }
  // The program takes each turn of the card as it next looks for input.
  const tellGame = (away) => window.Module && window.Module.rtWeb && window.Module.rtWeb.turn.set(away);
  const turn = turnCard(document.getElementById("turn"), tellGame);
  await painted();
  const workerSource = document.getElementById("picture-worker");
  const decoder = workerSource ? picturePool(workerSource.textContent) : null;
  const gl = makeContext(canvas);
  if (!gl) {
    if (decoder) decoder.stop();
    stop(N_("Kestrand Trivia needs WebGL, which this browser does not have or has turned off. Please turn on hardware acceleration or open it in another browser."));
    return;
  }
  const mirror = startMirror(document.getElementById("game") || document.body, canvas);
  const wasm = compileProgram("kestrand.wasm");
  const storageDatabase = openStorageDatabase(packageInfo.storage);
  const pictures = titlePictures({ canvas, gl, decoder });
  const showProgress = (part) => (bar.style.width = (100 * part).toFixed(1) + "%");
  // The loading bar: the program's package and the title's pictures, by their bytes.
  const shares = { data: 0, title: 0 };
  const loaded = (which) => (part) => {
    shares[which] = part;
    const sizes = { data: packageInfo.size || 0, title: title.size };
    const total = sizes.data + sizes.title;
    if (total) showProgress((shares.data * sizes.data + shares.title * sizes.title) / total);
  };
  // The title's pictures for this screen come beside the program, the others' last of all.
  const title = pagePackage(packageInfo[pictures.high ? "high" : "plain"], {
    arrived: pictures.arrived,
    progress: loaded("title"),
  });
  const otherTitle = pagePackage(packageInfo[pictures.high ? "plain" : "high"]);
  title.start();
  const data = fetchPackage("kestrand.data", packageInfo.size, { progress: loaded("data") });
  const card = loadingCard(document.getElementById("wait"), say(N_("Loading…")));
  const later = pagePackage(packageInfo.later, { ...card, mark: "kestrand:later" });
  // The program does what it holds back for the later files (the coming screen made ready).
  Promise.all([title.all, later.all]).then(() => window.Module.rtWeb && window.Module.rtWeb.wake());
  const { args, drive, scriptPath, scriptText } = commandLine(query);
  const languageFiles = fetchLanguage(language, languages);
  args.push("--lang=" + language);
  const biography = document.getElementById("biography");
  if (biography && languages[language] && languages[language].biography) {
    biography.href = languages[language].biography;
    biography.textContent = languages[language].biographyLink;
  }

  const page = {
    dump: () => (window.Module.rtWeb ? window.Module.rtWeb.displayTree() : null),
    hitAt: (x, y) => (window.Module.rtWeb ? window.Module.rtWeb.hitAt(x, y) : null),
    get frames() { return window.Module.rtWeb ? window.Module.rtWeb.page.frames : 0; },
    get firstFrameMs() { return window.Module.rtWeb ? window.Module.rtWeb.page.firstFrameMs : undefined; },
    started: false,
    offlineReady: Promise.resolve(false),
  };
  window.kestrand = page;
  let filesIn;
  const filesArrived = new Promise((resolve) => (filesIn = resolve));

  window.Module = {
    canvas,
    earlyPictures: pictures.earlyPictures,
    laterFiles: allPackages([title, later], [otherTitle]),
    storageDatabase,
    // Only while the program fetches the package itself: given a status line, the runtime also
    // starts a timer's tick later.
    ...(data.bytes ? {} : {
      setStatus(text) {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
        if (m) showProgress(Number(m[1]) / Number(m[2]));
      },
    }),
    // Called by the program just before its first frame is drawn.
    showGame() {
      loading.style.display = "none";
      canvas.style.visibility = "visible";
      // The rest while the player looks at the title, so that it takes nothing from its start;
      // a file the program waits for before then is fetched at once.
      later.start();
      later.all.then(() => otherTitle.start());
    },
    // The browser's storage refused the counters: they last for this visit (the program says
    // why on the console).
    storageFailed: () => tell(N_("Your progress is not being saved in this browser.")),
    getPreloadedPackage: () => (data.bytes ? data.bytes.buffer : null),
    preRun: [() => {
      for (const pack of [title, later, otherTitle]) pack.place(window.Module.FS);
      window.Module.addRunDependency("kestrand-title");
      title.all.then(() => window.Module.removeRunDependency("kestrand-title"));
      if (!data.bytes) return;
      window.Module.addRunDependency("kestrand-package");
      data.done.then(() => window.Module.removeRunDependency("kestrand-package"), cannotLoad);
    }],
    instantiateWasm(imports, receive) {
      wasm.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch(cannotLoad);
      return {};
    },
    onAbort(what) {
      if (window.Module.rtWeb) window.Module.rtWeb.flushConsole();
      stop(N_("Kestrand Trivia stopped: "), String(what));
    },
    onRuntimeInitialized() {
      filesIn();  // the program's script and code, and the first package
      const rtWeb = window.Module.rtWeb;
      rtWeb.turn.set(turn.away);
      rtWeb.page.fullscreen = drive === null && query.get("fullscreen") !== "0";
      // NOTE: the program starts at once; the title's pictures decode in the workers meanwhile,
      // and its first frame waits for them where it loads them (Module.rtWeb.images), which
      // lets the page put them into textures as they come.
      Promise.all(pictures.earlyPictures.values()).then(() => performance.mark("kestrand:pictures"));
      Promise.all([scriptText, languageFiles, turn.upright()]).then(([text, languageTexts]) => {
        writeLanguage(window.Module.FS, languageTexts);
        if (text !== null && scriptPath !== null) {
          const FS = window.Module.FS;
          const dir = scriptPath.slice(0, scriptPath.lastIndexOf("/"));
          if (dir) FS.mkdirTree(dir);
          FS.writeFile(scriptPath, text);
        }
        showProgress(1);
        page.started = true;
        performance.mark("kestrand:main");
        rtWeb.runMain(args).then(
          (code) => {
            rtWeb.flushConsole();
            window.kestrandExitCode = code;
            // The player quit (Escape on the title screen): the page says so and offers more.
            if (drive === null) {
              mirror.clear();
              closed();
            }
          },
          (error) => { if (error !== "unwind") stop(N_("Kestrand Trivia stopped: "), String(error)); });
      });
    },
  };

  page.offlineReady = registerWorker(Promise.all([filesArrived, later.all, otherTitle.all]));
  keepLanguage(languageFiles, page.offlineReady);
  data.done.catch(cannotLoad);
  const script = document.createElement("script");
  script.src = "kestrand.js";
  script.onerror = cannotLoad;
  document.body.appendChild(script);
}

start();
