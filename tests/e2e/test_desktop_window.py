"""The real window on an X server (Xvfb): its class matches the menu entry, it shows the game's
icon and name, and F11 or Alt+Enter take it to full screen."""
import ctypes
import ctypes.util
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import kestrand_e2e as e2e

APP_ID = b"com.fernwick.games.kestrand"
X11 = ctypes.util.find_library("X11")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p)]


class XClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_char_p), ("res_class", ctypes.c_char_p)]


# Xlib's own handler ends the process on an X error (a window gone under our feet): count them.
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
x_errors = []
on_x_error = X_ERROR_HANDLER(lambda display, event: x_errors.append(event) or 0)


def xlib():
    x = ctypes.cdll.LoadLibrary(X11)
    x.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
    x.XSetErrorHandler(on_x_error)
    ulong, ptr = ctypes.c_ulong, ctypes.c_void_p
    x.XOpenDisplay.restype = ptr
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ulong
    x.XDefaultRootWindow.argtypes = [ptr]
    x.XQueryTree.argtypes = [ptr, ulong, ctypes.POINTER(ulong), ctypes.POINTER(ulong),
                             ctypes.POINTER(ctypes.POINTER(ulong)), ctypes.POINTER(ctypes.c_uint)]
    x.XGetClassHint.argtypes = [ptr, ulong, ctypes.POINTER(XClassHint)]
    x.XInternAtom.restype = ulong
    x.XInternAtom.argtypes = [ptr, ctypes.c_char_p, ctypes.c_int]
    x.XGetWindowProperty.argtypes = [ptr, ulong, ulong, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, ulong, ctypes.POINTER(ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ulong),
                                     ctypes.POINTER(ulong), ctypes.POINTER(ptr)]
    x.XFree.argtypes = [ptr]
    x.XUnmapWindow.argtypes = [ptr, ulong]
    x.XGetInputFocus.argtypes = [ptr, ctypes.POINTER(ulong), ctypes.POINTER(ctypes.c_int)]
    x.XMapWindow.argtypes = [ptr, ulong]
    x.XFlush.argtypes = [ptr]
    x.XCloseDisplay.argtypes = [ptr]
    uint = ctypes.c_uint
    x.XGetGeometry.argtypes = [ptr, ulong, ctypes.POINTER(ulong), ctypes.POINTER(ctypes.c_int),
                               ctypes.POINTER(ctypes.c_int), ctypes.POINTER(uint),
                               ctypes.POINTER(uint), ctypes.POINTER(uint), ctypes.POINTER(uint)]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ptr, ulong, ctypes.c_int, ctypes.c_int, uint, uint, ulong,
                            ctypes.c_int]
    return x


