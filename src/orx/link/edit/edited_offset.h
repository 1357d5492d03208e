// Where a byte of an input section lies once the section has been edited.
#pragma once

#include <cstdint>

/// The answer of an editor's offset mapping.
struct edited_offset {
  enum class fate : uint8_t {
    kept,
    deleted,       ///< The entry that held it is gone.
    not_relocated, ///< It stays, but the editor has made a run-time relocation of it needless.
  };

  uint64_t offset = 0; ///< Only for a byte that is kept.
  fate what = fate::kept;

  bool is_kept() const { return what == fate::kept; }
  bool is_deleted() const { return what == fate::deleted; }
};
