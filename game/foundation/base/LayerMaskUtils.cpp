/*
 * Applies a layer to a whole object tree by recursion and tests layers against bit masks.
 */
#include "game/foundation/base/LayerMaskUtils.h"

#include "engine/object/GameObject.h"

namespace Vesmark::LayerMaskUtils {

void SetLayerAllChildren(Ember::GameObject& root, int layer) {
  root.SetLayer(layer);
  for (int i = 0; i < root.ChildCount(); ++i) SetLayerAllChildren(*root.Child(i), layer);
}

bool Includes(std::uint32_t mask, int layer) {
  // Checked first, since shifting by a negative or too large count is undefined.
  if (layer < 0 || layer >= Ember::kLayerCount) return false;
  return (mask >> layer) & 1u;
}

}  // namespace Vesmark::LayerMaskUtils
