#include "engine/window/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"
#include "engine/window/DriverAllocations.h"
#include "engine/window/GlApi.h"
#include "engine/window/GlResources.h"
#include "engine/window/GlyphAtlas.h"
#include "engine/window/Letterbox.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/SpriteLibrary.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/WindowInput.h"

namespace Ember {

namespace {

constexpr Vec2 kReference{1080, 1920};
// How long one wait for the GPU lasts before it is asked again (a wait never gives up: a GPU
// that never finishes a frame has hung the game either way).
constexpr GLuint64 kFenceWaitNanoseconds = 1'000'000'000;

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

struct GameWindow::Impl {
  explicit Impl(Engine& e) : engine(e), input(e.GetModule<EventSystem>()) {}
  ~Impl() {
    if (systemId) engine.RemoveSystem(systemId);
    if (frameFence) Gl::DeleteSync(frameFence);
    engine.GetModule<UiModule>().SetSpriteSizeLookup(nullptr);
    // GL objects go while their context is still current.
    uiRenderer.reset();
    scene.reset();
    shaped.reset();
    atlas.reset();
    sprites.reset();
    white.reset();
    batch.reset();
    fonts.reset();
    DriverAllocations driverStop;
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Start(const WindowOptions& options, std::string& error);
  void SyncScreenSize();
  // A window position (points, origin at the top left) as a point of the picture's screen, and
  // whether it is on the picture rather than on a bar.
  Vec2 ToScreen(float x, float y, bool* onPicture = nullptr) const;
  void HandleEvent(const SDL_Event& e);
  void LimitFramesInFlight();

  Engine& engine;
  WindowInput input;
  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<FontSet> fonts;
  std::unique_ptr<TriangleBatch> batch;
  std::unique_ptr<GlTexture> white;
  std::unique_ptr<SceneRenderer> scene;
  std::unique_ptr<UiRenderer> uiRenderer;
  std::unique_ptr<GlyphAtlas> atlas;
  std::unique_ptr<ShapedTextCache> shaped;
  std::unique_ptr<SpriteLibrary> sprites;
  Letterbox picture;
  std::vector<Camera*> drawOrder;  // this frame's, kept so a steady frame allocates nothing
  GLsync frameFence = nullptr;     // the last frame shown, until the GPU has finished it
  int systemId = 0;
  bool closed = false;
  bool drawnOnce = false;
  WindowFrameStats stats;
};

bool GameWindow::Impl::Start(const WindowOptions& options, std::string& error) {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SdlError("cannot start SDL video");
    return false;
  }
  videoStarted = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Vec2 size = kReference;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (options.size) {
    size = *options.size;
  } else if (!driver || std::strcmp(driver, "offscreen") != 0) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
      size = FitWindowToScreen(kReference, {static_cast<float>(usable.w), static_cast<float>(usable.h)});
  }
  {
    DriverAllocations driverStart;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              static_cast<int>(size.x), static_cast<int>(size.y),
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      error =
          SdlError(fmt::format("cannot open a {}x{} window (video driver {})", size.x, size.y, driver ? driver : "none")
                       .c_str());
      return false;
    }
    SDL_SetWindowMinimumSize(window, 90, 160);
    context = SDL_GL_CreateContext(window);
    if (!context) {
      error = SdlError(
          fmt::format("cannot create an OpenGL 3.3 core context (video driver {})", driver ? driver : "none").c_str());
      return false;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
      error = SdlError("cannot make the OpenGL context current");
      return false;
    }
    if (!Gl::Load(error)) return false;
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  }

  // Drawn with the fonts the UI measures with (the same files, the same metrics).
  UiModule& ui = engine.GetModule<UiModule>();
  const FontMetrics* metrics = ui.Fonts();
  if (!metrics) {
    error = ui.FontError();
    return false;
  }
  fonts = FontSet::Open(*metrics, error);
  if (!fonts) return false;
  batch = std::make_unique<TriangleBatch>();
  if (!batch->Init(error)) return false;
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  white = std::make_unique<GlTexture>();
  white->Create(1, 1, whitePixel, false);
  scene = std::make_unique<SceneRenderer>();
  if (!scene->Init(*batch, white->Id(), error)) return false;
  atlas = std::make_unique<GlyphAtlas>(*fonts);
  atlas->Init();
  shaped = std::make_unique<ShapedTextCache>();
  sprites = std::make_unique<SpriteLibrary>(engine.GetResources().ContentDir());

