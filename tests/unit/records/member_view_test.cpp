/*
 * Walks a view made of the records and a list of slots, and checks that it yields the records the
 * slots name, in the slots' order.
 */
#include "records/member_view.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "record_builder.h"
#include "records/farm_animal.h"

namespace {

FarmAnimal FromSupplier(const std::string& supplier) {
  return RecordBuilder().Supplier(supplier).Build();
}

TEST(MemberView, FollowsTheOrderOfTheSlots) {
  const std::vector<FarmAnimal> records = {FromSupplier("A"), FromSupplier("B"), FromSupplier("C")};
  // Slot 1 is left out, so B must not appear.
  const std::vector<std::size_t> order = {2, 0};
  std::string suppliers;
  for (const FarmAnimal& member : MemberView(records, order)) {
    suppliers += member.getSupplierName();
  }
  EXPECT_EQ(suppliers, "CA");
}

}  // namespace
