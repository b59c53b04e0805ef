#pragma once
// Runs the layout protocol (LayoutInterfaces.h) over a subtree at once, then brings its
// Transforms in line. The canvas update does this for the boxes marked since the last update
// (UiModule); call it directly when sizes must be right before that (measuring a list just filled).
namespace Ember {

class RectTransform;

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform& root);
// Asks the next canvas update to lay this box out again (and the layout groups it feeds). The UI
// components mark themselves; code that changes what a layout depends on in some other way
// (a custom layout element's sizes) calls this.
void MarkLayoutForRebuild(RectTransform& rect);

}  // namespace LayoutRebuilder

}  // namespace Ember
