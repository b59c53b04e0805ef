/*
 * Checks Subject, the Subscription handles it gives out, and DisposableBag and ReactiveProperty,
 * which are used with them. A handle owns its subscription: destroying, disposing or reassigning
 * it stops the callback, and Detach gives up that control. Many tests change the subscriber list,
 * or destroy the subject itself, from inside a callback, because a publish must survive that.
 * Traces record who was called and in what order, so a skipped or extra call shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/Subject.h"

namespace Ember {
namespace {

// A subject whose subscribers write "tag=value" into one trace.
class SubjectFixture : public ::testing::Test {
 protected:
  // The caller has to keep the returned handle; dropping it would end the subscription at once.
  // Each call adds one "tag=value" entry.
  Subscription Record(const std::string& tag) {
    return subject_.Subscribe([this, tag](const int& v) { trace_.push_back(tag + "=" + std::to_string(v)); });
  }

  std::vector<std::string> trace_;
  // Declared after trace_, so it is destroyed first, while the trace its callbacks write to still
  // exists.
  Subject<int> subject_;
};

TEST_F(SubjectFixture, PublishesToSubscribersInSubscriptionOrder) {
  Subscription a = Record("a");
  Subscription b = Record("b");
  Subscription c = Record("c");
  subject_.OnNext(1);
  subject_.OnNext(2);
  EXPECT_EQ(trace_, (std::vector<std::string>{"a=1", "b=1", "c=1", "a=2", "b=2", "c=2"}));
  EXPECT_EQ(subject_.SubscriberCount(), 3u);
}

TEST_F(SubjectFixture, HandleEndsTheSubscriptionWhenDisposedDestroyedOrReassigned) {
  Subscription a = Record("a");
  {
    Subscription scoped = Record("scoped");
    subject_.OnNext(1);
  }
  Subscription b = Record("b");
  b.Dispose();
  b.Dispose();  // twice is harmless
  Subscription c = Record("c");
  // The new subscription is made before the assignment ends the old one, so it joins at the end of
  // the list and "c" hears nothing more.
  c = Record("c2");  // the old one ends
  // Moving hands over control without subscribing again: "a" keeps its place at the front, and the
  // emptied handle no longer counts as active.
  Subscription moved = std::move(a);
  EXPECT_FALSE(a.IsActive());
  EXPECT_TRUE(moved.IsActive());
  trace_.clear();
  subject_.OnNext(2);
  EXPECT_EQ(trace_, (std::vector<std::string>{"a=2", "c2=2"}));
  EXPECT_EQ(subject_.SubscriberCount(), 2u);
}

TEST_F(SubjectFixture, DetachedSubscriptionLivesAsLongAsTheSubject) {
  {
    Subscription detached = Record("detached");
    // After this the handle's destructor leaves the subscription alone, so the publish outside the
    // block still reaches it.
    detached.Detach();
    EXPECT_FALSE(detached.IsActive());
  }
  subject_.OnNext(5);
  EXPECT_EQ(trace_, (std::vector<std::string>{"detached=5"}));
}

TEST_F(SubjectFixture, DisposingSelfOrALaterSubscriberDuringPublishSkipsThemAtOnce) {
  Subscription first = Record("first");
  // Both handles exist before the lambda that captures them by reference. They are filled in
  // afterwards, and all of it happens before the first publish.
  Subscription later;
  Subscription self;
  self = subject_.Subscribe([&](const int& v) {
    trace_.push_back("disposer=" + std::to_string(v));
    self.Dispose();
    later.Dispose();
  });
  later = Record("later");
  Subscription last = Record("last");

  subject_.OnNext(1);
  // "later" was still in the list when the publish began, yet it is skipped, because disposal
  // takes effect within the same walk.
  EXPECT_EQ(trace_, (std::vector<std::string>{"first=1", "disposer=1", "last=1"}));
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(later.IsActive());
  trace_.clear();
  subject_.OnNext(2);
  EXPECT_EQ(trace_, (std::vector<std::string>{"first=2", "last=2"}));
  EXPECT_EQ(subject_.SubscriberCount(), 2u);
}

// The callback is disposed of by destroying the handle it captured itself: the function being
// called must live until it returns.
TEST_F(SubjectFixture, SubscriberDestroyingItsOwnHandleDuringPublishIsSafe) {
  auto holder = std::make_unique<Subscription>();
  // Counts who still holds the callback: one owner here and one in the lambda's capture. The count
  // returns to 1 only when the callback itself has been destroyed.
  auto witness = std::make_shared<int>(0);
  *holder = subject_.Subscribe([this, &holder, witness](const int& v) {
    // Destroys the handle of the callback that is running, which ends its subscription in the
    // middle of the call.
    holder.reset();
    // Touches its own captures after its handle is gone (AddressSanitizer sees a dangle here).
    *witness += v;
    trace_.push_back("after-reset");
  });
  Subscription next = Record("next");
  subject_.OnNext(3);
  EXPECT_EQ(*witness, 3);
  EXPECT_EQ(trace_, (std::vector<std::string>{"after-reset", "next=3"}));
  // The callback and its captures are released once the publish is over.
  EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(SubjectFixture, SubscribingDuringPublishWaitsForTheNextPublish) {
  std::vector<Subscription> added;
  Subscription adder = subject_.Subscribe([&](const int& v) {
    trace_.push_back("adder=" + std::to_string(v));
    // Storing the handle keeps the new subscription alive. The first publish adds new0 and the
    // second adds new1, so the value 2 reaches new0 but not yet new1. The size check stops the
    // growth at two.
    if (added.size() < 2) added.push_back(Record("new" + std::to_string(added.size())));
  });
  subject_.OnNext(1);
  EXPECT_EQ(trace_, (std::vector<std::string>{"adder=1"}));
  trace_.clear();
  subject_.OnNext(2);
  EXPECT_EQ(trace_, (std::vector<std::string>{"adder=2", "new0=2"}));
}

TEST_F(SubjectFixture, NestedPublishReachesEveryoneAndDisposalInsideItHolds) {
  Subscription victim;
  Subscription outer = subject_.Subscribe([&](const int& v) {
    trace_.push_back("outer=" + std::to_string(v));
    // Only the value 1 publishes again, so the nesting ends after one level.
    if (v == 1) {
      subject_.OnNext(10);
      victim.Dispose();
    }
  });
  victim = Record("victim");
  // The order is outer=1, then the inner publish with outer=10 and victim=10, then the disposal.
  // When the outer walk goes on, the victim is gone, so there is no victim=1.
  subject_.OnNext(1);
  // The inner publish reached the victim; once disposed it is not called by the outer one.
  EXPECT_EQ(trace_, (std::vector<std::string>{"outer=1", "outer=10", "victim=10"}));
  EXPECT_EQ(subject_.SubscriberCount(), 1u);
}

TEST(SubjectLifetime, SubscriptionsOutlivingTheSubjectAreHarmless) {
  std::vector<int> seen;
  Subscription survivor;
  {
    Subject<int> subject;
    survivor = subject.Subscribe([&](const int& v) { seen.push_back(v); });
    subject.OnNext(1);
    EXPECT_TRUE(survivor.IsActive());
  }
  // The handle notices that its subject has gone without being told; disposing it afterwards does
  // nothing.
  EXPECT_FALSE(survivor.IsActive());
  survivor.Dispose();
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(SubjectLifetime, DestroyingTheSubjectInsideAPublishStopsIt) {
  auto subject = std::make_unique<Subject<int>>();
  std::vector<std::string> trace;
  // A capture too long for the short-string buffer: using it after it is freed is caught.
  Subscription killer = subject->Subscribe([&, tag = std::string("killer, with a heap-held name")](const int&) {
    // Destroys the subject while its own OnNext is still on the stack. The walk has to end without
    // touching the freed subject, and the running callback must stay alive so that the next line
    // can read its captured tag.
    subject.reset();
    trace.push_back(tag);
  });
  Subscription after = subject->Subscribe([&](const int&) { trace.push_back("after"); });
  subject->OnNext(1);
  EXPECT_EQ(subject, nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"killer, with a heap-held name"}));
  EXPECT_FALSE(after.IsActive());
}

TEST(SubjectLifetime, MovedSubjectKeepsItsSubscribers) {
  Subject<int> original;
  int last = 0;
  Subscription s = original.Subscribe([&](const int& v) { last = v; });
  // The handle was taken from the original subject but follows its subscription into the new one,
  // so disposing it below still silences the moved subject.
  Subject<int> moved = std::move(original);
  moved.OnNext(4);
  EXPECT_EQ(last, 4);
  original.OnNext(9);  // the moved-from subject has nobody
  EXPECT_EQ(last, 4);
  s.Dispose();
  moved.OnNext(5);
  EXPECT_EQ(last, 4);
}

// One bag holds handles from subjects of different value types, because Subscription does not
// depend on the type.
TEST(DisposableBag, EndsEverySubscriptionOnClearAndOnDestruction) {
  Subject<int> a;
  Subject<std::string> b;
  int calls = 0;
  {
    DisposableBag bag;
    bag.Add(a.Subscribe([&](const int&) { ++calls; }));
    bag.Add(b.Subscribe([&](const std::string&) { ++calls; }));
    a.OnNext(1);
    b.OnNext("x");
    EXPECT_EQ(calls, 2);
    bag.Clear();
    EXPECT_EQ(bag.Size(), 0u);
    a.OnNext(2);
    EXPECT_EQ(calls, 2);
    // The bag is still usable after Clear. This subscription is ended by the bag's destructor at
    // the closing brace, so publishing 3 leaves the count at 2.
    bag.Add(a.Subscribe([&](const int&) { ++calls; }));
  }
  a.OnNext(3);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(a.SubscriberCount(), 0u);
}

TEST(DisposableBag, ClearingFromInsideAPublishStopsTheRest) {
  Subject<int> subject;
  DisposableBag bag;
  std::vector<std::string> trace;
  bag.Add(subject.Subscribe([&](const int&) {
    trace.push_back("clearer");
    // Ends the running callback's own subscription along with the second one, which the current
    // publish then skips. The next publish finds nobody.
    bag.Clear();
  }));
  bag.Add(subject.Subscribe([&](const int&) { trace.push_back("second"); }));
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"clearer"}));
}

TEST(DisposableBag, DropsHandlesOfDeadSubjectsAsItGrows) {
  DisposableBag bag;
  Subject<int> lasting;
  bag.Add(lasting.Subscribe([](const int&) {}));
  // Each subject dies at the end of its round and leaves a dead handle in the bag. Without pruning
  // the bag would reach 101 entries; the limit of 10 leaves room for clearing them out in batches.
  // The lasting subscription has to survive this.
  for (int i = 0; i < 100; ++i) {
    Subject<int> shortLived;
    bag.Add(shortLived.Subscribe([](const int&) {}));
  }
  EXPECT_LT(bag.Size(), 10u);
  EXPECT_EQ(lasting.SubscriberCount(), 1u);
}

TEST(ReactiveProperty, SendsCurrentValueFirstThenOnlyChanges) {
  ReactiveProperty<int> gold(120);
  std::vector<int> seen;
  Subscription s = gold.Subscribe([&](const int& v) { seen.push_back(v); });
  EXPECT_FALSE(gold.SetValue(120));
  EXPECT_TRUE(gold.SetValue(150));
  EXPECT_TRUE(gold.SetValue(90));
  // Sends the current value again although it has not changed, which explains the second 90. The
  // refused SetValue(120) adds no entry.
  gold.Notify();
  EXPECT_EQ(seen, (std::vector<int>{120, 150, 90, 90}));
  EXPECT_EQ(gold.Value(), 90);
  s.Dispose();
  gold.SetValue(1);
  EXPECT_EQ(seen.size(), 4u);
}

TEST(ReactiveProperty, SubscriberDestroyingThePropertyOnItsFirstValueIsSafe) {
  auto property = std::make_unique<ReactiveProperty<int>>(7);
  std::string seen;
  // Subscribe sends the current value before it returns, so the property is destroyed inside its
  // own Subscribe call. That call must still return a handle, which is then inactive.
  Subscription s = property->Subscribe([&, tag = std::string("first value, with a heap-held name ")](const int& v) {
    const int value = v;  // v is the property's own value: read it before destroying the property
    property.reset();
    seen = tag + std::to_string(value);
  });
  EXPECT_EQ(property, nullptr);
  EXPECT_EQ(seen, "first value, with a heap-held name 7");
  EXPECT_FALSE(s.IsActive());
}

TEST(ReactiveProperty, ChangeMadeBySubscriberLeavesEveryoneOnTheNewestValue) {
  ReactiveProperty<int> value(0);
  std::optional<int> lastA;
  std::optional<int> lastB;
  // Clamps negative values back to zero, from inside the publish.
  Subscription clamp = value.Subscribe([&](const int& v) {
    lastA = v;
    // The nested SetValue brings both subscribers to 0 before the outer publish reaches the
    // watcher. If the outer publish then handed on its own -5, lastB would end on a value the
    // property no longer holds.
    if (v < 0) value.SetValue(0);
  });
  Subscription watcher = value.Subscribe([&](const int& v) { lastB = v; });
  value.SetValue(-5);
  EXPECT_EQ(value.Value(), 0);
  EXPECT_EQ(lastA, 0);
  EXPECT_EQ(lastB, 0);
}

}  // namespace
}  // namespace Ember
