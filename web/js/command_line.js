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
  return { args, drive, scriptPath, scriptText };
}
