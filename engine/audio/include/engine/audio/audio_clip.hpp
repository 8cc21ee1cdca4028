#pragma once
// Sound clips: mono PCM in memory at the mixer's rate, synthesised in code (no asset files).

#include <memory>
#include <string>
#include <vector>

namespace engine {

constexpr int kAudioSampleRate = 44100;  // [Units: Hz]

struct AudioClip {
  std::string name;
  std::vector<float> samples;  // mono, -1..1, at kAudioSampleRate
  // While a voice of this clip plays, the ducked sources (the music) play this much quieter:
  // 0 leaves them alone, 0.6 brings them to 40 %. [Limit: 0..1]
  float duck = 0.0f;
  double length_seconds() const { return static_cast<double>(samples.size()) / kAudioSampleRate; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Small generators that the game's sounds are made of.
namespace synth {

// A sine tone with a linear attack and an exponential decay. [Units: Hz, s]
std::vector<float> tone(float frequency, float seconds, float attack = 0.005f, float decay_per_second = 4.0f);
// A pitch sweep from `from_hz` to `to_hz`.
std::vector<float> sweep(float from_hz, float to_hz, float seconds, float decay_per_second = 3.0f);
// White noise with an exponential decay, low-passed by `smoothing` (0: none .. 0.99: dull).
std::vector<float> noise_burst(float seconds, float decay_per_second, float smoothing, unsigned seed);
// Sums b into a starting at `at_seconds`, lengthening a as needed.
void mix_into(std::vector<float>& a, const std::vector<float>& b, float at_seconds, float gain = 1.0f);
void scale(std::vector<float>& a, float gain);

// The game's sound set; each sounds different from the others. Each is made on first use and
// shared afterwards. Effects leave at full level; the mix sets how loud each plays.
ClipPtr shot();        // a rifle's: crack, body, thump and an echo
ClipPtr shot_heavy();  // a sniper's or bolt-action's: louder, with a long echo
ClipPtr shot_light();  // a pistol's or machine pistol's: short and bright
ClipPtr rocket_launch();
ClipPtr silenced_shot();
ClipPtr click();
ClipPtr footstep();
ClipPtr reload();
ClipPtr growl();
ClipPtr strike();
ClipPtr explosion();  // a blast, a boom and a rumbling tail
ClipPtr hurt();       // the player struck
ClipPtr kill();       // a creature killed
ClipPtr cleared_jingle();
ClipPtr failed_sting();

// Music: a loop per mood, its end running into its start (play it looping). Made on first
// use, or before on another thread (prepare_music), and shared afterwards.
enum class Mood { menu, level, boss };
ClipPtr music(Mood mood);
// Starts making the loop of `mood` on another thread, when it is not made or being made:
// music() then takes it from there (waiting for it if it is not done yet). Any thread.
void prepare_music(Mood mood);

}  // namespace synth
}  // namespace engine
