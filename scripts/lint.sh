#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the sources compiled in BUILD_DIR (its
# compile_commands.json): the files changed from main (committed or not), or every file.
#
# usage: scripts/lint.sh BUILD_DIR [all]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: scripts/lint.sh BUILD_DIR [all]}"
scope="${2:-changed}"
[ -f "$build/compile_commands.json" ] || {
  echo "kestrand: lint: no $build/compile_commands.json (configure the build first)" >&2
  exit 2
}
jobs="${KESTRAND_JOBS:-$(nproc)}"  # KESTRAND_JOBS=N on a shared machine

# The sources the build compiles, as paths from the top of the tree.
compiled() {
  python3 -c 'import json, os, sys
for e in json.load(open(sys.argv[1])):
    print(os.path.relpath(os.path.join(e["directory"], e["file"])))' "$build/compile_commands.json" |
    grep -v '^\.\.\|^build' | sort -u
}

# What differs from main: a changed header stands for the sources of the same name.
changed() {
  local base
  base="$(git merge-base HEAD main 2>/dev/null)" || base=""
  { [ -n "$base" ] && git diff --name-only "$base"; git diff --name-only HEAD; git ls-files -o --exclude-standard; } |
    grep -E '\.(cpp|h)$' | sed 's/\.h$/.cpp/' | sort -u
}

if [ "$scope" = all ]; then
  mapfile -t files < <(compiled)
else
  mapfile -t files < <(comm -12 <(compiled) <(changed))
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "kestrand: lint: no changed sources" >&2
  exit 0
fi
echo "kestrand: lint: ${#files[@]} files" >&2
printf '%s\n' "${files[@]}" |
  xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
