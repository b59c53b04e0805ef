/*
 * Swaps material names on the object's renderers as the state changes. Every path ends in Apply:
 * ForceSetState stores the state and applies its material, State does so only for a new value, and
 * In and Out apply the opposite material first.
 */
#include "game/foundation/tween/TweenMaterial.h"

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Vesmark {

void TweenMaterial::Fields(Ember::FieldList<TweenMaterial>& f) {
  f.Add("valueIn", &TweenMaterial::valueIn);
  f.Add("valueOut", &TweenMaterial::valueOut);
  f.Add("startState", &TweenMaterial::startState);
}

void TweenMaterial::Start() {
  // An empty request leaves the object's materials as they are.
  if (std::optional<bool> in = Requested(startState)) ForceSetState(*in);
}

void TweenMaterial::State(bool in) {
  if (in == state) return;
  ForceSetState(in);
}

void TweenMaterial::In() {
  if (state) return;
  Apply(valueOut);
  State(true);
}

void TweenMaterial::Out() {
  if (!state) return;
  Apply(valueIn);
  State(false);
}

void TweenMaterial::ForceIn() {
  // Clearing state first lets In pass its guard even when the component is already In; the call
  // still ends with valueIn applied.
  ForceSetState(false);
  In();
}

void TweenMaterial::ForceOut() {
  ForceSetState(true);
  Out();
}

void TweenMaterial::ForceSetState(bool in) {
  state = in;
  Apply(in ? valueIn : valueOut);
}

void TweenMaterial::Switch() {
  if (state)
    Out();
  else
    In();
}

void TweenMaterial::Apply(const std::string& material) {
  Ember::GameObject& o = GetGameObject();
  // Separate tests, not an else chain, so an object with several of these has each one changed.
  if (auto* renderer = o.GetComponent<Ember::MeshRenderer>()) renderer->SetMaterial(material);
  if (auto* image = o.GetComponent<Ember::Image>()) image->material = material;
  if (auto* label = o.GetComponent<Ember::Label>()) label->material = material;
}

}  // namespace Vesmark
