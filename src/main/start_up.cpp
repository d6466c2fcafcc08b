#include <ostream>

#include "console/console.h"
#include "main/menus.h"

namespace {

// Asks for the number of slots until a number is typed.
int AskContainerSize(Console& console) {
  console.Out() << "Please specify the size You would like the farm animal container to be.\n"
                << "The size should be less than the maximum allowable size of 1000 and \n"
                << "greater than the number of members on file\n";
  return console.ReadIntLoop("Sorry, not a number: try again\n", Console::RestOfLine::kKeep);
}

// Prints why a size cannot be used; false when it can.
bool RefuseContainerSize(Console& console, int ContainerSize) {
  if (ContainerSize > MaxSize) {
    console.Out() << "That is too large a container size. Please re-launch the program\n"
                  << "and enter an appropriate size according to the aforementioned\n";
    return true;
  }
  if (ContainerSize < 0) {
    console.Out() << "That is not a valid container size. Please re-launch the program\n";
    return true;
  }
  return false;
}

}  // namespace

int RunHerdRegister() {
  Console& console = TheConsole();
  Counter Count;
  try {
    const int ContainerSize = AskContainerSize(console);
    if (RefuseContainerSize(console, ContainerSize)) {
      console.Flush();
      return 0;
    }
    ProcessClass AdminProcessor(ContainerSize);
    AdministratorMenu(&AdminProcessor, Count);
  } catch (const ConsoleInputEnded&) {
    // The input has ended: the running operation is abandoned and the run ends as on quit.
  }
  console.Out() << "\n"
                << "\n"
                << "\n"
                << "\n";
  console.Flush();
  return 0;
}
