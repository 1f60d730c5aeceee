// What the game asks of the platform beyond drawing and sound.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

class Native {
 public:
  virtual ~Native() = default;
  virtual void hideStatusBar() = 0;
  // Android's sticky immersive mode; a no-op elsewhere.
  virtual void setImmersiveSticky() = 0;
  virtual std::string platformName() const = 0;
  virtual void openUrl(const std::string& url) = 0;
  // An empty attachment path means none.
  virtual void composeEmail(std::string_view subject, std::string_view body,
                            const std::filesystem::path& attachment) = 0;
  virtual void composeSms(std::string_view body) = 0;
  // A short rumble of the game controllers that have one; nothing where none does.
  virtual void rumble(int /*ms*/) {}
};

}  // namespace rt
