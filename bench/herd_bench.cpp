// Measures the register's operations at full size: a register of N slots, N-1 members created by
// typing, saved, loaded, displayed, totalled nine ways and deleted one by one from the front.
// Prints the fastest of five runs of each phase per size and the cost per operation, so that growth
// with the register's size can be read off, and the peak resident memory. With --session FILE it
// also writes the same work as one console session, for counting system calls on the real program.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "main/menus.h"
#include "quiet_console.h"
#include "register/containers.h"

namespace {

std::string AnimalId(int n) {
  std::string digits = std::to_string(n + 1);
  return std::string(12 - digits.size(), '0') + digits;
}

// What a farmer types for one new sold member, after the menu choice's line end.
std::string CreateTyping(int n) {
  std::ostringstream typed;
  typed << AnimalId(n) << "\n"
        << 400 + n % 300 << "\n"
        << (n % 2 == 0 ? "Mary Byrne" : "Tom Walsh") << "\n01/03/24\n"
        << 250 + n % 100 << "\nf\nHereford\n1\n"
        << (n % 3 == 0 ? "05/11/25" : "06/11/24") << "\n"
        << 500 + n % 200 << "\n2.5\n"
        << 30 + n % 20;
  return typed.str();
}

std::string TotalsTyping() {
  const char* keys[] = {"Mary Byrne", "05/11/25", "/25"};
  std::string typed;
  for (int kind = 0; kind < 3; ++kind) {
    for (const char* key : keys) {
      typed += std::string("1\n") + key + "\n";
    }
  }
  return typed;
}

using Clock = std::chrono::steady_clock;

struct Phase {
  std::string name;
  int operations;
  double seconds;
};

// Runs `work` with the console reading `typed`.
double Timed(const std::string& typed, const std::function<void()>& work) {
  std::istringstream in(typed);
  const QuietConsole console(in);
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<Phase> RunPhases(int size) {
  const int members = size - 1;
  std::vector<Phase> phases;
  ProcessClass herd(size);
  Counter count;

  std::string typed;
  for (int n = 0; n < members; ++n) {
    typed += "\n" + CreateTyping(n);
  }
  phases.push_back({"create by typing", members, Timed(typed, [&] {
                      for (int n = 0; n < members; ++n) {
                        FarmAnimal temp;
                        ResetToEmptySlot(temp);
                        herd.CreateNewMember(&temp, count);
                      }
                    })});
  phases.push_back({"save", 1, Timed("herd.txt\n", [&] { herd.SaveToFile(count); })});
  ProcessClass loaded(size);
  Counter loadedCount;
  phases.push_back({"load", 1, Timed("herd.txt\n", [&] { loaded.LoadFromFile(loadedCount); })});
  phases.push_back(
      {"display all", 1, Timed("", [&] { loaded.DisplayContainerMembers(loadedCount); })});
  const std::vector<std::function<void()>> totals = {
      [&] { loaded.TotalCostbySupplierName(loadedCount); },
      [&] { loaded.TotalCostbyDateSold(loadedCount); },
      [&] { loaded.TotalCostsInYear(loadedCount); },
      [&] { loaded.TotalRevenuebySupplierName(loadedCount); },
      [&] { loaded.TotalRevenuebyDateSold(loadedCount); },
      [&] { loaded.TotalRevenueInYear(loadedCount); },
      [&] { loaded.TotalProfitbySupplierName(loadedCount); },
      [&] { loaded.TotalProfitbyDateSold(loadedCount); },
      [&] { loaded.TotalProfitInYear(loadedCount); }};
  phases.push_back({"every total", 9, Timed(TotalsTyping(), [&] {
                      for (const auto& total : totals) {
                        total();
                      }
                    })});
  typed.clear();
  for (int n = 0; n < members; ++n) {
    typed += "\n" + AnimalId(n) + "\n";
  }
  phases.push_back({"delete all from the front", members, Timed(typed, [&] {
                      for (int n = 0; n < members; ++n) {
                        FarmAnimal temp;
                        ResetToEmptySlot(temp);
                        loaded.DeleteMember(&temp, loadedCount);
                      }
                    })});
  if (loadedCount.GetCounter() != 0 || count.GetCounter() != members) {
    std::cerr << "the benchmark's work did not do what it should\n";
  }
  return phases;
}

// The same work as one console session of the program, ending in quit.
void WriteSession(const std::string& path, int size) {
  std::ofstream session(path);
  session << size << "\n";
  for (int n = 0; n < size - 1; ++n) {
    session << "5\n" << CreateTyping(n) << "\n";
  }
  session << "12\nherd.txt\n2\nherd.txt\n4\n11\n";
  const std::string totals = TotalsTyping();
  std::istringstream lines(totals);
  std::string answer;
  std::string key;
  for (int option = 1; std::getline(lines, answer) && std::getline(lines, key); ++option) {
    session << option << "\n" << answer << "\n" << key << "\n";
  }
  session << "0\n";
  for (int n = 0; n < size - 1; ++n) {
    session << "6\n" << AnimalId(n) << "\n";
  }
  session << "14\n";
}

// Runs a session file in-process and says how many console reads it made.
long CountSessionReads(const std::string& path) {
  std::ifstream typed(path);
  QuietConsole console(typed);
  RunHerdRegister();
  return console.Bound().ReadCount();
}

// The fastest of a few runs of every phase, to keep the machine's noise out of the figures.
std::vector<Phase> FastestPhases(int size) {
  constexpr int kRuns = 5;
  std::vector<Phase> fastest = RunPhases(size);
  for (int run = 1; run < kRuns; ++run) {
    const std::vector<Phase> again = RunPhases(size);
    for (std::size_t phase = 0; phase < fastest.size(); ++phase) {
      fastest[phase].seconds = std::min(fastest[phase].seconds, again[phase].seconds);
    }
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--session") {
    WriteSession(argv[2], 1000);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--count-reads") {
    std::printf("%ld\n", CountSessionReads(argv[2]));
    return 0;
  }
  const auto folder = std::filesystem::temp_directory_path() / "herd-bench";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);

  std::printf("%-28s %6s %12s %16s\n", "phase", "slots", "total ms", "us per operation");
  for (const int size : {250, 500, 1000}) {
    for (const Phase& phase : FastestPhases(size)) {
      const double ms = phase.seconds * 1e3;
      std::printf("%-28s %6d %12.2f %16.2f\n", phase.name.c_str(), size, ms,
                  ms * 1e3 / phase.operations);
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %ld KiB\n", usage.ru_maxrss);
  std::filesystem::remove_all(folder);
  return 0;
}