def window_size(x, display, window):
    root, px, py = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    x.XGetGeometry(display, window, ctypes.byref(root), ctypes.byref(px), ctypes.byref(py),
                   ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
    return w.value, h.value


def window_pixel(x, display, window, px, py):
    """(r, g, b) the X server shows at (px, py) of the window (a 24-bit TrueColor screen)."""
    image = x.XGetImage(display, window, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
    value = int.from_bytes(ctypes.string_at(image.contents.data, 4), "little")
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def property_bytes(x, display, window, name, item_size):
    atom = x.XInternAtom(display, name, 0)
    kind, form, count, left = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    x.XGetWindowProperty(display, window, atom, 0, 1 << 20, 0, 0, ctypes.byref(kind),
                         ctypes.byref(form), ctypes.byref(count), ctypes.byref(left),
                         ctypes.byref(data))
    if not data.value:
        return None, 0
    raw = ctypes.string_at(data.value, count.value * item_size)
    x.XFree(data)
    return raw, count.value


def settled_property(x, display, window, name, item_size):
    # The window is found by its class, which it has from the start; its title and icon are set
    # just after it is made, so give them a moment to arrive.
    deadline = time.monotonic() + 10
    while True:
        value, count = property_bytes(x, display, window, name, item_size)
        if value is not None or time.monotonic() > deadline:
            return value, count
        time.sleep(0.05)


def top_windows(x, display):
    root = x.XDefaultRootWindow(display)
    parent, back = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x.XQueryTree(display, root, ctypes.byref(back), ctypes.byref(parent), ctypes.byref(children),
                 ctypes.byref(count))
    return [children[i] for i in range(count.value)]


@unittest.skipUnless(shutil.which("Xvfb") and X11, "Xvfb or libX11 missing")
class DesktopWindow(unittest.TestCase):
    def setUp(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            stdin=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        self.addCleanup(self.stop_server)
        self.display = ":" + number.decode().strip()
        self.work = Path(tempfile.mkdtemp(prefix="kestrand-xwindow-"))

    def stop_server(self):
        self.server.terminate()
        try:
            self.server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()

    def start(self, script, args=()):
        (self.work / "script.txt").write_text("\n".join(script) + "\n")
        env = {k: v for k, v in os.environ.items() if k not in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY")}
        env.update(DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        return subprocess.Popen(
            [e2e.BINARY, "--window", "450x800", "--data-dir", "data", "--drive", "script.txt",
             *args],
            cwd=self.work, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            stdin=subprocess.DEVNULL)

    def find_window(self, x, display, game):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and game.poll() is None:
            for window in top_windows(x, display):
                hint = XClassHint()
                if x.XGetClassHint(display, window, ctypes.byref(hint)) and \
                        hint.res_class == APP_ID:
                    return window, hint.res_name
            time.sleep(0.05)
        self.fail("no window of class " + APP_ID.decode())

    def test_the_window_has_the_menu_entrys_class_the_icon_and_the_name(self):
        game = self.start(["wait 3000"])
        x = xlib()
        display = x.XOpenDisplay(self.display.encode())
        self.assertTrue(display)
        window, name = self.find_window(x, display, game)
        self.assertEqual(name, APP_ID)
        title, _ = settled_property(x, display, window, b"_NET_WM_NAME", 1)
        self.assertEqual(title, b"Kestrand Trivia")
        # _NET_WM_ICON: width, height, then that many ARGB pixels (one long each).
        icon, count = settled_property(x, display, window, b"_NET_WM_ICON",
                                       ctypes.sizeof(ctypes.c_long))
        self.assertIsNotNone(icon, "the window has an icon")
        longs = (ctypes.c_long * count).from_buffer_copy(icon)
        self.assertEqual((longs[0], longs[1]), (128, 128))
        self.assertEqual(count, 2 + 128 * 128)
        self.assertGreater(len({longs[i] for i in range(2, count)}), 50, "a picture, not a fill")
        x.XCloseDisplay(display)
        out, err = game.communicate(timeout=e2e.HANG_GUARD_SECONDS)
        self.assertEqual(game.returncode, 0, err)

    def test_a_window_taken_off_the_screen_stands_still_until_it_is_back(self):
        # Unmapped by another client as soon as it shows, mapped again 8 s later: keys pressed
        # meanwhile do nothing, and the game goes on once it is back. Game time never runs ahead
        # of the wall clock, so the first key falls inside the unmapped span as long as the
        # window is found within 4 s of showing, even on a busy machine.
        game = self.start(["wait 4000", "key Return", "expect-screen start", "wait 8000",
                           "key Return", "expect-screen ques1"])
        x = xlib()
        display = x.XOpenDisplay(self.display.encode())
        window, _ = self.find_window(x, display, game)
        # With no window manager, the game gives itself the focus right after it maps; an
        # unmap before then would fail that request, so wait for it.
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline and game.poll() is None:
            x.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
            if focus.value == window:
                break
            time.sleep(0.01)
        x.XUnmapWindow(display, window)
        x.XFlush(display)
        time.sleep(8)
        x.XMapWindow(display, window)
        x.XFlush(display)
        out, err = game.communicate(timeout=e2e.HANG_GUARD_SECONDS)
        x.XCloseDisplay(display)
        self.assertEqual(game.returncode, 0, err)

    def test_f11_and_alt_enter_take_the_window_to_full_screen(self):
        for key in ("F11", "Alt+Return"):
            # Started in a window whatever the last run kept.
            game = self.start(["wait 500", "dump before.json", f"key {key}", "wait 800",
                               "dump full.json"], args=("--windowed",))
            out, err = game.communicate(timeout=e2e.HANG_GUARD_SECONDS)
            self.assertEqual(game.returncode, 0, err)
            before, full = (json.loads((self.work / f).read_text())["layers"][0]["children"][0]
                            for f in ("before.json", "full.json"))
            self.assertAlmostEqual(before["window"]["h"], 800, delta=1)
            # The whole 1280x1024 screen, the 9:16 content letterboxed in the middle of it.
            self.assertAlmostEqual(full["window"]["h"], 1024, delta=1, msg=key)
            self.assertAlmostEqual(full["window"]["x"] * 2 + full["window"]["w"], 1280,
                                   delta=2, msg=key)

    def test_full_screen_with_no_window_manager_draws_at_the_new_size_at_once(self):
        # This X server runs no window manager: nobody acts on a request for full screen.
        for key in ("F11", "Alt+Return"):
            with self.subTest(key=key):
                shot = self.work / "full.png"
                shot.unlink(missing_ok=True)
                game = self.start(["wait 500", f"key {key}", "screenshot full.png", "wait 4000"],
                                  args=("--windowed",))
                x = xlib()
                display = x.XOpenDisplay(self.display.encode())
                window, _ = self.find_window(x, display, game)
                # The screenshot right after the key: the new picture at the screen's size (read
                # once the game has written it whole).
                deadline, picture = time.monotonic() + 30, None
                while picture is None and time.monotonic() < deadline:
                    try:
                        picture = e2e.png_pixels(shot)
                    except Exception:  # not there, or not whole yet
                        time.sleep(0.05)
                self.assertIsNotNone(picture, "no screenshot")
                width, height, rows = picture
                self.assertEqual((width, height), (1280, 1024))
                self.assertNotEqual(rows[512][640], (0, 0, 0), "the content, in the middle")
                self.assertEqual(rows[512][20], (0, 0, 0), "the letterbox's bar")
                # What the X server shows: the window covers the screen, drawn.
                self.assertEqual(window_size(x, display, window), (1280, 1024))
                deadline = time.monotonic() + 10  # a frame drawn on a busy machine
                while window_pixel(x, display, window, 640, 512) == (0, 0, 0) and \
                        time.monotonic() < deadline:
                    time.sleep(0.05)
                self.assertNotEqual(window_pixel(x, display, window, 640, 512), (0, 0, 0))
                self.assertEqual(window_pixel(x, display, window, 20, 512), (0, 0, 0))
                x.XCloseDisplay(display)
                out, err = game.communicate(timeout=e2e.HANG_GUARD_SECONDS)
                self.assertEqual(game.returncode, 0, err)

    def window_height(self, dump):
        return json.loads((self.work / dump).read_text())["layers"][0]["children"][0]["window"]["h"]

    def test_full_screen_is_kept_for_the_next_start_unless_the_command_line_says(self):
        settings = self.work / "data" / "settings.json"
        runs = [  # (args, script, window height at the end, settings kept after)
            ((), ["wait 300", "dump end.json"], 800, None),
            ((), ["wait 300", "key F11", "wait 300", "dump end.json"], 1024,
             '{"fullscreen":1,"mute":0}\n'),
            ((), ["wait 300", "dump end.json"], 1024, '{"fullscreen":1,"mute":0}\n'),
            (("--windowed",), ["wait 300", "dump end.json"], 800, '{"fullscreen":1,"mute":0}\n'),
            (("--windowed",), ["wait 300", "key m", "dump end.json"], 800,
             '{"fullscreen":1,"mute":1}\n'),
            ((), ["wait 300", "key F11", "wait 300", "dump end.json"], 800,
             '{"fullscreen":0,"mute":1}\n'),
            (("--fullscreen",), ["wait 300", "dump end.json"], 1024, '{"fullscreen":0,"mute":1}\n'),
        ]
        for number, (args, script, height, kept) in enumerate(runs):
            with self.subTest(run=number, args=args):
                game = self.start(script, args=args)
                out, err = game.communicate(timeout=e2e.HANG_GUARD_SECONDS)
                self.assertEqual(game.returncode, 0, err)
                self.assertAlmostEqual(self.window_height("end.json"), height, delta=1)
                self.assertEqual(settings.read_text() if settings.exists() else None, kept)
                for name in ("skips", "removes", "hints"):
                    self.assertEqual((self.work / "data" / f"{name}.json").read_text(),
                                     '{"%s":5}\n' % name, "the counters are untouched")


if __name__ == "__main__":
    e2e.main()
