#pragma once
// The game's process-wide state, put back as a new run finds it: a fresh live player state, no
// currency subscribers, the system clock, no data service, hub or UI camera source registered. The game's test main
// adds this to the resets of every fixture in tests/support, so a game test cannot leak into the next.
namespace Vesmark::Testing {

// Also fails the running test when a service or singleton is still registered: those are handles
// that read none once their engine is gone, so one that lives on means an engine outlived its
// test.
void ResetGameState();

}  // namespace Vesmark::Testing
