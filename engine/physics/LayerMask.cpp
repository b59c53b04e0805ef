/*
 * Reads a layer mask from JSON, either a non-negative number that fits 32 bits or an array of
 * indices, and writes `out` only on success.
 */
#include "engine/physics/LayerMask.h"

namespace Ember {

bool FieldCodec<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, FieldReader& r) {
  constexpr int kLastLayer = 31;
  if (j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0)) {
    const unsigned long long bits = j.get<unsigned long long>();
    if (bits <= 0xFFFFFFFFull) {
      out.bits = static_cast<std::uint32_t>(bits);
      return true;
    }
  } else if (j.is_array()) {
    // Filled separately so that a bad entry midway leaves `out` alone. [0, 3] gives 1 + 8 = 9.
    LayerMask parsed;
    bool ok = true;
    for (const auto& layer : j) {
      if (!layer.is_number_integer() || layer.get<long long>() < 0 || layer.get<long long>() > kLastLayer) {
        ok = false;
        break;
      }
      parsed.bits |= std::uint32_t{1} << static_cast<unsigned>(layer.get<long long>());
    }
    if (ok) {
      out = parsed;
      return true;
    }
  }
  return r.Expected("a list of layer indices 0 to 31 or a 32-bit mask", j);
}

}  // namespace Ember
