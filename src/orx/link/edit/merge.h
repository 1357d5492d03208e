// Mergeable sections: each distinct constant or string of the inputs is stored once.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "orx/core/section.h"

class merge_pool;

/// A place in an input section.
struct merged_place {
  asection *section;
  orx_vma offset;
};

/// The pools of one link. Sections are added, merged once, and then asked for offsets and written.
class sec_merge_info {
public:
  sec_merge_info();
  ~sec_merge_info();

  /// Registers a mergeable input. When it can be merged, its `sec_info_type` says so from now on. False when its
  /// contents cannot be read.
  [[nodiscard]] bool add_merge_section(asection &section);

  /// Merges every pool and sets the sections' sizes. Sections excluded meanwhile become ordinary ones again.
  void merge_sections();

  /// Where the byte at `offset` of a merged section has gone.
  merged_place merged_section_offset(asection &section, orx_vma offset) const;

  /// Writes what a merged section still holds to its place in the output.
  [[nodiscard]] bool write_merged_section(const asection &section) const;

private:
  /// What the sections of a pool share: the output section's id, being strings, entity size and alignment power.
  using pool_kind = std::tuple<int, bool, unsigned, unsigned>;

  std::map<pool_kind, std::unique_ptr<merge_pool>> pools_;
};
