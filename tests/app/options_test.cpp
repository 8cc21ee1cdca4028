// The command line: what is accepted, and the error each mistake gets.

#include <gtest/gtest.h>

#include "desktop_shell.hpp"
#include "engine/prefs/memory_prefs.hpp"
#include "options.hpp"

namespace {

// Hands argument lists to app::parse_options and checks either the fields of the Options it
// returns or the text of its error. Taking a vector by value lets each test write its command line
// as a braced list. The accepting tests also pin down the defaults and what one flag implies for
// another, while the table at the end holds the refused combinations, so a change to a rule
// usually touches both. Three helpers that work on parsed values are checked along the way: the
// numbering of screenshot files, the choice of window mode and the scaling of mouse points.
engine::Result<app::Options> parse(std::vector<std::string_view> args) { return app::parse_options(args); }

TEST(Options, AcceptsEachFlagWithItsValue) {
  auto o = parse({"--headless", "--frames", "30", "--data-dir", "/tmp/x", "--seed", "99", "--platform", "ios"});
  ASSERT_TRUE(o) << o.error().message;
  EXPECT_TRUE(o.value().headless);
  EXPECT_EQ(o.value().frames, 30);
  EXPECT_EQ(o.value().data_dir, "/tmp/x");
  EXPECT_EQ(o.value().seed, 99u);
  EXPECT_EQ(o.value().platform, engine::PlatformKind::ios);

  // A screenshot run gives --frames without --headless; with neither flag beside it, --frames is
  // refused.
  auto shot = parse({"--screenshot", "out.png", "--frames", "5", "--size", "640x360", "--fullscreen", "--fps", "30"});
  ASSERT_TRUE(shot) << shot.error().message;
  EXPECT_EQ(shot.value().screenshot, "out.png");
  EXPECT_EQ(shot.value().width, 640);
  EXPECT_EQ(shot.value().height, 360);
  EXPECT_TRUE(shot.value().fullscreen);
  EXPECT_EQ(shot.value().fps_cap, 30);
  EXPECT_EQ(parse({"--safe-area", "3"}).value().safe_area_percent, 3);
  EXPECT_EQ(parse({}).value().safe_area_percent, 0);

  auto plain = parse({});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain.value().headless);
  EXPECT_EQ(plain.value().platform, engine::PlatformKind::other);
  EXPECT_TRUE(parse({"--help", "--bogus-after-help-is-still-an-error"}).ok() == false);
  EXPECT_TRUE(parse({"--version"}).value().show_version);
}

TEST(Options, ASoakRunsHeadlessWithAFrameBudgetPerLevel) {
  auto soak = parse({"--soak", "200", "--level", "3", "--trace", "t.jsonl"});
  ASSERT_TRUE(soak) << soak.error().message;
  EXPECT_EQ(soak.value().soak, 200);
  EXPECT_TRUE(soak.value().headless) << "it needs no --headless of its own";
  // In a soak, frames is the budget of one level, not of the run: this default applies when
  // --frames is left out, and the 300 given below replaces it for each of the 10 levels.
  EXPECT_EQ(soak.value().frames, app::kSoakFramesPerLevel);
  auto capped = parse({"--soak", "10", "--frames", "300", "--headless"});
  ASSERT_TRUE(capped) << capped.error().message;
  EXPECT_EQ(capped.value().frames, 300);
  // Zero stands for no soak, and '--soak 0' is refused as a mistake.
  EXPECT_EQ(parse({"--headless", "--frames", "5"}).value().soak, 0);
}

TEST(Options, TheBotCanPlayTheLevelsOfAScript) {
  // The bot and a script go together in a headless run; with --screenshot the same pair is an
  // error.
  auto o = parse({"--headless", "--frames", "30", "--autoplay", "--input", "loop.txt"});
  ASSERT_TRUE(o) << o.error().message;
  EXPECT_TRUE(o.value().autoplay);
  EXPECT_EQ(o.value().input, "loop.txt");
}

TEST(Options, ScreenshotsGoWithAScriptOrTheBotAndNameTheirFrames) {
  auto at = parse({"--screenshot", "shot.png", "--screenshot-at", "1,60,120", "--input", "play.txt"});
  ASSERT_TRUE(at) << at.error().message;
  EXPECT_EQ(at.value().screenshot_at, (std::vector<int>{1, 60, 120}));
  EXPECT_EQ(at.value().frames, 120) << "--frames defaults to the last frame named";
  // A --frames beyond the last frame named is kept, so this run goes on to 300 after its shot at
  // 100. One that ends before a named frame is refused.
  auto bot = parse({"--screenshot", "shot.png", "--frames", "300", "--screenshot-at", "100", "--autoplay"});
  ASSERT_TRUE(bot) << bot.error().message;
  EXPECT_EQ(bot.value().frames, 300);
  EXPECT_TRUE(bot.value().autoplay);
  // The number goes before the extension, filled up with zeros to four digits, or at the end of a
  // name that has none. The expected path is joined by std::filesystem so that its separator is
  // the platform's own.
  EXPECT_EQ(app::numbered_file("out/shot.png", 120), (std::filesystem::path("out") / "shot-0120.png").string());
  EXPECT_EQ(app::numbered_file("frame", 7), "frame-0007");
}

