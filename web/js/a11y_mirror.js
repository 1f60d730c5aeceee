// The game's picture as real elements, for assistive technology: each text the program draws
// as text, each control as a button named as the program names it, every one laid exactly
// over its place on the canvas and never seen (the canvas shows it), plus a polite live region
// that says what the program announces. The program hands over what to show and say through
// window.kestrandMirror (runtime/web/browser.pre.js: Module.rtWeb.mirror); a button pressed here
// is pressed by the program through its own tap path, and the program's focus ring and this
// page's focus follow each other. The canvas still takes every touch: nothing here takes one.
const STYLE = `
  #mirror { position: fixed; inset: 0; pointer-events: none; overflow: hidden; }
  #mirror > .item {
    position: absolute; margin: 0; padding: 0; border: 0; background: transparent;
    font: 16px/1.2 system-ui, sans-serif; color: #fff; opacity: 0; overflow: hidden;
    pointer-events: none; white-space: pre-line;
  }
  #mirror > .aside {
    position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; overflow: hidden;
    clip: rect(0 0 0 0); clip-path: inset(50%); white-space: pre-line; border: 0;
  }
`;

export function startMirror(container, canvas) {
  const style = document.createElement("style");
  style.textContent = STYLE;
  document.head.appendChild(style);

  const layer = document.createElement("div");
  layer.id = "mirror";
  const heading = document.createElement("h1");
  heading.className = "aside";
  heading.textContent = document.title;
  const live = document.createElement("div");
  live.className = "aside";
  live.id = "announcements";
  live.setAttribute("role", "status");
  live.setAttribute("aria-live", "polite");
  live.setAttribute("aria-atomic", "false");  // each new line said alone
  layer.append(heading, live);
  container.appendChild(layer);

  let items = [];  // the elements of the description on show, in its order
  let last = null;
  const program = () => (window.Module && window.Module.rtWeb ? window.Module.rtWeb.mirror : null);

  // Where the content area lies on the canvas (`box`): letterboxed, centred (runtime/viewport).
  function place(element, bounds, content, box) {
    const scale = Math.min(box.width / content.w, box.height / content.h);
    const left = box.left + (box.width - content.w * scale) / 2;
    const top = box.top + (box.height - content.h * scale) / 2;
    element.style.left = `${left + bounds.x * scale}px`;
    element.style.top = `${top + bounds.y * scale}px`;
    element.style.width = `${Math.max(1, bounds.w * scale)}px`;
    element.style.height = `${Math.max(1, bounds.h * scale)}px`;
  }

  function make(role, index) {
    const element = document.createElement(role === "button" ? "button" : "p");
    element.className = "item";
    if (role === "button") {
      element.type = "button";
      element.addEventListener("click", () => program() && program().press(Number(element.dataset.index)));
      element.addEventListener("focus", () => program() && program().focus(Number(element.dataset.index)));
    }
    element.dataset.index = String(index);
    return element;
  }

  function show(description) {
    last = description;
    layer.dataset.screen = description.screen || "";
    const next = [];
    // Read once: asked again after each element's move, the page would lay itself out anew.
    const box = canvas.getBoundingClientRect();
    description.items.forEach((item, index) => {
      // The element already at this place is kept when it is of the same kind, so the focus
      // and a screen reader's place stay where they were.
      let element = items[index];
      if (!element || element.tagName !== (item.role === "button" ? "BUTTON" : "P")) {
        element = make(item.role, index);
        if (items[index]) items[index].replaceWith(element);
        else layer.insertBefore(element, live);
      }
      if (element.textContent !== item.name) element.textContent = item.name;
      if (item.role === "button") element.disabled = !item.pressable;
      place(element, item.bounds, description.content, box);
      next.push(element);
    });
    for (const gone of items.slice(next.length)) gone.remove();
    items = next;
    const focused = description.focused === null ? null : items[description.focused];
    if (focused && document.activeElement !== focused) focused.focus({ preventScroll: true });
  }

  // Each announcement its own line, the latest few kept, so a screen reader says each once.
  function announce(text) {
    const line = document.createElement("p");
    line.textContent = text;
    live.appendChild(line);
    while (live.childElementCount > 4) live.firstElementChild.remove();
  }

  // The game has gone (the player quit): nothing of it is left to press.
  function clear() {
    show({ screen: null, focused: null, content: { w: 1, h: 1 }, items: [] });
    live.replaceChildren();
  }

  window.addEventListener("resize", () => last && show(last));
  const mirror = { show, announce, clear };
  window.kestrandMirror = mirror;
  // A description the program handed over before this page's part was ready.
  if (program() && program().last) show(program().last);
  return mirror;
}
