/*
 * Holds AppendNumber to the text that a std::ostringstream with default formatting gives for the
 * same value, so the stream is the reference and no expected text is spelled out. Each value goes
 * through both helpers and the two strings are compared: chosen ints and floats first, then three
 * stepped sweeps over floats.
 */
#include "records/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace {

template <typename Number>
std::string AsTheStreamWrites(Number value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

template <typename Number>
std::string Appended(Number value) {
  // The leading "x" proves that the number is appended: if the string were replaced, 1250 would
  // come back as "250".
  std::string text = "x";
  AppendNumber(text, value);
  return text.substr(1);
}

TEST(NumberText, IntsAsTheStreamWritesThem) {
  for (const int value :
       {0, 7, -7, 1250, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    EXPECT_EQ(Appended(value), AsTheStreamWrites(value));
  }
}

TEST(NumberText, FloatsAsTheStreamWritesThem) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Around every edge of the exact-thousandths path: signs and zero, the fraction's leading and
  // trailing zeros, six and seven significant digits, the switch to exponent form.
  for (const float value : {0.0F,      -0.0F,     2.5F,
                            -2.5F,     0.05F,     0.001F,
                            0.0001F,   0.125F,    1.001F,
                            6.1F,      3.2F,      1250.0F,
                            1747.5F,   12345.5F,  99999.9F,
                            123456.0F, 123456.5F, 999999.0F,
                            999999.5F, 1e6F,      1234567.0F,
                            1e-5F,     3.4e38F,   -1.17549e-38F,
                            kInf,      -kInf,     std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(Appended(value), AsTheStreamWrites(value)) << AsTheStreamWrites(value);
  }
  // Whole numbers of thousandths across the range, and a spread of all float bit patterns.
  for (std::int64_t thousandths = -2000000; thousandths <= 2000000; thousandths += 997) {
    const auto value = static_cast<float>(static_cast<double>(thousandths) / 1000.0);
    ASSERT_EQ(Appended(value), AsTheStreamWrites(value)) << thousandths;
  }
  // The counter has 64 bits because a 32-bit one would wrap and never pass the limit. The step
  // 65537 divides 0xFFFFFFFF exactly, so 65536 patterns are tried, both ends included.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFU; bits += 65537) {
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    ASSERT_EQ(Appended(value), AsTheStreamWrites(value)) << bits;
  }
  // The odd step alternates between whole numbers and halves, and all of them are exact as floats.
  // From 100000 on, a half needs a seventh significant digit, which the stream rounds away.
  for (std::int64_t halves = 0; halves < 2000002; halves += 61) {
    const float value = static_cast<float>(halves) / 2.0F;
    ASSERT_EQ(Appended(value), AsTheStreamWrites(value)) << halves;
  }
}

}  // namespace
