// What a tap, down or up aims at, and the point a finger would touch for it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/engine.h"
#include "runtime/text_metrics.h"

namespace rt::drive {

struct Target {
  enum class Kind { Text, Image, Name, Point };
  Kind kind = Kind::Name;
  std::string value;   // the text, the plain image file name or the named reference
  float x = 0, y = 0;  // Point only, content units
};

// `text:<exact text>`, `image:<file name>`, `X,Y` or a named reference. Throws DriveError.
Target parseTarget(std::string_view spec);

struct Point {
  float x, y;
};

// The centre of the topmost shown object the target names, in content units. Throws
// DriveError when it names nothing on show.
Point locate(Engine& engine, TextMetrics& metrics, const Target& target);

}  // namespace rt::drive
