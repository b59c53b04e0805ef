/*
 * Checks the EventBus, which calls listeners by event name and keeps one data value per name
 * beside them. An emit runs its listeners before it returns, so the tests compare a trace or a
 * counter straight afterwards. The fixture tests cover call order, changes to the listener list in
 * the middle of an emit, and the cap on nesting. The data tests show that a listener receives only
 * the name and the bus, and fetches the value itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/events/EventBus.h"

namespace Ember {
namespace {

// A bus whose listeners write what they saw into one trace.
class EventBusFixture : public ::testing::Test {
 protected:
  // The tag is copied into the listener because the argument is gone by the time an event fires.
  // Each call adds one "tag:event" entry, and the returned id lets a test stop the listener later.
  ListenerId Record(const std::string& eventName, const std::string& tag) {
    return bus_.StartListening(
        eventName, [this, tag](std::string_view name, EventBus&) { trace_.push_back(tag + ":" + std::string(name)); });
  }

  EventBus bus_;
  std::vector<std::string> trace_;
};

TEST_F(EventBusFixture, CallsListenersOfThatEventInTheOrderTheyStarted) {
  Record("hit", "a");
  Record("other", "x");
  Record("hit", "b");
  Record("hit", "c");
  EXPECT_TRUE(bus_.Emit("hit"));
  EXPECT_EQ(trace_, (std::vector<std::string>{"a:hit", "b:hit", "c:hit"}));
  trace_.clear();
  // An emit that nobody hears still counts as done; false is kept for one that was dropped.
  EXPECT_TRUE(bus_.Emit("nobody-listens"));
  EXPECT_TRUE(trace_.empty());
}

TEST_F(EventBusFixture, StopListeningRemovesOnlyThatListener) {
  const ListenerId a = Record("hit", "a");
  Record("hit", "b");
  EXPECT_NE(a, kNoListener);
  // An id works only together with the event it was registered for. The repeated stop below
  // returns false as well, since the listener is already gone.
  EXPECT_FALSE(bus_.StopListening("other", a));
  EXPECT_TRUE(bus_.StopListening("hit", a));
  EXPECT_FALSE(bus_.StopListening("hit", a));
  EXPECT_EQ(bus_.ListenerCount("hit"), 1u);
  bus_.Emit("hit");
  EXPECT_EQ(trace_, (std::vector<std::string>{"b:hit"}));
}

TEST_F(EventBusFixture, ListenersStartingAndStoppingDuringAnEmitDoNotBreakTheWalk) {
  // Both ids are declared before the lambda, which captures them by reference: they get their
  // values only once StartListening has returned, and that is before the emit.
  ListenerId self = kNoListener;
  ListenerId later = kNoListener;
  Record("hit", "first");
  // Stops itself and the listener after it, and starts a new one.
  self = bus_.StartListening("hit", [&](std::string_view, EventBus& bus) {
    trace_.push_back("stopper");
    EXPECT_TRUE(bus.StopListening("hit", self));
    EXPECT_TRUE(bus.StopListening("hit", later));
    // The new listener joins the list but is not called by the emit under way; it first appears in
    // the second trace, after "last".
    Record("hit", "new");
  });
  later = Record("hit", "later");
  Record("hit", "last");

  bus_.Emit("hit");
  EXPECT_EQ(trace_, (std::vector<std::string>{"first:hit", "stopper", "last:hit"}));
  trace_.clear();
  bus_.Emit("hit");
  EXPECT_EQ(trace_, (std::vector<std::string>{"first:hit", "last:hit", "new:hit"}));
}

TEST_F(EventBusFixture, NestedEmitsRunInsideTheOuterOne) {
  bus_.StartListening("outer", [&](std::string_view, EventBus& bus) {
    trace_.push_back("outer-begin");
    bus.Emit("inner");
    trace_.push_back("outer-end");
  });
  Record("inner", "i");
  bus_.Emit("outer");
  EXPECT_EQ(trace_, (std::vector<std::string>{"outer-begin", "i:inner", "outer-end"}));
}

TEST_F(EventBusFixture, NestingBeyondTheCapIsDroppedWithOneError) {
  LogCapture log;
  int calls = 0;
  int dropped = 0;
  bus_.StartListening("echo", [&](std::string_view name, EventBus& bus) {
    ++calls;
    // Each call emits its own event again, so the depth grows until the cap. Only the innermost
    // call sees its emit refused; the levels above it get true because their own emits ran, which
    // is why dropped ends at 1.
    if (!bus.Emit(name)) ++dropped;
  });
  EXPECT_TRUE(bus_.Emit("echo"));
  EXPECT_EQ(calls, EventBus::kMaxEmitDepth);
  EXPECT_EQ(dropped, 1);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'echo'"));

  // The depth unwound: the next emit runs in full again.
  log.Clear();
  calls = 0;
  bus_.Emit("echo");
  EXPECT_EQ(calls, EventBus::kMaxEmitDepth);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(EventBusFixture, ListenerThrowingLeavesTheDepthUnwound) {
  bus_.StartListening("boom", [](std::string_view, EventBus&) { throw 7; });
  // Runs one more time than the cap allows levels. If each throw left the depth one higher, the
  // last emit would be dropped and return false instead of throwing.
  for (int i = 0; i < EventBus::kMaxEmitDepth + 1; ++i) EXPECT_THROW(bus_.Emit("boom"), int);
  Record("fine", "f");
  EXPECT_TRUE(bus_.Emit("fine"));
  EXPECT_EQ(trace_, (std::vector<std::string>{"f:fine"}));
}

TEST(EventBusData, ListenersReadTheValueSetBeforeTheEmit) {
  EventBus bus;
  using Point = std::array<float, 3>;
  std::optional<Point> seen;
  bus.StartListening("landed", [&](std::string_view name, EventBus& b) { seen = b.GetData<Point>(name); });
  bus.SetData("landed", Point{1.0f, 2.5f, -3.0f});
  bus.Emit("landed");
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(*seen, (Point{1.0f, 2.5f, -3.0f}));
  // The value stays for later readers and outlives the listeners.
  EXPECT_TRUE(bus.HasData("landed"));
  EXPECT_FALSE(bus.HasData("never-set"));
  // The untyped read returns a pointer, null when the name has no value, while the typed read
  // returns an optional.
  EXPECT_EQ(bus.GetData("never-set"), nullptr);
}

TEST(EventBusData, TypedReadsMatchTheStoredTypeExactly) {
  EventBus bus;
  bus.SetData("int", 3);
  bus.SetData("float", 2.5f);
  bus.SetData("flag", true);
  // Literals and string views are stored as std::string, so both are read back under that one
  // type.
  bus.SetData("literal", "text");
  bus.SetData("view", std::string_view("viewed"));
  bus.SetData("any", std::any(std::string("boxed")));

  EXPECT_EQ(bus.GetData<int>("int"), 3);
  // No conversion takes place: an int is not readable as a float, nor a float as a double.
  EXPECT_EQ(bus.GetData<float>("int"), std::nullopt);
  EXPECT_EQ(bus.GetData<float>("float"), 2.5f);
  EXPECT_EQ(bus.GetData<double>("float"), std::nullopt);
  EXPECT_EQ(bus.GetData<bool>("flag"), true);
  EXPECT_EQ(bus.GetData<std::string>("literal"), "text");
  EXPECT_EQ(bus.GetData<std::string>("view"), "viewed");
  // A std::any is unwrapped, not stored inside another.
  EXPECT_EQ(bus.GetData<std::string>("any"), "boxed");
  EXPECT_EQ(bus.GetData<int>("missing"), std::nullopt);

  // One value per name: setting another type replaces it; clearing removes it.
  bus.SetData("int", std::string("now text"));
  EXPECT_EQ(bus.GetData<int>("int"), std::nullopt);
  EXPECT_EQ(bus.GetData<std::string>("int"), "now text");
  bus.ClearData("int");
  EXPECT_FALSE(bus.HasData("int"));
}

// Listeners and data share a name but not a lifetime: clearing the value leaves the listener in
// place, and stopping the listener leaves the value.
TEST(EventBusData, DataSurvivesListenersStoppingAndListenersSurviveClearing) {
  EventBus bus;
  int calls = 0;
  const ListenerId id = bus.StartListening("score", [&](std::string_view, EventBus&) { ++calls; });
  bus.SetData("score", 10);
  bus.ClearData("score");
  bus.Emit("score");
  EXPECT_EQ(calls, 1);
  bus.SetData("score", 11);
  EXPECT_TRUE(bus.StopListening("score", id));
  EXPECT_EQ(bus.GetData<int>("score"), 11);
}

}  // namespace
}  // namespace Ember
