#!/usr/bin/env node
// The browser build's benchmark (headless Chromium on localhost; not a test):
//  - the site's size (wasm, data, js, the rest; raw and gzip-compressed) and what a first visit
//    downloads (site.json's files, the worker and site.json), that at most 2 MB compressed: over
//    it, the bench's exit status is 1 whatever else it finds;
//  - navigation to the first title frame, against a page that draws the same three title
//    pictures with no game code (tools/bench/web_reference/), run side by side, alternated,
//    each in a fresh browser context; medians and their ratio, target within 1.5x. Both pages
//    stamp a frame once they have let the browser take it (its commit done); the reference's
//    time when its drawing calls returned is shown too;
//  - a still title screen: frames drawn and the browser's CPU time over a few seconds;
//  - the frames of the screen changes (title to question 1, question 1 to results with the
//    Next button's slide, results to question 2): their spacing, the browser's CPU time per
//    frame drawn and, where the build measures them ("kestrand-frame"), what each cost.
//  - the same as a phone with its CPU slowed (--cpu, 4 by default, CDP's
//    Emulation.setCPUThrottlingRate, a mid-range phone): the frame intervals of the fades and
//    the slide beside the bare page redrawing its three pictures and a text each frame, the
//    main thread's work from Start to the first question frame (the longest frame, and any
//    task of 50 ms or more), and the GPU process's memory from question 10 to the end of a
//    whole game.
// Usage: node tools/bench/web_bench.mjs [--runs N] [--cpu N] [--json FILE] [--first-frame]
// (--first-frame: the size and the first title frame only)
// Needs the site (scripts/web.sh build) and web/tests' packages (npm ci in web/tests).
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch } from '../../web/tests/lib/chromium.js';
import { openPhonePage, PHONE, touch, waitForGame, waitForScreen } from '../../web/tests/lib/game_page.js';
import { bank, REPO, SITE } from '../../web/tests/lib/project.js';
import { serve } from '../../web/tests/lib/server.js';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const RUNS = Number(option('--runs', 7));
const JSON_OUT = option('--json', null);
const FIRST_FRAME_ONLY = args.includes('--first-frame');
const STILL_MS = 3000;
const CPU = Number(option('--cpu', 4));
const LINK = option('--link', 'localhost');
const LINKS = {
  localhost: null,
  'slow-4g': { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 },
};
if (!(LINK in LINKS)) throw new Error(`--link: one of ${Object.keys(LINKS).join(', ')}`);

async function overTheLink(page) {
  if (!LINKS[LINK]) return;
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', LINKS[LINK]);
}

async function slowed(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU });
  return page;
}

// Resident kilobytes of the browser's GPU process (0: none found).
function gpuProcessKb(root) {
  for (const pid of processTree(root)) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process')) continue;
      return Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
    } catch {
      // gone already
    }
  }
  return 0;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const percentile = (values, p) => {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))];
};
const mb = (bytes) => (bytes / 1e6).toFixed(2);

const DOWNLOAD_TARGET = 2e6;

function siteSize() {
  const groups = { wasm: [0, 0], data: [0, 0], js: [0, 0], other: [0, 0] };
  const visit = new Set([...JSON.parse(readFileSync(path.join(SITE, 'site.json'), 'utf8')).files, 'sw.js', 'site.json']);
  const download = [0, 0];
  for (const name of readdirSync(SITE)) {
    const file = path.join(SITE, name);
    if (!statSync(file).isFile() || /\.(gz|br)$/.test(name)) continue;  // a file's compressed copies
    const ext = path.extname(name).slice(1);
    const group = ext in groups ? ext : 'other';
    const bytes = readFileSync(file);
    const gz = gzipSync(bytes, { level: 9 }).length;
    groups[group][0] += bytes.length;
    groups[group][1] += gz;
    if (visit.has(name)) {
      download[0] += bytes.length;
      download[1] += gz;
    }
  }
  const total = Object.values(groups).reduce((t, [raw, gz]) => [t[0] + raw, t[1] + gz], [0, 0]);
  return { groups, total, download };
}

// Process ids of the browser and everything it started.
function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone already
    }
  }
  const all = [];
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    all.push(pid);
    stack.push(...(children.get(pid) ?? []));
  }
  return all;
}

// CPU seconds (user + system) used so far by the browser's processes.
function cpuSeconds(root) {
  const tick = 100; // USER_HZ on Linux
  let total = 0;
  for (const pid of processTree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / tick;
    } catch {
      // gone already
    }
  }
  return total;
}

