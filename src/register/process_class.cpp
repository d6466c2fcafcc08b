#include "register/process_class.h"

// Not built yet: the accounting menu that reaches these does nothing.
int ProcessClass::TotalCostbySupplierName(Counter& /*CountFilled*/) {
  return 0;
}
int ProcessClass::TotalCostbyDateSold(Counter& /*CountFilled*/) {
  return 0;
}
int ProcessClass::TotalCostsInYear(Counter& /*CountFilled*/) {
  return 0;
}
float ProcessClass::TotalRevenuebySupplierName(Counter& /*CountFilled*/) {
  return 0;
}
float ProcessClass::TotalRevenuebyDateSold(Counter& /*CountFilled*/) {
  return 0;
}
float ProcessClass::TotalRevenueInYear(Counter& /*CountFilled*/) {
  return 0;
}
float ProcessClass::TotalProfitbySupplierName(Counter& /*CountFilled*/) {
  return 0;
}
float ProcessClass::TotalProfitbyDateSold(Counter& /*CountFilled*/) {
  return 0;
}
float ProcessClass::TotalProfitInYear(Counter& /*CountFilled*/) {
  return 0;
}
