#include "console/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// What a console is given for the pieces written one after another, with what is carried at
// the end shown once the output ends; and what it is given before that end.
std::pair<std::u16string, std::u16string> Shown(const std::vector<std::string>& pieces) {
  ConsoleOutputText text;
  std::u16string characters;
  for (const std::string& piece : pieces) {
    text.Append(piece, characters);
  }
  std::u16string finished = characters;
  text.Finish(finished);
  return {characters, finished};
}

TEST(ConsoleOutputText, ShowsTheCharactersOfUtf8WrittenInAnyPieces) {
  // "Seán" and a cow (U+1F404, beyond the basic plane: a surrogate pair).
  const std::u16string expected = u"Se\u00E1n \U0001F404";
  const std::string bytes = "Se\xC3\xA1n \xF0\x9F\x90\x84";
  for (std::size_t first = 0; first <= bytes.size(); ++first) {
    for (std::size_t second = first; second <= bytes.size(); ++second) {
      const std::vector<std::string> pieces = {
          bytes.substr(0, first), bytes.substr(first, second - first), bytes.substr(second)};
      const auto [shown, finished] = Shown(pieces);
      EXPECT_EQ(shown, expected) << first << ' ' << second;
      EXPECT_EQ(finished, expected) << first << ' ' << second;
    }
  }
}

TEST(ConsoleOutputText, ShowsEachByteThatIsNotUtf8AsTheReplacementCharacter) {
  struct Case {
    std::vector<std::string> pieces;
    std::u16string shown;     // before the output ends
    std::u16string finished;  // once it has ended
  };
  const std::vector<Case> cases = {
      {{"a\xFF"
        "b"},
       u"a\uFFFDb",
       u"a\uFFFDb"},
      {{"\xC3", "A"}, u"\uFFFDA", u"\uFFFDA"},  // a carried lead that nothing continues
      {{"\xC3"}, u"", u"\uFFFD"},               // never completed
      {{"\xF0\x9F\x90"}, u"", u"\uFFFD\uFFFD\uFFFD"},
      {{"x\xE0\x80"}, u"x\uFFFD\uFFFD", u"x\uFFFD\uFFFD"},  // overlong already: not carried
      {{"\xED\xA0"}, u"\uFFFD\uFFFD", u"\uFFFD\uFFFD"},     // a surrogate's start
      {{"\xF4\x90"}, u"\uFFFD\uFFFD", u"\uFFFD\uFFFD"},     // beyond U+10FFFF
      {{"\xC0"}, u"\uFFFD", u"\uFFFD"},                     // a lead of overlong forms only
      {{"\x80\x80", "\xBF"}, u"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& test : cases) {
    const auto [shown, finished] = Shown(test.pieces);
    EXPECT_EQ(shown, test.shown) << test.pieces[0];
    EXPECT_EQ(finished, test.finished) << test.pieces[0];
  }
}

TEST(ConsoleInputText, GivesLinesAsUtf8WithLineFeedsAlone) {
  struct Case {
    std::vector<std::u16string> pieces;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {{u"M\u00FCller\r\n"}, "M\xC3\xBCller\n"},
      {{u"\u0141\u0105ka.csv\r", u"\n12\r\n"}, "\xC5\x81\xC4\x85ka.csv\n12\n"},
      {{u"a\rb\r", u"c"}, "a\rb\rc"},                  // a carriage return alone stays
      {{u"\U0001F404\r\n"}, "\xF0\x9F\x90\x84\n"},     // a surrogate pair
      {{u"x\xD83D", u"\xDC04"}, "x\xF0\x9F\x90\x84"},  // cut between two reads
      {{u"\xD83D"
        u"a\xDC04\r\n"},
       "\xEF\xBF\xBD"
       "a\xEF\xBF\xBD\n"},  // surrogates alone
      {{u"\xD83D", u"\r\n"}, "\xEF\xBF\xBD\n"},
  };
  for (const Case& test : cases) {
    ConsoleInputText text;
    std::string bytes;
    for (const std::u16string& piece : test.pieces) {
      text.Append(piece, bytes);
    }
    EXPECT_EQ(bytes, test.bytes) << test.bytes;
  }
}

}  // namespace
