// Measuring text: the backend that rasterises it knows its size.
#pragma once

#include "runtime/geometry.h"
#include "runtime/node.h"

namespace rt {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual Size measure(const Text& text) = 0;  // content units, before scaling
};

// An estimate for runs that rasterise nothing (tests): half an em per character, wrapped.
class EstimatedTextMetrics final : public TextMetrics {
 public:
  Size measure(const Text& text) override;
};

}  // namespace rt
