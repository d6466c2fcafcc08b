#pragma once

#include <memory>

// The number of members in the herd register, shared by every operation of a run.
class Counter {
 public:
  Counter();
  // A copy holds its own int with the same value; it never shares the original's.
  Counter(const Counter& RHS);
  Counter& operator=(const Counter&) = delete;
  ~Counter() = default;

  void SetCounter(int sCount) { *Count = sCount; }
  [[nodiscard]] int GetCounter() const { return *Count; }

  Counter& operator++();
  Counter& operator--();
  // Returns a counter holding the old value.
  Counter operator++(int theflag);

 private:
  std::unique_ptr<int> Count;
};
