// Exception frames at link time: equal CIEs are merged, the FDEs of discarded code dropped, and a search table made.
#pragma once

#include <functional>
#include <map>
#include <unordered_map>

#include "orx/link/edit/edited_offset.h"
#include "orx/link/edit/frame_table.h"
#include "orx/link/elf/reloc_cookie.h"

/// The `.eh_frame` inputs of one link, and its `.eh_frame_hdr`.
class eh_frame_hdr_info {
public:
  /// Splits an input into its entries, unless that has been done. When it is understood, its `sec_info_type` says so.
  void parse_eh_frame(orx_link_info &info, asection &section, elf_reloc_cookie &cookie);

  /// Hands `mark` each relocation, of the same input, of the FDEs that describe the kept section `code` and, once, of
  /// their CIEs.
  void gc_mark_fdes(const asection &code, const std::function<void(const elf_internal_rela &)> &mark);

  /// Drops and merges the entries of a parsed section. True when its size changed.
  bool discard_section_eh_frame(orx_link_info &info, asection &section, elf_reloc_cookie &cookie);

  /// Where the byte at `offset` of a parsed section has gone.
  edited_offset eh_frame_section_offset(const asection &section, orx_vma offset) const;

  /// Rewrites the relocated `contents` of a parsed section, which are as the input laid them out, to the output.
  [[nodiscard]] bool write_section_eh_frame(orx_link_info &info, const asection &section, byte_span contents);

  /// Excludes the header section when it is not wanted or there are no frames; otherwise a search table is planned.
  void maybe_strip_eh_frame_hdr(orx_link_info &info);

  /// Sizes the header; false when there is none.
  bool discard_section_eh_frame_hdr(orx_link_info &info);

  /// Writes the header, if there is one.
  [[nodiscard]] bool write_section_eh_frame_hdr(orx_link_info &info);

  asection *hdr_sec = nullptr; ///< The `.eh_frame_hdr` that the linker has made in one of the inputs, or null.

private:
  /// All that makes two CIEs interchangeable.
  struct cie_identity {
    std::string_view bytes;
    int output_section_id = 0;
    std::string_view global_personality;
    std::pair<unsigned, uint32_t> local_personality; ///< The id of its file and its symbol index.
    int64_t personality_addend = 0;

    auto operator<=>(const cie_identity &) const = default;
  };

  struct described_code {
    const eh_frame_sec_info *frames;
    const eh_fde *fde;
  };

  void keep_fde(orx_link_info &info, const asection &section, eh_fde &fde, const elf_reloc_cookie &cookie);
  eh_cie &keep_cie(const orx_link_info &info, eh_cie &cie, const elf_reloc_cookie &cookie);
  void write_search_table(orx_link_info &info, byte_vector &header);

  std::unordered_map<const asection *, eh_frame_sec_info> sections_;
  std::unordered_multimap<const asection *, described_code> fdes_of_code_; ///< Only when garbage is collected.
  std::map<cie_identity, eh_cie *> cies_;                                  ///< The kept ones that others may share.

  bool table_ = false;   ///< The header is to have a search table.
  size_t fde_count_ = 0; ///< The kept FDEs.
  std::vector<eh_frame_array_ent> array_;
};
