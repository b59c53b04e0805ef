#pragma once
// The level scene's time service: sets the time scale to 1 when its scene starts, and plays the
// end-of-level slow motion: for bulletTimeInterval seconds of real time the time scale follows
// bulletTimeCurve over normalised time 0..1, then it is 1 again, whatever the curve's last value.
// Real time, because the slow motion slows the scaled clock it would otherwise be measured by.
//
// Content fields: bulletTimeCurve (a Curve), bulletTimeInterval (seconds).
#include "engine/core/Curve.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
template <typename T>
class FieldList;
}

namespace Vesmark {

class TimeManager : public Ember::Component {
  EMBER_COMPONENT(TimeManager)

 public:
  static void Fields(Ember::FieldList<TimeManager>& f);

  // The latest created; none once it is destroyed.
  static TimeManager* Instance() { return instance.Get(); }

  Ember::Curve bulletTimeCurve;
  float bulletTimeInterval = 1;
  bool inBulletTime = false;
  float bulletTimeTimer = 0;
  float timeScale = 1;  // the last value this service wrote

  float TimeScale() const { return timeScale; }
  void SetTimeScale(float value);
  // Starts (or restarts from the curve's beginning) the slow motion.
  void StartBulletTime();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static inline Ember::Ref<TimeManager> instance;
};

}  // namespace Vesmark
