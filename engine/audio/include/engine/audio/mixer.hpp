#pragma once
// The mixer: every playing voice, summed into the output. Voices are started and stopped on
// the main thread; mix() runs on the audio device's thread (or is pumped by the app when
// there is no device). Thread-safe.
//
// At most kMaxVoices play at once: a new voice then takes the place of the oldest. The sum
// goes through a soft limiter, so many loud voices never wrap or blow up: linear up to
// kLimiterKnee, bending towards full scale above it. The game's sounds are levelled to stay
// under the knee; the limiter only catches the odd crest.
//
// The same clip started again within kTogetherSeconds of another start of it (three blasts in
// one frame) would add up sample for sample, three times as loud; each further copy plays only
// what it adds as a separate sound would (its power), so n copies together are sqrt(n) as loud.
//
// A source can be ducked (the music): while a clip with a duck of its own plays (a blast),
// the ducked sources yield, quickly, and come back slowly once it has faded.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

struct PlayRecord {
  std::string clip;
  float volume = 1.0f;  // the source's volume times the play's volume scale, at the play
  bool one_shot = false;
  std::uint64_t source = 0;
};

class Mixer {
 public:
  static constexpr std::size_t kMaxVoices = 32;
  static constexpr float kLimiterKnee = 0.9f;
  static constexpr float kTogetherSeconds = 0.03f;    // [Units: s]
  static constexpr float kDuckAttackSeconds = 0.02f;  // [Units: s] the music gives way
  static constexpr float kDuckReleaseSeconds = 0.6f;  // [Units: s] and comes back

  // --- main thread ---
  std::uint64_t new_source_id();
  // Plays `clip` for `source`. A main play (not one-shot) restarts the source's main voice;
  // a one-shot plays beside whatever the source plays. [volume_scale: >= 0]
  void play(std::uint64_t source, const ClipPtr& clip, float volume_scale, bool loop, bool one_shot);
  // Stops every voice of the source.
  void stop_source(std::uint64_t source);
  // True while the source's main voice plays.
  bool source_playing(std::uint64_t source) const;
  void set_source_volume(std::uint64_t source, float volume);
  // A ducked source yields to the clips that duck (AudioClip::duck).
  void set_source_ducked(std::uint64_t source, bool ducked);
  // How far the ducked sources are down at the moment, 0 (not at all) to 1.
  float duck_depth() const;
  // Stops the source's voices and forgets it.
  void forget_source(std::uint64_t source);
  void set_muted(bool muted);
  bool muted() const;
  // The gain of the whole mix, the player's master volume. [Limit: 0..1] [Default: 1]
  void set_master_volume(float volume);
  float master_volume() const;
  // Every play since the last take_plays(), in order (kept while recording is on; on by default).
  std::vector<PlayRecord> plays() const;
  // The plays since the last call, in order, and an empty record: a consumer that takes them
  // each frame keeps the record at one frame's plays however long the run.
  std::vector<PlayRecord> take_plays();
  void set_recording(bool on);
  void clear_plays();
  std::size_t voice_count() const;

  // --- any thread ---
  // Adds `frames` stereo frames of the mix into `out` (interleaved left, right), after
  // zeroing it, and moves every voice on.
  void mix(float* out, int frames);

 private:
  struct Voice {
    std::uint64_t source;
    ClipPtr clip;
    std::size_t position = 0;
    float scale = 1.0f;
    bool loop = false;
    bool one_shot = false;
    std::uint64_t started = 0;
  };

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::unordered_map<std::uint64_t, float> source_volumes_;
  std::unordered_set<std::uint64_t> ducked_sources_;
  std::vector<float> duck_gains_;  // this block's gain of the ducked sources, per frame
  float duck_depth_ = 0.0f;
  std::vector<PlayRecord> plays_;
  bool recording_ = true;
  bool muted_ = false;
  float master_volume_ = 1.0f;
  std::uint64_t next_source_ = 0;
  std::uint64_t play_counter_ = 0;
};

}  // namespace engine