  ui.SetSpriteSizeLookup([sprites = sprites.get()](std::string_view name) { return sprites->Size(name); });
  uiRenderer = std::make_unique<UiRenderer>();
  uiRenderer->Init(*batch, white->Id(), *atlas, *shaped, *sprites, *metrics);
  SyncScreenSize();
  Log::Infof("window: {}x{} pixels, {} ({})", static_cast<int>(engine.GetModule<CameraSystem>().ScreenWidth()),
             engine.GetModule<CameraSystem>().ScreenHeight(), reinterpret_cast<const char*>(Gl::GetString(GL_RENDERER)),
             driver ? driver : "?");
  return true;
}

void GameWindow::Impl::SyncScreenSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  if (w < 1 || h < 1) return;
  // The engine's screen is the picture, not the window: cameras and canvases lay out for the
  // letterboxed box and never see the bars.
  picture = Letterbox::Fit(kReference, w, h);
  CameraSystem& cameras = engine.GetModule<CameraSystem>();
  if (picture.width != cameras.ScreenWidth() || picture.height != cameras.ScreenHeight())
    engine.GetModule<UiModule>().SetScreenSize(picture.Size());
}

Vec2 GameWindow::Impl::ToScreen(float x, float y, bool* onPicture) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  const Vec2 drawable = WindowPointToScreen({x, y}, {static_cast<float>(ww), static_cast<float>(wh)},
                                            {static_cast<float>(dw), static_cast<float>(dh)});
  if (onPicture) *onPicture = picture.Contains(drawable);
  return picture.ToScreen(drawable);
}

void GameWindow::Impl::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed = true;
      input.LiftAll();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreenSize();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.LiftAll();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
      break;
    // SDL also turns touches into mouse events; those are already fingers here.
    // A press on a bar reaches nothing; a finger already down is followed wherever it goes, so
    // a drag off the picture still ends.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        bool onPicture = false;
        const Vec2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), &onPicture);
        if (onPicture) input.MouseDown(at);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        input.MouseUp(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
        input.MouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        bool onPicture = false;
        const Vec2 at = ToScreen(static_cast<float>(x), static_cast<float>(y), &onPicture);
        if (onPicture) input.MouseWheel(at, {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      bool onPicture = false;
      Vec2 at = ToScreen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh), &onPicture);
      auto finger = static_cast<std::int64_t>(e.tfinger.fingerId);
      if (finger == WindowInput::kMouse) finger = -2;  // keep clear of the mouse's slot
      if (e.type == SDL_FINGERDOWN) {
        if (onPicture) input.FingerDown(finger, at);
      } else if (e.type == SDL_FINGERMOTION) {
        input.FingerMove(finger, at);
      } else {
        input.FingerUp(finger, at);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode sym = e.key.keysym.sym;
      std::string name;
      if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        name = "back";
      } else if (sym < 32 || sym >= 127) {
        // Printable keys arrive as text; these are the ones that are not (enter, arrows ...).
        name = SDL_GetKeyName(sym);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      }
      input.Key(name, e.type == SDL_KEYDOWN, e.key.repeat != 0);
      break;
    }
    case SDL_TEXTINPUT:
      input.Text(e.text.text);
      break;
    default:
      break;
  }
}

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowOptions& options, std::string& error) {
  auto impl = std::make_unique<Impl>(engine);
  if (!impl->Start(options, error)) return nullptr;
  std::unique_ptr<GameWindow> window(new GameWindow(std::move(impl)));
  // The canvases are laid out by the UI module's own Render system: it must exist first so the
  // drawing comes after it.
  engine.GetModule<UiModule>();
  GameWindow* self = window.get();
  window->impl_->systemId = engine.AddSystem(FrameStage::Render, "window draw", [self] { self->Draw(); });
  return window;
}

bool GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) impl_->HandleEvent(e);
  return !impl_->closed;
}

