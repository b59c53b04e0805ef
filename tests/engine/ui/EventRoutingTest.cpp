// The event system: which object a pointer lands on, what canvas groups do to that, the order of
// pointer events through a press, a click, a drag and a drop, and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Ember {
namespace {

using Journal = std::vector<std::string>;
using UiTest::kScreenCentre;

// Journals the positions of a drag and what the pointer ended over.
struct Follower : Component, IDragHandler, IEndDragHandler {
  EMBER_COMPONENT(Follower)
 public:
  void OnDrag(PointerEventData& e) override { positions.push_back(e.position); }
  void OnEndDrag(PointerEventData& e) override {
    endOver = e.pointerCurrentRaycast.IsValid() ? e.pointerCurrentRaycast.gameObject->Name() : "nothing";
  }
  std::vector<Vec2> positions;
  std::string endOver;
};

// A scrolling list: a drag handler without clicks.
struct List : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  EMBER_COMPONENT(List)
 public:
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData&) override {}
  void OnEndDrag(PointerEventData&) override { ++ends; }
  int begins = 0, ends = 0;
};

// Destroys its object when pressed.
struct SelfDestruct : Component, IPointerDownHandler {
  EMBER_COMPONENT(SelfDestruct)
 public:
  void OnPointerDown(PointerEventData&) override { GetEngine().DestroyImmediate(&GetGameObject()); }
};

// Counts the pointer moves over its object and keeps the last position.
struct MoveCounter : Component, IPointerMoveHandler {
  EMBER_COMPONENT(MoveCounter)
 public:
  void OnPointerMove(PointerEventData& e) override {
    ++moves;
    last = e.position;
  }
  int moves = 0;
  Vec2 last;
};

class EventRouting : public UiTest::UiFixture {
 protected:
  // A 200x200 image at `centre` (from the canvas centre) that journals its events.
  GameObject& Target(const std::string& name, GameObject* parent = nullptr, Vec2 centre = {}, Vec2 size = {200, 200}) {
    Image& image = Picture(name, parent, centre, size);
    image.GetGameObject().AddComponent<UiTest::PointerJournal>(&journal);
    return image.GetGameObject();
  }
  std::string TopAt(Vec2 point) {
    RaycastResult hit = events.Raycast(point);
    return hit.IsValid() ? hit.gameObject->Name() : std::string("nothing");
  }
  Journal Take() {
    Journal out;
    out.swap(journal);
    return out;
  }

  Journal journal;
};

