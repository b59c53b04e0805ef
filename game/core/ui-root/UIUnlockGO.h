#pragma once
// The unlock effect played over a tab or button the tutorial reveals: particles, a swell of the
// animated picture, then its unlock animation; it goes back to the pool after the given time.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
class Animator;
class ParticleSystem;
}  // namespace Ember

namespace Vesmark {

class UIUnlockGO : public Ember::Component {
  EMBER_COMPONENT(UIUnlockGO)
 public:
  static void Fields(Ember::FieldList<UIUnlockGO>& f);

  static constexpr float kSwellScale = 1.2f;
  static constexpr float kSwellSeconds = 0.3f;
  static constexpr const char* kUnlockState = "UnlockUIAnim";

  Ember::Ref<Ember::ParticleSystem> unlockFX;
  Ember::Ref<Ember::Animator> unlockAnim;

  void Unlock(float duration);
  // Back to the pool.
  void HideSelf();
};

}  // namespace Vesmark
