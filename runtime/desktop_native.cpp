/*
 * Turns links, mails and text messages into URLs that all pass through openUrl, which logs them
 * and then launches them if allowed. In a browser build the two bar-hiding calls both ask for
 * fullscreen instead.
 */
#include "runtime/desktop_native.h"

#include <system_error>
#include <utility>

#include "runtime/diag.h"
#include "runtime/url_encoding.h"

#ifdef __EMSCRIPTEN__
#include "runtime/web/browser.h"
#endif

namespace rt {

DesktopNative::DesktopNative(std::string platformName, bool launch, Launcher launcher,
                             Rumbler rumbler)
    : platformName_(std::move(platformName)),
      launch_(launch),
      launcher_(std::move(launcher)),
      rumbler_(std::move(rumbler)) {}

void DesktopNative::hideStatusBar() {
#ifdef __EMSCRIPTEN__
  if (launch_) web::fullscreenOnTouch();
#endif
}

void DesktopNative::setImmersiveSticky() {
#ifdef __EMSCRIPTEN__
  if (launch_) web::fullscreenOnTouch();
#endif
}

void DesktopNative::openUrl(const std::string& url) {
  note("open " + url);
  // Calling an empty std::function throws, so without a launcher the log line is all that happens.
  if (launch_ && launcher_) launcher_(url);
}

void DesktopNative::composeEmail(std::string_view subject, std::string_view body,
                                 const std::filesystem::path& attachment) {
  openUrl(mailtoUrl(subject, body));
  std::error_code ec;
  // With an error_code, exists() returns false on failure instead of throwing.
  if (!attachment.empty() && std::filesystem::exists(attachment, ec)) {
    diag("e-mail composed without attachment " + attachment.string() +
         ": not supported on this platform");
  }
}

void DesktopNative::composeSms(std::string_view body) {
  openUrl(smsUrl(body));
}

}  // namespace rt