TEST(Options, TheWindowOpensAsTheCommandLineSaysElseAsTheStoreRemembers) {
  struct Case {
    std::vector<std::string_view> args;
    int stored;  // the store's "Fullscreen"
    bool fullscreen;
  };
  const Case cases[] = {{{}, 0, false}, {{}, 1, true}, {{"--windowed"}, 1, false}, {{"--fullscreen"}, 0, true}};
  for (const Case& c : cases) {
    engine::MemoryPrefs store;
    store.write_int(app::kFullscreenKey, c.stored);
    const app::Options o = parse(c.args).value();
    // Fullscreen is false both for --windowed and for no flag at all, so window_mode_given is
    // needed to tell them apart: with 1 in the store, the first opens a window and the second
    // fills the screen.
    EXPECT_EQ(app::starts_fullscreen(o.window_mode_given, o.fullscreen, store), c.fullscreen) << c.stored;
  }
  // The mouse on a high-DPI screen: a point of the window is two drawable pixels.
  EXPECT_EQ(app::points_to_drawable({100, 50}, {640, 360}, {1280, 720}), glm::vec2(200, 100));
  // The scale is the drawable size over the window size: 1280 / 640 doubles the point above, 1280
  // / 1280 leaves it as it is.
  EXPECT_EQ(app::points_to_drawable({100, 50}, {1280, 720}, {1280, 720}), glm::vec2(100, 50));
  // A window size of zero gives no ratio to scale by, so the point comes back unchanged.
  EXPECT_EQ(app::points_to_drawable({100, 50}, {0, 0}, {1280, 720}), glm::vec2(100, 50)) << "a window being made";
}

TEST(Options, MistakesGetAnErrorThatNamesThem) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  // A value has to be a number from end to end, so '12abc' fails, as does 99999999999, which is
  // too large for a 32-bit int. An argument after a flag is taken as its value even when it starts
  // with a dash: '-5' is reported as a bad frame count, not as an unknown option. '10x10' has the
  // right form and is still refused, so the size has a range as well.
  const Case cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--headless"}, "--headless needs --frames N"},
      {{"--frames", "10"}, "--frames only goes with --headless"},
      {{"--screenshot", "a.png"}, "--screenshot needs --frames N"},
      {{"--screenshot", "a.png", "--headless", "--frames", "3"}, "leave out --headless"},
      {{"--size", "800"}, "not '800'"},
      {{"--size", "10x10"}, "not '10x10'"},
      {{"--fps", "45"}, "--fps takes 30 or 60"},
      {{"--safe-area", "11"}, "--safe-area takes a percentage from 0 to 10, not '11'"},
      {{"--safe-area", "-1"}, "not '-1'"},
      {{"--safe-area"}, "--safe-area takes a percentage"},
      {{"--headless", "--frames"}, "--frames needs"},
      {{"--headless", "--frames", "0"}, "not '0'"},
      {{"--headless", "--frames", "-5"}, "not '-5'"},
      {{"--headless", "--frames", "12abc"}, "not '12abc'"},
      {{"--headless", "--frames", "99999999999"}, "not '99999999999'"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--platform", "windows"}, "not 'windows'"},
      {{"--soak"}, "--soak needs a number of levels"},
      {{"--soak", "0"}, "--soak takes a whole number of levels from 1 up, not '0'"},
      {{"--soak", "many"}, "not 'many'"},
      {{"--soak", "3", "--autoplay"}, "--soak plays by itself"},
      {{"--soak", "3", "--input", "play.txt"}, "--soak plays by itself"},
      {{"--soak", "3", "--screenshot", "a.png"}, "--soak plays by itself"},
      {{"--screenshot-at", "10"}, "--screenshot-at goes with --screenshot FILE"},
      {{"--screenshot", "a.png", "--screenshot-at"}, "--screenshot-at needs frame numbers"},
      {{"--screenshot", "a.png", "--screenshot-at", "20,10"}, "ascending frame numbers from 1 up"},
      {{"--screenshot", "a.png", "--screenshot-at", "0,10"}, "not '0,10'"},
      {{"--screenshot", "a.png", "--screenshot-at", "5,,9"}, "not '5,,9'"},
      {{"--screenshot", "a.png", "--screenshot-at", "5,x"}, "not '5,x'"},
      {{"--screenshot", "a.png", "--screenshot-at", "5,90", "--frames", "60"},
       "names frame 90, after the last of --frames 60"},
      {{"--input", "p.txt"}, "--input goes with --headless or --screenshot"},
      {{"--autoplay"}, "--autoplay goes with --headless or --screenshot"},
      {{"--screenshot", "a.png", "--frames", "9", "--autoplay", "--input", "p.txt"}, "without --input"},
  };
  for (const Case& c : cases) {
    auto o = parse(c.args);
    ASSERT_FALSE(o) << c.message;
    // Each message in the table is a part of the full error, so wording around it may change
    // without breaking the case.
    EXPECT_NE(o.error().message.find(c.message), std::string::npos) << o.error().message;
  }
}

}  // namespace
