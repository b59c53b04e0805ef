/*
 * Queues injected pointer, key and text events and, in the Input stage, turns them into handler
 * calls on game objects. A pointer event first moves its pointer: a raycast finds what lies below,
 * enter and exit calls follow, and a held pointer may drag; then the press, release or scroll acts
 * on that result. Key presses and text go to the selected object instead. Each pointer id keeps
 * its own state between events, from press through drag to release. The lists of keys and pointers
 * that changed stay readable until the next ProcessEvents.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiModule.h"

namespace Ember {

struct EventSystem::PointerState {
  PointerState(EventSystem* system, int id) : data(system) { data.pointerId = id; }
  PointerEventData data;
  bool pressed = false;
  bool placed = false;  // has had a position
};

namespace {

// Finds the nearest object that is at or above both, climbing from a. Null when either is null or
// they share no ancestor; EnterExit then walks all the way to the root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->Parent())
    for (GameObject* y = b; y; y = y->Parent())
      if (x == y) return x;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine), ui_(engine.GetModule<UiModule>()) {
  engine_.AddSystem(FrameStage::Input, "ui events", [this] { ProcessEvents(); });
}

// Defaulted here, where PointerState is a complete type, as destroying the owned states requires.
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->GetModule<EventSystem>() : nullptr;
}

// ---- injection ---------------------------------------------------------------------------------

void EventSystem::InjectPointerDown(int pointerId, Vec2 screenPosition, PointerButton button) {
  QueuedEvent e(QueuedEvent::Down);
  e.pointerId = pointerId;
  e.position = screenPosition;
  e.button = button;
  queue_.push_back(std::move(e));
}

void EventSystem::InjectPointerMove(int pointerId, Vec2 screenPosition) {
  QueuedEvent e(QueuedEvent::Move);
  e.pointerId = pointerId;
  e.position = screenPosition;
  queue_.push_back(std::move(e));
}

void EventSystem::InjectPointerUp(int pointerId, Vec2 screenPosition) {
  QueuedEvent e(QueuedEvent::Up);
  e.pointerId = pointerId;
  e.position = screenPosition;
  queue_.push_back(std::move(e));
}

void EventSystem::InjectScroll(int pointerId, Vec2 screenPosition, Vec2 delta) {
  QueuedEvent e(QueuedEvent::Scroll);
  e.pointerId = pointerId;
  e.position = screenPosition;
  e.delta = delta;
  queue_.push_back(std::move(e));
}

void EventSystem::InjectKey(std::string_view key) {
  QueuedEvent e(QueuedEvent::Key);
  e.text = CanonicalKey(key);
  queue_.push_back(std::move(e));
}

void EventSystem::InjectKeyUp(std::string_view key) {
  QueuedEvent e(QueuedEvent::KeyUp);
  e.text = CanonicalKey(key);
  queue_.push_back(std::move(e));
}

void EventSystem::InjectText(std::string text) {
  QueuedEvent e(QueuedEvent::Text);
  e.text = std::move(text);
  queue_.push_back(std::move(e));
}

// Folds case and synonyms so that injection and queries agree: "Escape", "ESC" and "back" all
// become "back". The lambda takes unsigned char because tolower is undefined for negative values
// other than EOF.
std::string EventSystem::CanonicalKey(std::string_view key) {
  std::string k(key);
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (k == "escape" || k == "esc") return "back";
  if (k == "return") return "enter";
  return k;
}

// ---- processing --------------------------------------------------------------------------------

void EventSystem::ProcessEvents() {
  keysDown_.clear();
  keysUp_.clear();
  pressedThisFrame_.clear();
  releasedThisFrame_.clear();
  // Events that handlers inject land in queue_ and wait for the next call, so the vector being
  // looped over does not change and an event that injects another cannot keep this frame running
  // forever.
  processing_.swap(queue_);
  queue_.clear();
  for (const QueuedEvent& e : processing_) Handle(e);
  processing_.clear();
}

EventSystem::PointerState& EventSystem::State(int pointerId) {
  for (auto& s : pointers_)
    if (s->data.pointerId == pointerId) return *s;
  pointers_.push_back(std::make_unique<PointerState>(this, pointerId));
  return *pointers_.back();
}

const EventSystem::PointerState* EventSystem::FindState(int pointerId) const {
  for (const auto& s : pointers_)
    if (s->data.pointerId == pointerId) return s.get();
  return nullptr;
}

void EventSystem::Handle(const QueuedEvent& e) {
  switch (e.type) {
    case QueuedEvent::Key:
      HandleKey(e.text);
      return;
    case QueuedEvent::KeyUp:
      keysUp_.push_back(e.text);
      return;
    case QueuedEvent::Text:
      HandleText(e.text);
      return;
    default:
      break;
  }
  // The previous event's handlers may have opened a page or moved a list.
  ui_.UpdateCanvases();
  PointerState& s = State(e.pointerId);
  switch (e.type) {
    case QueuedEvent::Down:
      if (s.pressed) {  // a lost release: end the old press where it is
        releasedThisFrame_.push_back(e.pointerId);
        Release(s);
      }
      MoveTo(s, e.position);
      pressedThisFrame_.push_back(e.pointerId);
      Press(s, e.button);
      break;
    case QueuedEvent::Move:
      MoveTo(s, e.position);
      break;
    case QueuedEvent::Up:
      // Moves while still pressed, so a drag gets its last step before the release. An Up with no
      // press only moves the pointer.
      MoveTo(s, e.position);
      if (s.pressed) {
        releasedThisFrame_.push_back(e.pointerId);
        Release(s);
      }
      break;
    case QueuedEvent::Scroll: {
      MoveTo(s, e.position);
      // Set just for this dispatch and cleared after it, so IsScrolling is false again for the
      // pointer's later events.
      s.data.scrollDelta = e.delta;
      s.data.Reset();
      ExecuteEvents::ExecuteHierarchy(s.data.pointerCurrentRaycast.gameObject.Get(), s.data, &IScrollHandler::OnScroll);
      s.data.scrollDelta = {};
      break;
    }
    default:
      break;
  }
}

void EventSystem::MoveTo(PointerState& s, Vec2 position) {
  PointerEventData& d = s.data;
  // The first position has nothing to differ from: a pointer first seen at (300, 200) gets a zero
  // delta, not a jump from the origin.
  d.delta = s.placed ? position - d.position : Vec2{};
  d.position = position;
  s.placed = true;
  GraphicRaycaster::RaycastAll(ui_, position, hits_);
  d.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  d.Reset();
  // Runs even without movement, since the UI may have changed under a still pointer.
  EnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
  if (d.IsPointerMoving()) {
    // A copy: a handler may leave or destroy what the pointer is over.
    moveTargets_.assign(d.hovered.begin(), d.hovered.end());
    for (const Ref<GameObject>& o : moveTargets_)
      ExecuteEvents::Execute(o.Get(), d, &IPointerMoveHandler::OnPointerMove);
    moveTargets_.clear();
  }
  if (s.pressed) Drag(s);
}

void EventSystem::Press(PointerState& s, PointerButton button) {
  PointerEventData& d = s.data;
  d.Reset();
  d.button = button;
  d.eligibleForClick = true;
  // MoveTo's delta spans the jump from where the pointer was last seen; a press starts from rest.
  d.delta = {};
  d.dragging = false;
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  // A Ref, since the deselect and down handlers called below may destroy the object.
  Ref<GameObject> over = d.pointerCurrentRaycast.gameObject;

  // A press outside the selected object (and its select handler) ends its selection.
  if (selected_ && ExecuteEvents::GetEventHandler<ISelectHandler>(over.Get()) != selected_.Get())
    SetSelectedGameObject(nullptr, d);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over.Get(), d, &IPointerDownHandler::OnPointerDown);
  GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
  // With no down handler, the click handler's object counts as pressed, so it is also what the
  // next press is compared with.
  if (!pressed) pressed = click;

  double now = engine_.GetTime().UnscaledTime();
  // The count grows while presses take the same object within kMultiClickSeconds of the previous
  // one: three quick presses give 1, 2, 3. A press cancelled by a drag leaves lastPress null, so
  // the one after it starts again at 1.
  bool again = pressed && pressed == d.lastPress.Get() && now - d.clickTime < kMultiClickSeconds;
  d.clickCount = again ? d.clickCount + 1 : 1;
  d.clickTime = now;

  d.pointerPress = pressed;
  d.rawPointerPress = over;
  d.pointerClick = click;
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.Get());
  s.pressed = true;
  if (d.pointerDrag)
    ExecuteEvents::Execute(d.pointerDrag.Get(), d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Drag(PointerState& s) {
  PointerEventData& d = s.data;
  if (!d.pointerDrag || !d.IsPointerMoving()) return;
  if (!d.dragging) {
    auto threshold = static_cast<float>(pixelDragThreshold);
    // Compares squared lengths. With a threshold of 10, a press at (100, 100) moved to (106, 107)
    // gives 85, below 100, and waits; (106, 108) gives 100 and begins the drag.
    if (d.useDragThreshold && (d.position - d.pressPosition).SqrLength() < threshold * threshold) return;
    d.dragging = true;
    // Once dragged, the release is no click, even when one object handles both.
    d.eligibleForClick = false;
    ExecuteEvents::Execute(d.pointerDrag.Get(), d, &IBeginDragHandler::OnBeginDrag);
  }
  if (d.pointerPress && d.pointerPress != d.pointerDrag) {
    // The drag belongs to something else (a list scrolling): the press is cancelled.
    ExecuteEvents::Execute(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
    // Cleared so that Release sends no second OnPointerUp and finds no click target.
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
  }
  ExecuteEvents::Execute(d.pointerDrag.Get(), d, &IDragHandler::OnDrag);
}

void EventSystem::Release(PointerState& s) {
  PointerEventData& d = s.data;
  d.Reset();
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  ExecuteEvents::Execute(d.pointerPress.Get(), d, &IPointerUpHandler::OnPointerUp);
  // Looked up again at the release point: pressing one button and letting go over another clicks
  // neither.
  GameObject* clickHere = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (d.eligibleForClick && d.pointerClick && d.pointerClick.Get() == clickHere)
    ExecuteEvents::Execute(d.pointerClick.Get(), d, &IPointerClickHandler::OnPointerClick);
  if (d.pointerDrag && d.dragging) {
    ExecuteEvents::ExecuteHierarchy(d.pointerCurrentRaycast.gameObject.Get(), d, &IDropHandler::OnDrop);
  }
  d.eligibleForClick = false;
  d.lastPress = d.pointerPress;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerClick = nullptr;
  // Comes after OnDrop and before dragging and pointerDrag are cleared, so OnEndDrag still sees
  // both.
  if (d.pointerDrag && d.dragging) ExecuteEvents::Execute(d.pointerDrag.Get(), d, &IEndDragHandler::OnEndDrag);
  d.dragging = false;
  d.pointerDrag = nullptr;
  s.pressed = false;
  // A finger lifted off the glass is over nothing; the mouse stays where it is.
  if (d.pointerId != kMousePointerId) EnterExit(d, nullptr);
}

// Moves the hover from pointerEnter to newEnter, sending exits from the old object upwards and
// enters from the new one upwards, both stopping below their common ancestor. From Page/A/Icon to
// Page/B, Icon and A are exited and B is entered, while Page stays hovered.
void EventSystem::EnterExit(PointerEventData& d, GameObject* newEnter) {
  GameObject* old = d.pointerEnter.Get();
  // There is no shared chain to keep when the pointer is over nothing now or its old object is
  // gone, so what is still hovered gets an exit. The swap empties hovered before any handler runs.
  if (!newEnter || !old) {
    std::vector<Ref<GameObject>> left;
    left.swap(d.hovered);
    for (auto& o : left) ExecuteEvents::Execute(o.Get(), d, &IPointerExitHandler::OnPointerExit);
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (old == newEnter) return;
  GameObject* common = CommonRoot(old, newEnter);
  if (old) {
    for (GameObject* t = old; t && t != common; t = t->Parent()) {
      ExecuteEvents::Execute(t, d, &IPointerExitHandler::OnPointerExit);
      std::erase_if(d.hovered, [t](const Ref<GameObject>& h) { return h.Get() == t || !h; });
    }
  }
  d.pointerEnter = newEnter;
  for (GameObject* t = newEnter; t && t != common; t = t->Parent()) {
    ExecuteEvents::Execute(t, d, &IPointerEnterHandler::OnPointerEnter);
    d.hovered.emplace_back(t);
  }
}

void EventSystem::HandleKey(const std::string& key) {
  keysDown_.push_back(key);
  // A handler may change the selection; submit, cancel and move still go to the object that had it
  // when the key arrived.
  Ref<GameObject> selected = selected_;
  KeyEventData keyData(this);
  keyData.key = key;
  ExecuteEvents::Execute(selected.Get(), keyData, &IKeyDownHandler::OnKeyDown);
  if (!keyData.Used() && selected) {
    BaseEventData data(this);
    if (key == "enter") {
      ExecuteEvents::Execute(selected.Get(), data, &ISubmitHandler::OnSubmit);
    } else if (key == "back") {
      ExecuteEvents::Execute(selected.Get(), data, &ICancelHandler::OnCancel);
    } else if (sendNavigationEvents && (key == "up" || key == "down" || key == "left" || key == "right")) {
      AxisEventData axis(this);
      axis.moveDir = key == "up"     ? MoveDirection::Up
                     : key == "down" ? MoveDirection::Down
                     : key == "left" ? MoveDirection::Left
                                     : MoveDirection::Right;
      axis.moveVector = key == "up"     ? Vec2{0, 1}
                        : key == "down" ? Vec2{0, -1}
                        : key == "left" ? Vec2{-1, 0}
                                        : Vec2{1, 0};
      ExecuteEvents::Execute(selected.Get(), axis, &IMoveHandler::OnMove);
    }
  }
  // Listeners hear the key even when the selected object used it.
  keyDown_.Invoke(key);
}

void EventSystem::HandleText(const std::string& text) {
  TextEventData data(this);
  data.text = text;
  ExecuteEvents::Execute(selected_.Get(), data, &ITextInputHandler::OnTextInput);
}

// ---- queries -----------------------------------------------------------------------------------

const PointerEventData* EventSystem::PointerData(int pointerId) const {
  const PointerState* s = FindState(pointerId);
  return s ? &s->data : nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
  const PointerState* s = FindState(pointerId);
  return s && s->pressed;
}

std::optional<Vec2> EventSystem::PointerPosition(int pointerId) const {
  const PointerState* s = FindState(pointerId);
  if (!s || !s->placed) return std::nullopt;
  return s->data.position;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerState* s = FindState(pointerId);
  return s && s->data.pointerEnter;
}

RaycastResult EventSystem::Raycast(Vec2 screenPoint) {
  // Canvases are brought up to date first, so the answer includes changes made since the last
  // event.
  ui_.UpdateCanvases();
  return GraphicRaycaster::Raycast(ui_, screenPoint);
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) {
  ui_.UpdateCanvases();
  GraphicRaycaster::RaycastAll(ui_, screenPoint, results);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  BaseEventData data(this);
  SetSelectedGameObject(object, data);
}

// Changes the selection, then tells the old object and the new one, in that order. selecting_
// turns away requests made from inside those handlers, which would otherwise nest one change in
// another. Selecting the current object again sends nothing.
void EventSystem::SetSelectedGameObject(GameObject* object, BaseEventData& data) {
  if (selecting_) {
    Log::Errorf("ui: selecting \"{}\" while the selection is changing; ignored", object ? object->Path() : "nothing");
    return;
  }
  if (object == selected_.Get()) return;
  selecting_ = true;
  Ref<GameObject> old = selected_;
  selected_ = object;
  ExecuteEvents::Execute(old.Get(), data, &IDeselectHandler::OnDeselect);
  ExecuteEvents::Execute(object, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

bool EventSystem::GetKeyUp(std::string_view key) const {
  std::string k = CanonicalKey(key);
  return std::find(keysUp_.begin(), keysUp_.end(), k) != keysUp_.end();
}

// Catches a tap that IsPointerDown misses: with Down and Up in the same frame, this and
// ReleasedThisFrame are both true afterwards, while the pointer is no longer pressed.
bool EventSystem::PressedThisFrame(int pointerId) const {
  return std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(), pointerId) != pressedThisFrame_.end();
}

bool EventSystem::ReleasedThisFrame(int pointerId) const {
  return std::find(releasedThisFrame_.begin(), releasedThisFrame_.end(), pointerId) != releasedThisFrame_.end();
}

bool EventSystem::GetKeyDown(std::string_view key) const {
  std::string k = CanonicalKey(key);
  return std::find(keysDown_.begin(), keysDown_.end(), k) != keysDown_.end();
}

}  // namespace Ember
