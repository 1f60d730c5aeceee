/*
 * Turns a written target into the point a touch should land on, in two stages. parseTarget reads
 * only the string, while locate searches the display tree as it stands when called, so one Target
 * can give different points as the game moves on. Both report failure by throwing DriveError and
 * keep no state between calls.
 */
#include "runtime/drive/target.h"

#include <cmath>
#include <optional>

#include "runtime/drive/command.h"
#include "runtime/drive/draw_order.h"
#include "runtime/drive/drive_error.h"
#include "runtime/drive/measured_bounds.h"

namespace rt::drive {
namespace {

constexpr std::string_view kTextPrefix = "text:";
constexpr std::string_view kImagePrefix = "image:";

// The node's kind is checked before each cast, which is valid only for that kind; a name can match
// a node of any kind.
bool matches(const Node& node, const Target& target) {
  switch (target.kind) {
    case Target::Kind::Text:
      return node.kind() == Node::Kind::Text && static_cast<const Text&>(node).text == target.value;
    case Target::Kind::Image:
      return node.kind() == Node::Kind::Image &&
             static_cast<const Image&>(node).file == target.value;
    case Target::Kind::Name:
      return node.name == target.value;
    case Target::Kind::Point:
      break;
  }
  return false;
}

std::string describe(const Target& target) {
  switch (target.kind) {
    case Target::Kind::Text:
      // Parsing unescaped the text, so it is escaped again for the message.
      return "text \"" + escapeText(target.value) + "\"";
    case Target::Kind::Image:
      return "image \"" + target.value + "\"";
    case Target::Kind::Name:
      return "object named \"" + target.value + "\"";
    case Target::Kind::Point:
      break;
  }
  return "point";
}

}  // namespace

// Prefixes are tried before the comma, so text:3,4 is the text 3,4 and not a point, while a bare
// name holding a comma is read as a point.
Target parseTarget(std::string_view spec) {
  Target target;
  if (spec.starts_with(kTextPrefix)) {
    target.kind = Target::Kind::Text;
    target.value = unescapeText(spec.substr(kTextPrefix.size()));
  } else if (spec.starts_with(kImagePrefix)) {
    target.kind = Target::Kind::Image;
    target.value = std::string(spec.substr(kImagePrefix.size()));
  } else if (const std::size_t comma = spec.find(','); comma != std::string_view::npos) {
    // Far enough past any screen to test what lies outside it, near enough to stay a float.
    constexpr double kFarthest = 1'000'000;
    // An empty optional fails here, and so does NaN, since its comparison is false.
    const auto inReach = [](std::optional<double> v) { return v && std::abs(*v) <= kFarthest; };
    const auto x = parseNumber(spec.substr(0, comma));
    const auto y = parseNumber(spec.substr(comma + 1));
    if (!inReach(x) || !inReach(y)) {
      throw DriveError("\"" + std::string(spec) +
                       "\" is not a point X,Y of numbers from -1000000 to 1000000");
    }
    target.kind = Target::Kind::Point;
    target.x = static_cast<float>(*x);
    target.y = static_cast<float>(*y);
    // Leaves early because a point has no value and would fail the empty check below.
    return target;
  } else {
    target.value = std::string(spec);
  }
  if (target.value.empty()) throw DriveError("\"" + std::string(spec) + "\" names nothing");
  return target;
}

Point locate(Engine& engine, TextMetrics& metrics, const Target& target) {
  if (target.kind == Target::Kind::Point) return {target.x, target.y};
  const Node* topmost = nullptr;
  bool hidden = false;
  forEachInDrawOrder(engine.root(), [&](const Node& node) {
    if (!matches(node, target)) return;
    if (node.shownOnScreen()) {
      // Later nodes are drawn over earlier ones, so overwriting leaves the topmost match.
      topmost = &node;
    } else {
      hidden = true;
    }
  });
  if (topmost == nullptr) {
    throw DriveError("no " + describe(target) + " on show" + (hidden ? " (only hidden ones)" : ""));
  }
  const Rect bounds = measuredBounds(*topmost, metrics);
  return {bounds.centerX(), bounds.centerY()};
}

}  // namespace rt::drive
