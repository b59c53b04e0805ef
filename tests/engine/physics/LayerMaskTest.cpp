// A layer mask as content writes it: the list of its layer indices, or the whole mask as a number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/physics/LayerMask.h"

namespace Ember {
namespace {

TEST(LayerMaskCodec, ReadsLayerListsAndWholeMasks) {
  struct Case {
    const char* text;
    std::uint32_t bits;
  };
  // A list sets one bit per index, so a repeated 3 still gives 8. A bare number is the mask
  // itself: 5 means layers 0 and 2, not layer 5.
  for (const Case& c :
       {Case{.text = "[9, 10, 11, 28]", .bits = (1u << 9) | (1u << 10) | (1u << 11) | (1u << 28)},
        Case{.text = "[0, 31]", .bits = 1u | (1u << 31)}, Case{.text = "[3, 3]", .bits = 1u << 3},
        Case{.text = "[]", .bits = 0}, Case{.text = "5", .bits = 5}, Case{.text = "4294967295", .bits = 0xFFFFFFFFu}}) {
    // Starting from other bits shows that a read replaces the mask; merging would leave them set
    // for the empty list.
    LayerMask mask{.bits = 0x12345678u};
    FieldReader reader;
    ASSERT_TRUE(FieldCodec<LayerMask>::Read(nlohmann::json::parse(c.text), mask, reader)) << c.text;
    EXPECT_EQ(mask.bits, c.bits) << c.text;
  }
}

TEST(LayerMaskCodec, RefusesWhatIsNoLayerListNorMaskAndKeepsTheField) {
  for (const char* text :
       {"[9, 40]", "[-1]", "[2.5]", "[true]", "[[1]]", "-1", "4294967296", "1.5", "\"9\"", "null", "{\"bits\": 1}"}) {
    // A list can fail after a good entry, as 40 does after 9, and even then the field must keep
    // its 7.
    LayerMask mask{.bits = 7};
    FieldReader reader;
    EXPECT_FALSE(FieldCodec<LayerMask>::Read(nlohmann::json::parse(text), mask, reader)) << text;
    EXPECT_EQ(mask.bits, 7u) << text;
    // Searching back from position 0 can only match at the start, so this checks the message's
    // prefix.
    EXPECT_EQ(reader.Error().rfind("expected a list of layer indices 0 to 31 or a 32-bit mask, got ", 0), 0u)
        << text << ": " << reader.Error();
  }
}

}  // namespace
}  // namespace Ember