void GameWindow::Draw() {
  Impl& m = *impl_;
  // The software renderer finishes setting itself up on the first frame drawn (see
  // DriverAllocations).
  std::optional<DriverAllocations> firstFrame;
  if (!m.drawnOnce) firstFrame.emplace();
  m.drawnOnce = true;
  m.SyncScreenSize();
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(m.window, &dw, &dh);
  const Letterbox& box = m.picture;
  Gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  Gl::DepthMask(GL_TRUE);
  Gl::StencilMask(0xFF);
  Gl::Disable(GL_SCISSOR_TEST);
  if (box.width != dw || box.height != dh) {
    Gl::ClearColor(0, 0, 0, 1);  // the bars
    Gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // Everything below, the cameras' clears included, stays inside the picture.
  Gl::Viewport(box.x, box.y, box.width, box.height);
  Gl::Enable(GL_SCISSOR_TEST);
  Gl::Scissor(box.x, box.y, box.width, box.height);
  m.batch->SetFrame({box.x, box.y, box.width, box.height});
  const int w = box.width, h = box.height;
  m.scene->BeginFrame();
  m.uiRenderer->BeginFrame();
  m.batch->ResetStats();

  std::vector<Camera*>& order = m.drawOrder;
  m.engine.GetModule<CameraSystem>().DrawOrder(order);
  if (order.empty() || order.front()->renderType != CameraRenderType::Base) {
    Gl::ClearColor(0, 0, 0, 1);
    Gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  for (const Camera* camera : order) {
    if (camera->renderType == CameraRenderType::Base) {
      const Color bg = camera->backgroundColor;
      Gl::ClearColor(bg.r, bg.g, bg.b, 1);
      Gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
      Gl::Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    m.scene->DrawCamera(m.engine, *camera, w, h);
    m.uiRenderer->DrawCanvases(m.engine, camera, w, h);
  }
  m.uiRenderer->DrawCanvases(m.engine, nullptr, w, h);
  m.uiRenderer->EndFrame();
  Gl::Disable(GL_SCISSOR_TEST);

  const SceneDrawStats& s = m.scene->Stats();
  const UiDrawStats& u = m.uiRenderer->Stats();
  m.stats = {static_cast<int>(order.size()),
             s.meshes + s.transparentMeshes,
             s.particles,
             s.lineSegments,
             s.outlines,
             u.images,
             u.labels,
             u.glyphs,
             m.batch->DrawCalls(),
             m.atlas->RasterisedCount(),
             m.shaped->ShapedCount()};
}

PixelImage GameWindow::Capture() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  PixelImage image;
  image.width = std::max(w, 0);
  image.height = std::max(h, 0);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  image.rgba.resize(stride * static_cast<std::size_t>(image.height));
  if (image.Empty()) return image;
  Gl::ReadBuffer(GL_BACK);
  Gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  Gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL counts rows from the bottom, pictures from the top: the rows swap in place. The picture is
  // opaque whatever alpha the blending left behind.
  std::vector<std::uint8_t> spare(stride);
  auto opaque = [stride](std::uint8_t* row) {
    for (std::size_t i = 3; i < stride; i += 4) row[i] = 255;
  };
  for (int y = 0; y < h / 2; ++y) {
    std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(y) * stride;
    std::uint8_t* bottom = image.rgba.data() + static_cast<std::size_t>(h - 1 - y) * stride;
    std::memcpy(spare.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, spare.data(), stride);
    opaque(top);
    opaque(bottom);
  }
  if (h % 2 != 0) opaque(image.rgba.data() + static_cast<std::size_t>(h / 2) * stride);
  return image;
}

void GameWindow::Present() {
  SDL_GL_SwapWindow(impl_->window);
  impl_->LimitFramesInFlight();
}

void GameWindow::Impl::LimitFramesInFlight() {
  // Swapping does not wait for the GPU on every driver: the software renderer queues frames
  // without end, and memory grows with the queue. Waiting for the frame before the one just
  // shown keeps at most one frame in flight while the next is recorded, whatever the driver and
  // its vertical sync do.
  if (frameFence) {
    GLenum status = Gl::ClientWaitSync(frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
    while (status == GL_TIMEOUT_EXPIRED) status = Gl::ClientWaitSync(frameFence, 0, kFenceWaitNanoseconds);
    Gl::DeleteSync(frameFence);
  }
  frameFence = Gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

Vec2 GameWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Letterbox GameWindow::Picture() const { return impl_->picture; }

std::string GameWindow::RendererName() const {
  const GLubyte* name = Gl::GetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

const WindowFrameStats& GameWindow::Stats() const { return impl_->stats; }

WindowInput& GameWindow::Input() { return impl_->input; }

}  // namespace Ember
