#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "register/animal_container.h"

// The herd register's files: the herd data file (save and load) and the printed report.
class Fileprocesses : public AnimalContainer {
 public:
  explicit Fileprocesses(int theSize) : AnimalContainer(theSize) {}
  Fileprocesses(const Fileprocesses&) = default;
  Fileprocesses& operator=(const Fileprocesses&) = default;
  Fileprocesses(Fileprocesses&&) = delete;
  Fileprocesses& operator=(Fileprocesses&&) = delete;
  ~Fileprocesses() override = default;

  int SaveToFile(Counter& CountFilled);
  int LoadFromFile(Counter& CountFilled);
  int PrintAsReport(Counter& CountFilled);

 private:
  // How many slots from slot 0 are saved and printed: Count, within the slots.
  [[nodiscard]] int MembersToWrite(const Counter& CountFilled) const;
  using AppendMember = void (*)(std::string& text, const FarmAnimal& member);
  // `head`, then each of slots 0 to Count-1 as `append` writes it.
  [[nodiscard]] std::string MembersText(std::string_view head, const Counter& CountFilled,
                                        AppendMember append) const;
  // The register takes exactly these records; every later slot becomes empty.
  void ReplaceMembers(const std::vector<FarmAnimal>& records, Counter& CountFilled);
};
