/*
 * Carries the contents of one input at a time into the output. `link` first loads the local
 * symbols into three parallel arrays, `locals_`, `sections_` and `indices_`, subscripted by input
 * symbol index, and writes those that the output keeps. Then each marked section is read into
 * `contents_`, relocated there with `relocs_`, and written. Relocations that the output keeps are
 * renumbered last, and may add local symbols that were left out before. The arrays are refilled
 * for every file, and the two buffers are reused from section to section, so nothing may hold on
 * to them.
 */
#include "orx/link/elf/input_linking.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/edit/merge.h"
#include "orx/link/edit/stabs.h"
#include "orx/link/elf/complex_relocation.h"
#include "orx/link/elf/duplicate_sections.h"
#include "orx/link/elf/section_editing.h"
#include "orx/link/generic/excluded_sections.h"

namespace {

/// Whether `section` is `table`, or one of its pieces "table.PRIORITY", and goes into `array`.
bool is_table_in_array(const asection &section, std::string_view table, std::string_view array) {
  // The character after the table's name must be a dot: ".ctors" and ".ctors.100" match, ".ctorsx"
  // does not. The section must already have an output section.
  return section.name.starts_with(table) &&
         (section.name.size() == table.size() || section.name[table.size()] == '.') &&
         section.output_section->name == array;
}

/// Stabs and exception frames are edited instead, and exception tables go unused with their code.
bool tolerates_discarded_targets(const asection &section) {
  if (section.sec_info_type == SEC_INFO_TYPE_STABS || section.sec_info_type == SEC_INFO_TYPE_EH_FRAME) return true;
  // An `.eh_frame` that was not set up for editing lacks the type tested above and is recognised
  // by its name.
  return section.flags.none(SEC_DEBUGGING) && (section.name == ".eh_frame" || section.name == ".gcc_except_table");
}

/// Relocations will ask for the addresses of these symbols, whose records lie all over memory.
void prefetch_globals(const elf_link_input &input) {
  // Two passes, because the second has to read each entry to find its section; by then the first
  // has asked for the entries to be loaded.
  for (const elf_link_hash_entry *entry : input.sym_hashes) prefetch(entry, sizeof(*entry));
  for (const elf_link_hash_entry *entry : input.sym_hashes)
    if (entry) prefetch(entry->section, sizeof(asection));
}

// Reverses the order of the addresses but not the bytes within them. With addresses of four bytes,
// 1 2 3 4 5 6 7 8 first becomes 8 7 6 5 4 3 2 1 and then 5 6 7 8 1 2 3 4. The table must hold a
// whole number of addresses.
void reverse_addresses(byte_span table) {
  std::ranges::reverse(table);
  for (; table.size() >= elf_address_size; table = table.subspan(elf_address_size))
    std::ranges::reverse(table.first(elf_address_size));
}

bool write_whole(const asection &section, byte_view contents) {
  if (section.flags.any(SEC_EXCLUDE)) return true;
  // The buffer can be longer than the section has become, and the surplus must not run into what
  // follows in the output.
  return orx_set_section_contents(*section.output_section, contents.first(std::min(contents.size(), section.size)),
                                  section.output_offset);
}

} // namespace

bool elf_input_linker::link(orx &file) {
  // A shared object is linked against, not copied, so it has no contents to add.
  if (file.flags.any(DYNAMIC)) return true;
  input_ = &elf_input(file);
  if (!input_->check_symbols()) return false;
  prefetch_globals(*input_);
  read_local_symbols();
  if (!write_local_symbols()) return false;
  for (asection &section : file.sections)
    if (section.linker_mark && section.flags.none(SEC_LINKER_CREATED) && !link_section(section)) return false;
  return true;
}

// ---- Local symbols.

