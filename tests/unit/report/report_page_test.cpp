#include "report/report_page.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "record_builder.h"
#include "records/farm_animal.h"
#include "report/page_text.h"

namespace {

// An animal that cost 500 and 20 to process, sold for `gross`: a margin of gross - 520.
FarmAnimal SoldFor(float gross) {
  return RecordBuilder()
      .Bought("01/01/24")
      .Cost(500)
      .ProcessingCost(20)
      .Sold("01/06/24")
      .SoldFlag(1)
      .WeightOut(500)
      .GrossPrice(gross)
      .Build();
}

// The page a herd gives, as WriteReportPage writes it.
std::string Page(const std::vector<FarmAnimal>& herd, DecimalSign sign = DecimalSign::kPoint) {
  std::ostringstream page;
  WriteReportPage(page, "herd.txt", herd,
                  PageOptions{.sign = sign, .weighings = {}, .targetKg = {}});
  return page.str();
}

TEST(ReportPage, ANameIsCutToWhatACellShowsAndTheRestIsLeftOut) {
  FarmAnimal animal = SoldFor(1000.0F);
  animal.setSupplierName(false, std::string(60000, '&') + "x");
  animal.setBreed(false, std::string(5000, '<') + "b");
  animal.setAnimalid(false, std::string(60000, '9'));
  const std::string page = Page({animal});
  EXPECT_LT(page.size(), 40000U);
  // A "<" or "&" is written as a reference only where it could start markup or one.
  EXPECT_NE(page.find("<td>" + std::string(79, '&') + "&amp;…</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>" + std::string(79, '<') + "&lt;…</td>"), std::string::npos);
  EXPECT_NE(page.find(">" + std::string(16, '9') + "…</th>"), std::string::npos);
  EXPECT_EQ(page.find(std::string(17, '9')), std::string::npos);
  EXPECT_EQ(page.find("x</td>"), std::string::npos);
}

TEST(ReportPage, TheDecimalCommaIsUsedForEveryFigure) {
  const std::vector<FarmAnimal> herd = {SoldFor(1234.5F)};
  const std::string comma = Page(herd, DecimalSign::kComma);
  EXPECT_NE(comma.find("1\u202F234,50"), std::string::npos);
  EXPECT_NE(comma.find(">714,50<"), std::string::npos);  // the margin, 1234.5 - 520
  EXPECT_EQ(comma.find("714.50"), std::string::npos);
  EXPECT_NE(Page(herd).find(">714.50<"), std::string::npos);
}

}  // namespace
