// What the player hears at the loudest moments of a level: the mixer's output, rendered frame
// by frame with the game, stays clear of full scale, and the limiter only ever catches a crest
// (never a stretch of held-down sound); the music gives way under a blast.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/core/object.hpp"
#include "game/content/weapon_content.hpp"
#include "game/signals.hpp"
#include "level_fixture.hpp"

namespace {

// The longest stretch of limiting that the ear takes for a crest, not a squashed sound.
constexpr int kLongestLimitingMs = 4;

struct Loudness {
  float peak = 0.0f;
  int longest_limited_ms = 0;  // the longest run of milliseconds with a sample above the knee
  int limited_ms = 0;          // all of them together
};

// Counted in whole milliseconds: a tone held in the limiter crosses zero every cycle, but
// every millisecond of it has its crest above the knee.
Loudness measure(const std::vector<float>& stereo) {
  constexpr std::size_t kMs = engine::kAudioSampleRate / 1000;
  Loudness l;
  int run = 0;
  for (std::size_t start = 0; start < stereo.size() / 2; start += kMs) {
    float top = 0.0f;
    for (std::size_t f = start; f < std::min(start + kMs, stereo.size() / 2); ++f) {
      top = std::max({top, std::abs(stereo[2 * f]), std::abs(stereo[2 * f + 1])});
    }
    l.peak = std::max(l.peak, top);
    run = top > engine::Mixer::kLimiterKnee ? run + 1 : 0;
    l.limited_ms += run > 0;
    l.longest_limited_ms = std::max(l.longest_limited_ms, run);
  }
  return l;
}

// A level whose sound is rendered as the device would pull it: one frame's worth after each frame.
struct Heard {
  test::Level level;
  std::vector<float> out;
  std::vector<float> block;
  Heard(int level_no, int weapon) : level(level_no, weapon) {}
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      level.frames(1);
      block.assign(static_cast<std::size_t>(level.frame * engine::kAudioSampleRate + 0.5) * 2, 0.0f);
      level.t.mixer.mix(block.data(), static_cast<int>(block.size() / 2));
      out.insert(out.end(), block.begin(), block.end());
    }
  }
  void seconds(double s) { frames(static_cast<int>(s / level.frame + 0.5)); }
};

// The player fires, a creature strikes him, and the bar empties in the same moment.
void a_death(Heard& h) {
  gunHandler::fire = true;
  h.frames(2);
  ++game::signals::feedback::strikes;
  game::signals::feedback::strike_x = 3.0f;
  game::signals::feedback::strike_z = 3.0f;
  h.level.power().set_fill_amount(0.0f);
}

// The last creature falls to a shot: the kill sound and the cleared jingle together.
void a_cleared_level(Heard& h) {
  gunHandler::fire = true;
  h.frames(1);
  ++game::signals::feedback::kills;
  h.level.counter().count = h.level.counter().finalcount;
}

// Three rockets burst in the same frame beside the player, the launch of another still sounding.
void three_blasts(Heard& h) {
  gunHandler::fire = true;
  h.frames(1);
  const glm::vec3 at = h.level.scene().find_with_tag("Player")->position();
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 offset(6.0f * static_cast<float>(i - 1), 0.0f, 8.0f);
    h.level.scene().instantiate(game::weapon_templates().explosion, at + offset, glm::quat(1, 0, 0, 0));
  }
}

TEST(SoundLevels, TheLoudestMomentsStayClearOfFullScaleAndAreNeverHeldInTheLimiter) {
  struct Case {
    const char* moment;
    int level;
    int weapon;
    std::function<void(Heard&)> act;
  };
  const Case cases[] = {
      {"a death", 4, 0, a_death},                  // the boss levels' driving music
      {"a cleared level", 7, 4, a_cleared_level},  // the heaviest rifle's shot
      {"three blasts at once", 5, 10, three_blasts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    Heard h(c.level, c.weapon);
    h.seconds(0.6);  // the music is playing
    c.act(h);
    h.seconds(3.0);
    const Loudness l = measure(h.out);
    std::printf("%-22s peak %.3f, longest limiting %d ms, %d ms in all\n", c.moment, l.peak, l.longest_limited_ms,
                l.limited_ms);
    EXPECT_LT(l.peak, 0.98f) << "clear of full scale";
    EXPECT_LE(l.longest_limited_ms, kLongestLimitingMs) << "a crest at most, never a held-down stretch";
  }
}

TEST(SoundLevels, TheMusicGivesWayUnderABlastAndComesBack) {
  Heard h(0, 8);
  h.seconds(0.6);
  EXPECT_LT(h.level.t.mixer.duck_depth(), 0.01f) << "the music at its own level";
  const glm::vec3 at = h.level.scene().find_with_tag("Player")->position();
  h.level.scene().instantiate(game::weapon_templates().explosion, at + glm::vec3(0, 0, 8), glm::quat(1, 0, 0, 0));
  h.seconds(0.2);
  EXPECT_GT(h.level.t.mixer.duck_depth(), 0.4f) << "the music under the blast";
  h.seconds(6.0);
  EXPECT_LT(h.level.t.mixer.duck_depth(), 0.05f) << "back once the blast has rolled away";
}

}  // namespace