void elf_input_linker::read_local_symbols() {
  // Relocations may name the null symbol even in a file without symbols.
  const size_t count = std::max<size_t>(input_->locsymcount, 1);
  locals_.resize(count);
  sections_.resize(count);
  // An output index of 0 means that the symbol has not been written.
  indices_.assign(count, 0);

  for (size_t index = 0; index < count; ++index) {
    elf_internal_sym &symbol = locals_[index] = input_->symbol(index);
    asection *&section = sections_[index];
    switch (symbol.st_shndx) {
    case SHN_UNDEF: section = orx_und_section_ptr; break;
    case SHN_ABS: section = orx_abs_section_ptr; break;
    case SHN_COMMON: section = orx_com_section_ptr; break;
    default:
      // Null for a reserved or unknown index. Later steps test for this before they use the
      // section.
      section = input_->section(symbol.st_shndx);
      // Done once here, so that the symbols written and the relocations applied start from the
      // same value. Section symbols keep the value from the file.
      if (symbol.type() != STT_SECTION) symbol.st_value = orx_elf_rel_local_sym(info_, symbol, section, 0);
    }
  }
}

bool elf_input_linker::write_local_symbols() {
  // Nothing is written now and `indices_` stays 0, but `needed_local_index` can still write a
  // symbol that a kept relocation or a group names.
  if (info_.strip == strip_all || info_.discard == discard_all) return true;
  bool has_file_symbol = false;
  for (size_t index = 1; index < locals_.size(); ++index) {
    const elf_internal_sym &symbol = locals_[index];
    const asection *const section = sections_[index];
    if (!section || symbol.type() == STT_SECTION) continue;
    // A section without an owner, such as the absolute one, passes. One with an owner needs an
    // output section that is still in the output's list.
    if (section->owner && !(section->output_section && info_.output_orx->sections.contains(*section->output_section)))
      continue;
    const auto name = input_->name(symbol);
    if (!name) return false;
    if (info_.strips(*name) || is_discarded_label(*name, *section)) continue;

    // Without a file symbol, these would be taken for the symbols of the input before.
    if (symbol.type() == STT_FILE || !has_file_symbol) ++symbols_.filesym_count;
    // Only the first symbol kept can cause this. If an ordinary symbol comes before the input's
    // own file symbol, both the added one and the input's are counted.
    if (symbol.type() != STT_FILE && !has_file_symbol) symbols_.add_file_symbol(input_->file.filename);
    has_file_symbol = true;
    if (!write_local_symbol(index, *name)) return false;
  }
  return true;
}

bool elf_input_linker::is_discarded_label(std::string_view name, const asection &section) const {
  return info_.discards_labels_in(section) && orx_is_local_label_name(input_->file, name);
}

bool elf_input_linker::write_local_symbol(size_t index, std::string_view name) {
  // A copy, because the relocations of this file still need the symbol as it stands in `locals_`.
  elf_internal_sym symbol = locals_[index];
  if (!symbols_.locate(symbol, *sections_[index])) return false;
  // Remembering the index keeps `needed_local_index` from adding the same symbol twice.
  indices_[index] = symbols_.add(name, symbol, *sections_[index]);
  return true;
}

/// The output index of a local symbol that the output must name, however symbols are discarded otherwise.
std::optional<uint32_t> elf_input_linker::needed_local_index(size_t index) {
  if (indices_[index] != 0) return indices_[index];
  if (!sections_[index]) return orx_fail(orx_error_bad_value);
  const auto name = input_->name(locals_[index]);
  if (!name || !write_local_symbol(index, *name)) return std::nullopt;
  return indices_[index];
}

// ---- Sections.

bool elf_input_linker::set_group_signature(asection &group) {
  // For a group, `sh_info` is the index of its signature symbol, here in the input's numbering;
  // the output needs its own.
  const uint32_t index = elf_section_data(group).this_hdr.sh_info;
  uint32_t &signature = elf_section_data(*group.output_section).this_hdr.sh_info;
  if (input_->is_global(index)) {
    if (elf_link_hash_entry *const entry = input_->entry(index)) {
      // The entry is handed over in place of a number, so `signature` is not set here.
      relocations_.set_group_signature(*group.output_section, *entry);
      return true;
    }
  } else if (index != STN_UNDEF && sections_[index] && sections_[index]->output_section) {
    // A section symbol is represented by the symbol of its output section, while another local
    // symbol is written now if it has not been yet.
    const auto local = locals_[index].type() == STT_SECTION ? sections_[index]->output_section->target_index
                                                            : needed_local_index(index);
    signature = local.value_or(0);
    return local.has_value();
  }
  // Reached for index 0, for a global symbol that was not entered, and for a local one whose
  // section is null or has no output section.
  orx_error_handler("%B: group section %A has an invalid signature symbol %u", input_->file, group, index);
  return orx_fail(orx_error_bad_value);
}

