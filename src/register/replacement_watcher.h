#pragma once

#include <string_view>

#include "records/member_view.h"

// Hears that the register is about to be replaced as a whole while it still holds what it held,
// so that members never saved can be kept elsewhere before they are gone.
class ReplacementWatcher {
 public:
  ReplacementWatcher() = default;
  ReplacementWatcher(const ReplacementWatcher&) = delete;
  ReplacementWatcher& operator=(const ReplacementWatcher&) = delete;
  ReplacementWatcher(ReplacementWatcher&&) = delete;
  ReplacementWatcher& operator=(ReplacementWatcher&&) = delete;
  virtual ~ReplacementWatcher() = default;

  // The register is about to take `records`, loaded from the herd data file `fileName` (as typed).
  virtual void BeforeReplacedByLoading(std::string_view fileName, MemberView records) noexcept = 0;
};
