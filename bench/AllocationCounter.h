#pragma once
// Counts every heap allocation of the benchmark binary, so a benchmark can report how many a
// steady engine frame makes (the goal is none): the global operator new, and the allocation
// functions Bullet, Recast and Detour take instead of it (LibraryAllocations.cpp hands them the
// counting ones below), which would otherwise allocate through malloc unseen.
#include <cstddef>
#include <cstdint>

namespace Ember::Bench {

// Allocations since the program started, on any thread.
std::uint64_t AllocationCount();

// malloc and free that count like operator new, for the libraries' allocation hooks.
void* CountedMalloc(std::size_t size);
void CountedFree(void* p);

}  // namespace Ember::Bench
