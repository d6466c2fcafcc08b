#include "report/report_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "record_builder.h"
#include "records/farm_animal.h"
#include "records/herd_rules.h"
#include "report/page_text.h"
#include "report/weighings.h"
#include "storage/herd_file_text.h"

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

// The page a herd gives with weighing files and, optionally, a target weight.
std::string WeighedPage(const std::vector<FarmAnimal>& herd, HerdWeighings weighings,
                        std::optional<double> targetKg = std::nullopt) {
  weighings.given = true;
  std::ostringstream page;
  WriteReportPage(
      page, "herd.txt", herd,
      PageOptions{
          .sign = DecimalSign::kPoint, .weighings = std::move(weighings), .targetKg = targetKg});
  return page.str();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

FarmAnimal OnFarm(const std::string& id) {
  FarmAnimal animal = RecordBuilder().Id(id).Bought("01/01/24").WeightIn(300).Build();
  MakeUnsold(animal);
  return animal;
}

Weighing On(int day, double kg) {
  return {std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + std::chrono::days{day}, kg};
}

TEST(ReportPage, OnlyAPageWithWeighingFilesHasTheGrowthParts) {
  const std::vector<FarmAnimal> herd = {OnFarm("000000000001"), OnFarm("<b>&2")};
  const std::string plain = Page(herd);
  for (const std::string part :
       {"id=\"growth\"", "id=\"by-breed\"", "Mean daily gain", "polyline", "Falling behind"}) {
    EXPECT_EQ(plain.find(part), std::string::npos) << part;
  }
  const std::string weighed =
      WeighedPage(herd, {.given = true, .byMember = {{On(30, 330)}, {On(10, 305)}}}, 600);
  for (const std::string part :
       {"<section id=\"growth\">", "<section id=\"by-breed\">", "Mean daily gain (kg/day)",
        "Reaches 600 kg", "<td>27/10/2024</td>", "<title>&lt;b>&amp;2</title>"}) {
    EXPECT_NE(weighed.find(part), std::string::npos) << part;
  }
  // Two animals with a gain are too few for a mean to compare with.
  EXPECT_NE(weighed.find("No animal is named as falling behind: 1 of the animals on the farm has"),
            std::string::npos);
  EXPECT_EQ(weighed.find("<b>"), std::string::npos);
}

TEST(ReportPage, TheGrowthChartStaysSmallBesideTheWeighingsItDraws) {
  // 1000 animals weighed 100 times each: the page stays within four times the smallest weighing
  // files that could hold them (13 bytes a weighing: "1;1/2/24;350") and a megabyte.
  constexpr int kAnimals = 1000;
  constexpr int kWeighings = 100;
  std::vector<FarmAnimal> herd;
  HerdWeighings weighings{.given = true, .byMember = {}};
  for (int n = 0; n < kAnimals; ++n) {
    herd.push_back(OnFarm(std::to_string(100000000000 + n)));
    std::vector<Weighing> own;
    for (int day = 1; day <= kWeighings; ++day) {
      own.push_back(On(day * 3, 300 + (day * (n % 7 + 1) * 0.5)));
    }
    weighings.byMember.push_back(std::move(own));
  }
  const std::string page = WeighedPage(herd, std::move(weighings), 600);
  EXPECT_LT(page.size(), (std::size_t{4} * 13 * kAnimals * kWeighings) + 1'000'000);
  EXPECT_EQ(Count(page, "<polyline"), std::size_t{kAnimals});
  // Gains of 0.17 to 1.17 kg a day: those of 0.17 and 0.33 fall behind a mean of 0.67.
  EXPECT_NE(page.find("<h3>Falling behind</h3>"), std::string::npos);
  EXPECT_EQ(Count(page, "<polyline class=\"behind\""), std::size_t{286});
  EXPECT_EQ(Count(page, "<line class=\"mean\""), std::size_t{1});
}

TEST(ReportPage, TheGrowthPartsKeepAHostileHerdsPageWithinItsBound) {
  // 1000 animals sold, each its own supplier and breed, with amounts that take the most room a
  // figure takes and the weights in and out the only weighings (an empty weighing file): the page
  // stays within four times the files and a megabyte.
  std::vector<FarmAnimal> herd;
  for (int n = 1; n <= 1000; ++n) {
    herd.push_back(RecordBuilder()
                       .Id(std::to_string(100000000000 + n))
                       .Supplier("S" + std::to_string(n))
                       .Breed("B" + std::to_string(n))
                       .Bought("01/02/24")
                       .Cost(-2147483647)
                       .WeightIn(1)
                       .ProcessingCost(-2147483647)
                       .Sold("01/09/24")
                       .SoldFlag(1)
                       .WeightOut(1999)
                       .GrossPrice(3.4e38F)
                       .Build());
  }
  const std::string emptyWeighingFile = "ID,Date,Weight\n";
  const std::string page =
      WeighedPage(herd, {.given = true, .byMember = std::vector<std::vector<Weighing>>(1000)}, 600);
  EXPECT_LE(page.size(), (4 * (HerdFileText(herd).size() + emptyWeighingFile.size())) + 1'000'000);
  EXPECT_EQ(Count(page, "<polyline"), std::size_t{1000});
}

}  // namespace
