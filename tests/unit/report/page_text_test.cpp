/*
 * Compares whole strings and widths to pin down how numbers and outside text appear on a report
 * page. Amounts are written in a plain ASCII form that Grouped turns into the real separators, and
 * signs are read from text FixedText has already rounded. Outside text is checked for what gets
 * escaped, which bytes are replaced and where it is cut, by characters or by drawn width.
 */
#include "report/page_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/text_width.h"

namespace {

// U+202F between groups of digits, U+2212 before a number below zero.
constexpr const char* kGroup = "\u202F";

// Lets "-1_234" stand for the minus sign, 1, the narrow space and 234, so a real hyphen or
// underscore can't be expected through it.
std::string Grouped(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    shown += c == '_' ? std::string(kGroup) : c == '-' ? std::string("\u2212") : std::string(1, c);
  }
  return shown;
}

TEST(PageNumbers, AmountsAreGroupedInThreesWithTheMinusSignAndNoSignOnZero) {
  const std::vector<std::pair<double, std::string>> money = {
      {0.0, "0.00"},
      {-0.0, "0.00"},
      {-0.004, "0.00"},
      {0.004, "0.00"},
      {-0.005000001, "-0.01"},
      {999.999, "1_000.00"},
      {1359.0999755859375, "1_359.10"},  // a single-precision sum, to the cent
      {-630.9000244140625, "-630.90"},
      {1.005, "1.00"},  // 1.005 is a little less in binary
      {299866.0, "299_866.00"},
      {-1234567.891, "-1_234_567.89"},
      {1e20, "100_000_000_000_000_000_000.00"},
  };
  for (const auto& [value, text] : money) {
    // An empty result compares unequal to any string, so a missing text fails here instead of
    // being dereferenced.
    EXPECT_EQ(FixedText(value, 2, DecimalSign::kPoint), Grouped(text)) << value;
  }
  EXPECT_EQ(FixedText(299866.0, 2, DecimalSign::kComma), Grouped("299_866,00"));
  EXPECT_EQ(FixedText(-0.5, 0, DecimalSign::kComma), "0");  // rounds to even, no sign
  EXPECT_EQ(FixedText(157.0, 0, DecimalSign::kPoint), "157");
  for (const double notFinite : {std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ(FixedText(notFinite, 2, DecimalSign::kPoint), std::nullopt);
  }
  // 309 digits in 103 groups, the point and two decimals.
  EXPECT_EQ(FixedText(std::numeric_limits<double>::max(), 2, DecimalSign::kPoint)->size(),
            309U + (102U * 3) + 3);
  // Written as a subtraction because 9223372036854775808 does not fit a signed 64-bit literal;
  // negating the lowest value would overflow as well.
  EXPECT_EQ(WholeText(-9223372036854775807 - 1), Grouped("-9_223_372_036_854_775_808"));
  EXPECT_EQ(WholeText(1000), Grouped("1_000"));
  EXPECT_EQ(WholeText(999), "999");
}

TEST(PageNumbers, TheSignIsWhatTheNumberShows) {
  // -0.004 has been rounded to 0.00 before the sign is read, while -0.006 rounds to -0.01 and
  // stays below zero.
  EXPECT_EQ(SignOf(*FixedText(-0.004, 2, DecimalSign::kPoint)), ShownSign::kZero);
  EXPECT_EQ(SignOf(*FixedText(-0.006, 2, DecimalSign::kPoint)), ShownSign::kBelowZero);
  EXPECT_EQ(SignOf(*FixedText(0.4, 2, DecimalSign::kComma)), ShownSign::kAboveZero);
  EXPECT_EQ(SignOf(*FixedText(0.0, 0, DecimalSign::kPoint)), ShownSign::kZero);
}

TEST(PageText, OnlyWhatCouldStartMarkupOrAReferenceIsEscaped) {
  EXPECT_EQ(HtmlText("<b>Tom & 'Ann' \"Byrne\"</b>"), "&lt;b>Tom & 'Ann' \"Byrne\"&lt;/b>");
  EXPECT_EQ(HtmlText("a&amp; &#39; &x <!-- <?x <3 1<2 &"),
            "a&amp;amp; &amp;#39; &amp;x &lt;!-- &lt;?x <3 1<2 &amp;");
  // At the end of the text a "<" is escaped too, since what the page puts after it could complete
  // a tag.
  EXPECT_EQ(HtmlText("<"), "&lt;");
  EXPECT_EQ(HtmlText("Se\xC3\xA1n \x1B[2J\xFF"), "Se\xC3\xA1n \xEF\xBF\xBD[2J\xEF\xBF\xBD");
  // Split because \x takes every hex digit after it: \x8Fb would be one escape.
  EXPECT_EQ(HtmlText("a\xE2\x80\x8F"
                     "b\xE2\x80\xA8"
                     "c\xEF\xBB\xBF"),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"
            "c\xEF\xBF\xBD");  // a mark, a line separator, a BOM
}

TEST(PageText, LongTextIsCutByCharactersWhateverItHolds) {
  EXPECT_EQ(ShortHtmlText("Se\xC3\xA1n \xC3\x93 Briain", 6), "Se\xC3\xA1n \xC3\x93…");
  // The limit counts characters before escaping: "<" is one of the two kept, though it is written
  // as four.
  EXPECT_EQ(ShortHtmlText("<a<a", 2), "&lt;a…");
  EXPECT_EQ(ShortHtmlText("Mary Byrne", 10), "Mary Byrne");
  // Stray continuation bytes are a character each, as the replacement character shows them.
  const std::string stray(60000, '\x80');
  std::string three;
  for (int i = 0; i < 3; ++i) {
    three += "\xEF\xBF\xBD";
  }
  EXPECT_EQ(ShortHtmlText(stray, 3), three + "…");
  EXPECT_EQ(ShortHtmlText(std::string(60000, 'W'), 80), std::string(80, 'W') + "…");
  EXPECT_EQ(ShortHtmlText(std::string(4, '\xF0'), 4), three + "\xEF\xBF\xBD");
}

TEST(PageText, ALabelIsFittedToItsRoom) {
  const FittedText whole = FittedHtmlText("Ann Kelly", 20);
  EXPECT_EQ(whole.html, "Ann Kelly");
  EXPECT_EQ(whole.ems, WidthInEms("Ann Kelly"));
  const FittedText cut = FittedHtmlText(std::string(60000, 'W'), 10);
  EXPECT_TRUE(cut.html.ends_with("…"));
  // The html holds just W and "…" here, so its width is that of the drawn text, with the "…"
  // counted.
  EXPECT_EQ(cut.ems, WidthInEms(cut.html));
  EXPECT_LE(cut.ems, 10.0);
  EXPECT_GT(cut.ems, 8.0);
  // No blank before the "…"; the width is of the text as drawn, not as escaped.
  EXPECT_EQ(FittedHtmlText("Ann Kelly of the valley", 4).html, "Ann…");
  const FittedText escaped = FittedHtmlText("&a<b", 20);
  EXPECT_EQ(escaped.html, "&amp;a&lt;b");
  EXPECT_EQ(escaped.ems, WidthInEms("&a<b"));
  // Wide characters take more room than narrow ones.
  EXPECT_LT(WidthInEms("iiii"), WidthInEms("WWWW"));
  EXPECT_LT(WidthInEms("WWWW"), WidthInEms("\xE8\xAA\x9E\xE8\xAA\x9E\xE8\xAA\x9E\xE8\xAA\x9E"));
}

}  // namespace
