#pragma once
// The lifetime of an effect object (muzzle flash, impact, burning, trail): it starts and stops
// the effect's objects and particle emission, ends the effect after a time and hands it back to
// the object pool, spins it, drives its scale and alpha from curves, and undoes the particle
// scaling a projectile gave its hit effect.
//
// Every frame, in scaled time: auto destroy, auto enable, rotation, scale curve, alpha curve.
// The first-frame set-up (Start) reads the alpha targets and their base values once in the
// object's life; curves only ever multiply those, so reuse never compounds a faded alpha.
//
// Reuse: an effect taken from the pool again starts over as authored. Each enabling after the
// first life restarts the auto-destroy and auto-enable timers, restores the authored switches
// (playing, auto enable, scale and alpha curves) and shows both curves from their start. Without
// that, an effect ended by DestroyFX would come back with its objects off and its emission
// stopped, and an auto-enabled one would never play again.
//
// Content fields: gameObjects, particleSystems (references), isPlaying, enableAutoDestroy,
// autoDestroyTime, autoDestroyDelay, enableAutoEnable, autoEnableTime, enableRotation,
// rotationSpeed, enableScaleCurve, scaleCurve, scaleCurveDuration, scaleCurveLoop,
// scaleCurveRandomStartPos, enableAlphaCurve, alphaCurve, alphaCurveDuration, alphaCurveLoop,
// alphaCurveMutiplier, isDynamicParticle.
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
template <typename T>
class FieldList;
class GameObject;
class Image;
class Light;
class MeshRenderer;
class ParticleSystem;
}  // namespace Ember

namespace Vesmark {

class FXUtils : public Ember::Component {
  EMBER_COMPONENT(FXUtils)
 public:
  static void Fields(Ember::FieldList<FXUtils>& f);

  std::vector<Ember::Ref<Ember::GameObject>> gameObjects;          // active while playing
  std::vector<Ember::Ref<Ember::ParticleSystem>> particleSystems;  // emitting while playing
  bool isPlaying = true;

  // Ends the effect after autoDestroyTime seconds and returns it to the pool autoDestroyDelay later.
  bool enableAutoDestroy = false;
  float autoDestroyTime = 0;
  float autoDestroyDelay = 0;
  float autoDestroyTimer = 0;

  // Starts playing once, autoEnableTime seconds into the effect's life.
  bool enableAutoEnable = false;
  float autoEnableTime = 0;
  float autoEnableTimer = 0;

  bool enableRotation = false;
  Ember::Vec3 rotationSpeed;  // degrees per second about the object's own axes

  // Uniform local scale from a curve over normalised time.
  bool enableScaleCurve = false;
  Ember::Curve scaleCurve;
  float scaleCurveDuration = 0;
  bool scaleCurveLoop = true;
  bool scaleCurveRandomStartPos = false;  // the first timer value is drawn from [0, 1] seconds
  float scaleCurveTimer = 0;

  // Alpha of the sprite (a mesh renderer here) and the image, or the light's intensity, from a curve.
  bool enableAlphaCurve = false;
  Ember::Curve alphaCurve;
  float alphaCurveDuration = 0;
  bool alphaCurveLoop = true;
  bool alphaCurveMutiplier = true;  // the value scales each target's base value
  float alphaCurveTimer = 0;
  Ember::Color curColor;
  // The base value read last (light over image over sprite); each target keeps its own as well.
  float alphaCurveOriginValue = 0;
  Ember::Ref<Ember::MeshRenderer> alphaCurve_SpriteRenderer;
  Ember::Ref<Ember::Light> alphaCurve_Light;
  Ember::Ref<Ember::Image> alphaCurve_Image;

  // The particles were scaled by a projectile and are restored when the effect ends.
  bool isDynamicParticle = false;
  float particleScaleMul = 1;
  float particleCountMul = 1;
  float particleSpeedMul = 1;

  bool IsPlaying() const { return isPlaying; }
  // True activates gameObjects and turns on the emission of particleSystems; false the reverse.
  // Writing the current value does nothing.
  void SetIsPlaying(bool playing);
  // Plays every system of particleSystems once.
  void PlayOnce();
  // The multipliers a projectile applied to this effect's particles (restored by DestroyFX).
  void SetDynamicParticle(float scale, float count, float speed);
  // Ends the effect: stops it, undoes the particle scaling and returns the object to its pool
  // after autoDestroyDelay seconds. An effect is handed back once per life: a second end (its
  // lifetime and a caller both ending it) stops it again but returns nothing.
  void DestroyFX();

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  struct Authored {
    bool isPlaying = true;
    bool enableAutoEnable = false;
    bool enableScaleCurve = false;
    bool enableAlphaCurve = false;
  };

  void StartScaleCurve();
  void ApplyAlpha(float a);
  void RestoreParticles();
  // A zero duration counts as run out instead of dividing by zero.
  static float Normalised(float timer, float duration) { return duration > 0 ? timer / duration : 1; }

  Authored authored_;
  bool setUp_ = false;
  float spriteBase_ = 1;
  float imageBase_ = 1;
  float lightBase_ = 1;
  bool handedBack_ = false;  // this life's return is done or scheduled
};

}  // namespace Vesmark
