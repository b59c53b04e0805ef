/*
 * Plays the unlock effect and ends it on a timer. The particles and the swell start together, the
 * animation waits for the swell to complete, and HideSelf runs by `duration` alone, so a duration
 * under kSwellSeconds (0.3) leaves no time for the animation.
 */
#include "game/core/ui-root/UIUnlockGO.h"

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/foundation/base/PoolManager.h"

namespace Vesmark {

void UIUnlockGO::Fields(Ember::FieldList<UIUnlockGO>& f) {
  f.Add("unlockFX", &UIUnlockGO::unlockFX);
  f.Add("unlockAnim", &UIUnlockGO::unlockAnim);
}

void UIUnlockGO::Unlock(float duration) {
  if (Ember::ParticleSystem* fx = unlockFX.Get()) fx->Play();
  if (Ember::Animator* anim = unlockAnim.Get()) {
    Ember::Ref<Ember::Animator> animRef(anim);
    Ember::Tween::Scale(anim->GetTransform(), kSwellScale, kSwellSeconds).OnComplete([animRef] {
      if (Ember::Animator* live = animRef.Get()) live->Play(kUnlockState);
    });
  }
  Invoke("HideSelf", duration, [this] { HideSelf(); });
}

void UIUnlockGO::HideSelf() {
  // Without a pool manager there is nowhere to return the object, so it is destroyed instead.
  if (PoolManager* pool = PoolManager::Instance()) {
    pool->Despawn(&GetGameObject());
  } else {
    GetEngine().Destroy(&GetGameObject());
  }
}

}  // namespace Vesmark
