#pragma once
// Animates one property of its object's mesh renderer's property block, named by valueName:
// "color" (the per-renderer colour) or "alpha" (the per-renderer alpha). valueType Float writes
// the first component of the value; Color and Vector write all four as a colour (to "alpha":
// the first). Guarded; activeWhenIn acts on every change; animates on inactive objects too; a
// State written before the first frame wins over startState; durations may come from
// externalTimeIn / externalTimeOut.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Ember {
class MeshRenderer;
}

namespace Vesmark {

class TweenMPB : public TwoStateTween<Ember::Color, Ember::Component> {
  EMBER_COMPONENT(TweenMPB)
 public:
  enum class ValueType { Float = 0, Color = 1, Vector = 2 };

  static void Fields(Ember::FieldList<TweenMPB>& f);

  TweenMPB();

  std::string valueName;
  ValueType valueType = ValueType::Float;
  bool startState = false;

  void Awake() override;

 protected:
  void Write(const Ember::Color& v) override;
  std::optional<bool> InitialState() const override { return startState; }

 private:
  enum class Property { Unknown, Color, Alpha };
  // The property valueName names, worked out when first written (and again if it changes); an
  // unknown name is reported once.
  Property Resolve();

  Ember::Ref<Ember::MeshRenderer> renderer_;
  Property property_ = Property::Unknown;
  std::string resolvedName_;  // the name property_ was worked out for
  bool reported_ = false;
};

}  // namespace Vesmark

namespace Ember {

template <>
struct FieldCodec<Vesmark::TweenMPB::ValueType> {
  static bool Read(const nlohmann::json& j, Vesmark::TweenMPB::ValueType& out, FieldReader& r) {
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 2)
      return r.Expected("a value type 0 (float), 1 (color) or 2 (vector)", j);
    out = static_cast<Vesmark::TweenMPB::ValueType>(j.get<int>());
    return true;
  }
};

}  // namespace Ember
