#pragma once
// Where the haptics module sends the pulses of a pattern. The device backend drives SDL's haptic
// device (a phone's vibration motor, a gamepad's rumble); without one the module only records.
#include <memory>
#include <string>

namespace Ember {

class HapticBackend {
 public:
  virtual ~HapticBackend() = default;
  virtual const char* Name() const = 0;
  // One buzz: strength 0..1 for `milliseconds`. A new pulse replaces one still running.
  virtual void Rumble(float strength, int milliseconds) = 0;
};

// The first SDL haptic device that can rumble, or none with `error` saying why (no device, no
// rumble support). Implemented in SdlHapticBackend.cpp, the only file that sees SDL's headers.
std::unique_ptr<HapticBackend> OpenSdlHapticBackend(std::string& error);

}  // namespace Ember
