/*
 * Turns the command line into one checked Options value, or an error that names the argument at
 * fault. The loop in parse_options reads the arguments from left to right and checks each value by
 * itself. The rules about flags that need or exclude each other run only after the loop, so they
 * hold whatever order the flags came in. Those rules depend on their own order: help and version
 * leave first, then a soak run, and the later checks build on what the earlier ones ruled out or
 * filled in.
 */
#include "options.hpp"

#include <charconv>
#include <limits>

namespace app {
namespace {

// Accepts a number only if it fills the whole text. std::from_chars stops at the first character
// it cannot use, so "12x" parses as 12 but leaves ptr short of the end and is refused. Leading
// spaces and a plus sign are refused, and so is a number too large for T. With an unsigned T, "-1"
// is refused as well instead of wrapping round.
template <class T>
std::optional<T> parse_number(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string usage_text() {
  // The soak default is built in from the constant that parse_options uses too, so the help cannot
  // drift from it.
  return std::string(kGameName) +
         " - a first-person wave shooter\n"
         "\n"
         "Usage: " +
         std::string(kGameName) +
         " [options]\n"
         "\n"
         "Options:\n"
         "  --help                 show this text and exit\n"
         "  --version              show the version and exit\n"
         "  --data-dir DIR         keep saved progress in DIR (default: $XDG_DATA_HOME/" +
         std::string(kGameName) +
         ")\n"
         "  --headless             run without a window (needs --frames)\n"
         "  --frames N             with --headless: run N frames of 1/60 s, then exit\n"
         "  --seed N               seed the random source, so that a run can be replayed\n"
         "  --platform NAME        behave as on 'android', 'ios' or 'desktop' (default)\n"
         "  --ads PROFILE          how the simulated ad networks answer: 'always' (default), 'never',\n"
         "                         'slow', 'flaky', or items like 'fill=0.5,latency=2,show_fail=0.2'\n"
         "  --mute                 play no sound\n"
         "  --timings              print what each step of the start took (window, shaders, font,\n"
         "                         textures, sounds, music, scene, navigation) at the first frame\n"
         "  --screenshot FILE      with --frames N: render offscreen, write the last frame as PNG\n"
         "                         (JPEG when FILE ends in .jpg)\n"
         "  --screenshot-at F1,F2,...\n"
         "                         with --screenshot FILE: write frames F1, F2, ... instead, each to\n"
         "                         FILE with its number (shot.png: shot-0120.png); --frames defaults\n"
         "                         to the last one\n"
         "  --windowed             play in a window (default)\n"
         "  --fullscreen           play fullscreen (F11 toggles; the choice is remembered)\n"
         "  --size WxH             window or screenshot size in pixels (default 1280x720)\n"
         "  --fps 30|60            frame-rate cap (default 60)\n"
         "  --safe-area P          keep P percent (0 to 10) of the width clear on both long sides,\n"
         "                         as for a phone's notch and rounded corners (default 0)\n"
         "  --level N              start level N (0 to 7), as the level list would\n"
         "  --weapon N             equip weapon N (0 to 10), as the shop would; it stays equipped\n"
         "  --input FILE           with --headless or --screenshot: play the timed actions of FILE\n"
         "                         (see README)\n"
         "  --record FILE          record your play in the window as such a file\n"
         "  --trace FILE           write one JSON line per game event to FILE\n"
         "  --autoplay             with --headless or --screenshot: a bot plays the level until it is\n"
         "                         cleared or lost; with --headless --input, it plays every level the\n"
         "                         script starts\n"
         "  --soak N               headless: the bot plays N levels in one process, cycling the maps\n"
         "                         and restarting each; prints levels, frames and memory at the start\n"
         "                         and the end. --frames F caps each level (default " +
         std::to_string(kSoakFramesPerLevel) + ")\n";
}

engine::Result<Options> parse_options(std::span<const std::string_view> args) {
  Options options;
  // Tells a frame count the user chose from one still at its default; the rules after the loop
  // need to know which it is.
  bool frames_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Moves i on to the value, so the loop does not read it again as a flag. It takes whatever
    // comes next, even another flag: "--seed --mute" fails with '--mute' as the bad number, while
    // "--record --mute" records to a file of that name. At the end of the arguments it returns
    // nothing and leaves i alone.
    auto next_value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.show_help = true;
    } else if (arg == "--version") {
      options.show_version = true;
    } else if (arg == "--screenshot") {
      auto v = next_value();
      if (!v || v->empty()) return engine::Error{"--screenshot needs a file name"};
      options.screenshot = std::string(*v);
    } else if (arg == "--screenshot-at") {
      auto v = next_value();
      if (!v || v->empty()) return engine::Error{"--screenshot-at needs frame numbers, as 60,120,180"};
      std::string_view rest = *v;
      // A repeated flag replaces the earlier list instead of adding to it, as the last value wins
      // for the other flags.
      options.screenshot_at.clear();
      // Cuts one number off the front on each pass. "60,120" gives 60, then 120, where no comma is
      // found and the loop ends. A trailing comma, as in "60,", leaves an empty rest for one more
      // pass, which fails as a bad number.
      while (true) {
        const auto comma = rest.find(',');
        const auto n = parse_number<int>(rest.substr(0, comma));
        // Strictly ascending, so duplicates are refused too. The last entry is therefore the
        // largest, and the frame-count rules below rely on that.
        if (!n || *n < 1 || (!options.screenshot_at.empty() && *n <= options.screenshot_at.back())) {
          return engine::Error{"--screenshot-at takes ascending frame numbers from 1 up, separated by commas, not '" +
                               std::string(*v) + "'"};
        }
        options.screenshot_at.push_back(*n);
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
      }
    } else if (arg == "--windowed") {
      options.fullscreen = false;
      // Set by both window flags, so an explicit --windowed differs from no flag at all, though
      // fullscreen is false in both cases.
      options.window_mode_given = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
      options.window_mode_given = true;
    } else if (arg == "--size") {
      auto v = next_value();
      if (!v) return engine::Error{"--size needs WIDTHxHEIGHT"};
      const auto x = v->find('x');
      // Splits at the first 'x': "1280x720" gives 1280 and 720. In "640x480x2" the second part is
      // "480x2", which is not a whole number, so the size is refused. Without an 'x' both parts
      // stay empty and the same error answers.
      auto w = x == std::string_view::npos ? std::nullopt : parse_number<int>(v->substr(0, x));
      auto h = x == std::string_view::npos ? std::nullopt : parse_number<int>(v->substr(x + 1));
      if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
        return engine::Error{"--size takes WIDTHxHEIGHT from 16x16 to 8192x8192, not '" + std::string(*v) + "'"};
      }
      options.width = *w;
      options.height = *h;
    } else if (arg == "--fps") {
      auto v = next_value();
      // A missing value and an unreadable one both become 0, which is neither 30 nor 60, so one
      // check covers every bad case.
      const int n = v ? parse_number<int>(*v).value_or(0) : 0;
      if (n != 30 && n != 60) return engine::Error{"--fps takes 30 or 60"};
      options.fps_cap = n;
    } else if (arg == "--safe-area") {
      auto v = next_value();
      auto n = v ? parse_number<int>(*v) : std::nullopt;
      if (!n || *n < 0 || *n > 10) {
        return engine::Error{"--safe-area takes a percentage from 0 to 10" +
                             (v ? ", not '" + std::string(*v) + "'" : std::string())};
      }
      options.safe_area_percent = *n;
    } else if (arg == "--level" || arg == "--weapon") {
      auto v = next_value();
      // -1 stands for a missing or unreadable value; it lies below the range, so the check below
      // refuses it together with real negatives.
      const int n = v ? parse_number<int>(*v).value_or(-1) : -1;
      const int highest = arg == "--level" ? 7 : 10;
      if (n < 0 || n > highest) {
        return engine::Error{std::string(arg) + " takes a number from 0 to " + std::to_string(highest) +
                             (v ? ", not '" + std::string(*v) + "'" : std::string())};
      }
      (arg == "--level" ? options.level : options.weapon) = n;
    } else if (arg == "--input" || arg == "--record" || arg == "--trace") {
      auto v = next_value();
      if (!v || v->empty()) return engine::Error{std::string(arg) + " needs a file name"};
      // Three flags share one branch, and the reference picks the field to fill. A new flag added
      // to the condition above needs its own case here, or its file lands in trace.
      std::filesystem::path& target = arg == "--input" ? options.input : arg == "--record" ? options.record : options.trace;
      target = std::filesystem::path(std::string(*v));
    } else if (arg == "--soak") {
      auto v = next_value();
      if (!v) return engine::Error{"--soak needs a number of levels"};
      auto n = parse_number<int>(*v);
      if (!n || *n < 1)
        return engine::Error{"--soak takes a whole number of levels from 1 up, not '" + std::string(*v) + "'"};
      options.soak = *n;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--timings") {
      options.timings = true;
    } else if (arg == "--mute") {
      options.mute = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--data-dir") {
      auto v = next_value();
      if (!v || v->empty()) return engine::Error{"--data-dir needs a folder"};
      options.data_dir = std::filesystem::path(std::string(*v));
    } else if (arg == "--frames") {
      auto v = next_value();
      if (!v) return engine::Error{"--frames needs a number of frames"};
      auto n = parse_number<int>(*v);
      if (!n || *n < 1) return engine::Error{"--frames takes a whole number from 1 up, not '" + std::string(*v) + "'"};
      options.frames = *n;
      frames_given = true;
    } else if (arg == "--seed") {
      auto v = next_value();
      if (!v) return engine::Error{"--seed needs a number"};
      // Parsed as unsigned 64-bit, so the whole range of a seed is open and a negative one is an
      // error.
      auto n = parse_number<std::uint64_t>(*v);
      if (!n) return engine::Error{"--seed takes a whole number from 0 up, not '" + std::string(*v) + "'"};
      options.seed = *n;
    } else if (arg == "--platform") {
      auto v = next_value();
      if (!v) return engine::Error{"--platform needs 'android', 'ios' or 'desktop'"};
      if (*v == "android") {
        options.platform = engine::PlatformKind::android;
      } else if (*v == "ios") {
        options.platform = engine::PlatformKind::ios;
      } else if (*v == "desktop") {
        // The same value as the default in Options, so naming desktop undoes an earlier
        // --platform.
        options.platform = engine::PlatformKind::other;
      } else {
        return engine::Error{"--platform takes 'android', 'ios' or 'desktop', not '" + std::string(*v) + "'"};
      }
    } else if (arg == "--ads") {
      auto v = next_value();
      if (!v) return engine::Error{"--ads needs a profile ('always', 'never', 'slow', 'flaky' or key=value items)"};
      auto profile = ads::parse_network_profile(*v);
      if (!profile) return engine::Error{"--ads: " + profile.error().message};
      options.ads = profile.value();
    } else {
      return engine::Error{"unknown option '" + std::string(arg) + "'"};
    }
  }
  // Help and version skip the rules on combinations, so "--help --headless" works without
  // --frames. A bad value or an unknown flag has already failed in the loop, even beside --help.
  if (options.show_help || options.show_version) return options;
  // A soak run is headless by itself and brings its own bot, so the flags that would steer or
  // render it are refused. An explicit --headless is harmless. It returns here because the rules
  // below are for single runs; --frames, if given, means the cap for each level.
  if (options.soak > 0) {
    if (!options.input.empty() || options.autoplay || !options.record.empty() || !options.screenshot.empty()) {
      return engine::Error{"--soak plays by itself; leave out --input, --autoplay, --record and --screenshot"};
    }
    options.headless = true;
    if (!frames_given) options.frames = kSoakFramesPerLevel;
    return options;
  }
  // From here on at most one of --headless and --screenshot is set, which lets the later messages
  // and checks tell the two apart by looking at one.
  if (options.headless && !options.screenshot.empty()) {
    return engine::Error{"--screenshot renders by itself; leave out --headless"};
  }
  if (!options.screenshot_at.empty()) {
    if (options.screenshot.empty()) return engine::Error{"--screenshot-at goes with --screenshot FILE"};
    // Must come before the check that --frames is present, since the list can supply the count:
    // frames 60,120,180 without --frames run 180 frames. With --frames 100 the same list is an
    // error, as frame 180 would never be reached.
    if (!frames_given) {
      options.frames = options.screenshot_at.back();
      frames_given = true;
    } else if (options.screenshot_at.back() > options.frames) {
      return engine::Error{"--screenshot-at names frame " + std::to_string(options.screenshot_at.back()) +
                           ", after the last of --frames " + std::to_string(options.frames)};
    }
  }
  // Both modes run for a fixed number of frames and have no window to close, so neither has a
  // default length unless --screenshot-at set one above.
  if ((options.headless || !options.screenshot.empty()) && !frames_given) {
    return engine::Error{std::string(options.headless ? "--headless" : "--screenshot") + " needs --frames N"};
  }
  const bool offscreen = options.headless || !options.screenshot.empty();
  if (!options.input.empty() && !offscreen) return engine::Error{"--input goes with --headless or --screenshot"};
  if (options.autoplay && !offscreen) return engine::Error{"--autoplay goes with --headless or --screenshot"};
  // An offscreen run is already certain here, so not headless means --screenshot.
  if (options.autoplay && !options.input.empty() && !options.headless) {
    return engine::Error{
        "--autoplay with --screenshot plays without --input (the bot and a script play together only with --headless)"};
  }
  if (!options.record.empty() && (options.headless || !options.screenshot.empty())) {
    return engine::Error{"--record records play in the window; leave out --headless and --screenshot"};
  }
  // Play in the window has no frame limit, so a count there is refused rather than silently
  // ignored.
  if (frames_given && !options.headless && options.screenshot.empty()) {
    return engine::Error{"--frames only goes with --headless or --screenshot"};
  }
  return options;
}

}  // namespace app
