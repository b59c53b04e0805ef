/*
 * Runs the slow motion from a flag and a timer: StartBulletTime resets both, and Update advances
 * the timer until the interval has passed. Scale changes go through SetTimeScale, which writes the
 * member and the engine's clock together.
 */
#include "game/foundation/device/TimeManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

void TimeManager::Fields(Ember::FieldList<TimeManager>& f) {
  f.Add("bulletTimeCurve", &TimeManager::bulletTimeCurve).Add("bulletTimeInterval", &TimeManager::bulletTimeInterval);
}

void TimeManager::Awake() { instance = this; }

void TimeManager::Start() { SetTimeScale(1); }

void TimeManager::SetTimeScale(float value) {
  timeScale = value;
  GetEngine().GetTime().SetTimeScale(value);
}

void TimeManager::StartBulletTime() {
  bulletTimeTimer = 0;
  inBulletTime = true;
}

void TimeManager::Update() {
  if (!inBulletTime) return;
  bulletTimeTimer += GetEngine().GetTime().UnscaledDeltaTime();
  // Testing for the end first means an interval of zero returns before the division below.
  if (bulletTimeTimer >= bulletTimeInterval) {
    SetTimeScale(1);
    inBulletTime = false;
    return;
  }
  SetTimeScale(bulletTimeCurve.Evaluate(bulletTimeTimer / bulletTimeInterval));
}

}  // namespace Vesmark
