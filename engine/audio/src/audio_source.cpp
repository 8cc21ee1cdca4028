/*
 * Forwards a source's sounds to the engine's mixer under the id obtained in awake(), and passes on
 * volume changes in late_update(); with no mixer nothing plays and is_playing() is false.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/mixer.hpp"
#include "engine/core/engine.hpp"

namespace engine {

Mixer* AudioSource::mixer() const { return engine().audio_or_null(); }

void AudioSource::push_volume() {
  Mixer* m = mixer();
  // An unchanged volume returns here, without taking the mixer's lock.
  if (m == nullptr || volume == pushed_volume_) return;
  m->set_source_volume(id_, volume);
  pushed_volume_ = volume;
}

void AudioSource::awake() {
  if (Mixer* m = mixer()) id_ = m->new_source_id();
  if (play_on_awake) play();
}

void AudioSource::late_update() { push_volume(); }

void AudioSource::on_destroy() {
  if (Mixer* m = mixer()) m->forget_source(id_);
}

void AudioSource::play() {
  Mixer* m = mixer();
  if (m == nullptr || id_ == 0 || !active_and_enabled() || !clip) return;
  // Pushed first, so the sound starts at the current volume, not at the one late_update() last
  // sent.
  push_volume();
  m->set_source_ducked(id_, ducked);
  m->play(id_, clip, clip_volume, loop, false);
}

// Ends one-shots too, although is_playing() doesn't count them.
void AudioSource::stop() {
  if (Mixer* m = mixer(); m != nullptr && id_ != 0) m->stop_source(id_);
}

bool AudioSource::is_playing() const {
  Mixer* m = mixer();
  return m != nullptr && id_ != 0 && m->source_playing(id_);
}

void AudioSource::play_one_shot(const ClipPtr& one_shot, float volume_scale) {
  Mixer* m = mixer();
  if (m == nullptr || id_ == 0 || !active_and_enabled() || !one_shot) return;
  push_volume();
  m->play(id_, one_shot, volume_scale, false, true);
}

}  // namespace engine
