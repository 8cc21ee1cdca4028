#pragma once
// The desktop's audio device (SDL2): its callback pulls the mix from a Mixer.

#include <cstdint>
#include <memory>

#include "engine/core/result.hpp"

namespace engine {

class Mixer;

class SdlAudioDevice {
 public:
  // Opens the default output device for `mixer`, which must outlive this device.
  static Result<std::unique_ptr<SdlAudioDevice>> open(Mixer& mixer);
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  // Pauses output (the window lost focus, the app went to the background) or resumes it.
  void set_paused(bool paused);

 private:
  SdlAudioDevice(Mixer& mixer, std::uint32_t device) : mixer_(mixer), device_(device) {}
  static void callback(void* self, std::uint8_t* stream, int bytes);
  Mixer& mixer_;
  std::uint32_t device_;
};

}  // namespace engine
