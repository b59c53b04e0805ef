#pragma once
// A canvas on the default 1080x1920 screen (scale 1, so canvas units are pixels), helpers to
// build boxes and images in it, and a component that journals every pointer event it gets.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "tests/support/EngineFixture.h"

namespace Ember::UiTest {

constexpr Vec2 kScreenCentre{540, 960};

// Writes "<object>.<event>" for every pointer event it handles (with the click count on clicks).
class PointerJournal : public Component,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public IDropHandler,
                       public IScrollHandler {
  EMBER_COMPONENT(PointerJournal)
 public:
  explicit PointerJournal(std::vector<std::string>* journal = nullptr) : journal_(journal) {}

  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData& e) override { Note(fmt::format("click{}", e.clickCount)); }
  void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
  void OnDrop(PointerEventData& e) override {
    Note("drop " + (e.pointerDrag ? e.pointerDrag->Name() : std::string("nothing")));
  }
  void OnScroll(PointerEventData&) override { Note("scroll"); }

 private:
  void Note(const std::string& what) {
    if (journal_) journal_->push_back(Name() + "." + what);
  }
  std::vector<std::string>* journal_;
};

class UiFixture : public Testing::EngineFixture {
 protected:
  UiFixture()
      : ui(engine.GetModule<UiModule>()),
        events(engine.GetModule<EventSystem>()),
        canvasRect(CreateUiObject(engine, "Canvas")),
        canvas(*canvasRect.GetGameObject().AddComponent<Canvas>()) {}

  // A box under `parent` (the canvas when null) with the given anchors, pivot, position, size.
  RectTransform& Box(const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                     Vec2 anchoredPosition, Vec2 sizeDelta) {
    RectTransform& r = CreateUiObject(engine, name, parent ? parent : &canvasRect.GetGameObject());
    r.SetAnchors(anchorMin, anchorMax);
    r.SetPivot(pivot);
    r.SetAnchoredPosition(anchoredPosition);
    r.SetSizeDelta(sizeDelta);
    return r;
  }
  // An image whose box's centre sits `centre` from its parent's centre.
  Image& Picture(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
    RectTransform& r = Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
    return *r.GetGameObject().AddComponent<Image>();
  }
  GameObject& CanvasObject() { return canvasRect.GetGameObject(); }

  void Tap(Vec2 p, int pointer = 0) {
    events.InjectPointerDown(pointer, p);
    Frames(1);
    events.InjectPointerUp(pointer, p);
    Frames(1);
  }
  // Down at `from`, moves in `steps` equal steps to `to`, one per frame, then up there.
  void Drag(Vec2 from, Vec2 to, int steps, int pointer = 0) {
    events.InjectPointerDown(pointer, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      events.InjectPointerMove(pointer, Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
    events.InjectPointerUp(pointer, to);
    Frames(1);
  }

  UiModule& ui;
  EventSystem& events;
  RectTransform& canvasRect;
  Canvas& canvas;
};

inline void ExpectNear(Vec2 actual, Vec2 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

inline void ExpectRect(const Rect& actual, const Rect& expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps) << "x";
  EXPECT_NEAR(actual.y, expected.y, eps) << "y";
  EXPECT_NEAR(actual.width, expected.width, eps) << "width";
  EXPECT_NEAR(actual.height, expected.height, eps) << "height";
}

}  // namespace Ember::UiTest
