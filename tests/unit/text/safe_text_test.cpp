#include "text/safe_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kReplaced = "\xEF\xBF\xBD";

TEST(SafeText, KeepsWhatIsShownAndReplacesWhatSteersTheTerminal) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"herd.txt", "herd.txt"},
      {"Se\xC3\xA1n \xC3\x93 Briain \xE2\x82\xAC \xF0\x9F\x90\x84",
       "Se\xC3\xA1n \xC3\x93 Briain \xE2\x82\xAC \xF0\x9F\x90\x84"},
      {"a\x1B]0;title\x07z", "a" + kReplaced + "]0;title" + kReplaced + "z"},  // retitles
      {"\x1B[2J", kReplaced + "[2J"},                                          // clears
      {"tab\there\nnext\r", "tab" + kReplaced + "here" + kReplaced + "next" + kReplaced},
      {std::string("nul\0byte", 8), "nul" + kReplaced + "byte"},
      {"del\x7F", "del" + kReplaced},
      {"raw c1 \x9B", "raw c1 " + kReplaced},               // CSI as one byte
      {"utf-8 c1 \xC2\x9B", "utf-8 c1 " + kReplaced},       // CSI as U+009B
      {"no-break\xC2\xA0space", "no-break\xC2\xA0space"},   // U+00A0 is shown
      {"Se\xE1n", "Se" + kReplaced + "n"},                  // Windows-1252, not UTF-8
      {"\xC0\xAF", kReplaced + kReplaced},                  // overlong '/'
      {"\xED\xA0\x80", kReplaced + kReplaced + kReplaced},  // a surrogate
      {"\xF4\x90\x80\x80", kReplaced + kReplaced + kReplaced + kReplaced},  // beyond U+10FFFF
      {"cut \xE2\x82", "cut " + kReplaced + kReplaced},
      {"\xE2\x80\xAEtxt.exe", kReplaced + "txt.exe"},  // right-to-left override
      // The marks of direction, the line and paragraph separators and the byte-order mark.
      {"a\xE2\x80\x8E"
       "b\xE2\x80\x8F"
       "c\xD8\x9C"
       "d",
       "a" + kReplaced + "b" + kReplaced + "c" + kReplaced + "d"},
      {"line\xE2\x80\xA8next\xE2\x80\xA9para", "line" + kReplaced + "next" + kReplaced + "para"},
      {"\xEF\xBB\xBFmarked", kReplaced + "marked"},
      {"\xE2\x80\x8D\xE2\x80\xAF", "\xE2\x80\x8D\xE2\x80\xAF"},  // a joiner, a narrow space
  };
  for (const auto& [outside, shown] : cases) {
    EXPECT_EQ(SafeText(outside), shown) << outside;
  }
}

}  // namespace
