// Exception frames at link time: equal CIEs are merged, the FDEs of discarded code dropped, and a search table made.
#pragma once

#include <functional>

#include "orx/link/edit/edited_offset.h"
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
};
