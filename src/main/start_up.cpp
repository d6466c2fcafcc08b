#include <ostream>

#include "console/console.h"
#include "main/menus.h"
#include "recovery/recovery_keeper.h"

namespace {

// Asks for the number of slots until a number is typed.
int AskContainerSize(Console& console) {
  console.Out() << "Please specify the size You would like the farm animal container to be.\n"
                << "The size should be less than the maximum allowable size of " << MaxSize
                << " and \n"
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

// The main menu on a register of the given size, until quit or the end of the input; the keeper,
// if any, watches the register throughout and has the last word on its copy.
void RunRegister(int ContainerSize, Counter& Count, RecoveryKeeper* keeper) {
  ProcessClass AdminProcessor(ContainerSize);
  if (keeper != nullptr) {
    keeper->Watch(AdminProcessor, Count);
  }
  try {
    AdministratorMenu(&AdminProcessor, Count);
  } catch (const ConsoleInputEnded&) {
    // The input has ended: the running operation is abandoned and the run ends as on quit.
  }
  if (keeper != nullptr) {
    keeper->Finish();
  }
}

}  // namespace

int RunHerdRegister(RecoveryKeeper* keeper) {
  Console& console = TheConsole();
  Counter Count;
  try {
    const int ContainerSize = AskContainerSize(console);
    if (RefuseContainerSize(console, ContainerSize)) {
      console.Flush();
      return 0;
    }
    RunRegister(ContainerSize, Count, keeper);
  } catch (const ConsoleInputEnded&) {
    // The input ended before the size was given: there is no register.
  }
  console.Out() << "\n"
                << "\n"
                << "\n"
                << "\n";
  console.Flush();
  return 0;
}
