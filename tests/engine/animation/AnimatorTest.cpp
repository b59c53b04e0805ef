/*
 * Drives one Animator through its setters and checks the two things it keeps: the current
 * parameters and state, and a journal of the calls with the frame each was made on. Frames are
 * stepped between calls to make the frame numbers differ, and the journal is cleared or overfilled
 * to show that the current values do not depend on it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

using ::testing::ElementsAre;

class AnimatorTest : public EngineFixture {
 protected:
  // The base class is built before this member, so engine is ready for the initialiser to use.
  Animator* animator = engine.CreateObject("Tank")->AddComponent<Animator>();
};

TEST_F(AnimatorTest, JournalsEveryCallWithItsFrame) {
  Frames(3);
  animator->SetBool("Moving", true);
  animator->SetFloat("Speed", 0.5f);
  Frames(2);
  animator->SetInteger("Gear", 3);
  animator->SetTrigger("Fire");
  animator->Play("Recoil");
  animator->SetSpeed(2);
  animator->ResetTrigger("Fire");
  // Three frames and then two more give the stamps 3 and 5. Values are journalled as text;
  // triggers and Play leave the value empty, while SetSpeed has no name to record.
  EXPECT_THAT(animator->Journal(),
              ElementsAre(AnimatorCall{3, "SetBool", "Moving", "true"}, AnimatorCall{3, "SetFloat", "Speed", "0.5"},
                          AnimatorCall{5, "SetInteger", "Gear", "3"}, AnimatorCall{5, "SetTrigger", "Fire", ""},
                          AnimatorCall{5, "Play", "Recoil", ""}, AnimatorCall{5, "SetSpeed", "", "2"},
                          AnimatorCall{5, "ResetTrigger", "Fire", ""}));
  EXPECT_THAT(animator->Calls("SetBool", "Moving"), ElementsAre(AnimatorCall{3, "SetBool", "Moving", "true"}));
  EXPECT_TRUE(animator->Calls("SetBool", "Other").empty());
  animator->ClearJournal();
  EXPECT_TRUE(animator->Journal().empty());
  EXPECT_TRUE(animator->GetBool("Moving")) << "clearing the journal keeps the parameters";
}

TEST_F(AnimatorTest, JournalKeepsTheLatestCallsOnly) {
  // Ten calls too many, with the values 0 to limit + 9. The oldest ten, 0 to 9, drop out, which
  // leaves "10" at the front.
  const int total = static_cast<int>(Animator::kJournalLimit) + 10;
  for (int i = 0; i < total; ++i) animator->SetInteger("Step", i);
  ASSERT_EQ(animator->Journal().size(), Animator::kJournalLimit);
  EXPECT_EQ(animator->Journal().front().value, "10") << "the oldest calls go first";
  EXPECT_EQ(animator->Journal().back().value, std::to_string(total - 1));
  EXPECT_EQ(animator->GetInteger("Step"), total - 1);
}

TEST_F(AnimatorTest, DisabledAnimatorStillKeepsWhatItIsTold) {
  animator->SetEnabled(false);
  animator->SetFloat("SpeedMultiplier", 1.2f);
  animator->Play("4: Shield Block");
  EXPECT_FALSE(animator->Enabled());
  EXPECT_FLOAT_EQ(animator->GetFloat("SpeedMultiplier"), 1.2f);
  EXPECT_EQ(animator->CurrentState(), "4: Shield Block");
}

TEST_F(AnimatorTest, KeepsTheLastValueOfEachParameter) {
  animator->SetBool("Moving", true);
  animator->SetBool("Moving", false);
  animator->SetInteger("Gear", -2);
  animator->SetFloat("Speed", 1.25f);
  EXPECT_FALSE(animator->GetBool("Moving"));
  EXPECT_EQ(animator->GetInteger("Gear"), -2);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.25f);
  // Never set: the type's zero, quietly.
  LogCapture log;
  EXPECT_FALSE(animator->GetBool("Missing"));
  EXPECT_EQ(animator->GetInteger("Missing"), 0);
  EXPECT_FALSE(animator->HasParameter("Missing"));
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AnimatorTest, TriggersStaySetUntilResetOrConsumed) {
  animator->SetTrigger("Fire");
  Frames(5);
  EXPECT_TRUE(animator->IsTriggerSet("Fire"));
  // Five frames did not clear the trigger. ConsumeTrigger returns whether it was set and clears
  // it, so a second call gives false.
  EXPECT_TRUE(animator->ConsumeTrigger("Fire"));
  EXPECT_FALSE(animator->IsTriggerSet("Fire"));
  EXPECT_FALSE(animator->ConsumeTrigger("Fire"));
  animator->SetTrigger("Fire");
  animator->ResetTrigger("Fire");
  EXPECT_FALSE(animator->IsTriggerSet("Fire"));
}

TEST_F(AnimatorTest, ChangingAParameterTypeWarnsOnce) {
  animator->SetBool("Speed", true);
  LogCapture log;
  animator->SetFloat("Speed", 3);
  animator->SetFloat("Speed", 4);
  // The first SetFloat turns the bool into a float and warns; the second finds a float already and
  // stays quiet.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("\"Speed\""));
  EXPECT_EQ(animator->FindParameter("Speed")->type, AnimatorParameterType::Float);
  // Reading with the wrong type gives that type's zero and does not convert: the stored 4 does not
  // read as true.
  EXPECT_FALSE(animator->GetBool("Speed"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 4);
}

TEST_F(AnimatorTest, PlayRestartsAndRecordsTheState) {
  EXPECT_EQ(animator->CurrentState(), "");
  // Minus one marks that no state has started, as 0 is a real frame count.
  EXPECT_EQ(animator->StateStartFrame(), -1);
  Frames(2);
  animator->Play("Idle");
  Frames(3);
  animator->Play("Idle");
  EXPECT_EQ(animator->CurrentState(), "Idle");
  // Playing the state that is already current starts it over, so the start moves from frame 2 to
  // frame 5.
  EXPECT_EQ(animator->StateStartFrame(), 5);
  EXPECT_EQ(animator->Calls("Play").size(), 2u);
}

}  // namespace
}  // namespace Ember::Testing