// Reads kestrand.frames at every animation frame of the page's own: each increase is a drawn
// frame, stamped with that animation frame's time. Frames the game measures itself
// ("kestrand-frame" performance measures, where the build makes them) give their cost.
// It runs only between __startRecording() and __stopRecording(): an animation frame loop of its
// own would cost the CPU that a still screen is meant to save.
function recordFrames() {
  window.__frameLog = [];
  let last = 0;
  let on = false;
  const tick = (time) => {
    if (!on) return;
    const frames = window.kestrand?.frames ?? 0;
    window.__frameLog.push({ time, drawn: frames - last });
    last = frames;
    requestAnimationFrame(tick);
  };
  window.__longTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__longTasks.push({ startTime: e.startTime, duration: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch {
    // no long task timing here
  }
  window.__startRecording = () => {
    on = true;
    last = window.kestrand?.frames ?? 0;
    requestAnimationFrame(tick);
  };
  window.__stopRecording = () => (on = false);
}

// Milliseconds from navigation to the first frame, when each of the page's files had arrived
// (by file name) and when the steps of loading were reached (the page's "kestrand:" marks, and
// the first frame's drawing begun).
async function firstFrame(browser, url, read) {
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openPhonePage(context);
    await overTheLink(page);
    await page.goto(url);
    await page.waitForFunction(read, { timeout: 180_000, polling: 20 });
    const ms = await page.evaluate(read);
    const drawCallsMs = await page.evaluate(() => window.referenceDrawCallsMs);
    const { arrived, steps } = await page.evaluate(() => {
      const steps = {};
      for (const mark of performance.getEntriesByType('mark')) {
        if (mark.name.startsWith('kestrand:') && !(mark.name in steps)) steps[mark.name.slice(9)] = mark.startTime;
      }
      const frame = performance.getEntriesByName('kestrand-frame')[0];
      if (frame) steps['first frame begun'] = frame.startTime;
      return {
        arrived: Object.fromEntries(performance.getEntriesByType('resource').map((r) => [r.name.split('/').pop(), r.responseEnd])),
        steps,
      };
    });
    return { ms, drawCallsMs, arrived, steps };
  } finally {
    await context.close();
  }
}

async function startUpTimes(browser, url) {
  const game = [];
  const reference = [];
  const referenceDrawCalls = [];
  const arrivals = [];
  const stepTimes = [];
  const readGame = () => window.kestrand?.firstFrameMs;
  const readReference = () => window.referenceFirstFrameMs;
  // one unmeasured round to warm the disk cache and the browser
  await firstFrame(browser, url + 'index.html', readGame);
  await firstFrame(browser, url + 'bench/index.html', readReference);
  for (let i = 0; i < RUNS; i++) {
    const order = i % 2 ? ['reference', 'game'] : ['game', 'reference'];
    for (const which of order) {
      if (which === 'game') {
        const run = await firstFrame(browser, url + 'index.html', readGame);
        game.push(run.ms);
        arrivals.push(run.arrived);
        stepTimes.push(run.steps);
      } else {
        const run = await firstFrame(browser, url + 'bench/index.html', readReference);
        reference.push(run.ms);
        referenceDrawCalls.push(run.drawCallsMs);
      }
    }
  }
  const gameFiles = {};
  for (const file of ['kestrand.js', 'kestrand.wasm', 'kestrand.data']) {
    const times = arrivals.map((a) => a[file]).filter((t) => t !== undefined);
    if (times.length) gameFiles[file] = median(times);
  }
  const steps = {};
  for (const name of [...new Set(stepTimes.flatMap(Object.keys))]) {
    steps[name] = median(stepTimes.map((s) => s[name]).filter((t) => t !== undefined));
  }
  return { game, reference, referenceDrawCalls, gameFiles, steps };
}

function frameStats(log, measures, from, to) {
  const ticks = log.filter((f) => f.time >= from && f.time <= to);
  const drawn = ticks.filter((f) => f.drawn > 0);
  const gaps = drawn.slice(1).map((f, i) => f.time - drawn[i].time);
  const costs = measures.filter((m) => m.startTime >= from && m.startTime <= to).map((m) => m.duration);
  return {
    frames: drawn.reduce((n, f) => n + f.drawn, 0),
    animationFrames: ticks.length,
    gapMs: gaps.length ? { median: median(gaps), p90: percentile(gaps, 90), max: Math.max(...gaps) } : null,
    costMs: costs.length ? { median: median(costs), p90: percentile(costs, 90), max: Math.max(...costs) } : null,
  };
}

// The browser's CPU over STILL_MS with `page` on show and nothing asked of it.
async function stillCpu(browser, page) {
  const pid = browser.process().pid;
  const frames0 = await page.evaluate(() => window.kestrand?.frames ?? 0);
  const cpu0 = cpuSeconds(pid);
  const t0 = performance.now();
  await sleep(STILL_MS);
  const cpu1 = cpuSeconds(pid);
  const wall = (performance.now() - t0) / 1000;
  const frames1 = await page.evaluate(() => window.kestrand?.frames ?? 0);
  return { seconds: wall, framesDrawn: frames1 - frames0, cpuPerSecond: (cpu1 - cpu0) / wall };
}

// The same for the reference page once it has drawn: what an idle page costs here.
async function referenceStillCpu(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openPhonePage(context);
    await page.goto(url + 'bench/index.html');
    await page.waitForFunction(() => window.referenceFirstFrameMs, { timeout: 60_000 });
    await sleep(1500);
    return await stillCpu(browser, page);
  } finally {
    await context.close();
  }
}

