#pragma once

#include <string_view>

// The style sheet of the herd report: for a screen of any width, a phone's included, and for
// printing on A4 with table rows kept whole and table headers repeated on every page.
extern const std::string_view kPageStyle;
