#include "register/fileprocesses.h"

// Not built yet: the menu options that reach these do nothing beyond the menu's own output.
int Fileprocesses::SaveToFile(Counter& /*CountFilled*/) {
  return 0;
}

int Fileprocesses::LoadFromFile(Counter& /*CountFilled*/) {
  return 0;
}

int Fileprocesses::PrintAsReport(Counter& /*CountFilled*/) {
  return 0;
}
