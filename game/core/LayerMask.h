#pragma once
// A set of physics layers as one bit per layer (bit n for layer n, 0-31), the mask form that
// LayerMaskUtils and the physics queries take (`LayerMaskUtils::Includes(mask.bits, layer)`).
// Its own type so content can write it as the list of its layer indices, e.g. [9, 10, 11, 28],
// rather than as a number nobody can read.
#include <cstdint>

namespace Vesmark {

struct LayerMask {
  std::uint32_t bits = 0;
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace Vesmark
