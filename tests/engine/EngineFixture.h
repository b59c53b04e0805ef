#pragma once
// The engine fixture lives in tests/support/EngineFixture.h; this header keeps the tests that
// include it here building.
#include "tests/support/EngineFixture.h"
