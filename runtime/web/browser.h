// The browser around the program (web build only): waiting without blocking the page, the
// browser's storage, links, the page's view of the display tree. No SDL here.
//
// The program keeps its own loop: a wait suspends it (Asyncify) and the browser runs meanwhile;
// it resumes in an animation frame, or at once when input arrives.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace rt::web {

// Suspends until wake() or until timeoutMs has passed (below 0: no limit), resuming in the
// browser's animation frame when the page is shown. 0 lets the browser run and resumes at once.
void wait(double timeoutMs);
// Ends a wait under way (input arrived); nothing otherwise.
void wake();
// True when the program has run this long without letting the browser in.
bool overdueYield();

// A save is being written to the browser's storage (IndexedDB).
bool storageBusy();
// Suspends until every save made so far is in the browser's storage.
void waitForStorage();
// Why the browser's storage cannot keep the data folder, or empty.
std::string storageProblem();

// Files the page hands over after start (those the title does not need): whether `path` is in
// (any other file is), whether all are, and a wait until `path` is in, during which the page
// shows a loading card.
bool fileIn(const std::string& path);
bool allFilesIn();
void awaitFile(const std::string& path);

// The page's canvas in CSS pixels (the window's size in SDL's units).
std::pair<int, int> canvasSize();
// https: in a new tab (no opener); mailto: and sms: through the share sheet where the browser
// has one, else the link itself.
void openUrl(const std::string& url);
// One line to the console's information level, in order with standard output and error.
void consoleInfo(const std::string& line);
// From the next touch on, ask for fullscreen (and a portrait lock) where the page allows it.
void fullscreenOnTouch();
// Sound is about to play: the browser's audio runs again if it was put to rest.
void soundWanted();
// Nothing is playing: the browser's audio rests, so a still page does no work at all.
void soundIdle();

// Whether the page's "turn your phone" card has come (1) or gone (0) since last asked; -1 when
// neither.
int turnChange();
// A frame begins (the time to hand to frameDrawn), and was drawn: the page counts them and
// measures each.
double frameStarts();
void frameDrawn(double startMs);

// What the page's displayTree() answers (JSON text); empty: none yet.
void setDisplayTree(std::function<std::string()> provider);
// What the page's hitAt(x, y) answers: the name of what a touch at that CSS pixel of the
// canvas would reach ("" for nothing); empty: none yet.
void setHitProbe(std::function<std::string(double, double)> probe);

// The page's mirror of the picture for assistive technology (web/a11y_mirror.js): what it
// shows (rt::AccessibleView's description, JSON text) and what its live region says.
void showMirror(const std::string& description);
void announce(const std::string& text);
// What the mirror's elements ask for (item `index` pressed, or focused), handed to `handler`
// by deliverMirrorInput in order, as input.
void setMirrorInput(std::function<void(bool press, std::size_t index)> handler);
void deliverMirrorInput();

}  // namespace rt::web
