#include <iostream>
#include <istream>
#include <ostream>

#include "console/console.h"
#include "console/console_buffers.h"
#include "console/input_waiting.h"
#include "main/menus.h"

int main() {
  // The console output is written out only when a read would wait, when its buffer is full and
  // at the end, so that input typed or piped ahead is answered without a write per prompt.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  StandardOutputBuffer outputBuffer;
  std::ostream output(&outputBuffer);
  FlushBeforeWaitInput inputBuffer(*std::cin.rdbuf(), output, StandardInputReady);
  std::istream input(&inputBuffer);
  Console console(input, output);
  const ConsoleBinding binding(console);
  return RunHerdRegister();
}
