// The main of the test programs that link the game: every fixture of tests/support resets the
// game's process-wide state as well as the engine's.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/game/GameState.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Ember::Testing::AddStateReset(&Vesmark::Testing::ResetGameState);
  return RUN_ALL_TESTS();
}
