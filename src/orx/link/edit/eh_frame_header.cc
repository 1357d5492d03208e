// `.eh_frame_hdr`: the address of the exception frames and a table in which an unwinder finds the FDE of a function.
#include <algorithm>

#include "libquarn/byte_writer.h"
#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/handle.h"
#include "orx/core/section_contents.h"
#include "orx/elf/file_data.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/generic/link_info.h"

namespace {

constexpr uint8_t header_version = 1;
constexpr size_t header_size = 8;
constexpr size_t table_line_size = 2 * eh_word_size;

bool orx_elf_eh_frame_present(orx_link_info &info) {
  const asection *const frames = orx_get_section_by_name(*info.output_orx, ".eh_frame");
  return frames && std::ranges::any_of(info.mapped_inputs(*frames),
                                       [](const asection *input) { return input->size > eh_body_offset; });
}

} // namespace

void eh_frame_hdr_info::maybe_strip_eh_frame_hdr(orx_link_info &info) {
  if (!hdr_sec) return;
  const bool is_placed = hdr_sec->output_section && !orx_is_abs_section(hdr_sec->output_section);
  if (is_placed && info.eh_frame_hdr && orx_elf_eh_frame_present(info))
    table_ = true;
  else
    std::exchange(hdr_sec, nullptr)->flags.set(SEC_EXCLUDE);
}

bool eh_frame_hdr_info::discard_section_eh_frame_hdr(orx_link_info &info) {
  cies_.clear();
  if (!hdr_sec) return false;
  hdr_sec->size = header_size + (table_ ? eh_word_size + fde_count_ * table_line_size : 0);
  elf_output(*info.output_orx).eh_frame_hdr = hdr_sec;
  return true;
}

bool eh_frame_hdr_info::write_section_eh_frame_hdr(orx_link_info &info) {
  if (!info.eh_frame_hdr || !hdr_sec || hdr_sec->size == 0) return true;
  const asection *const frames = orx_get_section_by_name(*info.output_orx, ".eh_frame");
  if (!frames) return orx_fail(orx_error_bad_value);

  const bool has_table = table_ && array_.size() == fde_count_;
  byte_vector header;
  byte_writer out(header, info.output_orx->order());
  out.u8(header_version);
  out.u8(DW_EH_PE_pcrel | DW_EH_PE_sdata4);
  out.u8(has_table ? DW_EH_PE_udata4 : DW_EH_PE_omit);
  out.u8(has_table ? DW_EH_PE_datarel | DW_EH_PE_sdata4 : DW_EH_PE_omit);
  out.u32(frames->vma - (hdr_sec->output_address() + out.offset()));
  if (has_table) write_search_table(info, header);
  header.resize(hdr_sec->size);
  return orx_set_section_contents(*hdr_sec->output_section, header, hdr_sec->output_offset);
}

void eh_frame_hdr_info::write_search_table(orx_link_info &info, byte_vector &header) {
  std::ranges::stable_sort(array_, {}, [](const eh_frame_array_ent &e) { return std::pair(e.initial_loc, e.range); });
  byte_writer out(header, info.output_orx->order());
  out.u32(array_.size());
  const orx_vma base = hdr_sec->output_section->vma;
  for (size_t i = 0; i < array_.size(); ++i) {
    out.u32(array_[i].initial_loc - base);
    out.u32(array_[i].fde - base);
    if (i != 0 && array_[i].initial_loc < array_[i - 1].initial_loc + array_[i - 1].range)
      info.callbacks->einfo(link_outcome::fail,
                            format("%s: .eh_frame_hdr table[%u] FDE at %016lx overlaps table[%u] FDE at %016lx.\n",
                                   program_name(), i - 1, array_[i - 1].fde, i, array_[i].fde));
  }
}
