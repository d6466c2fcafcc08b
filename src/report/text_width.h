#pragma once

#include <string>
#include <string_view>

// How wide a text of the page's charts is drawn, worked out without a browser: each character is
// given about the widest it is in the common sans-serif fonts, so that a text measured here never
// comes out wider on screen or paper, whichever of them draws it.

// The width of the text, in ems: multiply by the font size for pixels. The text is valid UTF-8
// (made safe first).
double WidthInEms(std::string_view text);

// A text fitted to its room: as the page writes it, and the width it is drawn.
struct FittedText {
  std::string html;
  double ems = 0;
};

// The outside text made safe, then cut so that with its "…" it takes at most `ems`, and escaped
// as HtmlText escapes it. Only as much of the text as can be shown is read.
FittedText FittedHtmlText(std::string_view text, double ems);