// The browser's CPU and wall time per frame for the reference page redrawing its three
// pictures: a load that draws `frames` more frames less a load that draws none.
async function referenceFrameCpu(browser, url, frames = 60) {
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openPhonePage(context);
    const pid = browser.process().pid;
    const run = async (n) => {
      const cpu0 = cpuSeconds(pid);
      const t0 = performance.now();
      await page.goto(`${url}bench/index.html?frames=${n}`);
      await page.waitForFunction(() => window.referenceFramesDrawn, { timeout: 120_000, polling: 20 });
      return { cpu: cpuSeconds(pid) - cpu0, ms: performance.now() - t0 };
    };
    await run(0); // warms the cache
    const none = await run(0);
    const some = await run(frames);
    return { frames, cpuMsPerFrame: (1000 * (some.cpu - none.cpu)) / frames, wallMsPerFrame: (some.ms - none.ms) / frames };
  } finally {
    await context.close();
  }
}

// The bare page redrawing its pictures and its text every animation frame: the intervals.
async function referenceIntervals(browser, url, frames = 90) {
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openPhonePage(context);
    if (CPU > 1) await slowed(page);
    await page.goto(`${url}bench/index.html?frames=${frames}`);
    await page.waitForFunction(() => window.referenceFramesDrawn, { timeout: 120_000, polling: 50 });
    const times = await page.evaluate(() => window.referenceFrameTimes);
    const gaps = times.slice(2).map((t, i) => t - times[i + 1]);
    return { frames: gaps.length, median: median(gaps), p90: percentile(gaps, 90) };
  } finally {
    await context.close();
  }
}

// A whole game through ?drive= at a player's pace: the GPU process's resident memory when
// question 10 shows and at the end.
async function gpuGrowth(browser, url) {
  const q = bank();
  const lines = ['wait 700', 'tap start'];
  for (const entry of q) lines.push('wait 700', `tap answer${entry.correctAnswer}`, 'wait 1100', 'wait 700', 'tap nextButton');
  lines.push('wait 4100', 'tap text:no', 'wait 500');
  const drive = 'data:text/plain,' + encodeURIComponent(lines.join('\n') + '\n');
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openPhonePage(context);
    if (CPU > 1) await slowed(page);
    const pid = browser.process().pid;
    await page.goto(`${url}index.html?drive=${encodeURIComponent(drive)}&time-scale=1&seed=7`);
    await waitForGame(page);
    await page.waitForFunction(() => JSON.parse(window.kestrand.dump()).screen === 'ques10', { timeout: 600_000, polling: 200 });
    const atTen = gpuProcessKb(pid);
    let peak = atTen;
    while (await page.evaluate(() => window.kestrandExitCode === undefined)) {
      peak = Math.max(peak, gpuProcessKb(pid));
      await sleep(500);
    }
    const end = gpuProcessKb(pid);
    return { atQuestion10Mb: atTen / 1024, endMb: end / 1024, peakMb: Math.max(peak, end) / 1024, exit: await page.evaluate(() => window.kestrandExitCode) };
  } finally {
    await context.close();
  }
}

