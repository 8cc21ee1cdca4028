// The wave spawner on a fixture scene: its timeline, its limits, and its wave signal.

#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/GamEPlaY.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/statics.hpp"
#include "test_engine.hpp"

namespace {

using engine::Object;
using engine::Scene;

// Counts the wave signals as the level flow manager would consume them.
class SignalCounter : public engine::Component {
 public:
  int waves = 0;

 protected:
  // Clears the flag after reading it, so a signal is counted once however many frames pass before
  // the next. Without the reset one wave would add to the count in every later frame.
  void update() override {
    if (GamEPlaY::wave_bool) ++waves;
    GamEPlaY::wave_bool = false;
  }
};

struct Waves {
  test::TestEngine t;
  WaveEnemyss* spawner = nullptr;
  SignalCounter* signals = nullptr;
  engine::Text* text = nullptr;
  explicit Waves(int templates = 2, int total = 2, int points = 3) {
    game::reset_statics();
    t.load([&](Scene& s) {
      signals = &s.create_object("signals").add<SignalCounter>();
      text = &s.create_object("text").add<engine::Text>();
      Object& o = s.create_object("spawner");
      spawner = &o.add<WaveEnemyss>();
      spawner->Totalwave = total;
      spawner->wave = engine::Handle<engine::Text>(*text);
      for (int i = 0; i < templates; ++i) spawner->enemy.push_back({"Creature", [](Object&) {}});
      for (int i = 0; i < points; ++i) {
        Object& p = s.create_object("point");
        // Points stand 10 apart along x at z = 5, so the first is at (0, 0, 5), the place the
        // shared-point test expects.
        p.set_local_position({static_cast<float>(i) * 10.0f, 0, 5});
        spawner->spawnPoint.push_back(p.handle());
      }
    });
  }
  ~Waves() { game::reset_statics(); }
  // Runs frames of 0.1 s until `seconds` after the scene's first frame (its t = 0).
  void until(double seconds) {
    // The first frame moves the clock to 0.1 s, and that moment is taken as t = 0. So until(0.0)
    // runs one frame on a new scene, and until(2.0) stops when the clock reads 2.1. The small
    // tolerance in the loop stops rounding from adding a frame.
    if (t.engine.clock().frame_count() == 0) t.frame(0.1);
    const double first_frame = 0.1;
    while (t.engine.clock().time_seconds() - first_frame < seconds - 1e-9) t.frame(0.1);
  }
  void remove_wave() {
    // Handles whose creature is already gone give null and are skipped, so calling it again for
    // the same wave does no harm.
    for (const auto& h : spawner->enemies_for_tests()) {
      if (Object* o = h.get()) t.scene().destroy(*o);
    }
  }
};

TEST(Waves, TheDefaultTimelineRunsTwoWavesAndThePauseWaitsForTheLastRemoval) {
  Waves w;
  w.until(0.0);
  EXPECT_EQ(w.text->text, "0/2");
  EXPECT_EQ(w.spawner->state, SpawnState::COUNTING);
  w.until(1.9);
  EXPECT_EQ(w.spawner->waveIndex, 0) << "the count down lasts 2 s";
  w.until(2.0);
  EXPECT_EQ(w.spawner->waveIndex, 1);
  EXPECT_EQ(w.spawner->state, SpawnState::SPAWNING);
  EXPECT_EQ(w.spawner->enemies_for_tests().size(), 2u);
  w.until(2.1);
  EXPECT_EQ(w.text->text, "1/2");
  EXPECT_EQ(w.signals->waves, 1);
  w.until(2.6);
  EXPECT_EQ(w.spawner->state, SpawnState::WAITING) << "after the 0.5 s settle";
  w.until(10.0);
  EXPECT_EQ(w.spawner->state, SpawnState::WAITING) << "dead or alive, the creatures are still there";
  w.remove_wave();
  w.until(10.2);
  EXPECT_EQ(w.spawner->state, SpawnState::COUNTING);
  // The removal at 10.0 is noticed a frame or so later, and the pause counts from there. The
  // checks at 15.1 and 15.3 leave room for that around the 5 s.
  w.until(15.1);
  EXPECT_EQ(w.spawner->waveIndex, 1);
  w.until(15.3);
  EXPECT_EQ(w.spawner->waveIndex, 2) << "5 s of pause, then wave 2";
  EXPECT_FALSE(w.spawner->spawning_for_tests()) << "the last wave clears the keep-spawning flag in its frame";
  EXPECT_EQ(w.signals->waves, 2);
  w.until(16.0);
  w.remove_wave();
  w.until(30.0);
  EXPECT_EQ(w.spawner->waveIndex, 2) << "no third wave";
  EXPECT_EQ(w.spawner->state, SpawnState::COUNTING);
  EXPECT_EQ(w.signals->waves, 2);
  EXPECT_EQ(w.text->text, "2/2");
}

TEST(Waves, ZeroOrOneWaveAndAnEmptyTemplateList) {
  {
    Waves w(2, 0);
    w.until(20.0);
    EXPECT_EQ(w.spawner->waveIndex, 0);
    EXPECT_EQ(w.text->text, "0/0");
    EXPECT_EQ(w.signals->waves, 0) << "no wave, no signal";
  }
  {
    Waves w(2, 1);
    w.until(2.1);
    // With a total of one, the first wave is also the last, so the flag is already off in the
    // frame after it spawns.
    EXPECT_FALSE(w.spawner->spawning_for_tests());
    w.remove_wave();
    w.until(20.0);
    EXPECT_EQ(w.spawner->waveIndex, 1);
  }
  {
    Waves w(0, 2);  // every wave empty: counted, signalled, and over at its first test
    w.until(2.1);
    EXPECT_EQ(w.spawner->waveIndex, 1);
    // The second wave is due at 2.0 + 0.5 + 0.1 + 5.0 = 7.6 s, and 7.7 leaves one frame of slack.
    w.until(7.7);
    EXPECT_EQ(w.spawner->waveIndex, 2) << "2 s + 0.5 s settle + one frame + 5 s";
    EXPECT_EQ(w.signals->waves, 2);
  }
}

TEST(Waves, CreaturesOfOneWaveMayShareASpawnPoint) {
  Waves w(4, 2, 1);
  w.until(2.0);
  ASSERT_EQ(w.spawner->enemies_for_tests().size(), 4u);
  for (const auto& h : w.spawner->enemies_for_tests()) EXPECT_EQ(h->position(), glm::vec3(0, 0, 5));
}

TEST(Waves, ACountThatStartsAboveTheTotalNeverStops) {
  Waves w(1, 2);
  // Starting at 3 with a total of 2, the count moves away from the total with each wave: 4, 5,
  // then 6 by 14 s. Each wave has to be removed here, or the spawner would stay in WAITING and the
  // test would prove nothing.
  w.spawner->waveIndex = 3;
  w.until(2.1);
  w.remove_wave();
  w.until(8.0);
  w.remove_wave();
  w.until(14.0);
  EXPECT_GE(w.spawner->waveIndex, 6);
  EXPECT_TRUE(w.spawner->spawning_for_tests());
}

}  // namespace
