#pragma once
// Lays a reward grid out by its number of cards: up to changeCountLimit cards flow freely
// (centred by the grid), more fill rows of at most constraintCount columns. Popups raise
// event_SonCountChange after refilling the grid; the layout follows 0.05 s later (scaled time),
// once the new cards are in place.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiEvent.h"

namespace Vesmark {

class ContentSizeApply : public Ember::Component {
  EMBER_COMPONENT(ContentSizeApply)
 public:
  static constexpr float kLayoutDelay = 0.05f;

  static void Fields(Ember::FieldList<ContentSizeApply>& f);

  int changeCountLimit = 2;
  Ember::GridConstraint constraint = Ember::GridConstraint::FixedColumnCount;
  int constraintCount = 4;
  Ember::UiEvent<> event_SonCountChange;
  Ember::Ref<Ember::GridLayoutGroup> gridLayoutGroup;  // the object's own when not named

  // Sets the grid's constraint from the number of children and rebuilds the layout at once.
  void Layout();

  void Start() override;
};

}  // namespace Vesmark
