/*
 * Opens SDL's default output and lets its callback pull blocks from the mixer. The device object
 * is the callback's user data, so it is built before the device opens and closed before it is
 * destroyed.
 */
#include "engine/audio/sdl_audio_device.hpp"

#include <SDL.h>

#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/mixer.hpp"

namespace engine {

Result<std::unique_ptr<SdlAudioDevice>> SdlAudioDevice::open(Mixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Error{std::string("no audio: ") + SDL_GetError()};
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer, 0));
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &SdlAudioDevice::callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Error{std::string("cannot open the audio device: ") + SDL_GetError()};
  }
  // SDL opens devices paused; the callback starts only now, with device_ already set.
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The callback does not run while paused, so voices keep their place and resume from it.
void SdlAudioDevice::set_paused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioDevice::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  // A stereo float frame is 8 bytes, so 4096 bytes make 512 frames.
  device->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
