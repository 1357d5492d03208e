/*
 * Produces the output of an ELF link in one pass over a fixed series of steps. elf_final_link::run
 * first replaces the merged attributes and surveys the sections, then fixes file positions, then
 * writes contents and symbols, and last the sections that the linker makes itself. The steps hand
 * on state through the members: relocations_ is counted before layout and finished after all
 * inputs, and attributes_ is encoded early but written at the very end. A false result from a
 * later step ends the link, so the order cannot be changed freely.
 */
#include "orx/link/elf/final_link.h"

#include <algorithm>
#include <unordered_set>

#include "orx/core/section_contents.h"
#include "orx/elf/write/writer.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/edit/stabs.h"
#include "orx/link/elf/dynamic_output.h"
#include "orx/link/elf/global_symbols.h"
#include "orx/link/elf/input_linking.h"
#include "orx/link/elf/operations.h"
#include "orx/link/elf/ordered_sections.h"
#include "orx/link/elf/section_editing.h"

namespace {

class elf_final_link {
public:
  explicit elf_final_link(orx_link_info &info)
      : info_(info), output_(*info.output_orx), table_(elf_hash_table(info)), layout_(orx_elf_link_layout(info)),
        relocations_(info) {}

  [[nodiscard]] bool run() {
    if (info_.shared) output_.flags.set(DYNAMIC);
    replace_attributes();
    survey_sections();
    return lay_out() && write_contents_and_symbols() && write_linker_sections();
  }

private:
  void replace_attributes();
  void survey_sections();
  [[nodiscard]] bool lay_out();
  void define_ehdr_start();
  void measure_tls_segment();
  [[nodiscard]] bool write_contents_and_symbols();
  [[nodiscard]] bool write_link_orders(elf_output_symbols &symbols);
  [[nodiscard]] bool write_linker_sections();

