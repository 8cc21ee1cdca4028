#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/background.hpp"
#include "engine/core/startup_timings.hpp"

namespace engine::synth {
namespace {

std::size_t sample_count(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kAudioSampleRate); }

ClipPtr make(std::string name, std::vector<float> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples = std::move(samples);
  return clip;
}

}  // namespace

std::vector<float> tone(float frequency, float seconds, float attack, float decay_per_second) {
  std::vector<float> out(sample_count(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kAudioSampleRate;
    const float envelope = std::min(1.0f, attack > 0.0f ? t / attack : 1.0f) * std::exp(-decay_per_second * t);
    out[i] = envelope * std::sin(2.0f * std::numbers::pi_v<float> * frequency * t);
  }
  return out;
}

std::vector<float> sweep(float from_hz, float to_hz, float seconds, float decay_per_second) {
  std::vector<float> out(sample_count(seconds));
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kAudioSampleRate;
    const float f = from_hz + (to_hz - from_hz) * (seconds > 0.0f ? t / seconds : 0.0f);
    phase += 2.0f * std::numbers::pi_v<float> * f / kAudioSampleRate;
    out[i] = std::exp(-decay_per_second * t) * std::sin(phase) * std::min(1.0f, t / 0.005f);
  }
  return out;
}

std::vector<float> noise_burst(float seconds, float decay_per_second, float smoothing, unsigned seed) {
  std::vector<float> out(sample_count(seconds));
  unsigned state = seed * 2654435761u + 1u;
  float previous = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const float white = static_cast<float>(state >> 8u) / static_cast<float>(1u << 23u) - 1.0f;
    previous = previous * smoothing + white * (1.0f - smoothing);
    const float t = static_cast<float>(i) / kAudioSampleRate;
    out[i] = previous * std::exp(-decay_per_second * t);
  }
  return out;
}

void mix_into(std::vector<float>& a, const std::vector<float>& b, float at_seconds, float gain) {
  const std::size_t offset = sample_count(at_seconds);
  if (a.size() < offset + b.size()) a.resize(offset + b.size(), 0.0f);
  for (std::size_t i = 0; i < b.size(); ++i) a[offset + i] += b[i] * gain;
}

void scale(std::vector<float>& a, float gain) {
  for (float& s : a) s *= gain;
}

namespace {

// Scales `a` so that its loudest sample is `peak`: every effect leaves at a known level, and
// the mix decides how loud each is.
void normalize(std::vector<float>& a, float peak) {
  float top = 0.0f;
  for (float v : a) top = std::max(top, std::abs(v));
  if (top > 0.0f) scale(a, peak / top);
}

// A sharp crack: bright noise that dies in a few milliseconds.
std::vector<float> crack(float seconds, unsigned seed) { return noise_burst(seconds, 90.0f, 0.05f, seed); }

// An echo tail: dull noise that fades slowly, as from walls far off.
std::vector<float> tail(float seconds, float decay, unsigned seed) {
  auto t = noise_burst(seconds, decay, 0.97f, seed);
  for (std::size_t i = 0; i < t.size(); ++i) {
    const float at = static_cast<float>(i) / kAudioSampleRate;
    t[i] *= std::min(1.0f, at / 0.03f);  // swells in after the crack
  }
  return t;
}

// A gunshot in layers: crack, body, thump and tail, each scaled by the weapon's class.
std::vector<float> gunshot(float crack_gain, float body_seconds, float thump_hz, float tail_seconds, unsigned seed) {
  std::vector<float> s = crack(0.03f, seed);
  scale(s, crack_gain);
  mix_into(s, noise_burst(body_seconds, 14.0f / body_seconds * 0.1f, 0.55f, seed + 1), 0.002f, 0.8f);
  mix_into(s, sweep(thump_hz, thump_hz * 0.35f, 0.22f, 14.0f), 0.0f, 1.1f);
  mix_into(s, tail(tail_seconds, 3.2f / tail_seconds, seed + 2), 0.02f, 0.22f);
  return s;
}

}  // namespace

ClipPtr shot() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = gunshot(1.0f, 0.16f, 150.0f, 0.55f, 1);
    normalize(s, 0.95f);
    return make("shot", std::move(s));
  }();
  return clip;
}