bool elf_input_linker::link_section(asection &section) {
  // The writer lists the members of the output's groups.
  if (info_.relocatable && section.flags.any(SEC_GROUP)) return set_group_signature(section);
  // An empty section that has relocations still goes on, so that these are read and checked.
  if (section.flags.none(SEC_HAS_CONTENTS) || (section.size == 0 && section.flags.none(SEC_RELOC))) return true;
  if (section.sec_info_type == SEC_INFO_TYPE_MERGE) return table_.merge_info->write_merged_section(section);

  // With nothing to relocate or edit, the contents can go out without passing through the working
  // copy.
  if (section.flags.none(SEC_RELOC) && section.sec_info_type == SEC_INFO_TYPE_NONE) {
    const auto contents = orx_get_full_section_contents(section);
    return contents && write_whole(section, *contents);
  }
  // Read into the working copy itself, so that a compressed section is inflated only there.
  const std::optional<orx_size_type> size = orx_get_section_buffer_size(section);
  if (!size) return false;
  // Sized by what reading needs, which can be more than `section.size`.
  contents_.resize(*size);
  if (!orx_get_full_section_contents(section, contents_)) return false;
  // Relocation comes first, because writing may reverse or edit the contents and the offsets of
  // the relocations refer to their input layout.
  return (section.flags.none(SEC_RELOC) || relocate(section)) && write_contents(section);
}

bool elf_input_linker::relocate(asection &section) {
  // The constructor check looks at `relocs_`, so it has to follow the reading.
  if (!input_->read_relocs(section, relocs_) || !note_reversed_constructors(section)) return false;
  uint32_t &output_count = elf_section_data(*section.output_section).rela.count;
  elf_relocation_job job{*input_, section, contents_, relocs_, locals_, sections_, output_count};
  // Taken before the back end runs, which may drop relocations from the list.
  const size_t count = relocs_.size();
  if (!prepare_symbols(job) || !table_.relocate_section(info_, job)) return false;

  if (!info_.relocatable && !info_.emitrelocations) return true;
  // Takes the dropped relocations off the output's count: with 10 read and 8 left, 50 becomes 48.
  // The minimum stops the count at 0 instead of letting it wrap.
  output_count -= std::min<size_t>(count - relocs_.size(), output_count);
  return keep_relocs(section);
}

/// The old constructor tables run from their end, and the arrays from their start.
bool elf_input_linker::note_reversed_constructors(asection &section) const {
  // A single address reads the same from either end. Returning here also keeps `section.size -
  // elf_address_size` below from wrapping.
  if (section.size <= elf_address_size ||
      !(is_table_in_array(section, ".ctors", ".init_array") || is_table_in_array(section, ".dtors", ".fini_array")))
    return true;
  // Every address must have its relocation: with addresses of four bytes, a size of 16 calls for
  // exactly four, the last at offset 12 or before.
  if (section.size != relocs_.size() * elf_address_size) {
    orx_error_handler("error: %B: size of section %A is not multiple of address size", input_->file, section);
    orx_set_input_error(input_->file, orx_error_bad_value);
    return false;
  }
  // Reversed, a place beyond the last address would come to lie before the section.
  const auto outside = std::ranges::find_if(
      relocs_, [&](const elf_internal_rela &reloc) { return reloc.r_offset > section.size - elf_address_size; });
  if (outside != relocs_.end()) {
    orx_error_handler("error: %B: relocation at 0x%lx lies beyond the addresses of section %A", input_->file,
                      outside->r_offset, section);
    orx_set_input_error(input_->file, orx_error_bad_value);
    return false;
  }
  // `write_contents` acts on this flag, after the relocations have been applied in the old order.
  section.flags.set(SEC_ELF_REVERSE_COPY);
  return true;
}

