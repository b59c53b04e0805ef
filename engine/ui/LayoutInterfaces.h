#pragma once
// The layout protocol. A rebuild runs per axis, horizontal first (a label's height depends on
// the width it was given): every layout element of the subtree computes its sizes, children
// before parents; then every controller sets sizes and positions, parents before children, a
// self controller (ContentSizeFitter) before the layout groups of its own object.
#include <bit>
#include <cstdint>

namespace Ember {

// Something with sizes a layout can use: minimum, preferred and flexible (a share of the space
// left over). A negative value means "no opinion"; among the elements of one object the highest
// priority with an opinion wins.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

// Sets the sizes and positions of boxes: its children's (a layout group) or its own.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller of its own box; runs before the other controllers on its object.
class ILayoutSelfController : public ILayoutController {};

// An object a layout group leaves alone when it says so.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool IgnoreLayout() const = 0;
};

// A layout component with authored fields that code may write directly (no setter marks the
// layout): while it is enabled, the canvas update compares this digest of what its layout
// depends on each frame, and a change rebuilds its box's layout.
class ILayoutWatched {
 public:
  virtual ~ILayoutWatched() = default;
  virtual std::uint64_t LayoutDigest() const = 0;
};

// A 64-bit mix of the values a digest is made of, one word at a time (it runs every frame).
class LayoutDigestBuilder {
 public:
  LayoutDigestBuilder& Add(std::uint64_t v) {
    hash_ = (std::rotl(hash_, 5) ^ v) * 0x9E3779B97F4A7C15ull;
    return *this;
  }
  LayoutDigestBuilder& Add(float v) { return Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
  LayoutDigestBuilder& Add(int v) { return Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  LayoutDigestBuilder& Add(bool v) { return Add(static_cast<std::uint64_t>(v ? 1 : 2)); }
  LayoutDigestBuilder& Add(const void* p) {
    return Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0x243F6A8885A308D3ull;
};

}  // namespace Ember
