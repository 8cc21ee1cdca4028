// Audio sources on the mixer: restart, one-shots, disabled sources, volume, voice limits.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/core/object.hpp"
#include "test_engine.hpp"
#include "web_skips.hpp"

namespace {

using engine::AudioSource;
using engine::ClipPtr;
using engine::Scene;

// Checks the mixer and the audio source by mixing blocks into a buffer and reading the samples
// back, with no sound device. Most levels are tested with clips that hold one constant value, so
// an expected sample follows from values and volumes, wherever in its clip a voice stands. Fixture
// plays through a source in a scene, while other tests call the mixer directly. Each mix() call
// moves the voices on by the frames it asks for, so the order of play and mix calls is a test's
// time line.
ClipPtr constant_clip(const std::string& name, float value, int frames) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->samples.assign(static_cast<std::size_t>(frames), value);
  return c;
}

struct Fixture {
  test::TestEngine t;
  AudioSource* source = nullptr;
  Fixture() {
    t.load([&](Scene& s) {
      source = &s.create_object("speaker").add<AudioSource>();
      source->clip = constant_clip("tone", 0.25f, 1000);
    });
  }
  std::vector<float> mix(int frames) {
    // Two floats a frame, interleaved, so out[2 * i] is the first channel of frame i.
    std::vector<float> out(static_cast<std::size_t>(2 * frames));
    t.mixer.mix(out.data(), frames);
    return out;
  }
};

TEST(Audio, PlayRestartsTheMainClipFromItsStart) {
  Fixture f;
  f.source->play();
  // Leaves 100 of the 1000 samples. Had play() not restarted the clip, frame 999 of the next mix
  // would lie past its end and be silent.
  f.mix(900);
  f.source->play();
  EXPECT_EQ(f.t.mixer.voice_count(), 1u) << "the main voice is replaced, not doubled";
  const auto out = f.mix(1000);
  EXPECT_FLOAT_EQ(out[2 * 999], 0.25f) << "it plays its whole length again";
  EXPECT_FALSE(f.source->is_playing());
}

TEST(Audio, OneShotsPlayBesideTheMainClipWithTheirVolumeScale) {
  Fixture f;
  f.source->volume = 0.8f;
  f.source->play();
  f.source->play_one_shot(constant_clip("click", 0.5f, 10), 0.5f);
  EXPECT_EQ(f.t.mixer.voice_count(), 2u);
  const auto out = f.mix(20);
  // The source's volume applies to both sounds, the scale to the click alone: 0.25 * 0.8 = 0.2 and
  // 0.5 * 0.8 * 0.5 = 0.2, together 0.4. From frame 10 on just the tone's 0.2 is left.
  EXPECT_NEAR(out[0], 0.25f * 0.8f + 0.5f * 0.8f * 0.5f, 1e-6f);
  EXPECT_NEAR(out[2 * 15], 0.25f * 0.8f, 1e-6f) << "the one-shot ended, the main clip goes on";
  EXPECT_TRUE(f.source->is_playing());
  const auto plays = f.t.mixer.plays();
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "tone");
  EXPECT_FALSE(plays[0].one_shot);
  EXPECT_EQ(plays[1].clip, "click");
  EXPECT_TRUE(plays[1].one_shot);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);
}

TEST(Audio, ADisabledSourceOrOneOnAnInactiveObjectPlaysNothing) {
  for (bool disable_component : {true, false}) {
    Fixture f;
    if (disable_component) {
      f.source->set_enabled(false);
    } else {
      f.source->object().set_active(false);
    }
    f.source->play();
    f.source->play_one_shot(f.source->clip);
    EXPECT_EQ(f.t.mixer.voice_count(), 0u);
    // A refused play leaves no trace in the record either, unlike one on a muted mixer, which is
    // recorded.
    EXPECT_TRUE(f.t.mixer.plays().empty());
  }
}