/// Gives complex symbols their values, and deals with references to sections that have been discarded.
bool elf_input_linker::prepare_symbols(const elf_relocation_job &job) {
  for (const elf_internal_rela &reloc : job.relocs) {
    const size_t index = reloc.symbol();
    if (index == STN_UNDEF) continue;
    uint8_t type = STT_NOTYPE;
    // Points at the place where the section is stored, so that a discarded section can be replaced
    // there and not merely in a copy.
    asection **target = nullptr;
    if (!input_->is_global(index)) {
      type = locals_[index].type();
      target = &sections_[index];
    } else if (elf_link_hash_entry *const entry = input_->entry(index)) {
      type = entry->st_type;
      if (entry->is_defined()) target = &entry->section;
    } else {
      // This meets the same missing entry, reports it and returns false.
      return input_->check_global_symbols(job.section, job.relocs);
    }

    // Relocatable output leaves the expression for the final link to evaluate.
    if ((type == STT_RELC || type == STT_SRELC) && !info_.relocatable) {
      if (!evaluate_complex_symbol(job, reloc, type == STT_SRELC)) return false;
    } else if (target && *target && discarded_section(**target) && !tolerates_discarded_targets(job.section)) {
      handle_discarded_target(job.section, index, *target);
    }
  }
  return true;
}

bool elf_input_linker::evaluate_complex_symbol(const elf_relocation_job &job, const elf_internal_rela &reloc,
                                               bool is_signed) {
  const size_t index = reloc.symbol();
  // The symbol's name is the expression, and the address passed with it is that of the place being
  // relocated.
  const auto value =
      eval_symbol(info_, job, symbol_name(index), job.section.output_address() + reloc.r_offset, is_signed);
  if (!value) return false;
  if (input_->is_global(index)) {
    // The entry is not null, as `prepare_symbols` has just found it.
    input_->entry(index)->define(*orx_abs_section_ptr, *value);
  } else {
    // The value is now absolute, so the index in the record and the section beside it have to
    // change together.
    locals_[index].st_shndx = SHN_ABS;
    locals_[index].st_value = *value;
    sections_[index] = orx_abs_section_ptr;
  }
  return true;
}

void elf_input_linker::handle_discarded_target(const asection &section, size_t index, asection *&target) {
  // Debugging sections often describe code that was dropped, so for them the reference is resolved
  // without a message.
  if (section.flags.none(SEC_DEBUGGING))
    info_.callbacks->einfo(link_outcome::fail,
                           format("`%s' referenced in section `%A' of %B: defined in discarded section `%A' of %B\n",
                                  symbol_name(index), section, input_->file, target, target->owner));
  // `target` refers to the stored section, so later relocations against the symbol see the kept
  // one too. Without a kept section, it goes on naming the discarded one.
  if (asection *const kept = orx_elf_check_kept_section(*target)) target = kept;
}

std::string_view elf_input_linker::symbol_name(size_t index) const {
  // A global symbol must have an entry here; both callers come after that check in
  // `prepare_symbols`.
  return input_->is_global(index) ? input_->entry(index)->name()
                                  : input_->display_name(locals_[index], sections_[index]);
}

bool elf_input_linker::write_contents(asection &section) {
  // Stabs and exception frames have lost entries, so their editors write what is left instead of
  // the whole buffer.
  if (section.sec_info_type == SEC_INFO_TYPE_STABS) return table_.stabs->write_section_stabs(section, contents_);
  if (section.sec_info_type == SEC_INFO_TYPE_EH_FRAME)
    return table_.eh_info->write_section_eh_frame(info_, section, contents_);
  if (section.flags.any(SEC_ELF_REVERSE_COPY)) reverse_addresses(contents_);
  return write_whole(section, contents_);
}

// ---- Relocations that the output keeps.

