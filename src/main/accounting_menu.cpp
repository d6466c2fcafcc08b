#include "main/menus.h"

// Not built yet: option 11 returns to the main menu at once.
int AccountingMenu(ProcessClass* /*Accprocessor*/, Counter& /*CountFilled*/) {
  return 0;
}
