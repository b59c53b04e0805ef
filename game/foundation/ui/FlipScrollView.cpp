/*
 * Keeps a page index and moves a scroll rect to the matching normalised position. InitScrollView
 * must run first, through isAutoInit or a caller, because it counts the pages and sets the spacing
 * the other methods rely on. Buttons, code and drags then change curPageIndex, refresh the label
 * and end in SnapTo, which animates the position. The index and label therefore show the target
 * page while the content is still moving.
 */
#include "game/foundation/ui/FlipScrollView.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiModule.h"

namespace Vesmark {

void FlipScrollView::Fields(Ember::FieldList<FlipScrollView>& f) {
  f.Add("scrollPages", &FlipScrollView::scrollPages);
  f.Add("ignoreSlideDistance", &FlipScrollView::ignoreSlideDistance);
  f.Add("pageIndexTMP", &FlipScrollView::pageIndexTMP);
  f.Add("isMultiFlip", &FlipScrollView::isMultiFlip);
  f.Add("isHorizontalFlip", &FlipScrollView::isHorizontalFlip);
  f.Add("isAutoInit", &FlipScrollView::isAutoInit);
}

void FlipScrollView::Start() {
  if (isAutoInit) InitScrollView(0);
}

// The index is not clamped. Call this again after adding or removing pages, since pageCount and
// pageFlipOffset are computed here and nowhere else in the class.
void FlipScrollView::InitScrollView(int index) {
  curPageIndex = index;
  Ember::ScrollRect* scroll = scrollPages.Get();
  Ember::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  pageCount = content ? content->GetGameObject().ChildCount() : 0;
  // One page (a new player's single chapter) has no distance to the next: everything is page 0.
  pageFlipOffset = pageCount > 1 ? 1.0f / static_cast<float>(pageCount - 1) : 0.0f;
  // Needs the new offset: five pages are 0.25 apart, so page 3 sits at 0.75.
  SetPosition(pageFlipOffset * static_cast<float>(index));
  RefreshLabel();
}

float FlipScrollView::Position() const {
  const Ember::ScrollRect* scroll = scrollPages.Get();
  if (!scroll) return 0;
  return isHorizontalFlip ? scroll->HorizontalNormalizedPosition() : 1 - scroll->VerticalNormalizedPosition();
}

void FlipScrollView::SetPosition(float position) {
  Ember::ScrollRect* scroll = scrollPages.Get();
  if (!scroll) return;
  if (isHorizontalFlip)
    scroll->SetHorizontalNormalizedPosition(position);
  else
    scroll->SetVerticalNormalizedPosition(1 - position);
}

void FlipScrollView::ToNextPage() {
  if (curPageIndex >= pageCount - 1) return;
  ++curPageIndex;
  // Raised after the index changes but before the label and the snap, so listeners already read
  // the new curPageIndex.
  event_FlipToNext.Invoke();
  RefreshLabel();
  SnapTo(curPageIndex, kSnapSeconds, true);
}

void FlipScrollView::ToLastPage() {
  if (curPageIndex <= 0) return;
  --curPageIndex;
  event_FlipToLast.Invoke();
  RefreshLabel();
  SnapTo(curPageIndex, kSnapSeconds, true);
}

// Raises neither event_FlipToNext nor event_FlipToLast, whichever way it moves; event_FlipOver
// follows the snap.
void FlipScrollView::FlipSpecifiedPage(int pageIndex, float duration) {
  if (pageIndex == curPageIndex) return;
  curPageIndex = pageIndex;
  RefreshLabel();
  SnapTo(pageIndex, duration, true);
}

void FlipScrollView::SwitchInteract(bool interact) {
  if (Ember::ScrollRect* scroll = scrollPages.Get()) {
    if (isHorizontalFlip)
      scroll->horizontal = interact;
    else
      scroll->vertical = interact;
  }
  // The flip methods check neither this flag nor the scroll axis, so code can still ask for a page
  // while dragging is locked.
  SetEnabled(interact);
}

int FlipScrollView::AxisPixel(const Ember::PointerEventData& e) const {
  return static_cast<int>(isHorizontalFlip ? e.position.x : e.position.y);
}

void FlipScrollView::OnBeginDrag(Ember::PointerEventData& e) { lastMousePos = AxisPixel(e); }

// A drag that has already brought another page nearest skips the length test below, and with it
// event_FlipToNext and event_FlipToLast.
void FlipScrollView::OnEndDrag(Ember::PointerEventData& e) {
  newMousePos = AxisPixel(e);
  // Halves go to the even page (the platform's rounding); with no distance between pages (one
  // page) there is nothing to divide by and the current page stands.
  int candidate = curPageIndex;
  // With five pages, position 0.6 gives 2.4 and so page 2, while 0.9 gives 3.6 and so page 4.
  if (isMultiFlip && pageFlipOffset > 0) candidate = static_cast<int>(std::nearbyint(Position() / pageFlipOffset));

  const Ember::Vec2 screen = GetEngine().GetModule<Ember::UiModule>().ScreenSize();
  // Positive means towards the next page. On a screen 1000 wide, a horizontal drag from 600 to 400
  // gives 0.2; the vertical case subtracts the other way round, so a growing y leads to the next
  // page.
  const float dragAmount = isHorizontalFlip ? static_cast<float>(lastMousePos - newMousePos) / screen.x
                                            : static_cast<float>(newMousePos - lastMousePos) / screen.y;
  // A drag that ends on the page it started from flips one page on, if it was long enough.
  if (candidate == curPageIndex) {
    if (dragAmount > ignoreSlideDistance) {
      if (candidate < pageCount - 1) {
        ++candidate;
        event_FlipToNext.Invoke();
      }
    } else if (dragAmount < -ignoreSlideDistance) {
      if (candidate > 0) {
        --candidate;
        event_FlipToLast.Invoke();
      }
    }
  }
  const bool flipped = candidate != curPageIndex;
  // Content pulled past the end can round to a page that does not exist: 1.2 / 0.25 is 4.8, so
  // page 5, brought back to 4. The inner max keeps the upper bound from falling below 0 when there
  // are no pages.
  curPageIndex = std::clamp(candidate, 0, std::max(pageCount - 1, 0));
  RefreshLabel();
  // Snaps even when the page stays the same, to bring partly dragged content back into place.
  SnapTo(curPageIndex, kSnapSeconds, flipped);
}

void FlipScrollView::RefreshLabel() {
  Ember::Label* label = pageIndexTMP.Get();
  if (!label) return;
  // The index may lie outside the pages, as FlipSpecifiedPage takes any value: index 7 of five
  // pages is shown as 5/5.
  const int shown = std::clamp(curPageIndex + 1, 1, std::max(pageCount, 1));
  label->SetText(fmt::format("{}/{}", shown, pageCount));
}

void FlipScrollView::SnapTo(int pageIndex, float duration, bool raiseFlipOver) {
  // Inertia left over from the drag would carry the content past the page the snap lands on.
  if (Ember::ScrollRect* scroll = scrollPages.Get()) scroll->StopMovement();
  // The tween starts from wherever the drag left the content. Its callbacks hold this, so the
  // target matters: destroying the component ends the tween before it writes again.
  Ember::Tween::To(std::function<float()>([this] { return Position(); }),
                   std::function<void(float)>([this](float p) { SetPosition(p); }),
                   pageFlipOffset * static_cast<float>(pageIndex), duration)
      .SetEase(Ember::Ease::InOutCubic)
      .SetTarget(this)
      .OnComplete([this, raiseFlipOver] {
        if (raiseFlipOver) event_FlipOver.Invoke();
      });
}

}  // namespace Vesmark
