#pragma once
// A post-processing volume: its profile (chosen by the graphics quality) and its weight, the
// state the volume-weight tween animates. The renderer has no post-processing pass yet, so
// nothing draws with it; it holds the values the game and the tests read.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"

namespace Vesmark {

class PostProcessVolume : public Ember::Component {
  EMBER_COMPONENT(PostProcessVolume)
 public:
  static void Fields(Ember::FieldList<PostProcessVolume>& f) {
    f.Add("profile", &PostProcessVolume::profile);
    f.Add("weight", &PostProcessVolume::weight);
  }

  std::string profile;  // a post-processing profile, by name
  float weight = 1;     // 0 (no effect) to 1 (full effect)
};

}  // namespace Vesmark