ClipPtr shot_heavy() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = gunshot(1.3f, 0.24f, 110.0f, 1.2f, 21);
    normalize(s, 1.0f);
    return make("shot_heavy", std::move(s));
  }();
  return clip;
}

ClipPtr shot_light() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = gunshot(0.9f, 0.09f, 220.0f, 0.3f, 31);
    normalize(s, 0.85f);
    return make("shot_light", std::move(s));
  }();
  return clip;
}

ClipPtr rocket_launch() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = noise_burst(0.05f, 40.0f, 0.2f, 41);  // the ignition pop
    auto hiss = noise_burst(0.9f, 3.5f, 0.7f, 42);
    for (std::size_t i = 0; i < hiss.size(); ++i) {
      const float at = static_cast<float>(i) / kAudioSampleRate;
      hiss[i] *= std::min(1.0f, at / 0.06f);
    }
    mix_into(s, hiss, 0.01f, 0.9f);
    mix_into(s, sweep(90.0f, 60.0f, 0.5f, 5.0f), 0.0f, 0.8f);
    normalize(s, 0.9f);
    return make("rocket_launch", std::move(s));
  }();
  return clip;
}

ClipPtr silenced_shot() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = noise_burst(0.18f, 22.0f, 0.85f, 2);
    mix_into(s, tone(320.0f, 0.08f, 0.001f, 40.0f), 0.0f, 0.3f);
    mix_into(s, tone(2400.0f, 0.02f, 0.0005f, 200.0f), 0.05f, 0.15f);  // the action cycling
    return make("silenced_shot", std::move(s));
  }();
  return clip;
}

ClipPtr click() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = tone(1800.0f, 0.04f, 0.0005f, 120.0f);
    mix_into(s, noise_burst(0.02f, 200.0f, 0.0f, 3), 0.0f, 0.3f);
    return make("click", std::move(s));
  }();
  return clip;
}

ClipPtr footstep() {
  // Made once: every caller shares the same immutable clip. Its length is a walker's stride:
  // the footsteps follow one another at the clip's own rate.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = noise_burst(0.09f, 40.0f, 0.9f, 4);  // the heel
    mix_into(s, tone(75.0f, 0.08f, 0.002f, 35.0f), 0.0f, 0.6f);
    mix_into(s, noise_burst(0.05f, 60.0f, 0.75f, 44), 0.045f, 0.5f);  // the toe, a beat later
    s.resize(static_cast<std::size_t>(0.38f * kAudioSampleRate), 0.0f);
    normalize(s, 0.5f);
    return make("footstep", std::move(s));
  }();
  return clip;
}

ClipPtr reload() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    std::vector<float> s;
    mix_into(s, noise_burst(0.05f, 70.0f, 0.2f, 5), 0.0f, 0.7f);  // the catch
    mix_into(s, tone(2100.0f, 0.02f, 0.0005f, 220.0f), 0.0f, 0.4f);
    mix_into(s, noise_burst(0.12f, 25.0f, 0.8f, 51), 0.06f, 0.4f);  // magazine slides out
    mix_into(s, noise_burst(0.1f, 30.0f, 0.8f, 52), 0.38f, 0.45f);  // the new one slides in
    mix_into(s, noise_burst(0.04f, 90.0f, 0.1f, 6), 0.47f, 1.0f);   // seated: click
    mix_into(s, tone(1300.0f, 0.05f, 0.0005f, 90.0f), 0.47f, 0.6f);
    mix_into(s, noise_burst(0.06f, 60.0f, 0.3f, 7), 0.72f, 0.8f);   // bolt back
    mix_into(s, noise_burst(0.05f, 80.0f, 0.1f, 53), 0.84f, 1.0f);  // and home
    mix_into(s, tone(950.0f, 0.1f, 0.0005f, 70.0f), 0.84f, 0.5f);
    normalize(s, 0.8f);
    return make("reload", std::move(s));
  }();
  return clip;
}

