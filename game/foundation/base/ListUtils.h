#pragma once
// Picking from lists with the engine's seeded random source, so a run replays from its seed.
#include <cassert>
#include <vector>

#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"

namespace Vesmark::ListUtils {

// A uniformly chosen element (index drawn from 0 to count - 1); T's default (none for pointers
// and handles) for an empty list, without drawing.
template <typename T>
T Random(const std::vector<T>& list, Ember::Random& random) {
  if (list.empty()) return T{};
  return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

// As above with the running engine's random source.
template <typename T>
T Random(const std::vector<T>& list) {
  Ember::Engine* engine = Ember::Engine::Current();
  assert(engine && "ListUtils::Random needs a running engine");
  if (!engine) return T{};
  return Random(list, engine->GetRandom());
}

// A missing list gives T's default.
template <typename T>
T Random(const std::vector<T>* list) {
  return list ? Random(*list) : T{};
}

}  // namespace Vesmark::ListUtils
