#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "workbook/workbook_problem.h"

// Bytes handed out in pieces, such as a zip entry as it is inflated: the XML reader reads from one
// without knowing where the bytes come from.
class ByteSource {
 public:
  ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  ByteSource(ByteSource&&) = delete;
  ByteSource& operator=(ByteSource&&) = delete;
  virtual ~ByteSource() = default;

  // Fills the start of `into` and says how many bytes it wrote; 0 at the end or on failure.
  virtual std::size_t Read(std::span<char> into) = 0;
  // Why the bytes ended early, if they did.
  [[nodiscard]] virtual const WorkbookError& Failure() const = 0;
};

// The bytes of a text held in memory, for tests and for parts already read.
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  std::size_t Read(std::span<char> into) override;
  [[nodiscard]] const WorkbookError& Failure() const override { return failure_; }

 private:
  std::string_view text_;
  WorkbookError failure_;
};
