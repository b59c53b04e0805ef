#pragma once
// Runs the layout protocol (LayoutInterfaces.h) over a subtree at once, then brings its
// Transforms in line. The canvas update does this for every root canvas each frame; call it
// directly when sizes must be right before that (measuring a list just filled).
namespace Ember {

class RectTransform;

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform& root);

}  // namespace LayoutRebuilder

}  // namespace Ember
