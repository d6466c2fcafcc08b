/*
 * Counts up or down on an owned heap int without bounds checks; the postfix form copies before it
 * increments.
 */
#include "register/counter.h"

Counter::Counter() : Count(std::make_unique<int>(0)) {}

Counter::Counter(const Counter& RHS) : Count(std::make_unique<int>(RHS.GetCounter())) {}

Counter& Counter::operator++() {
  ++*Count;
  return *this;
}

Counter& Counter::operator--() {
  --*Count;
  return *this;
}

Counter Counter::operator++(int /*theflag*/) {
  Counter old(*this);
  ++*this;
  return old;
}
