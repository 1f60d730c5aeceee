// One browser tab on the game: phone emulation, the console and page errors collected, and
// helpers to read kestrand.dump() and to touch what it shows.
export const PHONE = {
  viewport: {
    width: 412,
    height: 915,
    deviceScaleFactor: 2.625,
    isMobile: true,
    hasTouch: true,
    isLandscape: false,
  },
  userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 7 Pro) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0.0.0 Mobile Safari/537.36',
};

/** Opens a tab with phone emulation that records console lines, errors and failed requests. */
export async function openPhonePage(browser, { emulate = PHONE } = {}) {
  const page = await browser.newPage();
  if (emulate) await page.emulate(emulate);
  const log = { lines: [], errors: [], notes: [], warnings: [], pageErrors: [], failed: [] };
  page.on('console', (message) => {
    const type = message.type();
    if (type === 'log') log.lines.push(message.text());
    // A missing favicon is the browser's own request, not the game's.
    else if (type === 'error' && !message.location()?.url?.endsWith('/favicon.ico')) log.errors.push(message.text());
    else if (type === 'info') log.notes.push(message.text());
    else if (type === 'warn' || type === 'warning') log.warnings.push(message.text());
  });
  page.on('pageerror', (error) => log.pageErrors.push(String(error?.message ?? error)));
  page.on('requestfailed', (request) =>
    log.failed.push(`${request.url()} ${request.failure()?.errorText ?? ''}`),
  );
  return { page, log };
}

/** Waits until the page exposes kestrand.dump() and it answers with a screen. */
export async function waitForGame(page, timeout = 60_000) {
  await page.waitForFunction(
    () => {
      try {
        return typeof window.kestrand?.dump === 'function' && !!window.kestrand.dump();
      } catch {
        return false;
      }
    },
    { timeout, polling: 100 },
  );
}

export async function dump(page) {
  const value = await page.evaluate(() => window.kestrand.dump());
  return typeof value === 'string' ? JSON.parse(value) : value;
}

/** Polls the dump until its screen is `name`; resolves to that dump. */
export async function waitForScreen(page, name, timeout = 30_000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await dump(page);
    if (last.screen === name) return last;
    if (Date.now() > end) throw new Error(`screen "${last.screen}", not "${name}", after ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export function* nodes(tree) {
  const stack = [...tree.layers].reverse();
  while (stack.length) {
    const node = stack.pop();
    yield node;
    stack.push(...[...(node.children ?? [])].reverse());
  }
}

/** The topmost visible node that `match` accepts (children draw over parents, later over earlier). */
export function topmost(tree, match) {
  let found = null;
  const visit = (node, shown) => {
    const visible = shown && node.visible && node.alpha > 0;
    if (visible && match(node)) found = node;
    for (const child of node.children ?? []) visit(child, visible);
  };
  for (const layer of tree.layers) visit(layer, true);
  return found;
}

/** A node by automation target: a named reference, `text:…` or `image:…`. */
export function target(tree, name) {
  if (name.startsWith('text:')) return topmost(tree, (n) => n.type === 'text' && n.text === name.slice(5));
  if (name.startsWith('image:')) return topmost(tree, (n) => n.type === 'image' && n.image === name.slice(6));
  return topmost(tree, (n) => n.name === name);
}

/**
 * Where a point in window pixels lies in CSS pixels. The game's window is the canvas and its
 * window pixels are the canvas' backing pixels (its CSS size times the device pixel ratio).
 */
export async function windowToCss(page) {
  const canvas = await page.evaluate(() => {
    const c = document.querySelector('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: c.width, rows: c.height };
  });
  const scale = canvas.width / canvas.pixels;
  return { canvas, scale, toCss: (x, y) => ({ x: canvas.left + x * scale, y: canvas.top + y * scale }) };
}

/** The centre of `name` in CSS pixels, from the dump. */
export async function centreOf(page, name) {
  const tree = await dump(page);
  const node = target(tree, name);
  if (!node) throw new Error(`nothing visible as "${name}" on screen "${tree.screen}"`);
  const { toCss } = await windowToCss(page);
  return toCss(node.window.x + node.window.w / 2, node.window.y + node.window.h / 2);
}

/** A real finger tap (Input.dispatchTouchEvent: touchStart, touchEnd) on `name`. */
export async function touch(page, name) {
  const { x, y } = await centreOf(page, name);
  await page.touchscreen.tap(x, y);
  return { x, y };
}
