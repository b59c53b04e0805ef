#pragma once
// A local date and time stamp, whole seconds. The fields are 16-bit because that is what the save
// keeps; the constructor takes plain ints and keeps their low 16 bits, so a caller can pass a
// calendar value without a cast.
#include <cstdint>

namespace Vesmark {

struct TIME {
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::int16_t hour = 0;
  std::int16_t minute = 0;
  std::int16_t second = 0;

  TIME() = default;
  TIME(int y, int mo, int d, int h, int mi, int s)
      : year(Low16(y)), month(Low16(mo)), day(Low16(d)), hour(Low16(h)), minute(Low16(mi)), second(Low16(s)) {}

  bool operator==(const TIME&) const = default;

 private:
  // Two's-complement wrap of the low 16 bits (well defined since C++20).
  static std::int16_t Low16(int v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }
};

}  // namespace Vesmark
