// A hang-up (the terminal closed, a session ended) ends the game as a termination request does:
// through its quit path, so a save under way finishes and nothing is left half written.
#pragma once

namespace rt {

// Turns SIGHUP into SIGTERM, whose handler the platform owns. A hang-up the parent chose to
// ignore (nohup) stays ignored.
void hangUpAsTerminate();

}  // namespace rt
