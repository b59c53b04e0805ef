#pragma once
// Counts every heap allocation made through the global operator new in the benchmark binary, so
// a benchmark can report how many a steady engine frame makes (the goal is none).
#include <cstdint>

namespace Ember::Bench {

// Allocations since the program started, on any thread.
std::uint64_t AllocationCount();

}  // namespace Ember::Bench
