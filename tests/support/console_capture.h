#pragma once

#include <sstream>
#include <string>

#include "console/console.h"

// Binds a console over the given input and a captured output for the life of a test.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(const std::string& input = "")
      : in_(input), console_(in_, out_), binding_(console_) {}

  [[nodiscard]] std::string Output() const { return out_.str(); }
  Console& TheBoundConsole() { return console_; }

 private:
  std::istringstream in_;
  std::ostringstream out_;
  Console console_;
  ConsoleBinding binding_;
};
