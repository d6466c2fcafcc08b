#pragma once

#include "records/herd_rules.h"
#include "register/containers.h"

// The largest number of slots a herd register may have.
constexpr int MaxSize = kHerdCapacity;

class RecoveryKeeper;

// A whole run on the bound console: the size question, then the main menu until quit or until
// the console input ends. Returns the exit status, 0 on every orderly end. With a keeper, the
// register is watched for its recovery copy; without one (tests, benchmarks) nothing is copied.
int RunHerdRegister(RecoveryKeeper* keeper = nullptr);

// The main menu: shows the options, runs the chosen one, until option 14.
int AdministratorMenu(ProcessClass* AdminProcessor, Counter& CountFilled);

// The accounting menu (main menu option 11): the nine totals, until option 0.
int AccountingMenu(ProcessClass* Accprocessor, Counter& CountFilled);
