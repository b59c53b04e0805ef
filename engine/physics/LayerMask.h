#pragma once
// A set of physics layers as one bit per layer (bit n for layer n, 0-31), the mask form the
// physics queries take (`mask.bits`). Its own type so content can write it as the list of its
// layer indices, e.g. [9, 10, 11, 28], rather than as a number nobody can read; the whole 32-bit
// mask as a number reads too. Anything else is refused and leaves the field as it was.
#include <cstdint>

#include "engine/content/FieldCodec.h"

namespace Ember {

struct LayerMask {
  std::uint32_t bits = 0;
  constexpr bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldCodec<LayerMask> {
  static bool Read(const nlohmann::json& j, LayerMask& out, FieldReader& r);
};

}  // namespace Ember
