#pragma once
// A scope whose heap allocations the leak checker does not count, for the libraries under the
// window that keep some of what they allocate until the process ends: Mesa's EGL and GL drivers
// (while a window and its context are made and the first frame is drawn, in libraries they
// unload by then) and the desktop bus SDL reaches for while it looks for a display. Those
// allocations are not ours to free; ours stay counted everywhere else. Internal to the window
// module.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define EMBER_LEAK_CHECKED 1
#endif
#endif

namespace Ember {

#if defined(EMBER_LEAK_CHECKED)
struct DriverAllocations {
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};
#else
// Nothing to switch off; user-provided so a guard variable reads as used.
struct DriverAllocations {
  DriverAllocations() {}
};
#endif

}  // namespace Ember
