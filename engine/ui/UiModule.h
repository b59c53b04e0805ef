#pragma once
// The UI's engine-wide state: the virtual screen, the enabled canvases and selectables, the text
// measurer and the sprite size lookup; and the canvas update, which lays out what changed.
//
// Layout runs only where something changed. What changes through a setter marks its box at once
// (LayoutRebuilder::MarkLayoutForRebuild): a label's text or style, a box's size, anchors or
// pivot, a UI object or layout component enabled or disabled (which is also how children are
// added and removed). What has no setter the canvas update notices by comparison: a root
// canvas's size (the screen, the scale), a box that changed parents, and a digest of each layout
// component's authored fields and of a layout group's children (their order included). A marked
// box is rebuilt from its layout root, the highest box above it whose sizes feed a layout group,
// so the group that places it is rebuilt too. The update runs in the Render stage each frame and
// before each pointer event the EventSystem handles; game code that needs sizes at once calls
// LayoutRebuilder::ForceRebuildLayoutImmediate.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"

namespace Ember {

class CameraSystem;
class Canvas;
class Component;
class FontMetrics;
class ILayoutWatched;
class RectTransform;
class Selectable;
class TextMeasurer;

class UiModule : public EngineModule {
 public:
  static constexpr Vec2 kDefaultScreenSize{1080, 1920};

  explicit UiModule(Engine& engine);
  ~UiModule() override;
  UiModule(const UiModule&) = delete;
  UiModule& operator=(const UiModule&) = delete;

  // The screen in pixels: the camera system's, so UI and cameras agree. Headless runs keep the
  // default; the window sets its drawable size.
  Vec2 ScreenSize() const;
  // Sizes below one pixel are bad input: logged, and the screen keeps its size. Rounded to
  // whole pixels.
  void SetScreenSize(Vec2 size);

  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  // Enabled canvases that sort on their own, bottom first (see Canvas for the order).
  const std::vector<Canvas*>& SortedCanvases();

  // Canvas groups enabled on active objects (CanvasGroup counts itself).
  int CanvasGroupCount() const { return canvasGroups_; }
  void CountCanvasGroup(int change) { canvasGroups_ += change; }

  void RegisterSelectable(Selectable& selectable);
  void UnregisterSelectable(Selectable& selectable);
  const std::vector<Selectable*>& Selectables() const { return selectables_; }

  // Notices the changes no setter reports, then rebuilds the layout of every marked box (from
  // its layout root) and brings the Transforms below it in line. Root canvases are placed again
  // (a camera canvas follows its camera).
  void UpdateCanvases();
  // Layout roots rebuilt by canvas updates since the module was made: still while nothing changes.
  long long LayoutRebuildCount() const { return rebuilds_; }

  // Glyph metrics for labels: the real font's (FontMetrics), opened on first use. Where the font
  // cannot be opened, one error line says why and advances are estimated from the font size.
  const TextMeasurer& GetTextMeasurer() const;
  // The real font's metrics; none when the font cannot be opened, and then FontError says why.
  const FontMetrics* Fonts() const;
  const std::string& FontError() const { return fontError_; }
  // Replaces the measurer (tests use simple metrics); null goes back to the real font. Every
  // label measures again.
  void SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer);
  // Changes whenever the measurer is replaced, so labels know their measurements are stale.
  std::uint64_t MeasurerVersion() const { return measurerVersion_; }

  // Layout bookkeeping, called by the UI components themselves (see the top of this file).
  void MarkLayoutDirty(RectTransform& rect);
  void RegisterRect(RectTransform& rect);
  void UnregisterRect(RectTransform& rect);
  void RegisterLayoutWatch(Component& component, const ILayoutWatched& watched);
  void UnregisterLayoutWatch(const Component& component);
  // For LayoutRebuilder: marks inside the subtree being rebuilt are what the rebuild itself does.
  const RectTransform* BeginRebuild(const RectTransform& root);
  void EndRebuild(const RectTransform* previous) { rebuildRoot_ = previous; }

  // The pixel size of a sprite by name, for native sizes and preserved aspect ratios; none until
  // the renderer provides sprites.
  using SpriteSizeLookup = std::function<std::optional<Vec2>(std::string_view sprite)>;
  void SetSpriteSizeLookup(SpriteSizeLookup lookup) { spriteSizes_ = std::move(lookup); }
  std::optional<Vec2> SpriteSize(std::string_view sprite) const;

  Engine& GetEngine() const { return engine_; }

 private:
  Engine& engine_;
  CameraSystem& cameras_;  // made first, so it outlives this module
  // Canvases and selectables leave in OnDisable, which always runs before they are destroyed.
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<Selectable*> selectables_;
  long long nextEnableOrder_ = 1;
  int canvasGroups_ = 0;

  void DetectLayoutChanges();
  bool SuppressedByRebuild(const RectTransform& rect) const;

  // Opened on first use: an engine that never measures text never reads the font.
  mutable std::unique_ptr<FontMetrics> fonts_;
  mutable std::unique_ptr<TextMeasurer> fallback_;
  mutable bool fontsTried_ = false;
  mutable std::string fontError_;
  std::unique_ptr<TextMeasurer> measurer_;  // set by SetTextMeasurer; else the font's
  std::uint64_t measurerVersion_ = 1;
  SpriteSizeLookup spriteSizes_;
  int systemId_ = 0;

  struct Watch {
    const Component* component;
    const ILayoutWatched* watched;
    std::uint64_t digest;
  };
  // Enabled boxes and layout components leave in OnDisable, which runs before they are destroyed.
  std::vector<RectTransform*> rects_;
  std::vector<Watch> watches_;
  // Boxes marked since the last update; they may be destroyed meanwhile.
  std::vector<Ref<RectTransform>> dirty_;
  std::vector<std::pair<int, RectTransform*>> roots_;  // depth, layout root: scratch of the update
  const RectTransform* rebuildRoot_ = nullptr;
  long long rebuilds_ = 0;
  long long pass_ = 0;
};

}  // namespace Ember
