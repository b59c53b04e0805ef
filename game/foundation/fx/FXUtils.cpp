#include "game/foundation/fx/FXUtils.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "game/foundation/fx/FXPool.h"

namespace Vesmark {

void FXUtils::Fields(Ember::FieldList<FXUtils>& f) {
  f.Add("gameObjects", &FXUtils::gameObjects);
  f.Add("particleSystems", &FXUtils::particleSystems);
  f.Add("isPlaying", &FXUtils::isPlaying);
  f.Add("enableAutoDestroy", &FXUtils::enableAutoDestroy);
  f.Add("autoDestroyTime", &FXUtils::autoDestroyTime);
  f.Add("autoDestroyDelay", &FXUtils::autoDestroyDelay);
  f.Add("enableAutoEnable", &FXUtils::enableAutoEnable);
  f.Add("autoEnableTime", &FXUtils::autoEnableTime);
  f.Add("enableRotation", &FXUtils::enableRotation);
  f.Add("rotationSpeed", &FXUtils::rotationSpeed);
  f.Add("enableScaleCurve", &FXUtils::enableScaleCurve);
  f.Add("scaleCurve", &FXUtils::scaleCurve);
  f.Add("scaleCurveDuration", &FXUtils::scaleCurveDuration);
  f.Add("scaleCurveLoop", &FXUtils::scaleCurveLoop);
  f.Add("scaleCurveRandomStartPos", &FXUtils::scaleCurveRandomStartPos);
  f.Add("enableAlphaCurve", &FXUtils::enableAlphaCurve);
  f.Add("alphaCurve", &FXUtils::alphaCurve);
  f.Add("alphaCurveDuration", &FXUtils::alphaCurveDuration);
  f.Add("alphaCurveLoop", &FXUtils::alphaCurveLoop);
  f.Add("alphaCurveMutiplier", &FXUtils::alphaCurveMutiplier);
  f.Add("isDynamicParticle", &FXUtils::isDynamicParticle);
}

// ---- playing --------------------------------------------------------------------------------

void FXUtils::SetIsPlaying(bool playing) {
  if (playing == isPlaying) return;
  isPlaying = playing;
  // By index over the length at the start: activating an object runs its hooks.
  const std::size_t objects = gameObjects.size();
  for (std::size_t i = 0; i < objects && i < gameObjects.size(); ++i)
    if (Ember::GameObject* o = gameObjects[i].Get()) o->SetActive(playing);
  for (const auto& ref : particleSystems)
    if (Ember::ParticleSystem* p = ref.Get()) p->emission = playing;
}

void FXUtils::PlayOnce() {
  for (const auto& ref : particleSystems)
    if (Ember::ParticleSystem* p = ref.Get()) p->Play();
}

void FXUtils::SetDynamicParticle(float scale, float count, float speed) {
  particleScaleMul = scale;
  particleCountMul = count;
  particleSpeedMul = speed;
}

// ---- life -----------------------------------------------------------------------------------

void FXUtils::Start() {
  authored_ = {isPlaying, enableAutoEnable, enableScaleCurve, enableAlphaCurve};
  setUp_ = true;
  if (enableScaleCurve) StartScaleCurve();
  if (enableAlphaCurve) {
    Ember::GameObject& o = GetGameObject();
    alphaCurve_SpriteRenderer = o.GetComponent<Ember::MeshRenderer>();
    alphaCurve_Image = o.GetComponent<Ember::Image>();
    alphaCurve_Light = o.GetComponent<Ember::Light>();
    if (auto* sprite = alphaCurve_SpriteRenderer.Get()) alphaCurveOriginValue = spriteBase_ = sprite->Alpha();
    if (auto* image = alphaCurve_Image.Get()) alphaCurveOriginValue = imageBase_ = image->color.a;
    if (auto* light = alphaCurve_Light.Get()) alphaCurveOriginValue = lightBase_ = light->intensity;
    ApplyAlpha(alphaCurve.Evaluate(0));
  }
}

void FXUtils::OnEnable() {
  handedBack_ = false;
  if (!setUp_) return;  // the first life begins with Start
  autoDestroyTimer = 0;
  enableAutoEnable = authored_.enableAutoEnable;
  autoEnableTimer = 0;
  SetIsPlaying(authored_.isPlaying);
  enableScaleCurve = authored_.enableScaleCurve;
  if (enableScaleCurve) StartScaleCurve();
  enableAlphaCurve = authored_.enableAlphaCurve;
  alphaCurveTimer = 0;
  if (enableAlphaCurve) ApplyAlpha(alphaCurve.Evaluate(0));
}

void FXUtils::StartScaleCurve() {
  scaleCurveTimer = scaleCurveRandomStartPos ? GetEngine().GetRandom().Range(0.0f, 1.0f) : 0.0f;
  // The first step reads the curve at the timer itself, not divided by the duration.
  float s = scaleCurve.Evaluate(scaleCurveTimer);
  GetTransform().SetLocalScale({s, s, s});
}

void FXUtils::Update() {
  const float dt = GetEngine().GetTime().DeltaTime();

  if (enableAutoDestroy && autoDestroyTime > 0) {
    autoDestroyTimer += dt;
    if (autoDestroyTimer >= autoDestroyTime) {
      autoDestroyTimer = 0;
      DestroyFX();
      // Returned at once: a parked effect must not start playing or move under the pool.
      if (!IsActiveAndEnabled()) return;
    }
  }

  if (enableAutoEnable && autoEnableTime > 0) {
    autoEnableTimer += dt;
    if (autoEnableTimer >= autoEnableTime) {
      SetIsPlaying(true);
      enableAutoEnable = false;
    }
  }

  if (enableRotation) GetTransform().Rotate(rotationSpeed * dt);

  if (enableScaleCurve) {
    scaleCurveTimer += dt;
    if (scaleCurveTimer >= scaleCurveDuration) {
      if (scaleCurveLoop) {
        scaleCurveTimer = 0;
      } else {
        enableScaleCurve = false;
        scaleCurveTimer = scaleCurveDuration;
      }
    }
    float s = scaleCurve.Evaluate(Normalised(scaleCurveTimer, scaleCurveDuration));
    GetTransform().SetLocalScale({s, s, s});
  }

  if (enableAlphaCurve) {
    alphaCurveTimer += dt;
    if (alphaCurveTimer >= alphaCurveDuration) {
      if (alphaCurveLoop) {
        alphaCurveTimer = 0;
      } else {
        enableAlphaCurve = false;
        alphaCurveTimer = alphaCurveDuration;
      }
    }
    ApplyAlpha(alphaCurve.Evaluate(Normalised(alphaCurveTimer, alphaCurveDuration)));
  }
}

// Each target scales its own base value: one shared base would let a light's intensity set a
// sprite's alpha.
void FXUtils::ApplyAlpha(float a) {
  if (auto* sprite = alphaCurve_SpriteRenderer.Get()) {
    sprite->SetAlpha(a * (alphaCurveMutiplier ? spriteBase_ : 1));
    curColor = sprite->EffectiveColor();
  }
  if (auto* image = alphaCurve_Image.Get()) {
    image->color.a = a * (alphaCurveMutiplier ? imageBase_ : 1);
    curColor = image->color;
  }
  if (auto* light = alphaCurve_Light.Get()) light->intensity = a * (alphaCurveMutiplier ? lightBase_ : 1);
}

// ---- ending ---------------------------------------------------------------------------------

void FXUtils::DestroyFX() {
  SetIsPlaying(false);
  if (isDynamicParticle) RestoreParticles();
  if (handedBack_) return;
  handedBack_ = true;
  ReturnToPool(GetGameObject(), autoDestroyDelay);
}

// The projectile scaled the effect through the particle systems' runtime multipliers, which
// replace rather than compound, so undoing means handing each scaled value back its authored
// form. Curves were never scaled and stay as they are. Bursts are restored whether or not the
// emission is on (stopping the effect has just turned it off), and the stored multipliers go
// back to 1 so a second end, or a later life nobody scaled, cannot divide again.
void FXUtils::RestoreParticles() {
  Ember::Transform& tr = GetTransform();
  if (particleScaleMul != 0 && std::isfinite(particleScaleMul))
    tr.SetLocalScale(tr.LocalScale() * (1 / particleScaleMul));
  std::vector<Ember::ParticleSystem*> systems;
  GetGameObject().GetComponentsInChildren(systems, /*includeInactive=*/true);
  for (Ember::ParticleSystem* ps : systems) {
    if (ps->startSpeed.IsConstantOrRange()) ps->SetSpeedMultiplier(1);
    if (ps->emissionRate.IsConstantOrRange()) ps->SetEmissionMultiplier(1);
    ps->SetBurstMultiplier(1);
  }
  particleScaleMul = particleCountMul = particleSpeedMul = 1;
}

}  // namespace Vesmark
