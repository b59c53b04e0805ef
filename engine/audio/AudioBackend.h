#pragma once
// Where mixed audio goes. The mixer renders every frame's worth of audio on the main loop, from
// the engine frame's real (unscaled) time, and hands it to a backend: the device backend queues
// it to the sound card, the silent one drops it. Playback therefore advances the same way with
// or without a device, and headless runs and tests hear nothing but behave identically.
#include <memory>
#include <string>

namespace Ember {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  virtual bool IsDevice() const = 0;
  // `frames` interleaved stereo float frames at kMixRate, in playback order.
  virtual void Submit(const float* samples, int frames) = 0;
};

// Drops what it is given: headless runs, tests, and machines without a sound card.
class SilentAudioBackend final : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }
  bool IsDevice() const override { return false; }
  void Submit(const float*, int) override {}
};

// The default SDL audio device, or none with `error` saying why it could not open (no driver, no
// card). Implemented over SDL in SdlAudioBackend.cpp, the only file that sees SDL's headers.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string& error);
// Frees what SDL keeps for the calling thread (its error text, among others). SDL frees it for
// the threads it starts itself; any other thread that called into SDL calls this before it ends.
void ReleaseSdlThreadState();

}  // namespace Ember
