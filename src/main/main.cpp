#include <iostream>

#include "console/console.h"
#include "console/console_mode.h"
#include "main/menus.h"

int main() {
  PrepareStandardStreams();
  // The console output is buffered and written out only before a read and at the end.
  std::ios::sync_with_stdio(false);
  std::cin.tie(nullptr);
  Console console(std::cin, std::cout);
  const ConsoleBinding binding(console);
  return RunHerdRegister();
}