async function stillAndFades(browser, url, cpu = 1) {
  const context = await browser.createBrowserContext();
  try {
    const { page, log } = await openPhonePage(context);
    if (cpu > 1) await slowed(page);
    await page.evaluateOnNewDocument(recordFrames);
    await page.goto(url + 'index.html');
    await waitForGame(page);
    await waitForScreen(page, 'start');
    await sleep(1500);

    const still = await stillCpu(browser, page);

    const fades = {};
    await page.evaluate(() => window.__startRecording());
    const pid = browser.process().pid;
    const fade = async (name, tap, screen) => {
      const from = await page.evaluate(() => performance.now());
      const cpu0 = cpuSeconds(pid);
      await touch(page, tap);
      await waitForScreen(page, screen);
      await sleep(1500);
      const cpu = cpuSeconds(pid) - cpu0;
      const to = await page.evaluate(() => performance.now());
      const { frameLog, measures, longTasks } = await page.evaluate(() => ({
        frameLog: window.__frameLog,
        measures: performance.getEntriesByName('kestrand-frame').map((m) => ({ startTime: m.startTime, duration: m.duration })),
        longTasks: window.__longTasks,
      }));
      fades[name] = frameStats(frameLog, measures, from, to);
      const long = longTasks.filter((t) => t.startTime >= from && t.startTime <= to);
      fades[name].longTasks = { count: long.length, longestMs: long.length ? Math.max(...long.map((t) => t.duration)) : 0 };
      fades[name].cpuMsPerFrame = fades[name].frames ? (1000 * cpu) / fades[name].frames : null;
    };
    await fade('title to question 1 (200 ms fade)', 'start', 'ques1');
    await fade('question 1 to results, and the Next button sliding in', `answer${bank()[0].correctAnswer}`, 'next');
    await fade('results to question 2 (500 ms fade, Next button)', 'nextButton', 'ques2');
    return { still, fades, errors: log.errors };
  } finally {
    await context.close();
  }
}

const size = siteSize();
const server = await serve(SITE, { bench: path.join(REPO, 'tools', 'bench', 'web_reference'), 'bench/assets': path.join(REPO, 'assets') });
const chromium = await launch();
let report;
try {
  const times = await startUpTimes(chromium.browser, server.url);
  const g = median(times.game);
  const r = median(times.reference);
  const d = median(times.referenceDrawCalls);
  report = { phone: PHONE.viewport, link: LINK, size, firstFrameMs: { ...times, gameMedian: g, referenceMedian: r, ratio: g / r, referenceDrawCallsMedian: d, ratioToDrawCalls: g / d } };
  if (!FIRST_FRAME_ONLY) {
    const rest = await stillAndFades(chromium.browser, server.url);
    const idleReference = await referenceStillCpu(chromium.browser, server.url);
    const movingReference = await referenceFrameCpu(chromium.browser, server.url);
    Object.assign(report, rest, { idleReference, movingReference });
    const slowedRuns = [];
    const bareRuns = [];
    for (let i = 0; i < Math.max(1, Math.min(RUNS, 3)); i++) {
      bareRuns.push(await referenceIntervals(chromium.browser, server.url));
      slowedRuns.push((await stillAndFades(chromium.browser, server.url, CPU)).fades);
    }
    report.slowed = { cpu: CPU, runs: slowedRuns, bare: bareRuns, gpu: await gpuGrowth(chromium.browser, server.url) };
  }
} finally {
  await chromium.close();
  await server.close();
}