ClipPtr growl() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = sweep(95.0f, 70.0f, 0.9f, 1.5f);
    mix_into(s, sweep(142.0f, 101.0f, 0.9f, 1.8f), 0.0f, 0.5f);  // a rough fifth above
    auto rasp = noise_burst(0.9f, 1.5f, 0.95f, 8);
    for (std::size_t i = 0; i < s.size() && i < rasp.size(); ++i) {
      const float at = static_cast<float>(i) / kAudioSampleRate;
      const float throb = 0.7f + 0.3f * std::sin(2.0f * std::numbers::pi_v<float> * 11.0f * at);
      s[i] = s[i] * (0.6f + 4.0f * std::abs(rasp[i])) * throb * std::min(1.0f, at / 0.08f);
    }
    normalize(s, 0.6f);
    return make("growl", std::move(s));
  }();
  return clip;
}

ClipPtr strike() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = noise_burst(0.12f, 18.0f, 0.5f, 9);  // the swipe
    for (std::size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(i) / static_cast<float>(s.size());
    mix_into(s, noise_burst(0.15f, 30.0f, 0.7f, 91), 0.1f, 1.2f);  // the blow
    mix_into(s, sweep(180.0f, 60.0f, 0.15f, 20.0f), 0.1f, 1.0f);
    normalize(s, 0.95f);
    return make("strike", std::move(s));
  }();
  return clip;
}

ClipPtr hurt() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = sweep(260.0f, 150.0f, 0.35f, 6.0f);  // a grunt
    auto breath = noise_burst(0.35f, 6.0f, 0.85f, 61);
    for (std::size_t i = 0; i < s.size() && i < breath.size(); ++i) s[i] = s[i] * (0.5f + 3.0f * std::abs(breath[i]));
    mix_into(s, sweep(120.0f, 50.0f, 0.12f, 25.0f), 0.0f, 0.8f);  // the thud of the blow
    normalize(s, 0.85f);
    return make("hurt", std::move(s));
  }();
  return clip;
}

ClipPtr kill() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    std::vector<float> s;
    mix_into(s, tone(880.0f, 0.12f, 0.001f, 25.0f), 0.0f, 0.5f);
    mix_into(s, tone(1318.5f, 0.2f, 0.001f, 16.0f), 0.06f, 0.5f);
    mix_into(s, noise_burst(0.03f, 120.0f, 0.0f, 71), 0.0f, 0.3f);
    normalize(s, 0.6f);
    return make("kill", std::move(s));
  }();
  return clip;
}

ClipPtr explosion() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    auto s = crack(0.04f, 10);
    mix_into(s, noise_burst(0.7f, 5.0f, 0.75f, 101), 0.0f, 1.0f);    // the blast
    mix_into(s, sweep(70.0f, 25.0f, 1.2f, 2.5f), 0.0f, 1.2f);        // the boom
    mix_into(s, tail(2.6f, 1.4f, 102), 0.05f, 0.45f);                // rumbling away
    mix_into(s, noise_burst(0.3f, 12.0f, 0.3f, 103), 0.35f, 0.12f);  // debris falling
    normalize(s, 1.0f);
    auto blast = std::make_shared<AudioClip>();
    blast->name = "explosion";
    blast->samples = std::move(s);
    blast->duck = 0.6f;  // the music gives way under it
    return ClipPtr(std::move(blast));
  }();
  return clip;
}

ClipPtr cleared_jingle() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    std::vector<float> s;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) mix_into(s, tone(notes[i], 0.5f, 0.01f, 3.0f), 0.14f * static_cast<float>(i), 0.35f);
    normalize(s, 0.85f);
    return make("cleared_jingle", std::move(s));
  }();
  return clip;
}

ClipPtr failed_sting() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    const startup::Timed timed("sound");
    std::vector<float> s;
    const float notes[] = {392.0f, 349.23f, 311.13f, 233.08f};
    for (int i = 0; i < 4; ++i) mix_into(s, tone(notes[i], 0.7f, 0.01f, 2.0f), 0.22f * static_cast<float>(i), 0.35f);
    normalize(s, 0.85f);
    return make("failed_sting", std::move(s));
  }();
  return clip;
}

// ---------------------------------------------------------------- music

