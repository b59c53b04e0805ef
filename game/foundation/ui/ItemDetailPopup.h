#pragma once
// The small detail popup shared by cards, counters and buff icons: a title, a body, and a box
// placed at a world position kept on screen. Callers show it (State true) and fill it
// (UpdateUI); it hides itself on the first press of the primary pointer anywhere on the screen
// once it has been shown for startHideTime (scaled time, so a paused battle cannot close it),
// which keeps the press that opened it from closing it again.
//
// The placement expects the popup's pivot at the middle of its bottom edge.
#include <string>

#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "game/foundation/ui/UIPage.h"

namespace Ember {
class Label;
class RectTransform;
}  // namespace Ember

namespace Vesmark {

class ItemDetailPopup : public UIPage {
  EMBER_COMPONENT(ItemDetailPopup)
 public:
  static void Fields(Ember::FieldList<ItemDetailPopup>& f);

  Ember::Ref<Ember::Label> itemNameTMP;  // none: the popup has no title
  Ember::Ref<Ember::Label> introTMP;
  Ember::Ref<Ember::RectTransform> detailPopupRect;  // the box whose layout is rebuilt
  float startHideTime = 0.1f;
  bool isShow = false;
  bool canHide = false;
  float hideTimer = 0;

  // Places the popup at the world position (kept on screen through the UI camera), marks it shown
  // and writes the texts; configured line breaks ("\n" as two characters) become line feeds.
  void UpdateUI(const std::string& name, const std::string& intro, Ember::Vec3 worldPosition);

  void Update() override;

 private:
  void Place(Ember::Vec3 worldPosition);
};

}  // namespace Vesmark
