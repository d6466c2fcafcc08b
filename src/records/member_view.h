#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "records/farm_animal.h"

// The members of a herd in their order, read where they are kept: a plain list of records, or
// records together with the order of their slots (the register moves slot numbers, not records).
// A view: the records must outlive it.
class MemberView {
 public:
  // Goes through the members in order.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = FarmAnimal;
    using difference_type = std::ptrdiff_t;
    using pointer = const FarmAnimal*;
    using reference = const FarmAnimal&;

    Iterator() = default;
    Iterator(const MemberView* view, std::size_t index) : view_(view), index_(index) {}
    reference operator*() const { return (*view_)[index_]; }
    pointer operator->() const { return &(*view_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++index_;
      return old;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const MemberView* view_ = nullptr;
    std::size_t index_ = 0;
  };

  MemberView() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): a list of records is a view of its members
  MemberView(std::span<const FarmAnimal> records) : records_(records), size_(records.size()) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  MemberView(const std::vector<FarmAnimal>& records)
      : MemberView(std::span<const FarmAnimal>(records)) {}
  // Member i is records[order[i]].
  MemberView(std::span<const FarmAnimal> records, std::span<const std::size_t> order)
      : records_(records), order_(order), ordered_(true), size_(order.size()) {}

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  const FarmAnimal& operator[](std::size_t index) const {
    return records_[ordered_ ? order_[index] : index];
  }
  [[nodiscard]] Iterator begin() const { return {this, 0}; }
  [[nodiscard]] Iterator end() const { return {this, size_}; }

 private:
  std::span<const FarmAnimal> records_;
  std::span<const std::size_t> order_;
  bool ordered_ = false;
  std::size_t size_ = 0;
};
