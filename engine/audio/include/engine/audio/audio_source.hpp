#pragma once
// An audio source on an object: a clip, a volume, loop, play (from the start), stop, and
// one-shots that play beside the main clip with a volume scale. A disabled source (or one on
// an inactive object) plays nothing. Without an audio service the source is silent.

#include <cstdint>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

class Mixer;

class AudioSource : public Component {
 public:
  ClipPtr clip;
  float volume = 1.0f;  // [Limit: 0..1] follows into voices that are playing
  // The main clip's own level, times `volume`: a music loop sits under the one-shots that the
  // same source plays at full volume. [Limit: >= 0] [Default: 1]
  float clip_volume = 1.0f;
  bool loop = false;
  bool play_on_awake = false;
  // The music: yields while a clip that ducks plays (see Mixer). Taken at each play.
  bool ducked = false;

  // Plays `clip` from its start, replacing what the source's main voice played.
  void play();
  void stop();
  // True while the main clip plays.
  bool is_playing() const;
  // Plays `one_shot` once beside whatever the source plays, at volume x volume_scale.
  void play_one_shot(const ClipPtr& one_shot, float volume_scale = 1.0f);

 protected:
  void awake() override;
  void late_update() override;
  void on_destroy() override;

 private:
  Mixer* mixer() const;
  void push_volume();
  std::uint64_t id_ = 0;
  float pushed_volume_ = -1.0f;
};

}  // namespace engine
