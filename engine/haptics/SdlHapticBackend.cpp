// The haptic device through SDL's simple rumble interface, which every device SDL knows supports
// in some form (a sine effect where there is no rumble motor).
#include <SDL.h>

#include <algorithm>

#include "engine/haptics/HapticBackend.h"

namespace Ember {

namespace {

// Owns the open device and one reference on SDL's haptic subsystem; copying is deleted because a
// second owner would release both twice.
class SdlHapticBackend final : public HapticBackend {
 public:
  explicit SdlHapticBackend(SDL_Haptic* haptic) : haptic_(haptic) {}
  ~SdlHapticBackend() override {
    // The device is closed while the subsystem it came from is still up, so this call stays first.
    SDL_HapticClose(haptic_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  SdlHapticBackend(const SdlHapticBackend&) = delete;
  SdlHapticBackend& operator=(const SdlHapticBackend&) = delete;

  const char* Name() const override { return "sdl"; }
  void Rumble(float strength, int milliseconds) override {
    // A negative duration becomes 0 before the cast: -1 as a Uint32 would be 4294967295, a buzz
    // without end.
    SDL_HapticRumblePlay(haptic_, std::clamp(strength, 0.0f, 1.0f), static_cast<Uint32>(std::max(0, milliseconds)));
  }

 private:
  SDL_Haptic* haptic_;
};

}  // namespace

// Each failure return hands back the subsystem reference taken here; on success the returned
// backend gives it up in its destructor.
std::unique_ptr<HapticBackend> OpenSdlHapticBackend(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (SDL_NumHaptics() <= 0) {
    error = "no haptic device";
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
  }
  SDL_Haptic* haptic = SDL_HapticOpen(0);
  if (!haptic) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
  }
  if (SDL_HapticRumbleSupported(haptic) != SDL_TRUE || SDL_HapticRumbleInit(haptic) != 0) {
    error = "the haptic device cannot rumble";
    SDL_HapticClose(haptic);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
  }
  return std::make_unique<SdlHapticBackend>(haptic);
}

}  // namespace Ember
