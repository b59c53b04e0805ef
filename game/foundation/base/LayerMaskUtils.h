#pragma once
// Layer helpers. A layer mask has bit n set for layer n (0..31).
#include <cstdint>

namespace Ember {
class GameObject;
}

namespace Vesmark::LayerMaskUtils {

// Sets the layer of `root` and of every object below it, inactive ones included (a dying unit
// moves its whole body, disabled parts too, out of the battle's layers).
void SetLayerAllChildren(Ember::GameObject& root, int layer);

// Whether `mask` has the bit of `layer`; false for a layer outside 0..31.
bool Includes(std::uint32_t mask, int layer);

}  // namespace Vesmark::LayerMaskUtils
