// Which addresses are handed to the system, and the recording platform.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace {

TEST(Platform, OnlyPlainAddressesWithASchemeAreOpened) {
  struct Case {
    const char* address;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/store/app?id=1", true},
      {"market://details?id=com.example.game", true},
      {"itms-apps://apps.example.com/app/id1", true},
      {"", false},
      {"no-scheme-here", false},
      {"--help", false},  // would read as an option of the opener
      {"-https://x", false},
      {"https://example.org/a b", false},  // a space splits nothing here, but is not an address
      {"https://example.org/\nrm -rf /", false},
      {"https:", false},
      {"1http://x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::is_openable_address(c.address), c.openable) << c.address;
}

TEST(Platform, TheRecordingPlatformKeepsWhatItWasAskedToOpen) {
  engine::RecordingPlatform platform(engine::PlatformKind::android);
  engine::LogCapture capture;
  EXPECT_TRUE(platform.open_url("https://example.org/game2"));
  EXPECT_FALSE(platform.open_url("--version"));
  EXPECT_EQ(platform.opened(), (std::vector<std::string>{"https://example.org/game2"}));
  EXPECT_TRUE(capture.contains(engine::LogLevel::warning, "--version"));
  EXPECT_EQ(platform.kind(), engine::PlatformKind::android);
  EXPECT_FALSE(platform.quit_requested());
  platform.quit();
  EXPECT_TRUE(platform.quit_requested());
}

}  // namespace

namespace {

// An app may end itself on the desktop, not where it plays a phone (left by its home button).
TEST(Platform, OnlyTheDesktopCanQuit) {
  EXPECT_TRUE(engine::RecordingPlatform().can_quit());
  EXPECT_FALSE(engine::RecordingPlatform(engine::PlatformKind::android).can_quit());
  EXPECT_FALSE(engine::RecordingPlatform(engine::PlatformKind::ios).can_quit());
}

}  // namespace