TEST_F(EventRouting, ThePointerLandsOnTheTopmostTarget) {
  // Later siblings draw over earlier ones, children over their parents.
  GameObject& back = Target("Back", nullptr, {}, {800, 800});
  Target("Front", nullptr, {100, 0});
  Target("Child", &back, {-200, 0}, {100, 100});
  // A graphic that is no raycast target lets the pointer through.
  Picture("Glass", nullptr, {-200, 0}, {300, 300}).raycastTarget = false;
  // A nested canvas that sorts on its own comes over the rest of its parent canvas.
  GameObject& popup = Target("Popup", nullptr, {0, 300}, {200, 200});
  Target("Cover", nullptr, {0, 300}, {400, 400});
  auto* popupCanvas = popup.AddComponent<Canvas>();
  popupCanvas->overrideSorting = true;
  popupCanvas->sortingOrder = 5;

  struct Case {
    Vec2 offset;
    const char* top;
  };
  const Case cases[] = {
      {.offset = {100, 0}, .top = "Front"},   // over Back
      {.offset = {-200, 0}, .top = "Child"},  // over its parent, under Glass
      {.offset = {-300, -300}, .top = "Back"},
      {.offset = {0, 300}, .top = "Popup"},    // its own sorting order beats the later Cover
      {.offset = {150, 300}, .top = "Cover"},  // outside the popup
      {.offset = {500, 0}, .top = "nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    EXPECT_EQ(TopAt(kScreenCentre + c.offset), c.top);
  }

  // Only the topmost target and its parents hear a tap.
  Tap(kScreenCentre + Vec2{-200, 0});
  EXPECT_EQ(Take(), (Journal{"Child.enter", "Back.enter", "Child.down", "Child.up", "Child.click1", "Child.exit",
                             "Back.exit"}));

  // Between root canvases the higher sorting order wins, then the canvas enabled later.
  RectTransform& secondRoot = CreateUiObject(engine, "Second");
  secondRoot.GetGameObject().AddComponent<Canvas>();
  Target("OnSecond", &secondRoot.GetGameObject(), {100, 0});
  EXPECT_EQ(TopAt(kScreenCentre + Vec2{100, 0}), "OnSecond");
  canvas.sortingOrder = 1;
  EXPECT_EQ(TopAt(kScreenCentre + Vec2{100, 0}), "Front");
}

TEST_F(EventRouting, CanvasGroupsBlockOrPassThePointerAndLockInteraction) {
  int clicks = 0;
  GameObject& buttonObject = Target("Button");
  auto* button = buttonObject.AddComponent<Button>();
  button->onClick.AddListener([&clicks] { ++clicks; });
  // A full-screen shade over the button, as a popup's backdrop.
  RectTransform& shade = Box("Shade", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  shade.GetGameObject().AddComponent<Image>();
  auto* shadeGroup = shade.GetGameObject().AddComponent<CanvasGroup>();

  Tap(kScreenCentre);
  EXPECT_EQ(clicks, 0) << "the shade takes the tap";
  EXPECT_TRUE(Take().empty());

  shadeGroup->blocksRaycasts = false;
  Tap(kScreenCentre);
  EXPECT_EQ(clicks, 1) << "a shade that blocks no raycasts lets the tap through";
  Take();
  Frames(30);  // not a double click

  // A group above the button that is not interactable: the pointer still lands on it, but the
  // button does not act.
  RectTransform& panel = Box("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  buttonObject.GetTransform().SetParent(&panel.GetTransform(), true);
  auto* panelGroup = panel.GetGameObject().AddComponent<CanvasGroup>();
  panelGroup->interactable = false;
  Tap(kScreenCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Take(), (Journal{"Button.enter", "Button.down", "Button.up", "Button.click1", "Button.exit"}));

  // A blocking group below one that ignores its parents' groups still blocks hits inside it.
  panelGroup->interactable = true;
  panelGroup->blocksRaycasts = false;
  EXPECT_EQ(TopAt(kScreenCentre), "nothing");
  auto* own = buttonObject.AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(TopAt(kScreenCentre), "Button");
  Tap(kScreenCentre);
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventRouting, DragBeginsPastTheThresholdEndsOnReleaseAndNeverClicks) {
  Target("Card", nullptr, {-300, 0});
  Target("Slot", nullptr, {300, 0});
  Vec2 card = kScreenCentre + Vec2{-300, 0}, slot = kScreenCentre + Vec2{300, 0};

  // Within the threshold (10 px) a moved press is still a click.
  Drag(card, card + Vec2{6, 6}, 2);
  EXPECT_EQ(Take(), (Journal{"Card.enter", "Card.down", "Card.up", "Card.click1", "Card.exit"}));

  Drag(card, slot, 4);
  Journal j = Take();
  // Steps of 150 px: the first leaves the card and begins the drag, the last enters the slot.
  Journal expected{"Card.enter", "Card.down", "Card.exit", "Card.beginDrag", "Card.drag",    "Card.drag", "Card.drag",
                   "Slot.enter", "Card.drag", "Card.up",   "Slot.drop Card", "Card.endDrag", "Slot.exit"};
  EXPECT_EQ(j, expected);

  // The drag data names the pointer's position and what is under it at each step.
  GameObject& dragged = Target("Dragged", nullptr, {0, -400});
  auto* follower = dragged.AddComponent<Follower>();
  Vec2 from = kScreenCentre + Vec2{0, -400};
  Drag(from, slot, 2);
  ASSERT_EQ(follower->positions.size(), 2u);
  UiTest::ExpectNear(follower->positions.back(), slot);
  EXPECT_EQ(follower->endOver, "Slot");
}

TEST_F(EventRouting, ADragTakenByAParentCancelsTheChildsPress) {
  // A scrolling list (drag handler) holding a button (click handler): dragging the list from the
  // button must not click it.
  GameObject& list = Picture("List", nullptr, {}, {800, 800}).GetGameObject();
  auto* listHandler = list.AddComponent<List>();
  auto* item = Picture("Item", &list, {}, {200, 200}).GetGameObject().AddComponent<Button>();
  int clicks = 0;
  item->onClick.AddListener([&clicks] { ++clicks; });

  events.InjectPointerDown(0, kScreenCentre);
  Frames(1);
  EXPECT_TRUE(item->IsPointerDown());
  for (int i = 1; i <= 4; ++i) {
    events.InjectPointerMove(0, kScreenCentre + Vec2{0, 50.0f * static_cast<float>(i)});
    Frames(1);
  }
  EXPECT_EQ(listHandler->begins, 1);
  EXPECT_FALSE(item->IsPointerDown()) << "the drag cancelled the press";
  events.InjectPointerUp(0, kScreenCentre + Vec2{0, 200});
  Frames(1);
  EXPECT_EQ(listHandler->ends, 1);
  EXPECT_EQ(clicks, 0);
  // A tap without moving still clicks it.
  Tap(kScreenCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, ClicksCountRepeatsWithinAShortTime) {
  Target("Button");
  Tap(kScreenCentre);
  Tap(kScreenCentre);  // two frames later
  Frames(30);          // half a second apart
  Tap(kScreenCentre);
  Journal j = Take();
  Journal clicks;
  for (const auto& e : j)
    if (e.rfind("Button.click", 0) == 0) clicks.push_back(e);
  EXPECT_EQ(clicks, (Journal{"Button.click1", "Button.click2", "Button.click1"}));
}

TEST_F(EventRouting, APressLostWithoutReleaseEndsBeforeTheNextOne) {
  Target("Button");
  events.InjectPointerDown(0, kScreenCentre);
  Frames(1);
  events.InjectPointerDown(0, kScreenCentre);
  events.InjectPointerUp(0, kScreenCentre);
  Frames(1);
  EXPECT_EQ(Take(), (Journal{"Button.enter", "Button.down", "Button.up", "Button.click1", "Button.exit", "Button.enter",
                             "Button.down", "Button.up", "Button.click2", "Button.exit"}));
}

TEST_F(EventRouting, AHandlerDestroyingItsObjectMidPressIsSafe) {
  GameObject& doomed = Target("Doomed");
  doomed.AddComponent<SelfDestruct>();
  Ref<GameObject> handle(&doomed);
  Tap(kScreenCentre);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Take(), (Journal{"Doomed.enter", "Doomed.down"}));
}

TEST_F(EventRouting, PressesAnywhereAreReadableForTheirFrame) {
  // Over nothing at all: code that closes a popup on any touch still sees it.
  events.InjectPointerDown(0, {10, 10});
  Frames(1);
  EXPECT_TRUE(events.PressedThisFrame(0));
  EXPECT_FALSE(events.PressedThisFrame(EventSystem::kMousePointerId));
  EXPECT_TRUE(events.IsPointerDown(0));
  events.InjectPointerMove(0, {30, 10});
  Frames(1);
  EXPECT_FALSE(events.PressedThisFrame(0));
  EXPECT_FALSE(events.ReleasedThisFrame(0));
  events.InjectPointerUp(0, {30, 10});
  Frames(1);
  EXPECT_TRUE(events.ReleasedThisFrame(0));
  EXPECT_FALSE(events.IsPointerDown(0));
  EXPECT_EQ(events.PointerPosition(0), (Vec2{30, 10}));
}

TEST_F(EventRouting, MovesReachEveryObjectThePointerIsOver) {
  // A touch surface and the panel it sits in both hear moves, pressed or not.
  Image& panel = Picture("Panel", nullptr, {}, {800, 800});
  auto* panelMoves = panel.GetGameObject().AddComponent<MoveCounter>();
  auto* surfaceMoves =
      Picture("Surface", &panel.GetGameObject(), {}, {200, 200}).GetGameObject().AddComponent<MoveCounter>();
  const int mouse = EventSystem::kMousePointerId;
  events.InjectPointerMove(mouse, kScreenCentre);  // the first position is no move
  events.InjectPointerMove(mouse, kScreenCentre + Vec2{5, 0});
  events.InjectPointerMove(mouse, kScreenCentre + Vec2{5, 0});  // nor is standing still
  Frames(1);
  EXPECT_EQ(surfaceMoves->moves, 1);
  EXPECT_EQ(panelMoves->moves, 1);

  events.InjectPointerDown(0, kScreenCentre);
  events.InjectPointerMove(0, kScreenCentre + Vec2{20, 20});
  events.InjectPointerMove(0, kScreenCentre + Vec2{300, 0});  // off the surface, still on the panel
  Frames(1);
  EXPECT_EQ(surfaceMoves->moves, 2);
  EXPECT_EQ(panelMoves->moves, 3);
  UiTest::ExpectNear(panelMoves->last, kScreenCentre + Vec2{300, 0});
}

TEST_F(EventRouting, TheBackKeyIsReadableForTheFrameAndPublished) {
  Journal keys;
  events.OnKeyDown().AddListener([&keys](const std::string& k) { keys.push_back(k); });
  events.InjectBackKey();
  events.InjectKey("Escape");  // the desktop's back
  EXPECT_FALSE(events.GetKeyDown("back")) << "queued until the input stage";
  Frames(1);
  EXPECT_TRUE(events.GetKeyDown("back"));
  EXPECT_TRUE(events.GetKeyDown("escape"));
  EXPECT_EQ(keys, (Journal{"back", "back"}));
  EXPECT_FALSE(events.GetKeyUp("back"));
  events.InjectKeyUp("escape");
  Frames(1);
  EXPECT_FALSE(events.GetKeyDown("back"));
  EXPECT_TRUE(events.GetKeyUp("back"));
  EXPECT_EQ(keys.size(), 2u) << "a release is not a press";
}

}  // namespace
}  // namespace Ember
