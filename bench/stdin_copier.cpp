// The plainest C++ program that copies its input to its output: the benchmark sets the program's
// peak memory against this one's.
#include <iostream>

int main() {
  std::cout << std::cin.rdbuf();
  return 0;
}
