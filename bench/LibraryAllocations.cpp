// Bullet, Recast and Detour allocate through functions of their own (malloc by default), which
// the counting operator new never sees: a physics step or a navigation update could allocate
// and report none. Before main runs, this hands each library the counting functions.
#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include "bench/AllocationCounter.h"

namespace {

void* BulletAllocate(std::size_t size) { return Ember::Bench::CountedMalloc(size); }
void* DetourAllocate(std::size_t size, dtAllocHint) { return Ember::Bench::CountedMalloc(size); }
void* RecastAllocate(std::size_t size, rcAllocHint) { return Ember::Bench::CountedMalloc(size); }
void Free(void* p) { Ember::Bench::CountedFree(p); }

// Memory a library took before this ran came from malloc, and CountedFree is free: the two mix.
[[maybe_unused]] const bool gInstalled = [] {
  btAlignedAllocSetCustom(BulletAllocate, Free);
  dtAllocSetCustom(DetourAllocate, Free);
  rcAllocSetCustom(RecastAllocate, Free);
  return true;
}();

}  // namespace