const out = [];
out.push(`site ${SITE}`);
for (const [group, [raw, gz]] of Object.entries(size.groups)) out.push(`  ${group.padEnd(6)} ${mb(raw).padStart(7)} MB, gzip ${mb(gz).padStart(6)} MB`);
out.push(`  total  ${mb(size.total[0]).padStart(7)} MB, gzip ${mb(size.total[1]).padStart(6)} MB`);
out.push(`  a first visit ${mb(size.download[0]).padStart(7)} MB, gzip ${mb(size.download[1]).padStart(6)} MB (target at most ${mb(DOWNLOAD_TARGET)} MB compressed: ${size.download[1] <= DOWNLOAD_TARGET ? 'met' : 'NOT met'})`);
const f = report.firstFrameMs;
out.push(`first title frame after navigation (${RUNS} runs each, alternated, 412x915 at DPR 2.625, link ${LINK}):`);
out.push(`  game      median ${f.gameMedian.toFixed(0)} ms  [${f.game.map((v) => v.toFixed(0)).join(' ')}]`);
out.push(`  reference median ${f.referenceMedian.toFixed(0)} ms  [${f.reference.map((v) => v.toFixed(0)).join(' ')}]`);
out.push(`  (the reference's drawing calls returned at ${f.referenceDrawCallsMedian.toFixed(0)} ms, median: the game's time over that is ${f.ratioToDrawCalls.toFixed(2)}x)`);
out.push(`  the game's files arrived at (medians): ${Object.entries(f.gameFiles).map(([k, v]) => `${k} ${v.toFixed(0)} ms`).join(', ')}`);
const steps = Object.entries(f.steps).sort((a, b) => a[1] - b[1]);
if (steps.length) out.push(`  the game's steps (medians): ${steps.map(([k, v]) => `${k} ${v.toFixed(0)} ms`).join(', ')}, first frame drawn ${f.gameMedian.toFixed(0)} ms`);
out.push(`  ratio ${f.ratio.toFixed(2)}x (target within 1.2x: ${f.ratio <= 1.2 ? 'met' : 'NOT met'})`);
if (FIRST_FRAME_ONLY) {
  console.log(out.join('\n'));
  if (JSON_OUT) writeFileSync(JSON_OUT, JSON.stringify(report, null, 2) + '\n');
  process.exit(size.download[1] <= DOWNLOAD_TARGET ? 0 : 1);
}
const s = report.still;
out.push(`still title screen over ${s.seconds.toFixed(1)} s: ${s.framesDrawn} frames drawn (target 0), browser CPU ${(100 * s.cpuPerSecond).toFixed(1)}% of a core` +
  ` (the reference page left still: ${(100 * report.idleReference.cpuPerSecond).toFixed(1)}%)`);
const spread = (label, v) => (v ? `; ${label} median ${v.median.toFixed(1)} ms, p90 ${v.p90.toFixed(1)} ms, max ${v.max.toFixed(1)} ms` : '');
for (const [name, st] of Object.entries(report.fades)) {
  out.push(`fade ${name}: ${st.frames} frames drawn in ${st.animationFrames} animation frames` +
    spread('spacing', st.gapMs) + (st.costMs ? spread('cost', st.costMs) : '') +
    (st.cpuMsPerFrame !== null ? `; browser CPU ${st.cpuMsPerFrame.toFixed(0)} ms per frame drawn` : ''));
}
const m = report.movingReference;
out.push(`reference page redrawing its three pictures: ${m.wallMsPerFrame.toFixed(0)} ms a frame, browser CPU ${m.cpuMsPerFrame.toFixed(0)} ms per frame`);
const sl = report.slowed;
const bareMedian = median(sl.bare.map((b) => b.median));
out.push(`CPU x${sl.cpu}: the bare page redrawing three pictures and a text: frame interval median ${bareMedian.toFixed(1)} ms ` +
  `(${(1000 / bareMedian).toFixed(0)} fps) [${sl.bare.map((b) => b.median.toFixed(1)).join(' ')}]`);
for (const name of Object.keys(sl.runs[0])) {
  const gaps = sl.runs.map((r) => r[name].gapMs?.median).filter((v) => v !== undefined);
  const costs = sl.runs.map((r) => r[name].costMs?.max).filter((v) => v !== undefined);
  const longest = Math.max(...sl.runs.map((r) => r[name].longTasks.longestMs));
  const g = median(gaps);
  out.push(`  ${name}: interval median ${g.toFixed(1)} ms (${(1000 / g).toFixed(0)} fps) [${gaps.map((v) => v.toFixed(1)).join(' ')}]` +
    ` (target at or below the bare page's and 33.3 ms: ${g <= Math.max(bareMedian, 0) + 0.5 && g <= 33.4 ? 'met' : 'NOT met'})` +
    `; longest frame ${costs.length ? Math.max(...costs).toFixed(1) : '?'} ms; longest task ${longest.toFixed(0)} ms`);
}
const gp = sl.gpu;
out.push(`  GPU process over a whole paced game: ${gp.atQuestion10Mb.toFixed(1)} MB at question 10, ${gp.endMb.toFixed(1)} MB at the end ` +
  `(+${(gp.endMb - gp.atQuestion10Mb).toFixed(1)} MB; target at most 20), peak ${gp.peakMb.toFixed(1)} MB, exit ${gp.exit}`);
if (report.errors.length) out.push(`console errors: ${report.errors.join(' | ')}`);
console.log(out.join('\n'));
if (JSON_OUT) writeFileSync(JSON_OUT, JSON.stringify(report, null, 2) + '\n');
if (size.download[1] > DOWNLOAD_TARGET) process.exitCode = 1;