namespace {

// A loop being written: every note that rings past the end wraps round to the start, so the
// loop's end runs into its beginning with no gap and no click.
class LoopWriter {
 public:
  LoopWriter(float bpm, int bars) : beat_(60.0f / bpm), out_(sample_count(beat_ * 4.0f * static_cast<float>(bars)), 0.0f) {}
  float beat() const { return beat_; }
  std::vector<float> take() { return std::move(out_); }

  // A note of `kind` at `beat` for `beats`, starting at `hz`.
  enum class Kind { bass, pad, pluck, kick, snare, hat };
  // How fast each kind of note fades [Units: 1/s].
  static float decay_of(Kind kind) {
    switch (kind) {
      case Kind::bass: return 2.5f;
      case Kind::pad: return 0.0f;
      case Kind::pluck: return 7.0f;
      case Kind::kick: return 9.0f;
      case Kind::snare: return 16.0f;
      case Kind::hat: return 45.0f;
    }
    return 0.0f;
  }
  void note(Kind kind, float at_beat, float beats, float hz, float gain) {
    const std::size_t start = sample_count(at_beat * beat_);
    const std::size_t length = sample_count(beats * beat_);
    float phase = 0.0f;
    float phase2 = 0.0f;
    float low = 0.0f;
    // Exponential decays as running products: one multiply a sample instead of exp().
    const float rate = decay_of(kind);
    const float step = std::exp(-rate / kAudioSampleRate);
    const float pitch_step = std::exp(-30.0f / kAudioSampleRate);
    float envelope = 1.0f;
    float pitch = 1.0f;
    for (std::size_t i = 0; i < length; ++i, envelope *= step, pitch *= pitch_step) {
      const float t = static_cast<float>(i) / kAudioSampleRate;
      const float left = static_cast<float>(length - i) / kAudioSampleRate;
      const float release = std::min(1.0f, left / 0.02f);  // every note ends at zero
      float v = 0.0f;
      switch (kind) {
        case Kind::bass: {
          phase += hz / kAudioSampleRate;
          const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
          low += (saw - low) * 0.08f;  // a dull saw
          v = (low * 0.7f + 0.5f * sine(phase)) * envelope * std::min(1.0f, t / 0.005f);
          break;
        }
        case Kind::pad:
          phase += hz / kAudioSampleRate;
          phase2 += hz * 1.006f / kAudioSampleRate;  // a slow beat between two voices
          v = 0.5f * (sine(phase) + sine(phase2)) * std::min(1.0f, t / 0.35f);
          break;
        case Kind::pluck:
          phase += hz / kAudioSampleRate;
          v = (sine(phase) + 0.3f * sine(phase * 2.0f)) * envelope * std::min(1.0f, t / 0.002f);
          break;
        case Kind::kick:
          phase += (45.0f + 110.0f * pitch) / kAudioSampleRate;
          v = sine(phase) * envelope;
          break;
        case Kind::snare:
        case Kind::hat: {
          state_ = state_ * 1664525u + 1013904223u;
          const float white = static_cast<float>(state_ >> 8u) / static_cast<float>(1u << 23u) - 1.0f;
          if (kind == Kind::hat) {
            v = (white - low) * envelope;  // the difference keeps the highs
            low = white;
          } else {
            low += (white - low) * 0.5f;
            phase += 185.0f / kAudioSampleRate;
            v = (low + 0.4f * sine(phase)) * envelope;
          }
          break;
        }
      }
      out_[(start + i) % out_.size()] += v * gain * release;
    }
  }

 private:
  // A sine of `cycles` turns, from a table: the loops are long, and start-up is short.
  static float sine(float cycles) {
    constexpr int kTable = 2048;
    // An array, which has nothing to destroy at exit: a loop may still be written then on
    // another thread (a mood prepared and never played).
    static const std::array<float, kTable + 1> table = [] {
      std::array<float, kTable + 1> t{};
      for (int i = 0; i <= kTable; ++i)
        t[static_cast<std::size_t>(i)] = std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kTable);
      return t;
    }();
    const float at = (cycles - std::floor(cycles)) * kTable;
    const auto i = static_cast<std::size_t>(at);
    const float f = at - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
  }
  float beat_;
  std::vector<float> out_;
  unsigned state_ = 0x51f15eedu;
};

