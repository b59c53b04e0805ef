#pragma once
// The weight of a post-processing volume, the state the volume-weight tween animates. The
// renderer has no post-processing pass yet, so nothing draws with it; it holds the value the
// game and the tests read.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"

namespace Vesmark {

class PostProcessVolume : public Ember::Component {
  EMBER_COMPONENT(PostProcessVolume)
 public:
  static void Fields(Ember::FieldList<PostProcessVolume>& f) { f.Add("weight", &PostProcessVolume::weight); }

  float weight = 1;  // 0 (no effect) to 1 (full effect)
};

}  // namespace Vesmark
