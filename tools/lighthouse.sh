#!/usr/bin/env bash
# Lighthouse 12 (pinned in tools/lighthouse/package.json) on the built site, mobile preset, with
# Debian's Chromium: serves build-web/site/ with web/serve.py on a free port and prints each
# category's score, the main timings and the failed audits. A report is written beside.
#   tools/lighthouse.sh [REPORT.json [SITE]]   (default build-web/lighthouse.json and
#   build-web/site/; build the site first)
set -euo pipefail
cd "$(dirname "$0")/.."
report="${1:-build-web/lighthouse.json}"
site="${2:-build-web/site}"
[ -f "$site/index.html" ] || { echo "kestrand: lighthouse: no site in $site (run scripts/web.sh build)" >&2; exit 1; }
tools_dir=build-web/lighthouse-tools
mkdir -p "$tools_dir"
cp tools/lighthouse/package.json tools/lighthouse/package-lock.json "$tools_dir/"
(cd "$tools_dir" && npm ci --no-audit --no-fund --loglevel=error >&2)
export CHROME_PATH="${CHROME_PATH:-$(command -v chromium)}"

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 web/serve.py "$site" --port "$port" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
for _ in $(seq 50); do
  curl -sf -o /dev/null "http://127.0.0.1:$port/" && break
  sleep 0.1
done

"$tools_dir/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/index.html" --quiet \
  --chrome-flags="--headless=new --no-sandbox --enable-unsafe-swiftshader" \
  --output=json --output-path="$report" >&2
node -e '
const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
for (const c of Object.values(r.categories)) console.log(`${c.title}: ${Math.round(c.score * 100)}`);
for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "speed-index", "interactive", "total-byte-weight"])
  if (r.audits[id]) console.log(`  ${r.audits[id].title}: ${r.audits[id].displayValue}`);
const failed = Object.values(r.audits).filter((a) => a.score !== null && a.score < 0.9 && a.scoreDisplayMode !== "informative" && a.scoreDisplayMode !== "manual");
for (const a of failed) console.log(`  failed: ${a.id} (${a.displayValue ?? a.score})`);
' "$report"
