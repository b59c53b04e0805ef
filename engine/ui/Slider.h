#pragma once
// A value between minValue and maxValue (rounded to whole numbers when asked), shown by a fill
// box stretched from the start edge and a handle placed along the slider's axis (their anchors
// are set from the normalised value). Pressing or dragging sets the value from where the
// pointer is along the handle's parent box (the fill's parent when there is no handle).
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Ember {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  EMBER_COMPONENT(Slider)
 public:
  static void Fields(FieldList<Slider>& f) {
    AddSelectableFields(f);
    f.Add("fillRect", &Slider::fillRect_);
    f.Add("handleRect", &Slider::handleRect_);
    f.Add("direction", &Slider::direction_);
    f.Add("minValue", &Slider::minValue_);
    f.Add("maxValue", &Slider::maxValue_);
    f.Add("wholeNumbers", &Slider::wholeNumbers_);
    f.Add("value", &Slider::value_);
  }

  UiEvent<float> onValueChanged;

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d);

  // The value, clamped to the range (whichever way round it is) and rounded when whole.
  float Value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue.
  float NormalizedValue() const;
  void SetNormalizedValue(float v);

  RectTransform* FillRect() const { return fillRect_.Get(); }
  RectTransform* HandleRect() const { return handleRect_.Get(); }
  void SetFillRect(RectTransform* r);
  void SetHandleRect(RectTransform* r);

  void OnEnable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnMove(AxisEventData& e) override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  int AxisIndex() const;
  bool Reversed() const;

  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace Ember
