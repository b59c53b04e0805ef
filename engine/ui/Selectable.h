#pragma once
// The base of every widget a player can press: interactable or not (also through canvas groups
// above), a visual state (normal, highlighted, pressed, selected, disabled) shown by tinting its
// target graphic, selection by the event system, and navigation between selectables with the
// direction keys (the nearest interactable selectable in that direction).
//
// Tints are set at once; fading over fadeDuration belongs to the renderer.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Ember {

class EventSystem;

enum class SelectableTransition { None = 0, ColorTint = 1 };
enum class NavigationMode { None = 0, Automatic = 1 };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Authored as {"normal": COLOR, "highlighted": COLOR, "pressed": COLOR, "selected": COLOR,
// "disabled": COLOR, "multiplier": 1, "fadeDuration": 0.1}, every key optional.
struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

template <>
struct FieldCodec<ColorBlock> {
  static bool Read(const nlohmann::json& j, ColorBlock& out, FieldReader& r);
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
  EMBER_COMPONENT(Selectable)
 public:
  template <typename T>
  static void AddSelectableFields(FieldList<T>& f) {
    f.Add("interactable", &Selectable::interactable_);
    f.Add("transition", &Selectable::transition);
    f.Add("colors", &Selectable::colors);
    f.Add("targetGraphic", &Selectable::targetGraphic);
    f.Add("navigation", &Selectable::navigation);
  }
  static void Fields(FieldList<Selectable>& f) { AddSelectableFields(f); }

  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // the graphic on this object when none is named
  NavigationMode navigation = NavigationMode::Automatic;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, enabled on an active object, and allowed by every canvas group above.
  bool IsInteractable() const;
  SelectionState CurrentSelectionState() const;
  bool IsPointerInside() const { return pointerInside_; }
  bool IsPointerDown() const { return pointerDown_; }
  bool HasSelection() const { return hasSelection_; }

  // Makes this the event system's selected object.
  void Select();
  // The nearest interactable selectable whose centre lies in `direction` from this one's.
  Selectable* FindSelectable(Vec2 direction) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void OnMove(AxisEventData& e) override;

 protected:
  // Shows the current state on the target graphic.
  void ApplyState();
  EventSystem& Events() const;

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace Ember
