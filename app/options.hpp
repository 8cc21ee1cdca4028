#pragma once
// The command line of the game.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.hpp"
#include "ads/profile.hpp"
#include "engine/platform/platform.hpp"

namespace app {

inline constexpr std::string_view kGameName = "waveshooter";  // executable and data folder
inline constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
inline constexpr int kSoakFramesPerLevel = 1200;  // 20 s of play: waves come, the bot fights

struct Options {
  bool show_help = false;
  bool show_version = false;
  std::filesystem::path data_dir;  // empty: the user's data folder
  bool headless = false;
  int frames = 0;  // headless: frames to run [Limit: >= 1]
  std::optional<std::uint64_t> seed;
  bool mute = false;
  std::string screenshot;          // with --frames: render offscreen and write the last frame here
  std::vector<int> screenshot_at;  // with --screenshot: write these frames instead (ascending, from 1)
  bool window_mode_given = false;  // --windowed or --fullscreen was given: the stored choice is not read
  bool fullscreen = false;
  int width = 1280;  // window or screenshot size [Units: px]
  int height = 720;
  int fps_cap = 60;              // 30 or 60
  int safe_area_percent = 0;     // of the width, kept clear on each long side [Limit: 0..10]
  std::optional<int> level;      // start this level, as the menu's level list would
  std::optional<int> weapon;     // equip this weapon, as the shop would
  std::filesystem::path input;   // headless or screenshot: play this script
  std::filesystem::path record;  // windowed: record the play as a script
  std::filesystem::path trace;   // write one JSON line per game event
  bool autoplay = false;         // headless or screenshot: the bot plays the level
  int soak = 0;                  // levels of a soak run (headless, the bot); 0: none
  bool timings = false;          // print what each step of the start took, at the first frame
  engine::PlatformKind platform = engine::PlatformKind::other;
  ads::NetworkProfile ads = ads::default_profile();  // how both simulated ad networks answer
};

// Parses the arguments after the program name. Unknown flags, missing or bad values and
// flags that do not go together give an error naming the argument.
engine::Result<Options> parse_options(std::span<const std::string_view> args);

// The --help text.
std::string usage_text();

}  // namespace app