bool elf_input_linker::keep_relocs(asection &section) {
  const elf_internal_shdr *const rel_header = elf_section_data(section).rel.hdr;
  const size_t rel_count = rel_header ? rel_header->entry_count() : 0;
  // Offsets count from the start of the output section in relocatable output, and are addresses in
  // a final link.
  const orx_vma base = info_.relocatable ? section.output_offset : section.output_address();
  orx_vma last_offset = base;
  elf_output_relocations::list *list = nullptr;

  for (size_t position = 0; position < relocs_.size(); ++position) {
    // REL relocations come first, so the list changes at most once. With 2 REL entries among 5,
    // positions 0 and 1 use the REL list and 2 to 4 the other; with none, position 0 already
    // selects the latter.
    if (position == 0 || position == rel_count)
      list = relocations_.find(*section.output_section, position >= rel_count);
    if (!list) {
      orx_error_handler("%B: relocation size mismatch in %B section %A", info_.output_orx, input_->file, section);
      return orx_fail(orx_error_wrong_format);
    }

    elf_internal_rela reloc = relocs_[position];
    // One whose place is gone becomes a null relocation, at an offset that keeps them in order.
    if (const edited_offset edited = orx_elf_section_offset(info_, section, reloc.r_offset); edited.is_kept())
      last_offset = base + edited.offset;
    else
      reloc = {};
    // With a base of 0x100 and offsets 0, 8 and 12, of which the second is gone and the others do
    // not move, the output has 0x100, 0x100 and 0x10c.
    reloc.r_offset = last_offset;

    const bool is_global = input_->is_global(reloc.symbol());
    if (!is_global && reloc.symbol() != STN_UNDEF && !renumber_local_reloc(reloc)) return false;
    // A global relocation still carries its input index, and the entry passed along tells which
    // symbol it means.
    list->add(reloc, is_global ? input_->entry(reloc.symbol()) : nullptr);
  }
  return true;
}

bool elf_input_linker::renumber_local_reloc(elf_internal_rela &reloc) {
  const size_t index = reloc.symbol();
  std::optional<uint32_t> symbol = STN_UNDEF;
  if (locals_[index].type() != STT_SECTION) {
    // All symbols are being stripped, so a relocation that needs this one cannot be expressed.
    if (info_.strip == strip_all && indices_[index] == 0) return orx_fail(orx_error_invalid_operation);
    symbol = needed_local_index(index);
  } else if (const asection *const target = sections_[index]; !orx_is_abs_section(target)) {
    // An absolute section symbol skips this branch and becomes index 0, with its addend unchanged.
    if (!target || !target->owner || !target->output_section) return orx_fail(orx_error_bad_value);
    symbol = output_section_symbol(*target, reloc.r_addend);
  }
  if (symbol) reloc.r_info = elf32_r_info(*symbol, reloc.type());
  return symbol.has_value();
}

/// The section symbol of the output that takes the place of that of `target`; `addend` is made to fit it.
uint32_t elf_input_linker::output_section_symbol(const asection &target, int64_t &addend) const {
  // The addend was relative to the input section and now counts from the output section: 8 in a
  // section placed at 0x40 becomes 0x48.
  addend += static_cast<int64_t>(target.output_offset);
  const asection *output = target.output_section;
  // A discarded section has the absolute section as its output. If a duplicate was kept, that
  // one's output section supplies the symbol.
  if (orx_is_abs_section(output) && target.kept_section && target.kept_section->output_section) {
    output = target.kept_section->output_section;
    addend -= static_cast<int64_t>(output->vma);
  }
  if (orx_is_abs_section(output)) return STN_UNDEF;
  if (output->target_index != 0) return output->target_index;

  // The output section has no symbol of its own, so a neighbour's is used and the addend takes up
  // the distance: for sections at 0x2000 and 0x1800, it grows by 0x800.
  const asection &nearby = orx_nearby_section(*info_.output_orx, *output, output->vma);
  addend += static_cast<int64_t>(output->vma - nearby.vma);
  return nearby.target_index;
}
