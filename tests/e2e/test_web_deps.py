"""scripts/web-deps.sh run twice at once, and cut short: the cache key's lock lets one build while
the other waits, the prefix appears only whole, and a killed run leaves nothing that breaks the
next. Emscripten, apt-get and cmake are stand-ins here that fake a build of a second or so."""
import os
import signal
import stat
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import kestrand_e2e as e2e

STUBS = {
    "emcc": 'echo "emcc (stand-in) 3.1.6"\n',
    "emcmake": 'exec "$@"\n',
    "dpkg-source": "exit 0\n",
    "ninja": "exit 0\n",
    # apt-get source PKG: an unpacked source folder of the version the recipe expects.
    "apt-get": """pkg="${@: -1}"
case "$pkg" in
  libsdl2) v=2.26.5 ;; freetype) v=2.12.1 ;; libsdl2-image) v=2.6.3 ;;
  libsdl2-ttf) v=2.20.1 ;; libsdl2-mixer) v=2.6.2 ;; *) exit 1 ;;
esac
mkdir -p "$pkg-$v+dfsg"
# FreeType's recipe rewrites its module list and options.
if [ "$pkg" = freetype ]; then
  mkdir -p "$pkg-$v+dfsg/include/freetype/config"
  echo "#define TT_CONFIG_OPTION_BDF" > "$pkg-$v+dfsg/include/freetype/config/ftoption.h"
fi
""",
    # Configure remembers the install prefix, build takes a while, install writes the library.
    "cmake": """case "$1" in
  -S) mkdir -p "$4"
      for a in "$@"; do case "$a" in -DCMAKE_INSTALL_PREFIX=*) echo "${a#*=}" > "$4/prefix" ;; esac; done ;;
  --build) sleep "$STUB_BUILD_SECONDS" ;;
  --install) p="$(cat "$2/prefix")"; name="$(basename "$(dirname "$2")")"
             mkdir -p "$p/lib"; echo "$name" > "$p/lib/$name.a"; echo "$name" >> "$STUB_LOG" ;;
esac
""",
}
LIBRARIES = 5


class WebDepsTwiceAtOnce(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix="kestrand-web-deps-"))
        bin_dir = self.dir / "bin"
        bin_dir.mkdir()
        for name, body in STUBS.items():
            path = bin_dir / name
            path.write_text("#!/usr/bin/env bash\n" + body)
            path.chmod(path.stat().st_mode | stat.S_IXUSR)
        self.cache = self.dir / "cache"
        self.log = self.dir / "built.log"
        self.env = dict(os.environ, PATH=f"{bin_dir}:{os.environ['PATH']}",
                        KESTRAND_WEB_CACHE=str(self.cache), STUB_LOG=str(self.log),
                        STUB_BUILD_SECONDS="0.25")
        self.script = str(Path(e2e.SOURCE_DIR) / "scripts" / "web-deps.sh")

    def start(self):
        return subprocess.Popen(["bash", self.script], env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                start_new_session=True)

    def built(self):
        return self.log.read_text().split() if self.log.exists() else []

    def assert_complete(self, prefix):
        self.assertTrue((prefix / ".complete").is_file())
        self.assertEqual(len(list((prefix / "lib").glob("*.a"))), LIBRARIES)
        leftovers = [p.name for p in self.cache.iterdir() if p.name.startswith(".build-")]
        self.assertEqual(leftovers, [], "no private build folder stays")

    def test_two_runs_at_once_build_once_and_both_get_the_whole_prefix(self):
        first, second = self.start(), self.start()
        results = [run.communicate(timeout=e2e.HANG_GUARD_SECONDS) for run in (first, second)]
        for run, (out, err) in zip((first, second), results):
            self.assertEqual(run.returncode, 0, err)
        prefixes = {out.strip() for out, _ in results}
        self.assertEqual(len(prefixes), 1, prefixes)
        self.assertEqual(len(self.built()), LIBRARIES, "built once, not twice")
        self.assert_complete(Path(prefixes.pop()))
        self.assertTrue(any("waiting" in err for _, err in results), "one waited for the other")

        again = self.start()
        out, err = again.communicate(timeout=e2e.HANG_GUARD_SECONDS)
        self.assertEqual(again.returncode, 0, err)
        self.assertEqual(len(self.built()), LIBRARIES, "a complete cache is only named")

    def test_a_run_killed_half_way_leaves_no_prefix_and_the_next_builds_it_whole(self):
        run = self.start()
        deadline = time.monotonic() + 30
        while len(self.built()) < 2 and time.monotonic() < deadline:
            time.sleep(0.02)
        os.killpg(run.pid, signal.SIGKILL)
        run.communicate(timeout=e2e.HANG_GUARD_SECONDS)
        self.assertEqual([p.name for p in self.cache.iterdir() if not p.name.startswith(".")], [],
                         "no prefix of a build cut short")
        self.log.unlink()
        again = self.start()
        out, err = again.communicate(timeout=e2e.HANG_GUARD_SECONDS)
        self.assertEqual(again.returncode, 0, err)
        self.assertEqual(len(self.built()), LIBRARIES)
        self.assert_complete(Path(out.strip()))


if __name__ == "__main__":
    e2e.main()
