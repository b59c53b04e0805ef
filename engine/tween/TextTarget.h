#pragma once
// A text a tween can type into (Tween::Text). The UI's Label is one; the tween module knows only
// this interface, so it needs nothing of the UI. The tween belongs to the object TextObject()
// names: it is killed with it, and found by it (Kill(&label)).
#include <string>

namespace Ember {

class Object;

class ITextTarget {
 public:
  virtual const std::string& Text() const = 0;
  virtual void SetText(std::string text) = 0;
  // Whether tags are styling, typed out whole, rather than characters.
  virtual bool RichText() const = 0;
  // The engine object whose life the text shares.
  virtual const Object& TextObject() const = 0;

 protected:
  ~ITextTarget() = default;
};

}  // namespace Ember
