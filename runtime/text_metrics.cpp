/*
 * Estimates a text's size line by line from its byte count and font size alone, without loading a
 * font.
 */
#include "runtime/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace rt {

Size EstimatedTextMetrics::measure(const Text& text) {
  const float charWidth = text.size * 0.5f;
  const float lineHeight = text.size * 1.2f;
  float widest = 0;
  int lines = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.text.find('\n', start);
    const std::size_t length = (end == std::string::npos ? text.text.size() : end) - start;
    float lineWidth = static_cast<float>(length) * charWidth;
    if (text.wrapWidth > 0 && lineWidth > text.wrapWidth) {
      // Size 20 and 25 bytes make 250 units; at wrap width 100 that is 3 lines, 72 high.
      lines += static_cast<int>(std::ceil(lineWidth / text.wrapWidth));
      lineWidth = text.wrapWidth;
    } else {
      ++lines;
    }
    widest = std::max(widest, lineWidth);
    // Tested after counting, so an empty text is one line and a trailing newline adds another.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {text.wrapWidth > 0 ? text.wrapWidth : widest, lineHeight * static_cast<float>(lines)};
}

}  // namespace rt
