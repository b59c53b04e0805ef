#pragma once
// Text in tests is measured with the font the window draws with. A test program that lays text
// out registers this environment once: where the font cannot be opened, every test of the
// program fails with the reason, instead of passing or failing on the estimate's numbers.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/FontMetrics.h"

namespace Ember::Testing {

class RealFontRequired : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string error;
    ASSERT_NE(FontMetrics::Open(FontFiles{}, error), nullptr)
        << "labels are measured with the real font, which is missing: " << error;
  }
};

}  // namespace Ember::Testing
