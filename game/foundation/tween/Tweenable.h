#pragma once
// The two-state animation components: each knows an In and an Out value of one property and
// animates between them when its state is switched (State, In, Out) or restarts from its other
// end (ForceIn, ForceOut). Pages, widgets and the tutorial drive them through this base; a few
// components (audio, size, property block, outline, light, particles) offer the same operations
// without it.
#include <optional>

#include "engine/content/FieldCodec.h"
#include "engine/object/Component.h"

namespace Vesmark {

class Tweenable : public Ember::Component {
 public:
  enum class StartStateType { None = 0, In = 1, Out = 2 };

  // The requested state (true = In), readable at once, before the animation completes.
  virtual bool State() const = 0;
  virtual void State(bool in) = 0;
  virtual void In() = 0;
  virtual void Out() = 0;
  virtual void ForceIn() = 0;
  virtual void ForceOut() = 0;

  // What a start state asks for: nothing, In (true) or Out (false).
  static std::optional<bool> Requested(StartStateType type) {
    if (type == StartStateType::None) return std::nullopt;
    return type == StartStateType::In;
  }
};

}  // namespace Vesmark

namespace Ember {

// Start states in content are 0 (none), 1 (In) or 2 (Out); anything else is refused by name.
template <>
struct FieldCodec<Vesmark::Tweenable::StartStateType> {
  static bool Read(const nlohmann::json& j, Vesmark::Tweenable::StartStateType& out, FieldReader& r) {
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 2)
      return r.Expected("a start state 0 (none), 1 (in) or 2 (out)", j);
    out = static_cast<Vesmark::Tweenable::StartStateType>(j.get<int>());
    return true;
  }
};

}  // namespace Ember
