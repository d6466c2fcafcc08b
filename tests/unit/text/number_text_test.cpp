/*
 * Holds the project's own number writing and reading against the standard streams. For the
 * stream-like functions almost no expected result is written down: the same value or input goes
 * through both ways, and the text, or the value, state bits and unread rest, must agree. Listed
 * edge cases come first, then sweeps over many values or short strings. The last test has no
 * stream counterpart and states its results, since there a text must be a number as a whole.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// A new stream has the default format, six significant digits for a float, so 1234567 becomes
// 1.23457e+06.
template <typename Number>
std::string AsTheStreamWrites(Number value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The text starts as "x" to show that AppendNumber adds to what is there. Had it replaced the text
// with "42", dropping the first character would leave "2" and the comparison would fail.
template <typename Number>
std::string Appended(Number value) {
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
    // Divided as a double and narrowed to float last: the first step, -2000000, gives -2000, and
    // the next, -1999003, gives -1999.003 before the cast.
    const auto value = static_cast<float>(static_cast<double>(thousandths) / 1000.0);
    ASSERT_EQ(Appended(value), AsTheStreamWrites(value)) << thousandths;
  }
  // The counter has 64 bits because the last step lands exactly on 0xFFFFFFFF, which is 65535
  // times 65537. In 32 bits the next addition would wrap to 65536 and the loop would never end.
  // Step k holds k in both its upper and lower 16 bits, so every sign and exponent occurs,
  // infinities and NaNs included.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFU; bits += 65537) {
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    ASSERT_EQ(Appended(value), AsTheStreamWrites(value)) << bits;
  }
  // These numbers stay below 2^24, so a float holds them and their halves exactly. From 100000.5
  // on, an odd count is an exact tie when rounded to six digits, which tests the direction of
  // rounding.
  for (std::int64_t halves = 0; halves < 2000002; halves += 61) {
    const float value = static_cast<float>(halves) / 2.0F;
    ASSERT_EQ(Appended(value), AsTheStreamWrites(value)) << halves;
  }
}

// What a read leaves: the value, the state bits and the rest of the input.
template <typename Number>
struct NumberRead {
  Number value;
  std::ios::iostate state;
  std::string rest;
  // Lets one EXPECT_EQ compare value, state and rest together. The float test does not use it,
  // because == takes -0 and 0 as equal.
  bool operator==(const NumberRead&) const = default;
};
using IntRead = NumberRead<int>;

// Runs one read on a fresh stream and records what it leaves. From "12abc" an int read leaves 12,
// no state bits and the rest "abc".
template <typename Number, typename Read>
NumberRead<Number> ReadFrom(const std::string& input, Read read) {
  std::istringstream in(input);
  // A start value that a failed read does not store: if -7 is still there, the read never wrote to
  // the variable, which differs from writing 0.
  Number value = -7;
  read(in, value);
  const std::ios::iostate state = in.rdstate();
  // The state is saved first and then cleared, because getline takes nothing from a stream that
  // has failed or reached its end.
  in.clear();
  std::string rest;
  // With a zero byte as delimiter the line breaks are kept, so the rest runs to the end of the
  // input.
  std::getline(in, rest, '\0');
  return {value, state, rest};
}

IntRead ReadIntFrom(const std::string& input, void (*read)(std::istream&, int&)) {
  return ReadFrom<int>(input, read);
}

TEST(NumberText, IntsAreReadAsTheStreamReadsThem) {
  // The plus turns the lambda into a plain function pointer, the type ReadIntFrom takes.
  const auto standard = +[](std::istream& in, int& value) { in >> value; };
  const auto own = +[](std::istream& in, int& value) { ExtractInt(in, value); };
  // The long numbers check overflow: for 2147483648 the standard read stores 2147483647 and sets
  // failbit, and for -2147483649 it stores the minimum.
  for (const std::string input : {"",
                                  " ",
                                  "\n",
                                  "5",
                                  "42\n",
                                  "  \t\n -17 x",
                                  "+8",
                                  "-",
                                  "+",
                                  "-\n",
                                  "- 5",
                                  "--5",
                                  "+-5",
                                  "x5",
                                  "007",
                                  "0",
                                  "-0",
                                  "12abc",
                                  "1.5",
                                  "1e3",
                                  "0x1A",
                                  "2147483647",
                                  "2147483648",
                                  "-2147483648",
                                  "-2147483649",
                                  "99999999999\n7",
                                  "-99999999999999999999999",
                                  "١"}) {
    const IntRead expected = ReadIntFrom(input, standard);
    EXPECT_EQ(ReadIntFrom(input, own), expected) << '"' << input << '"';
  }
  // A stream already at its end or failed is left as the standard read leaves it.
  for (const std::ios::iostate state : {std::ios::eofbit, std::ios::failbit}) {
    std::istringstream standardIn("5");
    std::istringstream ownIn("5");
    standardIn.setstate(state);
    ownIn.setstate(state);
    // The standard read does not start on such a stream: it adds failbit and leaves the 3 as it
    // is.
    int standardValue = 3;
    int ownValue = 3;
    standardIn >> standardValue;
    ExtractInt(ownIn, ownValue);
    EXPECT_EQ(ownValue, standardValue);
    EXPECT_EQ(ownIn.rdstate(), standardIn.rdstate());
  }
}

TEST(NumberText, FloatsAreReadAsTheStreamReadsThem) {
  const auto standard = [](std::istream& in, float& value) { in >> value; };
  const auto own = [](std::istream& in, float& value) { ExtractFloat(in, value); };
  // Takes one input through both reads and compares the three results one by one, each with the
  // input as its message.
  const auto same = [&](const std::string& input) {
    const NumberRead<float> expected = ReadFrom<float>(input, standard);
    const NumberRead<float> got = ReadFrom<float>(input, own);
    // Compared bit for bit, so that -0 and 0 differ.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got.value), std::bit_cast<std::uint32_t>(expected.value))
        << '"' << input << '"';
    EXPECT_EQ(got.state, expected.state) << '"' << input << '"';
    EXPECT_EQ(got.rest, expected.rest) << '"' << input << '"';
  };
  for (const std::string input : {"",
                                  " \n",
                                  "2.5",
                                  " -2.5\n",
                                  "+3",
                                  "-",
                                  "+",
                                  ".",
                                  "-.",
                                  ".5",
                                  "5.",
                                  "5..5",
                                  "1e5",
                                  "1E5",
                                  "1e",
                                  "1e+",
                                  "1e-",
                                  "1e+5x",
                                  "e5",
                                  ".e5",
                                  "1.5e3.2",
                                  "00012",
                                  "-0",
                                  "0.0",
                                  "0x1p3",
                                  "inf",
                                  "nan",
                                  "1e39",
                                  "-1e39",
                                  "1e-46",
                                  "1e-40",
                                  "3.4028235e38",
                                  "12abc",
                                  "1,5",
                                  "--1",
                                  "+-1",
                                  "0000000000000000000000000000000000001.5",
                                  "1e2e3",
                                  "7 8"}) {
    same(input);
  }
  // Strings of the characters that matter, in every order up to four long.
  const std::string alphabet = "05.e-+x ";
  std::string input;
  // An index equal to the alphabet's size stands for no character, which yields the shorter
  // strings too: a = b = 8, c = 2 and d = 0 give ".0". The last index never takes that value, so
  // no input is empty.
  for (std::size_t a = 0; a <= alphabet.size(); ++a) {
    for (std::size_t b = 0; b <= alphabet.size(); ++b) {
      for (std::size_t c = 0; c <= alphabet.size(); ++c) {
        for (std::size_t d = 0; d < alphabet.size(); ++d) {
          input.clear();
          for (const std::size_t i : {a, b, c, d}) {
            if (i < alphabet.size()) {
              input += alphabet[i];
            }
          }
          same(input);
        }
      }
    }
  }
}

// The whole text or nothing, and a number beyond the type's range told from a text that is none.
TEST(NumberText, WholeFromTextTakesTheWholeTextOrNothing) {
  EXPECT_EQ(WholeFromText<int>("-2147483648"), std::numeric_limits<int>::min());
  EXPECT_EQ(WholeFromText<int>("007"), 7);
  // A minus sign is refused for an unsigned type and does not wrap round to 4294967295.
  EXPECT_EQ(WholeFromText<unsigned>("-1"), std::nullopt);
  struct Case {
    std::string_view text;
    NotWhole why;
  };
  // A text that is no number is reported as such even when its digits alone would overflow, as in
  // "99999999999x".
  for (const Case& c : {
           Case{"2147483648", NotWhole::kOutOfRange},
           Case{"-2147483649", NotWhole::kOutOfRange},
           Case{"99999999999x", NotWhole::kNotANumber},
           Case{"", NotWhole::kNotANumber},
           Case{"-", NotWhole::kNotANumber},
           Case{"1,050", NotWhole::kNotANumber},
           Case{"12 ", NotWhole::kNotANumber},
           Case{"1e3", NotWhole::kNotANumber},
           Case{"+5", NotWhole::kNotANumber},
           Case{"\xD9\xA3", NotWhole::kNotANumber},
       }) {
    // Starts as the wrong reason, so a call that leaves it unset fails the next check.
    NotWhole why = c.why == NotWhole::kOutOfRange ? NotWhole::kNotANumber : NotWhole::kOutOfRange;
    EXPECT_EQ(WholeFromText<int>(c.text, &why), std::nullopt) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

}  // namespace
