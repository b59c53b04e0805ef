// The sound card through SDL's queue: the main loop pushes what it mixed each frame and SDL's
// audio thread drains it. Nothing of ours runs on that thread, so sources, groups and listeners
// need no lock; the price is a small cushion of latency (kCushionFrames) that absorbs the jitter
// of frame times.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioFormat.h"

namespace Ember {

namespace {

constexpr int kBytesPerFrame = kMixChannels * static_cast<int>(sizeof(float));
// About 43 ms queued ahead of the device: more than a slow frame at 30 fps.
constexpr int kCushionFrames = 2048;
// Below this much queued the device is about to starve (a frame took long): the cushion is
// refilled with silence first, so one hitch costs one gap instead of crackling.
constexpr int kLowWaterFrames = 512;
// Above this much queued (after a stall mixed a long stretch at once) new audio is dropped
// instead of piling up latency.
constexpr int kHighWaterFrames = kMixRate / 4;

class SdlAudioBackend final : public AudioBackend {
 public:
  explicit SdlAudioBackend(SDL_AudioDeviceID device) : device_(device), silence_(kCushionFrames * kMixChannels, 0.0f) {
    Queue(silence_.data(), kCushionFrames);
    SDL_PauseAudioDevice(device_, 0);
  }
  ~SdlAudioBackend() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  const char* Name() const override { return "sdl"; }
  bool IsDevice() const override { return true; }

  void Submit(const float* samples, int frames) override {
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
    if (queued > kHighWaterFrames) return;
    if (queued < kLowWaterFrames) Queue(silence_.data(), kCushionFrames - queued);
    Queue(samples, frames);
  }

 private:
  void Queue(const float* samples, int frames) {
    if (frames > 0) SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * kBytesPerFrame));
  }

  SDL_AudioDeviceID device_;
  std::vector<float> silence_;
};

// ALSA prints a screen of its own diagnostics to stderr when it finds no sound card, before SDL
// hands us the one line we report. While the device opens, its error handler is a silent one;
// afterwards its default comes back. libasound is reached by name at run time (SDL loads it the
// same way), so a machine without it simply has nothing to quiet.
class QuietAlsa {
 public:
  QuietAlsa() {
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&Silent);
  }
  ~QuietAlsa() {
    if (setHandler_) setHandler_(nullptr);  // ALSA's own handler again
    if (library_) dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  using SetHandler = int (*)(Handler);
  static void Silent(const char*, int, const char*, int, const char*, ...) {}

  void* library_ = nullptr;
  SetHandler setHandler_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string& error) {
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main loop
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format to whatever the card wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioBackend>(device);
}

void ReleaseSdlThreadState() { SDL_TLSCleanup(); }

}  // namespace Ember