  orx_link_info &info_;
  orx &output_;
  elf_link_hash_table &table_;
  const elf_link_layout layout_;
  elf_output_relocations relocations_;
  asection *attributes_section_ = nullptr;
  byte_vector attributes_;
};

/// The attributes of the inputs have been merged, and are not copied.
void elf_final_link::replace_attributes() {
  for (asection &section : output_.sections) {
    if (section.name != ".gnu.attributes") continue;
    std::vector<orx_link_order> &orders = info_.link_orders(section);
    for (const orx_link_order &order : orders)
      if (asection *const input = order.input()) input->flags.clear(SEC_HAS_CONTENTS);

    attributes_ = elf_tdata(output_).attributes.encode(output_.order());
    if (attributes_.empty()) {
      section.flags.set(SEC_EXCLUDE);
    } else {
      // The size must be known before layout reserves file space, while the bytes wait in
      // attributes_. Clearing the orders keeps write_link_orders from copying anything into the
      // section.
      section.size = attributes_.size();
      attributes_section_ = &section;
      orders.clear();
    }
  }
}

void elf_final_link::survey_sections() {
  bool has_merged_inputs = false;
  for (asection &section : output_.sections) {
    for (const orx_link_order &order : info_.link_orders(section))
      if (asection *const input = order.input()) {
        input->linker_mark = true;
        has_merged_inputs |= input->flags.any(SEC_MERGE);
      }
    // Relocations are counted ahead of layout, since the space for them depends on their number.
    relocations_.count(section);
    // A section that is not loaded has no address, so it is given 0 unless the user chose one.
    if (section.flags.none(SEC_ALLOC) && !section.user_set_vma) section.vma = 0;
  }
  // Merging works across all inputs at once, hence after the loop. A relocatable output leaves it
  // to the later link.
  if (has_merged_inputs && !info_.relocatable) orx_elf_link_sec_merge_syms(info_);
}

bool elf_final_link::lay_out() {
  // Any count makes the writer set a symbol table aside.
  output_.symcount = info_.strip != strip_all || info_.relocatable || info_.emitrelocations ? 1 : 0;
  if (!orx_elf_compute_section_file_positions(output_, &layout_)) return false;
  define_ehdr_start();
  measure_tls_segment();
  return std::ranges::all_of(output_.sections, [&](asection &section) { return elf_fixup_link_order(info_, section); });
}

/// "__ehdr_start" is the address of the file header, where a segment loads that.
void elf_final_link::define_ehdr_start() {
  elf_link_hash_entry *const entry = table_.lookup("__ehdr_start", {.follow = true});
  const std::vector<elf_segment_map> &segments = elf_output(output_).seg_map;
  const std::vector<elf_internal_phdr> &headers = elf_tdata(output_).phdr;
  // The symbol is defined only for a link that mentions it and has not defined it already.
  if (!entry || entry->is_defined()) return;

  for (size_t i = 0; i < std::min(segments.size(), headers.size()); ++i) {
    if (headers[i].p_type != PT_LOAD || !segments[i].includes_filehdr || !segments[i].includes_phdrs) continue;
    const auto has_sections = [](const elf_segment_map &segment) { return !segment.sections.empty(); };
    // A symbol needs a section to be relative to, so a segment without sections borrows the first
    // section of another segment. With headers at 0x400000 and that section at 0x400238, the value
    // is -0x238, which added to the section's address gives 0x400000 again. With no section
    // anywhere, the absolute one serves.
    const auto home = has_sections(segments[i]) ? segments.begin() + i : std::ranges::find_if(segments, has_sections);
    asection &section = home == segments.end() ? *orx_abs_section_ptr : *home->sections.front();
    entry->define(section, headers[i].p_vaddr - section.vma);
    entry->def_regular = true;
    entry->non_elf = false;
  }
}

void elf_final_link::measure_tls_segment() {
  asection *const first = table_.tls_sec;
  if (!first) return;
  orx_vma end = first->vma;
  for (asection *section = first; section && section->flags.any(SEC_THREAD_LOCAL); section = section->next) {
    // A section such as `.tbss` may still have size 0 here though its link orders take up room;
    // their end is used instead, or the segment would come out too small.
    const bool is_unsized_fill = section->size == 0 && section->flags.none(SEC_HAS_CONTENTS);
    end = section->vma + (is_unsized_fill ? layout_.end_of_link_orders(*section) : section->size);
  }
  // The end address is rounded up, not the size. With a start of 0x1000, an end of 0x1024 and
  // alignment 2^4, the end becomes 0x1030 and tls_size 0x30.
  table_.tls_size = align_up(end, orx_vma{1} << first->alignment_power) - first->vma;
}

bool elf_final_link::write_contents_and_symbols() {
  elf_output_symbols symbols(info_);
  elf_global_symbol_writer globals(info_, symbols);
  // ELF wants all local symbols ahead of the global ones. Locals come from the inputs and from
  // globals forced local, so both must be written before end_locals draws the line.
  if (!write_link_orders(symbols) || !globals.write_forced_locals()) return false;
  symbols.end_locals();
  if (!globals.write_dynamic_locals() || !globals.write_globals()) return false;
  symbols.finish();
  // Finished last, because relocations may refer to global symbols whose output indexes are
  // settled only by write_globals.
  return relocations_.finish();
}

/// An ELF input is linked whole when its first section comes up, so that its local symbols are read once.
bool elf_final_link::write_link_orders(elf_output_symbols &symbols) {
  elf_input_linker inputs(info_, symbols, relocations_);
  std::unordered_set<const orx *> linked;
  for (asection &section : output_.sections)
    for (const orx_link_order &order : info_.link_orders(section)) {
      const asection *const input = order.input();
      if (input && orx_is_elf_section(*input)) {
        // The set remembers files already linked, so later sections of the same file are passed
        // over. Linking one file may therefore fill sections that this loop has not reached.
        if (linked.insert(input->owner).second && !inputs.link(*input->owner)) return false;
      } else if (order.reloc()) {
        if (!relocations_.add_link_order(section, order)) return false;
      } else if (section.flags.any(SEC_HAS_CONTENTS) && !orx_default_link_order(info_, section, order)) {
        // Fill and data orders and sections of foreign formats end up here; a section without
        // contents has nothing to write.
        return false;
      }
    }
  return true;
}

bool elf_final_link::write_linker_sections() {
  // These contents depend on what linking the inputs has gathered, such as the stab strings and
  // the table for `.eh_frame_hdr`, so they are written after it.
  return elf_write_dynamic_object(info_) && (!info_.relocatable || orx_elf_set_group_contents(output_)) &&
         table_.stabs->write_stab_strings() && table_.eh_info->write_section_eh_frame_hdr(info_) &&
         (!attributes_section_ || orx_set_section_contents(*attributes_section_, attributes_));
}

} // namespace

bool orx_elf_final_link(orx_link_info &info) { return is_elf_hash_table(info) && elf_final_link(info).run(); }
