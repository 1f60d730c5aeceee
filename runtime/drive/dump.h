// The display tree as JSON, for tests that check what is on show.
#pragma once

#include <nlohmann/json.hpp>

#include "runtime/backend.h"
#include "runtime/engine.h"

namespace rt::drive {

// {"screen": NAME, "layers": [NODE, ...], "renderer": NAME}: the current screen's view group, then
// each overlay, and what draws them (null: nothing does).
// Every NODE carries every field; those that do not apply to its type are null.
nlohmann::json dumpTree(Engine& engine, Backend& backend);

}  // namespace rt::drive
