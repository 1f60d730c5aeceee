#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "runtime/desktop_native.h"
#include "runtime/stand_in_ads.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class DesktopNativeTest : public testing::Test {
 protected:
  // The callback holds `this`, so the returned object must not outlive the fixture. It is passed
  // in with launch false too, so an empty launched_ then shows the flag at work and not a missing
  // callback.
  rt::DesktopNative native(bool launch) {
    return rt::DesktopNative("Linux", launch,
                             [this](const std::string& url) { launched_.push_back(url); });
  }
  // URLs in the order they were launched. One fixture serves a whole test body, so tests that loop
  // over cases clear it at the start of each round.
  std::vector<std::string> launched_;
};

TEST_F(DesktopNativeTest, LinksAreLoggedAndLaunchedOnlyWhenAsked) {
  const std::string url = "https://example.test/store/apps/details?id=com.x";
  for (const bool launch : {true, false}) {
    SCOPED_TRACE(launch ? "launching" : "headless");
    launched_.clear();
    rt::DesktopNative desktop = native(launch);
    testing::internal::CaptureStderr();
    desktop.openUrl(url);
    desktop.composeSms("Play Kestrand Trivia?");
    // The log is the same in both rounds; only launched_ differs. In the SMS body a space becomes
    // %20 and "?" becomes %3F, which keeps it apart from the "?" that opens the query.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kestrand: open " + url +
                  "\n"
                  "kestrand: open sms:?body=Play%20Kestrand%20Trivia%3F\n");
    if (launch) {
      EXPECT_EQ(launched_,
                (std::vector<std::string>{url, "sms:?body=Play%20Kestrand%20Trivia%3F"}));
    } else {
      EXPECT_TRUE(launched_.empty());
    }
  }
}

TEST_F(DesktopNativeTest, EmailGoesOutAsMailtoAndSaysOnceWhenAnAttachmentIsDropped) {
  const testing_support::TempDir temp("kestrand-native");
  const fs::path& dir = temp.path();
  const fs::path screenshot = dir / "Screenshot.png";
  // The unnamed stream is destroyed at the end of the statement, so the file is written and closed
  // before composeEmail looks for it.
  std::ofstream(screenshot) << "png";
  // Escaping goes byte by byte: U+2019 is E2 80 99 in UTF-8 and gives three escapes, while the
  // plain apostrophe of the body gives the single %27.
  const std::string mailto = "mailto:?subject=Kestrand%E2%80%99s%20quiz%3F&body=It%27s%20fun%21";

  rt::DesktopNative desktop = native(true);
  struct Case {
    const char* label;
    fs::path attachment;
    std::string note;
  };
  // An empty path and a path with no file behind it are both passed over in silence; only a file
  // that exists earns the note.
  const Case cases[] = {
      {"no attachment", {}, ""},
      {"attachment missing", dir / "absent.png", ""},
      {"attachment present", screenshot,
       "kestrand: e-mail composed without attachment " + screenshot.string() +
           ": not supported on this platform\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    launched_.clear();
    testing::internal::CaptureStderr();
    desktop.composeEmail("Kestrand\xE2\x80\x99s quiz?", "It's fun!", c.attachment);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kestrand: open " + mailto + "\n" + c.note);
    EXPECT_EQ(launched_, std::vector<std::string>{mailto});
  }
  fs::remove_all(dir);
}

TEST_F(DesktopNativeTest, ReportsItsPlatformNameAndIgnoresPhoneOnlyCalls) {
  rt::DesktopNative desktop = native(true);
  testing::internal::CaptureStderr();
  desktop.hideStatusBar();
  desktop.setImmersiveSticky();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(desktop.platformName(), "Linux");
  // The name comes back as it was given, whatever system the test runs on.
  EXPECT_EQ(rt::DesktopNative("Android", false, nullptr).platformName(), "Android");
  EXPECT_TRUE(launched_.empty());
}

TEST(DesktopNativeWithoutLauncherTest, LogsEvenWithNothingToLaunchWith) {
  rt::DesktopNative desktop("Linux", true, nullptr);
  testing::internal::CaptureStderr();
  desktop.openUrl("https://example.test/");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kestrand: open https://example.test/\n");
}

TEST(StandInAdsTest, LogsEveryCallAndShowsWithoutInitialising) {
  rt::StandInAds ads;
  testing::internal::CaptureStderr();
  ads.show();
  ads.initialise("vungle", "123456789");
  ads.show();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kestrand: ads show\n"
            "kestrand: ads init vungle 123456789\n"
            "kestrand: ads show\n");
}

}  // namespace

namespace {

// A discarded layer can still be among the children, so the name alone is not enough to count a
// card as showing.
int cards(rt::Engine& engine) {
  int count = 0;
  for (const auto& layer : engine.overlays().children()) {
    count += !layer->discarded() && layer->name == "adCard";
  }
  return count;
}

TEST(StandInAdsTest, InAWindowACardStandsForTheAdvertisementUntilTappedOrTimedOut) {
  rt::Engine engine(800, 1200);
  int beneath = 0;
  // The button covers the point tapped below, so a touch that got past the card would raise
  // `beneath`.
  auto& button = engine.overlays().addImage("b.png", 400, 600, 200, 200);
  button.onTouch = [&](const rt::TouchEvent&) { ++beneath; };
  rt::StandInAds ads;
  ads.showCards(engine, "arial");
  testing::internal::CaptureStderr();
  engine.run([&] { ads.show(); });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kestrand: ads show\n");
  EXPECT_EQ(cards(engine), 1);

  engine.touch(rt::TouchPhase::Began, 400, 600);
  engine.touch(rt::TouchPhase::Ended, 400, 600);
  EXPECT_EQ(cards(engine), 0) << "a tap closes it";
  EXPECT_EQ(beneath, 0) << "and reaches nothing beneath";

  testing::internal::CaptureStderr();
  engine.run([&] { ads.show(); });
  // Read only to end the capture; the log line was checked above.
  testing::internal::GetCapturedStderr();
  engine.advance(4900);
  EXPECT_EQ(cards(engine), 1);
  engine.advance(5100);
  EXPECT_EQ(cards(engine), 0) << "it closes by itself";
}

}  // namespace
