/*
 * Sends the two-state tween's four-component value to a mesh renderer's per-renderer colour or
 * alpha. Awake finds the renderer, Resolve turns valueName into a property and caches it, and
 * Write uses both. Without a renderer, or with an unknown name, Write changes nothing.
 */
#include "game/foundation/tween/TweenMPB.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenMPB::Fields(Ember::FieldList<TweenMPB>& f) {
  f.Add("valueName", &TweenMPB::valueName);
  f.Add("valueType", &TweenMPB::valueType);
  AddTweenFields(f);
  f.Add("startState", &TweenMPB::startState);
  AddActivationFields(f);
  f.Add("ignoreTimeScale", &TweenMPB::ignoreTimeScale);
}

TweenMPB::TweenMPB()
    : TwoStateTween({.guard = true,
                     .activateOnAnyChange = true,
                     .externalDuration = true,
                     .start = TweenRules::Start::FirstFrameUnlessSet,
                     .in = TweenRules::InCompletion::ListThenTrigger,
                     .out = TweenRules::OutCompletion::ListThenDestroyDeactivate}) {}

void TweenMPB::Awake() {
  // Found before the base Awake, and only here: Write does not search again, so a renderer added
  // later is not picked up.
  renderer_ = GetGameObject().GetComponent<Ember::MeshRenderer>();
  TwoStateTween::Awake();
}

TweenMPB::Property TweenMPB::Resolve() {
  // An unknown name is compared again at every write, but reported_ is never cleared, so a second
  // wrong name is not logged.
  if (resolvedName_ != valueName || property_ == Property::Unknown) {
    resolvedName_ = valueName;
    property_ = valueName == "color" ? Property::Color : valueName == "alpha" ? Property::Alpha : Property::Unknown;
    if (property_ == Property::Unknown && !reported_) {
      reported_ = true;
      Ember::Log::Errorf(
          "TweenMPB on \"{}\": valueName \"{}\" is not a property of the renderer's block (color, alpha); "
          "nothing is animated",
          GetGameObject().Path(), valueName);
    }
  }
  return property_;
}

void TweenMPB::Write(const Ember::Color& v) {
  Ember::MeshRenderer* renderer = renderer_.Get();
  if (!renderer) return;
  switch (Resolve()) {
    case Property::Unknown:
      return;
    case Property::Alpha:
      // Alpha comes from the value's first component, r, whatever valueType is; the value's own a
      // is ignored.
      renderer->SetAlpha(v.r);
      return;
    case Property::Color:
      if (valueType == ValueType::Float) {
        // Only the first component changes: the rest is read back from the block.
        Ember::Color c = renderer->HasColorOverride() ? renderer->EffectiveColor() : renderer->GetMaterial().color;
        // The effective alpha is taken to include the renderer's Alpha, so that is divided out
        // before the colour is stored: 0.4 at Alpha 0.5 goes back as 0.8. Otherwise every write
        // would fade the colour further. The test avoids dividing by zero.
        if (renderer->HasColorOverride() && renderer->Alpha() > 0) c.a /= renderer->Alpha();
        c.r = v.r;
        renderer->SetColor(c);
      } else {
        renderer->SetColor(v);
      }
      return;
  }
}

}  // namespace Vesmark
