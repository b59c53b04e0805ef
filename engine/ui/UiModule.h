#pragma once
// The UI's engine-wide state: the virtual screen, the enabled canvases and selectables, the text
// measurer and the sprite size lookup; and the canvas update, which rebuilds layouts and brings
// every UI Transform in line with its box. The update runs in the Render stage each frame and
// before each pointer event the EventSystem handles; game code that needs sizes at once calls
// LayoutRebuilder::ForceRebuildLayoutImmediate.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"

namespace Ember {

class Canvas;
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

  void RegisterSelectable(Selectable& selectable);
  void UnregisterSelectable(Selectable& selectable);
  const std::vector<Selectable*>& Selectables() const { return selectables_; }

  // Layouts of every enabled root canvas, then its Transforms.
  void UpdateCanvases();

  // Glyph metrics for labels. The default estimates advances from the font size.
  const TextMeasurer& GetTextMeasurer() const { return *measurer_; }
  void SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer);

  // The pixel size of a sprite by name, for native sizes and preserved aspect ratios; none until
  // the renderer provides sprites.
  using SpriteSizeLookup = std::function<std::optional<Vec2>(std::string_view sprite)>;
  void SetSpriteSizeLookup(SpriteSizeLookup lookup) { spriteSizes_ = std::move(lookup); }
  std::optional<Vec2> SpriteSize(std::string_view sprite) const;

  Engine& GetEngine() const { return engine_; }

 private:
  Engine& engine_;
  // Canvases and selectables leave in OnDisable, which always runs before they are destroyed.
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<Selectable*> selectables_;
  long long nextEnableOrder_ = 1;
  std::unique_ptr<TextMeasurer> measurer_;
  SpriteSizeLookup spriteSizes_;
  int systemId_ = 0;
};

}  // namespace Ember
