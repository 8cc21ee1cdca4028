#pragma once
// A scene's music: the loop of its mood, on an audio source of the scene. The loop takes a
// moment to write, so it is started on another thread when the component wakes (while the
// scene is built and the window opens) and put on the source before the first frame, which
// plays it.

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game {

class MoodMusic : public engine::Component {
 public:
  engine::Handle<engine::AudioSource> source;  // plays the loop (looping is the source's setting)
  engine::synth::Mood mood = engine::synth::Mood::level;

 protected:
  void awake() override;
  void start() override;
};

}  // namespace game
