// The command line: what is accepted, and the error each mistake gets.

#include <gtest/gtest.h>

#include "options.hpp"

namespace {

engine::Result<app::Options> parse(std::vector<std::string_view> args) { return app::parse_options(args); }

TEST(Options, AcceptsEachFlagWithItsValue) {
  auto o = parse({"--headless", "--frames", "30", "--data-dir", "/tmp/x", "--seed", "99", "--platform", "ios"});
  ASSERT_TRUE(o) << o.error().message;
  EXPECT_TRUE(o.value().headless);
  EXPECT_EQ(o.value().frames, 30);
  EXPECT_EQ(o.value().data_dir, "/tmp/x");
  EXPECT_EQ(o.value().seed, 99u);
  EXPECT_EQ(o.value().platform, engine::PlatformKind::ios);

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
  EXPECT_EQ(soak.value().frames, app::kSoakFramesPerLevel);
  auto capped = parse({"--soak", "10", "--frames", "300", "--headless"});
  ASSERT_TRUE(capped) << capped.error().message;
  EXPECT_EQ(capped.value().frames, 300);
  EXPECT_EQ(parse({"--headless", "--frames", "5"}).value().soak, 0);
}

TEST(Options, TheBotCanPlayTheLevelsOfAScript) {
  auto o = parse({"--headless", "--frames", "30", "--autoplay", "--input", "loop.txt"});
  ASSERT_TRUE(o) << o.error().message;
  EXPECT_TRUE(o.value().autoplay);
  EXPECT_EQ(o.value().input, "loop.txt");
}

TEST(Options, MistakesGetAnErrorThatNamesThem) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--fly"}, "unknown option '--fly'"},
      {{"--autoplay", "--screenshot", "a.png", "--frames", "3"}, "--autoplay goes with --headless"},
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
  };
  for (const Case& c : cases) {
    auto o = parse(c.args);
    ASSERT_FALSE(o) << c.message;
    EXPECT_NE(o.error().message.find(c.message), std::string::npos) << o.error().message;
  }
}

}  // namespace
