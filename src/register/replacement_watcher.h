#pragma once

#include <string_view>

#include "records/member_view.h"

// What a watcher says of a load about to replace the register.
enum class Replacement {
  kMayGoOn,  // nothing would be lost: the register held nothing unsaved, or it has been kept
  kRefused,  // the register holds members never saved that could not be kept: keep it as it is
};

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

  // The register is about to take `records`, loaded from the herd data file `fileName` (as typed),
  // unless the watcher refuses it.
  [[nodiscard]] virtual Replacement BeforeReplacedByLoading(std::string_view fileName,
                                                            MemberView records) noexcept = 0;
};
