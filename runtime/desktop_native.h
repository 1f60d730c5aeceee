// The desktop's native services: links are logged, and launched unless running headless.
#pragma once

#include <functional>

#include "runtime/native.h"

namespace rt {

// Every link is logged as "open <URL>" and, when `launch` is true, handed to
// `launcher`. E-mail and text go out as mailto: and sms: links; a mail link cannot carry an
// attachment, which is said once on stderr when the file exists.
class DesktopNative final : public Native {
 public:
  using Launcher = std::function<void(const std::string& url)>;
  using Rumbler = std::function<void(int ms)>;
  DesktopNative(std::string platformName, bool launch, Launcher launcher, Rumbler rumbler = {});

  // No bars to hide on a desktop; in a browser, the page goes fullscreen at the next touch.
  void hideStatusBar() override;
  void setImmersiveSticky() override;
  std::string platformName() const override { return platformName_; }
  void openUrl(const std::string& url) override;
  void composeEmail(std::string_view subject, std::string_view body,
                    const std::filesystem::path& attachment) override;
  void composeSms(std::string_view body) override;
  void rumble(int ms) override {
    if (rumbler_) rumbler_(ms);
  }

 private:
  std::string platformName_;
  bool launch_;
  Launcher launcher_;
  Rumbler rumbler_;
};

}  // namespace rt
