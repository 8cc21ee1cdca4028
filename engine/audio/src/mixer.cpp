/*
 * Turns playing clips into blocks of interleaved stereo samples. play() adds a voice, which is a
 * clip with a read position and a fixed scale; mix() advances the voices, sums them, drops those
 * that ended and limits the result. Volumes and ducking are kept per source id, outside the
 * voices, so a change reaches sounds already playing at the next block. One mutex guards this
 * state, so a call that needs it during mix() waits for the block to finish.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Linear up to the knee, then bends smoothly towards 1: loud sums cannot exceed full scale.
float soft_limit(float x) {
  constexpr float kKnee = Mixer::kLimiterKnee;
  const float a = std::abs(x);
  if (a <= kKnee) return x;
  // The two (1 - kKnee) factors cancel in the slope, which is 1 at the knee, so the curve meets
  // the straight part without a corner.
  const float limited = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return x < 0.0f ? -limited : limited;
}

}  // namespace

std::uint64_t Mixer::new_source_id() {
  std::lock_guard lock(mutex_);
  const std::uint64_t id = ++next_source_;
  source_volumes_[id] = 1.0f;
  return id;
}

void Mixer::play(std::uint64_t source, const ClipPtr& clip, float volume_scale, bool loop, bool one_shot) {
  if (!clip || clip->samples.empty()) return;
  std::lock_guard lock(mutex_);
  // A plain play restarts its source by replacing the earlier voice; one-shots overlap it and each
  // other.
  if (!one_shot) {
    std::erase_if(voices_, [source](const Voice& v) { return v.source == source && !v.one_shot; });
  }
  if (voices_.size() >= kMaxVoices) {
    // The lowest start number goes, even if that voice loops or belongs to another source.
    auto oldest = std::min_element(voices_.begin(), voices_.end(),
                                   [](const Voice& a, const Voice& b) { return a.started < b.started; });
    voices_.erase(oldest);
  }
  // Copies of this clip that started just now: this one adds what a separate sound would.
  const auto together = static_cast<std::size_t>(kTogetherSeconds * kAudioSampleRate);
  const auto copies = static_cast<float>(std::count_if(
      voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip == clip && v.position < together; }));
  // Copies add up to the square root of their number: the first gets 1, the second 0.414, the
  // third 0.318, together 1.732 instead of 3.
  const float scale = std::max(0.0f, volume_scale) * (std::sqrt(copies + 1.0f) - std::sqrt(copies));
  voices_.push_back(Voice{source, clip, 0, scale, loop && !one_shot, one_shot, ++play_counter_});
  if (recording_) {
    auto it = source_volumes_.find(source);
    // The recorded volume leaves out master volume, mute and ducking.
    const float volume = (it == source_volumes_.end() ? 1.0f : it->second) * scale;
    plays_.push_back(PlayRecord{clip->name, volume, one_shot, source});
  }
}

void Mixer::stop_source(std::uint64_t source) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
}

bool Mixer::source_playing(std::uint64_t source) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [source](const Voice& v) { return v.source == source && !v.one_shot; });
}

void Mixer::set_source_volume(std::uint64_t source, float volume) {
  std::lock_guard lock(mutex_);
  // NaN would pass through clamp and spoil the whole sum, so a non-finite volume becomes silence.
  source_volumes_[source] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void Mixer::set_source_ducked(std::uint64_t source, bool ducked) {
  std::lock_guard lock(mutex_);
  if (ducked) {
    ducked_sources_.insert(source);
  } else {
    ducked_sources_.erase(source);
  }
}

float Mixer::duck_depth() const {
  std::lock_guard lock(mutex_);
  return duck_depth_;
}

void Mixer::forget_source(std::uint64_t source) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
  source_volumes_.erase(source);
  ducked_sources_.erase(source);
}

void Mixer::set_muted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}

bool Mixer::muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

void Mixer::set_master_volume(float volume) {
  std::lock_guard lock(mutex_);
  master_volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

float Mixer::master_volume() const {
  std::lock_guard lock(mutex_);
  return master_volume_;
}

std::vector<PlayRecord> Mixer::plays() const {
  std::lock_guard lock(mutex_);
  return plays_;
}

std::vector<PlayRecord> Mixer::take_plays() {
  std::vector<PlayRecord> taken;
  std::lock_guard lock(mutex_);
  // The swap hands over the records and leaves the list empty under one lock, so no play is lost
  // or returned twice.
  taken.swap(plays_);
  return taken;
}

void Mixer::set_recording(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

void Mixer::clear_plays() {
  std::lock_guard lock(mutex_);
  plays_.clear();
}

std::size_t Mixer::voice_count() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Mixer::mix(float* out, int frames) {
  if (frames <= 0) return;
  const auto n = static_cast<std::size_t>(frames);
  std::fill(out, out + 2 * n, 0.0f);
  std::lock_guard lock(mutex_);
  // The ducked sources' gain through this block: towards the deepest duck of the clips that
  // play, fast on the way down and slowly back up.
  float target = 0.0f;
  for (const Voice& v : voices_) {
    if (v.position < v.clip->samples.size()) target = std::max(target, std::clamp(v.clip->duck, 0.0f, 1.0f));
  }
  const float rate = target > duck_depth_ ? kDuckAttackSeconds : kDuckReleaseSeconds;
  // Closes about 63% of the gap in `rate` seconds: from 0 towards a duck of 0.6, the depth is then
  // 0.38 and the gain 0.62.
  const float step = 1.0f - std::exp(-1.0f / (rate * static_cast<float>(kAudioSampleRate)));
  duck_gains_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    duck_depth_ += (target - duck_depth_) * step;
    duck_gains_[i] = 1.0f - duck_depth_;
  }
  for (Voice& v : voices_) {
    auto volume = source_volumes_.find(v.source);
    // Muting only zeroes the gain; voices still advance and end on time.
    const float gain = muted_ ? 0.0f : (volume == source_volumes_.end() ? 1.0f : volume->second) * v.scale * master_volume_;
    const bool ducked = ducked_sources_.count(v.source) != 0;
    const std::vector<float>& samples = v.clip->samples;
    for (std::size_t i = 0; i < n; ++i) {
      if (v.position >= samples.size()) {
        if (!v.loop) break;
        // play() refuses empty clips, so there is a sample to read after wrapping.
        v.position = 0;
      }
      const float s = samples[v.position++] * gain * (ducked ? duck_gains_[i] : 1.0f);
      out[2 * i] += s;
      out[2 * i + 1] += s;
    }
  }
  // A loop resting exactly on its end stays, and wraps in the next block.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); });
  // Limiting comes last because only the finished sum shows how loud the block is.
  for (std::size_t i = 0; i < 2 * n; ++i) out[i] = soft_limit(out[i]);
}

}  // namespace engine
