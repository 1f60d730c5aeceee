// The player's language: ?lang=CODE as given (the program names one it lacks), else the first
// of the browser's languages (navigator.languages, best first) that the site ships, else
// English. `shipped` holds the codes besides English.
export function chooseLanguage(query, wishes, shipped) {
  if (query.has("lang")) return query.get("lang");
  for (const wish of wishes || []) {
    const code = String(wish).toLowerCase().split(/[-_]/)[0];
    if (code === "en" || shipped.includes(code)) return code;
  }
  return "en";
}

// The command line the page's query stands for: {args, drive, scriptPath, scriptText}, where
// scriptText resolves to the automation script's text (null without one or when unreadable).
export function commandLine(query) {
  const drive = query.get("drive");
  const args = [];
  let scriptText = Promise.resolve(null);
  let scriptPath = null;
  if (drive !== null) {
    // A plain relative path keeps its name, so messages about it read as on the desktop.
    scriptPath = /^[A-Za-z0-9._-][A-Za-z0-9._\/-]*$/.test(drive) && !drive.includes("..") ? drive : "/drive/script";
    args.push("--drive", scriptPath);
    if (query.has("time-scale")) args.push("--time-scale", query.get("time-scale"));
    scriptText = fetch(drive, { cache: "no-store" })
      .then((response) => (response.ok ? response.text() : null))
      .catch(() => null);
  }
  if (query.has("seed")) args.push("--seed", query.get("seed"));
  if (window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches) args.push("--reduce-motion");
  return { args, drive, scriptPath, scriptText };
}
