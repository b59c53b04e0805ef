/*
 * Checks how single JSON values turn into typed component fields, and how component types are
 * registered and looked up. The reading tests mostly go through ReadValue and ReadError, which
 * parse a JSON literal, pass it to FieldCodec<T>::Read with a fresh FieldReader and return the
 * value or the reader's error text. References are not resolved while reading: the reader hands
 * each path and a binder to a sink, and a reader made without a sink refuses them. The registry
 * tests each build a local ComponentRegistry, so they share no entries, and they read fields
 * through the same FieldReader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Ember {

// A record type authored as a JSON object, converted by nlohmann through this ADL from_json.
struct DropEntry {
  std::string item;
  int weight = 0;
  bool operator==(const DropEntry&) const = default;
};
// The generated from_json requires both keys, so the default weight of 0 does not stand in for a
// missing one. The macro has to stay in DropEntry's own namespace: argument-dependent lookup would
// not find the function inside the unnamed namespace below.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DropEntry, item, weight)

namespace {

// The error text of reading `text` as T, or "" when it read.
template <typename T>
std::string ReadError(const char* text) {
  // The reader is given no sink, which is what makes a reference fail here. The text itself must
  // be valid JSON, because parse throws on malformed input before the codec sees it.
  T value{};
  FieldReader reader;
  if (FieldCodec<T>::Read(nlohmann::json::parse(text), value, reader)) return "";
  return reader.Error();
}

// Uses EXPECT because ASSERT cannot return a value. After a failed read the test goes on with
// whatever value holds, so the caller's own comparison may fail as well.
template <typename T>
T ReadValue(const char* text) {
  T value{};
  FieldReader reader;
  EXPECT_TRUE(FieldCodec<T>::Read(nlohmann::json::parse(text), value, reader)) << text << ": " << reader.Error();
  return value;
}

TEST(FieldCodecRead, AcceptsWellFormedValues) {
  EXPECT_TRUE(ReadValue<bool>("true"));
  EXPECT_EQ(ReadValue<int>("-42"), -42);
  EXPECT_EQ(ReadValue<int>("3.0"), 3);  // a whole number written with a point
  // This and the next three lines sit exactly on the limits of their types. 18446744073709551615
  // is 2^64 - 1, which no signed 64-bit integer can hold, so unsigned values need a path of their
  // own.
  EXPECT_EQ(ReadValue<std::uint8_t>("255"), 255);
  EXPECT_EQ(ReadValue<std::int8_t>("-128"), -128);
  EXPECT_EQ(ReadValue<std::uint64_t>("18446744073709551615"), 18446744073709551615ull);
  EXPECT_EQ(ReadValue<std::int64_t>("-9223372036854775808"), INT64_MIN);
  // A char is read as a number, not as a one-letter string: 65 is the code of 'A'.
  EXPECT_EQ(ReadValue<char>("65"), 'A');
  EXPECT_FLOAT_EQ(ReadValue<float>("2"), 2.0f);
  EXPECT_DOUBLE_EQ(ReadValue<double>("0.125"), 0.125);
  EXPECT_EQ(ReadValue<std::string>("\"hull\""), "hull");
  // Enums are read through their underlying integer, so documents hold the number and not the
  // enumerator's name.
  EXPECT_EQ(ReadValue<ContentTest::SpinMode>("2"), ContentTest::SpinMode::Fast);
  EXPECT_EQ(ReadValue<Vec2>("[1, 2]"), Vec2(1, 2));
  EXPECT_EQ(ReadValue<Vec3>("[1, 2.5, -3]"), Vec3(1, 2.5f, -3));
  EXPECT_EQ(ReadValue<Vec4>("[1, 2, 3, 4]"), (Vec4{1, 2, 3, 4}));
  EXPECT_EQ(ReadValue<std::vector<int>>("[1, 2, 3]"), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ReadValue<std::vector<bool>>("[true, false]"), (std::vector<bool>{true, false}));
  EXPECT_EQ(ReadValue<std::vector<std::vector<float>>>("[[1], []]"), (std::vector<std::vector<float>>{{1}, {}}));
  EXPECT_EQ(ReadValue<DropEntry>(R"({"item": "ammo", "weight": 3})"), (DropEntry{.item = "ammo", .weight = 3}));
  EXPECT_EQ(ReadValue<std::vector<DropEntry>>(R"([{"item": "a", "weight": 1}])"), (std::vector<DropEntry>{{"a", 1}}));
  EXPECT_EQ((ReadValue<std::map<std::string, int>>(R"({"a": 1})")), (std::map<std::string, int>{{"a", 1}}));
}

TEST(FieldCodecRead, QuatIsEulerDegrees) {
  Quat q = ReadValue<Quat>("[10, 90, -30]");
  Quat expected = Quat::Euler(10, 90, -30);
  EXPECT_NEAR(q.x, expected.x, 1e-6f);
  EXPECT_NEAR(q.y, expected.y, 1e-6f);
  EXPECT_NEAR(q.z, expected.z, 1e-6f);
  EXPECT_NEAR(q.w, expected.w, 1e-6f);
  // The comparison above relies on Quat::Euler itself, so this checks the turning direction
  // separately. A pure yaw of 90 would give z = -1; the other two angles may tilt the vector,
  // hence the loose bound.
  Vec3 right = q * Vec3::Right();  // yaw 90 turns +x towards -z
  EXPECT_LT(right.z, -0.5f);
}

TEST(FieldCodecRead, ColorFromArraysAndHex) {
  // With three numbers alpha becomes 1, and the six-digit hex form below does the same.
  EXPECT_EQ(ReadValue<Color>("[1, 0, 0.5]"), (Color{1, 0, 0.5f, 1}));
  EXPECT_EQ(ReadValue<Color>("[0, 0, 0, 0.25]"), (Color{0, 0, 0, 0.25f}));
  EXPECT_EQ(ReadValue<Color>("\"#FF0000\""), (Color{1, 0, 0, 1}));
  // Lower-case digits are accepted, and the last pair is alpha: 00, ff, 33, 80 give red 0, green
  // 1, blue 51 / 255 = 0.2 and alpha 128 / 255, about 0.502.
  Color c = ReadValue<Color>("\"#00ff3380\"");
  EXPECT_FLOAT_EQ(c.g, 1.0f);
  EXPECT_FLOAT_EQ(c.b, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 0x80 / 255.0f);
}

// The part after "got" is the parsed value written back as compact JSON, not the source text: "[1,
// 2]" is reported as [1,2] and 1e300 as 1e+300.
TEST(FieldCodecRead, RejectsWrongValuesNamingWhatItGot) {
  struct Case {
    std::string got;
    std::string want;
  };
  const char* colour =
      "expected a colour: [r, g, b] or [r, g, b, a] with values from 0 to 1, or \"#RRGGBB\" or "
      "\"#RRGGBBAA\", got ";
  // Limits follow the C++ type: SpinMode accepts 0 to 255 because its underlying type is uint8_t,
  // although its enumerators stop at 2. -1.0 counts as whole and fails on range, while 2.5 fails
  // as not whole. 1e39 is a valid double but exceeds the largest float, about 3.4e38. A Quat takes
  // three angles, so four numbers are refused. Element numbers count from zero, so "a" in [1, "a"]
  // is element 1.
  std::vector<Case> cases = {
      {.got = ReadError<bool>("1"), .want = "expected true or false, got 1"},
      {.got = ReadError<int>("2.5"), .want = "expected a whole number, got 2.5"},
      {.got = ReadError<int>("\"3\""), .want = "expected a whole number, got \"3\""},
      {.got = ReadError<int>("3000000000"),
       .want = "expected a whole number from -2147483648 to 2147483647, got 3000000000"},
      {.got = ReadError<std::uint8_t>("256"), .want = "expected a whole number from 0 to 255, got 256"},
      {.got = ReadError<std::uint8_t>("-1"), .want = "expected a whole number from 0 to 255, got -1"},
      {.got = ReadError<std::uint32_t>("-1.0"), .want = "expected a whole number from 0 to 4294967295, got -1.0"},
      {.got = ReadError<std::int64_t>("9223372036854775808"),
       .want = "expected a whole number from -9223372036854775808 to 9223372036854775807, got 9223372036854775808"},
      {.got = ReadError<std::int64_t>("1e300"), .want = "expected a whole number in range, got 1e+300"},
      {.got = ReadError<ContentTest::SpinMode>("300"), .want = "expected a whole number from 0 to 255, got 300"},
      {.got = ReadError<float>("\"fast\""), .want = "expected a number, got \"fast\""},
      {.got = ReadError<float>("1e39"), .want = "expected a number in range, got 1e+39"},
      {.got = ReadError<float>("null"), .want = "expected a number, got null"},
      {.got = ReadError<std::string>("7"), .want = "expected a string, got 7"},
      {.got = ReadError<Vec3>("[1, 2]"), .want = "expected an array of 3 numbers, got [1,2]"},
      {.got = ReadError<Vec3>("[1, 2, \"z\"]"), .want = "expected an array of 3 numbers, got [1,2,\"z\"]"},
      {.got = ReadError<Vec2>("{\"x\": 1}"), .want = "expected an array of 2 numbers, got {\"x\":1}"},
      {.got = ReadError<Quat>("[0, 0, 0, 1]"), .want = "expected an array of 3 numbers, got [0,0,0,1]"},
      {.got = ReadError<Color>("[2, 0, 0]"), .want = colour + std::string("[2,0,0]")},
      {.got = ReadError<Color>("[1, 0]"), .want = colour + std::string("[1,0]")},
      {.got = ReadError<Color>("\"#GG0000\""), .want = colour + std::string("\"#GG0000\"")},
      {.got = ReadError<Color>("\"red\""), .want = colour + std::string("\"red\"")},
      {.got = ReadError<std::vector<int>>("[1, \"a\"]"), .want = "element 1: expected a whole number, got \"a\""},
      {.got = ReadError<std::vector<int>>("5"), .want = "expected an array, got 5"},
      {.got = ReadError<DropEntry>(R"({"item": "ammo"})"), .want = "key 'weight' not found, got {\"item\":\"ammo\"}"},
      {.got = ReadError<DropEntry>(R"({"item": 1, "weight": 2})"),
       .want = "type must be string, but is number, got {\"item\":1,\"weight\":2}"},
      {.got = ReadError<Ref<GameObject>>(R"({"path": "A"})"),
       .want = "expected a reference {\"ref\": \"Path/To/Object\"} or null, got {\"path\":\"A\"}"},
      {.got = ReadError<Ref<GameObject>>(R"({"ref": 3})"),
       .want = "expected a reference {\"ref\": \"Path/To/Object\"} or null, got {\"ref\":3}"},
      // Outside a document nothing can be referred to.
      {.got = ReadError<Ref<GameObject>>(R"({"ref": "A"})"),
       .want = "object references are not allowed here, got {\"ref\":\"A\"}"},
  };
  // EXPECT lets one run report every mismatch. The index counts from zero, so case 0 is the bool
  // row.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(FieldCodecRead, LongValuesAreCutInErrors) {
  // The literal is 202 characters with its quotes, so an error under 100 can hold only part of it.
  std::string longText = "\"" + std::string(200, 'x') + "\"";
  std::string error = ReadError<float>(longText.c_str());
  EXPECT_LT(error.size(), 100u);
  EXPECT_NE(error.find("..."), std::string::npos);
}

TEST(FieldCodecRead, ReferencesGoToTheSinkAndNullIsNone) {
  std::vector<std::string> paths;
  std::vector<FieldReader::Binder> binders;
  // The sink captures both vectors by reference, so they are declared before the reader and
  // outlive it.
  FieldReader reader([&](std::string path, FieldReader::Binder bind) {
    paths.push_back(std::move(path));
    binders.push_back(std::move(bind));
  });
  std::vector<Ref<GameObject>> refs;
  ASSERT_TRUE(FieldCodec<std::vector<Ref<GameObject>>>::Read(
      nlohmann::json::parse(R"([{"ref": "A/B"}, null, {"ref": ""}])"), refs, reader));
  // Three elements produce two sink calls: null is settled at once, while the empty path is a real
  // reference and is passed on.
  EXPECT_EQ(paths, (std::vector<std::string>{"A/B", ""}));
  ASSERT_EQ(refs.size(), 3u);
  // The sink only stores the binder, so the reference to "A/B" is still empty after a successful
  // read. Binding is a later step for whoever owns the sink.
  EXPECT_FALSE(refs[0]);
  EXPECT_FALSE(refs[1]);
}

TEST(ComponentRegistryRegister, ListsFieldsInDeclaredOrderAndCreatesTheType) {
  ComponentRegistry registry;
  const ComponentType& type = registry.Register<ContentTest::Spinner>();
  EXPECT_EQ(type.name, "ContentSpinner");
  // The order is that of the f.Add calls in Spinner::Fields, so reordering those changes this
  // text.
  EXPECT_EQ(type.FieldNames(), "speed, count, level, axis, tint, mode, tags, partner");
  ASSERT_NE(type.FindField("axis"), nullptr);
  // Field names are case-sensitive.
  EXPECT_EQ(type.FindField("Axis"), nullptr);
  // create() returns the base type, so the cast proves that a Spinner was made. made keeps
  // ownership and spinner is only a view into it.
  std::unique_ptr<Component> made = type.create();
  auto* spinner = dynamic_cast<ContentTest::Spinner*>(made.get());
  ASSERT_NE(spinner, nullptr);

  FieldReader reader;
  ASSERT_TRUE(type.FindField("speed")->read(*made, nlohmann::json(7.5), reader));
  EXPECT_FLOAT_EQ(spinner->speed, 7.5f);
  // A failed read must leave the field as it was: speed keeps the 7.5 from the successful read.
  EXPECT_FALSE(type.FindField("speed")->read(*made, nlohmann::json("x"), reader));
  EXPECT_FLOAT_EQ(spinner->speed, 7.5f);
}

TEST(ComponentRegistryRegister, RegisteringTwiceKeepsOneEntry) {
  ComponentRegistry registry;
  const ComponentType& first = registry.Register<ContentTest::Recorder>();
  const ComponentType& second = registry.Register<ContentTest::Recorder>();
  // Comparing addresses shows that the second call returns the existing entry, so a reference kept
  // from the first call still refers to the registered type.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_EQ(registry.Find("ContentRecorder"), &first);
  EXPECT_EQ(registry.Find("ContentSpinner"), nullptr);
}

// A module's registration function, which every test fixture may run again.
void RegisterRecorderModule(ComponentRegistry& registry) { registry.Register<ContentTest::Recorder>(); }

TEST(ComponentRegistryRegister, ATypeRegisteredFromASecondPlaceIsAnErrorNamingBoth) {
  ComponentRegistry registry;
  LogCapture log;
  // Both calls reach the same Register line inside the helper, so the registry sees one place
  // registering twice, which it accepts.
  RegisterRecorderModule(registry);
  RegisterRecorderModule(registry);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "running one registration again is not an error";

  const ComponentType* first = registry.Find("ContentRecorder");
  // The explicit file and line play the part of a second source location. The clash is logged, but
  // the first entry stays and is what the call returns.
  const ComponentType& again = registry.Register<ContentTest::Recorder>("engine/other/OtherComponents.cpp", 12);
  EXPECT_EQ(&again, first);
  EXPECT_EQ(registry.Count(), 1);
  const std::vector<std::string> errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("component type \"ContentRecorder\" is registered twice"), std::string::npos) << errors[0];
  // Only the file name is matched, without a line number, so edits higher up in this source do not
  // break the check.
  EXPECT_NE(errors[0].find("FieldCodecTest.cpp:"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("engine/other/OtherComponents.cpp:12"), std::string::npos) << errors[0];
}

// Has no EMBER_COMPONENT and is never registered; it only supplies a member for a derived type to
// expose.
class PlainBase : public Component {
 public:
  float range = 0;
};
class FieldlessComponent : public Component {
  EMBER_COMPONENT(FieldlessComponent)
};
class DerivedComponent : public PlainBase {
  EMBER_COMPONENT(DerivedComponent)
 public:
  // The type of &DerivedComponent::range is float PlainBase::*, because range is declared in the
  // base. Add therefore has to accept members of a base class as well as those of the listed type.
  static void Fields(FieldList<DerivedComponent>& f) { f.Add("range", &DerivedComponent::range); }
};

TEST(ComponentRegistryRegister, TakesBaseClassFieldsAndTypesWithoutFields) {
  ComponentRegistry registry;
  const ComponentType& derived = registry.Register<DerivedComponent>();
  const ComponentType& fieldless = registry.Register<FieldlessComponent>();
  // A type without a Fields function still registers, and its field list reads "none" instead of
  // being empty.
  EXPECT_EQ(fieldless.FieldNames(), "none");
  auto made = derived.create();
  FieldReader reader;
  ASSERT_TRUE(derived.FindField("range")->read(*made, nlohmann::json(12), reader));
  // The static_cast is valid because made came from this type's own create(). The JSON integer 12
  // is accepted for a float field.
  EXPECT_FLOAT_EQ(static_cast<DerivedComponent&>(*made).range, 12.0f);
  EXPECT_EQ(registry.TypeNames(), (std::vector<std::string>{"DerivedComponent", "FieldlessComponent"}));
}

}  // namespace
}  // namespace Ember
