#pragma once

#include "register/fileprocesses.h"

// The accounting totals over the herd register: costs, revenues and profits by supplier name,
// sale date and sale year.
class ProcessClass : public Fileprocesses {
 public:
  explicit ProcessClass(int theSize) : Fileprocesses(theSize) {}
  ProcessClass(const ProcessClass&) = default;
  ProcessClass& operator=(const ProcessClass&) = default;
  ProcessClass(ProcessClass&&) = delete;
  ProcessClass& operator=(ProcessClass&&) = delete;
  ~ProcessClass() override = default;

  int TotalCostbySupplierName(Counter& CountFilled);
  int TotalCostbyDateSold(Counter& CountFilled);
  int TotalCostsInYear(Counter& CountFilled);
  float TotalRevenuebySupplierName(Counter& CountFilled);
  float TotalRevenuebyDateSold(Counter& CountFilled);
  float TotalRevenueInYear(Counter& CountFilled);
  float TotalProfitbySupplierName(Counter& CountFilled);
  float TotalProfitbyDateSold(Counter& CountFilled);
  float TotalProfitInYear(Counter& CountFilled);
};
