#pragma once
// A scroll view that snaps to whole pages: the scroll content's children are the pages, laid out
// in a row (or a column). Put it on the scroll view's own object, next to its ScrollRect, so it
// hears the same drags.
//
// Positions are normalised so that page 0 is at the left (or the top): the horizontal position,
// or 1 minus the vertical one. Page i sits at pageFlipOffset x i. At the end of a drag the pager
// picks a page (the nearest one with multi-flip, else the current one), flips one page further
// when the drag was longer than ignoreSlideDistance of the screen and stayed on that page, and
// snaps there over 0.15 s (ease in-out cubic, scaled time). event_FlipOver follows the snap when
// the page changed, and after every ToNextPage, ToLastPage and FlipSpecifiedPage.
//
// A pager with a single page (or none) has a flip offset of 0 and stays at position 0.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace Ember {
class Label;
class ScrollRect;
}  // namespace Ember

namespace Vesmark {

class FlipScrollView : public Ember::Component, public Ember::IBeginDragHandler, public Ember::IEndDragHandler {
  EMBER_COMPONENT(FlipScrollView)
 public:
  static constexpr float kSnapSeconds = 0.15f;

  static void Fields(Ember::FieldList<FlipScrollView>& f);

  Ember::Ref<Ember::ScrollRect> scrollPages;
  float ignoreSlideDistance = 0.01f;  // fraction of the screen a drag must pass to flip
  Ember::Ref<Ember::Label> pageIndexTMP;
  bool isMultiFlip = true;
  bool isHorizontalFlip = true;
  bool isAutoInit = false;
  int pageCount = 0;
  int curPageIndex = 0;
  Ember::UiEvent<> event_FlipToLast;
  Ember::UiEvent<> event_FlipToNext;
  Ember::UiEvent<> event_FlipOver;
  float pageFlipOffset = 0;  // normalised distance between two pages
  int lastMousePos = 0;      // pixels along the flip axis at the drag's start
  int newMousePos = 0;       // and at its end

  // Counts the pages and jumps to `index` without animating.
  void InitScrollView(int index);
  void ToNextPage();
  void ToLastPage();
  // Animates to the page (not clamped) over `duration`; nothing when it is the current page.
  void FlipSpecifiedPage(int pageIndex, float duration);
  // Locks or unlocks dragging along the flip axis (the tutorial's lock).
  void SwitchInteract(bool interact);

  // The pager's normalised position (0 = page 0) and its setter.
  float Position() const;
  void SetPosition(float position);

  void Start() override;
  void OnBeginDrag(Ember::PointerEventData& e) override;
  void OnEndDrag(Ember::PointerEventData& e) override;

 private:
  int AxisPixel(const Ember::PointerEventData& e) const;
  void RefreshLabel();
  void SnapTo(int pageIndex, float duration, bool raiseFlipOver);
};

}  // namespace Vesmark