TEST(Audio, ASourceAtVolumeZeroIsSilentAndFollowsVolumeChangesWhilePlaying) {
  Fixture f;
  f.source->volume = 0.0f;
  f.source->play();
  auto out = f.mix(100);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
  f.source->volume = 1.0f;  // the menu's slider moves
  f.t.frame();              // pushed in late_update
  out = f.mix(10);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(Audio, ManyLoudVoicesStayWithinFullScaleAndTheOldestGivesWay) {
  engine::Mixer mixer;
  const auto id = mixer.new_source_id();
  // Each clip is a new object, so the levelling of copies of one clip plays no part here and the
  // voices add up in full.
  for (int i = 0; i < 40; ++i) mixer.play(id, constant_clip("loud" + std::to_string(i), 0.9f, 64), 1.0f, false, true);
  EXPECT_EQ(mixer.voice_count(), engine::Mixer::kMaxVoices);
  std::vector<float> out(128);
  mixer.mix(out.data(), 64);
  for (float s : out) {
    EXPECT_LE(std::abs(s), 1.0f);
    // The mix has to keep a sum well over 1 within full scale without falling below the 0.9 of a
    // single voice.
    EXPECT_GT(s, 0.9f);
  }
  EXPECT_EQ(mixer.voice_count(), 0u);
  EXPECT_EQ(mixer.plays().size(), 40u);
  EXPECT_EQ(mixer.plays().back().clip, "loud39");
}

// Copies of one clip started together (three blasts in a frame) sound as loud as separate
// sounds would, sqrt(n) times one, not n times; a copy started later adds in full.
TEST(Audio, CopiesOfAClipStartedTogetherAddUpAsSeparateSoundsWould) {
  engine::Mixer mixer;
  const ClipPtr blast = constant_clip("blast", 0.2f, 4000);
  // A new source for each play shows that copies are recognised by their clip, not by their
  // source. The three give about 0.346, where a plain sum would give 0.6.
  for (int i = 0; i < 3; ++i) mixer.play(mixer.new_source_id(), blast, 1.0f, false, true);
  std::vector<float> out(2 * 2000);
  mixer.mix(out.data(), 2000);
  EXPECT_NEAR(out[0], 0.2f * std::sqrt(3.0f), 1e-5f);
  mixer.play(mixer.new_source_id(), blast, 1.0f, false, true);  // 45 ms later
  mixer.mix(out.data(), 10);
  EXPECT_NEAR(out[0], 0.2f * std::sqrt(3.0f) + 0.2f, 1e-5f);
  mixer.play(mixer.new_source_id(), constant_clip("other", 0.1f, 100), 1.0f, false, true);
  mixer.mix(out.data(), 10);
  EXPECT_NEAR(out[0], 0.2f * std::sqrt(3.0f) + 0.2f + 0.1f, 1e-5f) << "another clip is not held back";
}

// The music yields while a blast plays: down within a few hundredths of a second, back within
// about a second of the blast's end; what is not ducked plays on at its level.
TEST(Audio, ADuckedSourceGivesWayWhileADuckingClipPlaysAndComesBack) {
  engine::Mixer mixer;
  const auto music = mixer.new_source_id();
  const auto effects = mixer.new_source_id();
  mixer.set_source_ducked(music, true);
  mixer.play(music, constant_clip("music", 0.1f, 10 * engine::kAudioSampleRate), 1.0f, true, false);
  auto blast = std::make_shared<engine::AudioClip>();
  blast->name = "blast";
  // Half a second, or five calls of tenth(): the one measured right after the play and the four
  // that follow.
  blast->samples.assign(engine::kAudioSampleRate / 2, 0.3f);
  blast->duck = 0.6f;
  std::vector<float> out(2 * engine::kAudioSampleRate / 10);
  const auto tenth = [&] {
    mixer.mix(out.data(), static_cast<int>(out.size() / 2));
    return out[out.size() - 2];
  };
  EXPECT_NEAR(tenth(), 0.1f, 1e-5f);
  mixer.play(effects, blast, 1.0f, false, true);
  EXPECT_NEAR(tenth(), 0.3f + 0.1f * 0.4f, 0.002f) << "the blast at its level, the music at 40 %";
  EXPECT_NEAR(mixer.duck_depth(), 0.6f, 0.01f) << "down within a tenth of a second";
  for (int i = 0; i < 4; ++i) tenth();  // the blast ends
  // The music returns more slowly than it went down, so two seconds are allowed for it.
  for (int i = 0; i < 20; ++i) tenth();
  EXPECT_NEAR(tenth(), 0.1f, 0.005f) << "the music back at its own level";
  mixer.set_source_ducked(music, false);
  mixer.play(effects, blast, 1.0f, false, true);
  EXPECT_NEAR(tenth(), 0.4f, 1e-3f) << "a source that is not ducked keeps its level";
}

TEST(Audio, MutingSilencesTheMixButKeepsTheRecord) {
  Fixture f;
  f.t.mixer.set_muted(true);
  f.source->play();
  const auto out = f.mix(10);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(f.t.mixer.plays().size(), 1u);
}

TEST(Audio, TheMasterVolumeScalesTheWholeMixAndStaysInRange) {
  Fixture f;
  f.source->play();
  const float full = f.mix(10)[0];
  f.t.mixer.set_master_volume(0.5f);
  EXPECT_NEAR(f.mix(10)[0], full * 0.5f, 1e-6f);
  f.t.mixer.set_master_volume(7.0f);
  EXPECT_FLOAT_EQ(f.t.mixer.master_volume(), 1.0f);
  // NaN compares false with both ends of a range, so a plain clamp would pass it on to the
  // samples; here the volume has to stay at 1.
  f.t.mixer.set_master_volume(std::nanf(""));
  EXPECT_FLOAT_EQ(f.t.mixer.master_volume(), 1.0f);
  f.t.mixer.set_master_volume(0.0f);
  EXPECT_EQ(f.mix(10)[0], 0.0f);
}

TEST(Audio, TheGamesSoundsAreDistinct) {
  const ClipPtr clips[] = {engine::synth::shot(),         engine::synth::click(),         engine::synth::footstep(),
                           engine::synth::reload(),       engine::synth::growl(),         engine::synth::cleared_jingle(),
                           engine::synth::failed_sting(), engine::synth::explosion(),     engine::synth::shot_heavy(),
                           engine::synth::shot_light(),   engine::synth::rocket_launch(), engine::synth::strike(),
                           engine::synth::hurt(),         engine::synth::kill()};
  for (const ClipPtr& c : clips) {
    SCOPED_TRACE(c->name);
    ASSERT_FALSE(c->samples.empty());
    float peak = 0.0f;
    double energy = 0.0;
    for (float s : c->samples) {
      peak = std::max(peak, std::abs(s));
      // The sum of squares tells a sound with a body from a lone spike: a single sample at 0.5
      // adds 0.25, short of the 1 asked for below.
      energy += static_cast<double>(s) * s;
    }
    EXPECT_GT(peak, 0.05f) << "audible";
    EXPECT_LT(peak, 4.0f);
    EXPECT_GT(energy, 1.0);
  }
  for (std::size_t i = 0; i < std::size(clips); ++i)
    for (std::size_t j = i + 1; j < std::size(clips); ++j) {
      // Length stands in for difference: all 91 pairs are compared, and a new sound exactly as
      // long as an existing one fails here even if it sounds different.
      EXPECT_NE(clips[i]->samples.size(), clips[j]->samples.size()) << clips[i]->name << " vs " << clips[j]->name;
    }
}

// Each mood's music loops on the mixer with no gap and no click where its end meets its
// start: the wrap is as smooth as the music itself and never falls silent.
TEST(Audio, EachMusicLoopRunsIntoItsStartWithoutAGap) {
  using engine::synth::Mood;
  for (Mood mood : {Mood::menu, Mood::level, Mood::boss}) {
    Fixture f;
    const ClipPtr music = engine::synth::music(mood);
    SCOPED_TRACE(music->name);
    EXPECT_EQ(engine::synth::music(mood), music) << "made once";
    const std::vector<float>& m = music->samples;
    ASSERT_GT(m.size(), static_cast<std::size_t>(engine::kAudioSampleRate)) << "a loop of some length";
    float steepest = 0.0f;
    for (std::size_t i = 1; i < m.size(); ++i) steepest = std::max(steepest, std::abs(m[i] - m[i - 1]));
    // When the clip loops, its last sample is followed by its first. That step may be no larger
    // than the largest one inside the music, or it would be heard as a click.
    EXPECT_LE(std::abs(m.front() - m.back()), steepest) << "no click at the wrap";

    f.source->clip = music;
    f.source->loop = true;
    f.source->play();
    const int length = static_cast<int>(m.size());
    f.mix(length - 2205);             // up to 50 ms before the end
    const auto across = f.mix(4410);  // the 100 ms around the wrap
    double before = 0.0;
    double after = 0.0;
    // The first 2205 frames are the clip's tail, the rest its start. Absolute values are summed
    // because the positive and negative halves of a wave would cancel out.
    for (std::size_t i = 0; i < across.size() / 2; ++i) (i < 2205 ? before : after) += std::abs(across[2 * i]);
    EXPECT_GT(after, 0.2 * before) << "the loop carries on at its start";
    EXPECT_TRUE(f.source->is_playing());
    EXPECT_EQ(f.t.mixer.plays().size(), 1u) << "one play, looping";
  }
}

}  // namespace

namespace {

TEST(Audio, TheDeviceThreadMixesWhileTheGamePlaysAndStops) {
  SKIP_WITHOUT_THREADS();
  engine::Mixer mixer;
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> block(2 * 256);
    while (!done.load()) mixer.mix(block.data(), 256);
  });
  // Longer than the 256-frame block, so a voice lives across at least two mixes and can be changed
  // between or during them.
  const auto clip = constant_clip("step", 0.1f, 300);
  for (int i = 0; i < 500; ++i) {
    const auto id = mixer.new_source_id();
    mixer.play(id, clip, 1.0f, i % 3 == 0, i % 2 == 0);
    mixer.set_source_volume(id, 0.5f);
    // Stops and forgets can meet voices that the other thread is mixing at that moment; multiples
    // of 35 get both, one after the other.
    if (i % 5 == 0) mixer.stop_source(id);
    if (i % 7 == 0) mixer.forget_source(id);
  }
  done = true;
  // The thread uses mixer and done by reference, so it has to end before they go. How many voices
  // are left depends on timing, hence a bound below and not a number.
  device.join();
  EXPECT_LE(mixer.voice_count(), engine::Mixer::kMaxVoices);
}

}  // namespace
