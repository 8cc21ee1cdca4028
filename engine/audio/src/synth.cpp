#include <cmath>
#include <numbers>

#include "engine/audio/audio_clip.hpp"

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

ClipPtr shot() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    auto s = noise_burst(0.45f, 9.0f, 0.2f, 1);
    mix_into(s, sweep(140.0f, 45.0f, 0.3f, 8.0f), 0.0f, 0.9f);
    scale(s, 0.8f);
    return make("shot", std::move(s));
  }();
  return clip;
}

ClipPtr silenced_shot() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    auto s = noise_burst(0.18f, 22.0f, 0.85f, 2);
    mix_into(s, tone(320.0f, 0.08f, 0.001f, 40.0f), 0.0f, 0.3f);
    return make("silenced_shot", std::move(s));
  }();
  return clip;
}

ClipPtr click() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    auto s = tone(1800.0f, 0.04f, 0.0005f, 120.0f);
    mix_into(s, noise_burst(0.02f, 200.0f, 0.0f, 3), 0.0f, 0.3f);
    return make("click", std::move(s));
  }();
  return clip;
}

ClipPtr footstep() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    auto s = noise_burst(0.12f, 35.0f, 0.92f, 4);
    mix_into(s, tone(80.0f, 0.1f, 0.002f, 30.0f), 0.0f, 0.6f);
    scale(s, 1.6f);
    return make("footstep", std::move(s));
  }();
  return clip;
}

ClipPtr reload() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    std::vector<float> s;
    mix_into(s, noise_burst(0.06f, 60.0f, 0.3f, 5), 0.0f, 0.7f);      // magazine out
    mix_into(s, tone(900.0f, 0.05f, 0.001f, 80.0f), 0.02f, 0.4f);
    mix_into(s, noise_burst(0.08f, 50.0f, 0.2f, 6), 0.45f, 0.9f);     // magazine in
    mix_into(s, tone(1300.0f, 0.06f, 0.001f, 70.0f), 0.47f, 0.5f);
    mix_into(s, noise_burst(0.05f, 70.0f, 0.1f, 7), 0.8f, 0.8f);      // bolt
    return make("reload", std::move(s));
  }();
  return clip;
}

ClipPtr growl() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    auto s = sweep(95.0f, 70.0f, 0.9f, 1.5f);
    auto rasp = noise_burst(0.9f, 1.5f, 0.95f, 8);
    for (std::size_t i = 0; i < s.size() && i < rasp.size(); ++i) s[i] = s[i] * (0.6f + 4.0f * std::abs(rasp[i]));
    scale(s, 0.5f);
    return make("growl", std::move(s));
  }();
  return clip;
}

ClipPtr strike() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    auto s = noise_burst(0.2f, 25.0f, 0.6f, 9);
    mix_into(s, sweep(300.0f, 120.0f, 0.15f, 20.0f), 0.0f, 0.5f);
    return make("strike", std::move(s));
  }();
  return clip;
}

ClipPtr explosion() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    auto s = noise_burst(1.6f, 2.6f, 0.9f, 10);
    mix_into(s, sweep(70.0f, 25.0f, 1.2f, 2.5f), 0.0f, 0.8f);
    scale(s, 2.0f);
    return make("explosion", std::move(s));
  }();
  return clip;
}

ClipPtr cleared_jingle() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    std::vector<float> s;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) mix_into(s, tone(notes[i], 0.5f, 0.01f, 3.0f), 0.14f * static_cast<float>(i), 0.35f);
    return make("cleared_jingle", std::move(s));
  }();
  return clip;
}

ClipPtr failed_sting() {
  // Made once: every caller shares the same immutable clip.
  static const ClipPtr clip = [] {
    std::vector<float> s;
    const float notes[] = {392.0f, 349.23f, 311.13f, 233.08f};
    for (int i = 0; i < 4; ++i) mix_into(s, tone(notes[i], 0.7f, 0.01f, 2.0f), 0.22f * static_cast<float>(i), 0.35f);
    return make("failed_sting", std::move(s));
  }();
  return clip;
}

}  // namespace engine::synth
