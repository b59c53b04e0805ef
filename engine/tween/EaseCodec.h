#pragma once
// Reads an ease from content by its number (Ease.h), refusing numbers outside the table so a
// typo in a document is reported with its file, object and field instead of easing linearly.
// Include it where a component lists an Ease field.
#include <optional>
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/tween/Ease.h"

namespace Ember {

template <>
struct FieldCodec<Ease> {
  static bool Read(const nlohmann::json& j, Ease& out, FieldReader& r) {
    const std::string what = fmt::format("an ease number from 0 to {}", kEaseCount - 1);
    if (!j.is_number_integer()) return r.Expected(what, j);
    std::optional<Ease> ease = EaseFromNumber(j.get<int>());
    if (!ease) return r.Expected(what, j);
    out = *ease;
    return true;
  }
};

}  // namespace Ember
