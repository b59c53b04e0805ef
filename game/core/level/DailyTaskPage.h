#pragma once
// Held by the battle page for a daily-task panel the game does not have; it does nothing, and
// exists so the page's content can name it.
#include "engine/object/Component.h"

namespace Vesmark {

class DailyTaskPage : public Ember::Component {
  EMBER_COMPONENT(DailyTaskPage)
};

}  // namespace Vesmark
