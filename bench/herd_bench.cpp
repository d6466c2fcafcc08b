// Measures the register's operations: a register of N slots, N-1 members created by typing,
// saved, loaded, displayed, totalled nine ways, printed as a report and deleted one by one from
// the front. Prints the fastest of five runs of each phase per size and the cost per operation,
// so that growth with the register's size can be read off, and the peak resident memory.
//   --session FILE          writes the same work at 1000 slots as one console session
//   --count-reads FILE      runs such a session in-process and prints its console reads
//   --side-by-side HERD FILE  runs the program on the session and `cat` on its output, 21
//                           times each, and prints the fastest CPU time of each
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "records/herd_rules.h"
#include "register/containers.h"

namespace {

std::string AnimalId(int n) {
  return AnimalIdWithZeros(std::to_string(n + 1));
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
  phases.push_back({"load (per record)", members,
                    Timed("herd.txt\n", [&] { loaded.LoadFromFile(loadedCount); })});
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
  phases.push_back(
      {"report", 1, Timed("report.txt\n", [&] { loaded.PrintAsReport(loadedCount); })});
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
  session << "0\n13\nreport.txt\n";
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

// Runs `program` with its standard input and output on the named files; gives the CPU time
// (user and system) it used, in milliseconds.
double ChildCpuMs(const std::vector<std::string>& program, const std::string& input,
                  const std::string& output) {
  posix_spawn_file_actions_t files{};
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  for (const std::string& arg : program) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  args.push_back(nullptr);
  pid_t child = 0;
  double ms = -1;
  if (posix_spawnp(&child, args[0], &files, nullptr, args.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
      const auto toMs = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
      };
      ms = toMs(usage.ru_utime) + toMs(usage.ru_stime);
    }
  }
  posix_spawn_file_actions_destroy(&files);
  return ms;
}

// The program on the session against `cat` copying the program's output to a file, in turns, so
// that both meet the same state of the machine; the fastest of 21 runs of each.
int SideBySide(const std::string& program, const std::string& session) {
  constexpr int kRuns = 21;
  double herdMs = 1e9;
  double catMs = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    const double herd = ChildCpuMs({program}, session, "console.txt");
    const double cat = ChildCpuMs({"cat"}, "console.txt", "copy.txt");
    if (herd < 0 || cat < 0) {
      std::fprintf(stderr, "herd_bench: a run failed\n");
      return 1;
    }
    herdMs = std::min(herdMs, herd);
    catMs = std::min(catMs, cat);
  }
  std::printf("  CPU time of the session:            %.2f ms\n", herdMs);
  std::printf(
      "  CPU time of cat copying its output: %.2f ms (the session takes %.1f times as long)\n",
      catMs, herdMs / catMs);
  return 0;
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
    WriteSession(argv[2], kHerdCapacity);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--count-reads") {
    std::printf("%ld\n", CountSessionReads(argv[2]));
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--side-by-side") {
    return SideBySide(argv[2], argv[3]);
  }
  std::string folder = (std::filesystem::temp_directory_path() / "herd-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("herd_bench: cannot make a temporary folder");
    return 1;
  }
  std::filesystem::current_path(folder);

  std::printf("%-28s %6s %12s %16s\n", "phase", "slots", "total ms", "us per operation");
  for (const int size : {100, 300, kHerdCapacity}) {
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