float midi_hz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

struct Score {
  float bpm;
  int roots[4];  // one chord a bar, as midi notes of the root
  bool minor[4];
  bool drums;     // a beat under it
  bool driving;   // eighth-note bass and a busier beat (the boss)
  bool arpeggio;  // plucked chord tones over it
};

std::vector<float> perform(const Score& score) {
  using Kind = LoopWriter::Kind;
  LoopWriter w(score.bpm, 4);
  for (int bar = 0; bar < 4; ++bar) {
    const float b0 = static_cast<float>(bar) * 4.0f;
    const int root = score.roots[bar];
    const int third = root + (score.minor[bar] ? 3 : 4);
    const int fifth = root + 7;
    for (int n : {root + 12, third + 12, fifth + 12}) w.note(Kind::pad, b0, 4.0f, midi_hz(n), 0.07f);
    const int steps = score.driving ? 8 : 4;
    for (int k = 0; k < steps; ++k) {
      const float at = b0 + static_cast<float>(k) * 4.0f / static_cast<float>(steps);
      const int n = (score.driving || k % 2 == 0) ? root - 12 : fifth - 12;
      w.note(Kind::bass, at, 4.0f / static_cast<float>(steps), midi_hz(n), 0.28f);
    }
    if (score.arpeggio) {
      const int tones[] = {root + 24, third + 24, fifth + 24, third + 24, root + 36, fifth + 24, third + 24, fifth + 24};
      for (int k = 0; k < 8; ++k) w.note(Kind::pluck, b0 + 0.5f * static_cast<float>(k), 0.5f, midi_hz(tones[k]), 0.06f);
    }
    if (score.drums) {
      for (int beat = 0; beat < 4; ++beat) {
        const float at = b0 + static_cast<float>(beat);
        if (beat % 2 == 0 || score.driving) w.note(Kind::kick, at, 0.5f, 0.0f, 0.45f);
        if (beat % 2 == 1) w.note(Kind::snare, at, 0.5f, 0.0f, 0.22f);
        w.note(Kind::hat, at + 0.5f, 0.25f, 0.0f, 0.09f);
        if (score.driving) w.note(Kind::hat, at, 0.25f, 0.0f, 0.06f);
      }
    }
  }
  auto s = w.take();
  normalize(s, 0.7f);
  return s;
}

ClipPtr compose(Mood mood) {
  const startup::Timed timed("music");
  switch (mood) {
    case Mood::menu:  // calm: a slow minor progression, no beat
      return make("music_menu", perform({72.0f, {57, 53, 48, 55}, {true, false, false, false}, false, false, true}));
    case Mood::level:  // tense and steady
      return make("music_level", perform({100.0f, {50, 46, 48, 45}, {true, false, false, true}, true, false, false}));
    case Mood::boss:  // driving
      return make("music_boss", perform({132.0f, {45, 45, 46, 44}, {true, true, false, false}, true, true, true}));
  }
  return nullptr;
}

// Each mood's loop: made, or being made on another thread.
struct MusicSlot {
  ClipPtr clip;
  std::unique_ptr<Background<ClipPtr>> pending;
};

std::mutex music_guard;
MusicSlot music_slots[3];

}  // namespace

void prepare_music(Mood mood) {
  const std::lock_guard<std::mutex> lock(music_guard);
  MusicSlot& slot = music_slots[static_cast<int>(mood)];
  if (slot.clip || slot.pending) return;
  slot.pending = std::make_unique<Background<ClipPtr>>([mood] { return compose(mood); });
}

ClipPtr music(Mood mood) {
  const std::lock_guard<std::mutex> lock(music_guard);
  MusicSlot& slot = music_slots[static_cast<int>(mood)];
  if (slot.clip) return slot.clip;
  if (slot.pending) {  // waits for the other thread to finish the loop
    slot.clip = slot.pending->take();
    slot.pending.reset();
  } else {
    slot.clip = compose(mood);
  }
  return slot.clip;
}

}  // namespace engine::synth
