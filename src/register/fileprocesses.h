#pragma once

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
  // The register takes exactly these records; every later slot becomes empty.
  void ReplaceMembers(const std::vector<FarmAnimal>& records, Counter& CountFilled);
};
