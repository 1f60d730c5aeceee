// The real-time event loop.
#pragma once

#include "runtime/backend.h"
#include "runtime/engine.h"

namespace rt {

inline constexpr double kFrameMs = 1000.0 / 30;

// Plays in real time until the backend reports quit. Sleeps in pumpEvents when nothing animates
// and no timer is due (no busy redraw of a still screen); renders at 30 fps while something
// moves; renders only when engine.dirty(). The engine's clock is backend.nowMs() minus the
// time the loop started.
void runLoop(Engine& engine, Backend& backend);

}  // namespace rt
