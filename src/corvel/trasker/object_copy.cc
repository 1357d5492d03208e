#include "corvel/trasker/object_copy.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <tuple>

#include "corvel/common/messages.h"
#include "corvel/debuginfo/ieee/writer.h"
#include "corvel/debuginfo/reading.h"
#include "corvel/debuginfo/stabs/writer.h"
#include "corvel/trasker/failure_reports.h"
#include "corvel/trasker/section_copy.h"
#include "corvel/trasker/section_selection.h"
#include "corvel/trasker/symbol_filter.h"
#include "libquarn/output_stream.h"
#include "libquarn/replacement_file.h"
#include "orx/core/debug_link.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"
#include "orx/elf/file_data.h"

namespace corvel {
namespace {

bool is_loaded(const asection &section) { return section.flags.all(SEC_LOAD | SEC_HAS_CONTENTS); }

/// The first page behind the highest of the sections: in COFF even a section that is not loaded needs its own address.
orx_vma free_coff_address(const orx &file) {
  constexpr orx_vma page_size = 4096;
  const auto highest = std::ranges::max_element(file.sections, {}, &asection::vma);
  if (highest->vma == 0) return page_size;
  const orx_vma end = highest->vma + highest->size;
  return align_up(end, page_size) < end ? std::numeric_limits<orx_vma>::max() : align_up(end, page_size);
}

/// Every section must have its size, and the symbols and relocations must be known, before the first byte is written.
class object_copier {
public:
  object_copier(const copy_settings &settings, orx &input, orx &output)
      : settings_(settings), input_(input), output_(output) {}

  bool accept_input() { return choose_format() && set_file_properties() && set_architecture() && read_symbols(); }

  bool copy() {
    return setup_sections() && add_sections() && dump_sections() && add_debug_link() && plan_fills() &&
           convert_debugging_info() && set_symbols() && copy_relocations() && write_contents() && copy_private_data();
  }

private:
  /// The contents of a section that the input does not have.
  struct new_contents {
    asection *section;
    byte_view bytes;
    std::string_view complaint = {}; ///< For when they cannot be written.
  };

  /// The bytes by which a section has been extended.
  struct fill {
    asection *section;
    orx_size_type offset;
    orx_size_type size;
  };

  bool choose_format();
  bool set_file_properties();
  bool set_architecture();
  bool read_symbols();
  bool setup_sections();
  bool add_sections();
  bool dump_sections();
  bool dump_section(const section_add &dump);
  bool add_debug_link();
  bool plan_fills();
  bool extend(asection &section, orx_vma end, std::string_view complaint);
  bool convert_debugging_info();
  bool add_debugging_section(std::string_view name, byte_view bytes, unsigned alignment_power,
                             section_flags flags = SEC_HAS_CONTENTS | SEC_READONLY | SEC_DEBUGGING);
  bool set_symbols();
  bool copy_relocations();
  bool write_contents();
  bool copy_private_data();
  void set_machine_code(uint64_t code);

  const copy_settings &settings_;
  orx &input_;
  orx &output_;
  orx_symbol_table symbols_; ///< All those of the input.
  std::vector<new_contents> added_;
  std::optional<stab_sections> stabs_;      ///< The converted debugging information.
  std::optional<byte_vector> ieee_records_; ///< The same, for an output of the IEEE-695 format.
  std::vector<fill> fills_;
  asection *debug_link_ = nullptr;
};

bool object_copier::choose_format() {
  if ((input_.big_endian() && output_.little_endian()) || (input_.little_endian() && output_.big_endian()))
    fatal("Unable to change endianness of input file(s)");
  if (!orx_set_format(output_, input_.format)) return report_failure(output_);
  if (input_.sections.empty()) {
    non_fatal("error: the input file '%s' has no sections", orx_get_archive_filename(input_));
    return false;
  }
  if (settings_.verbose)
    standard_output().print("copy from `%s' [%s] to `%s' [%s]\n", orx_get_archive_filename(input_), input_.xvec->name,
                            output_.filename, output_.xvec->name);
  return true;
}

bool object_copier::set_file_properties() {
  if (output_.format == orx_core) return true;
  if (!settings_.extract_symbol)
    output_.start_address = settings_.set_start.value_or(input_.start_address) + settings_.change_start;
  object_flags flags = (input_.flags | settings_.orx_flags_to_set).without(settings_.orx_flags_to_clear);
  if (settings_.strip_symbols == STRIP_ALL) flags.clear(HAS_RELOC);
  return orx_set_file_flags(output_, flags & output_.xvec->object_flags) || report_failure(input_);
}

bool object_copier::set_architecture() {
  const bool is_unknown = input_.arch() == orx_arch_unknown;
  if (settings_.input_arch && !is_unknown)
    non_fatal("Input file `%s' ignores binary architecture parameter.", orx_get_archive_filename(input_));
  const orx_arch_info &wanted = settings_.input_arch && is_unknown ? *settings_.input_arch : *input_.arch_info;
  if (orx_set_arch_mach(output_, wanted.arch, wanted.mach)) return true;
  if (!input_.target_defaulted && input_.arch() == output_.arch()) return true;

  if (is_unknown)
    non_fatal("Unable to recognise the format of the input file `%s'", orx_get_archive_filename(input_));
  else
    non_fatal("Output file cannot represent architecture `%s'", orx_printable_arch_mach(input_.arch(), input_.mach()));
  return false;
}

bool object_copier::read_symbols() {
  auto symbols = orx_canonicalize_symtab(input_);
  if (!symbols) return report_failure(input_);
  symbols_ = std::move(*symbols);
  return true;
}

bool object_copier::setup_sections() {
  for (asection &section : input_.sections) {
    section.output_section = nullptr;
    if (!is_strip_section(settings_, section, symbols_) && !setup_section(settings_, section, output_, symbols_))
      return false;
  }
  dissolve_lost_groups(input_);
  return settings_.extract_symbol || orx_copy_private_header_data(input_, output_) ||
         report_failure(input_, "error in private header data");
}

bool object_copier::add_sections() {
  const section_changes &changes = settings_.change_sections;
  for (const section_add &added : settings_.add_sections) {
    if (orx_get_section_by_name(output_, added.name)) {
      orx_set_error(orx_error_bad_value);
      return report_failure(output_, format("can't add section '%s'", added.name));
    }
    const section_change *const flags = changes.find(added.name, SECTION_CONTEXT_SET_FLAGS);
    asection *const section = orx_make_section_with_flags(
        output_, added.name, (flags ? flags->flags : SEC_READONLY | SEC_DATA) | SEC_HAS_CONTENTS | SEC_LINKER_CREATED);
    if (!section) return report_failure(output_, format("can't create section `%s'", added.name));
    if (!orx_set_section_size(*section, added.contents.size())) return report_section_failure(*section);

    if (const section_change *const change = changes.find(added.name, SECTION_CONTEXT_VMA)) {
      section->vma = section->lma = change->vma_val;
      section->user_set_vma = true;
    }
    if (const section_change *const change = changes.find(added.name, SECTION_CONTEXT_LMA))
      section->lma = change->lma_val;
    added_.push_back({section, added.contents.bytes()});
  }
  return true;
}

/// A dump that fails also fails the copy, which may well be removing that very section.
bool object_copier::dump_sections() {
  bool dumped_all = true;
  for (const section_add &dump : settings_.dump_sections) dumped_all &= dump_section(dump);
  return dumped_all;
}

bool object_copier::dump_section(const section_add &dump) {
  asection *const section = orx_get_section_by_name(input_, dump.name);
  orx_set_error(section ? orx_error_no_contents : orx_error_bad_value);
  if (!section) return report_failure(input_, format("can't dump section '%s' - it does not exist", dump.name));
  if (section->flags.none(SEC_HAS_CONTENTS))
    return report_section_failure(*section, "can't dump section - it has no contents");
  if (section->size == 0) return report_section_failure(*section, "can't dump section - it is empty");

  auto file = replacement_file::update(dump.filename);
  if (!file) {
    orx_set_error(orx_error_system_call);
    return report_failure(dump.filename, "could not open section dump file");
  }
  const auto contents = orx_get_full_section_contents(*section);
  if (!contents) return report_section_failure(*section, "could not retrieve section contents");
  if (!file->write(*contents) || !file->commit())
    fatal("error writing section contents to %s (error: %s)", dump.filename, xstrerror(errno));
  return true;
}

bool object_copier::add_debug_link() {
  if (!settings_.gnu_debuglink_filename) return true;
  if (orx_get_section_by_name(output_, ".gnu_debuglink")) {
    non_fatal("%s: debuglink section already exists", output_.filename);
    return true;
  }
  debug_link_ = orx_create_gnu_debuglink_section(output_, *settings_.gnu_debuglink_filename);
  if (!debug_link_)
    return report_failure(output_, format("cannot create debug link section `%s'", *settings_.gnu_debuglink_filename));
  if (output_.flavour() == orx_target_coff_flavour) {
    debug_link_->vma = debug_link_->lma = free_coff_address(output_);
    debug_link_->user_set_vma = true;
  }
  return true;
}

bool object_copier::plan_fills() {
  if (output_.sections.empty() || (!settings_.gap_fill && !settings_.pad_to)) return true;
  std::vector<asection *> sorted;
  for (asection &section : output_.sections) sorted.push_back(&section);
  std::ranges::stable_sort(sorted, {}, [](const asection *s) { return std::tuple(is_loaded(*s), s->lma, s->size); });

  for (size_t i = 0; settings_.gap_fill && i + 1 < sorted.size(); ++i)
    if (is_loaded(*sorted[i]) && !extend(*sorted[i], sorted[i + 1]->lma, "Can't fill gap after section")) return false;
  return !settings_.pad_to || extend(*sorted.back(), *settings_.pad_to, "can't add padding");
}

/// Makes `section` reach at least to the load address `end`.
bool object_copier::extend(asection &section, orx_vma end, std::string_view complaint) {
  const orx_vma old_end = section.lma + section.size;
  if (old_end >= end) return true;
  fills_.push_back({&section, section.size, end - old_end});
  return orx_set_section_size(section, end - section.lma) || report_section_failure(section, complaint);
}

/// Comes before the symbols are edited, since old debugging information may lie among them.
bool object_copier::convert_debugging_info() {
  if (!settings_.convert_debugging) return true;
  debug_handle model;
  const debug_read_result result = read_debugging_info(model, input_, symbols_, true);
  // The copy leaves the old information out, so going on after damage would lose it.
  if (result != debug_read_result::complete) return result == debug_read_result::absent;

  if (output_.flavour() == orx_target_ieee_flavour) {
    ieee_records_ = write_ieee_debugging_info(model, output_);
    return ieee_records_ && (ieee_records_->empty() ||
                             add_debugging_section(".debug", *ieee_records_, 0, SEC_HAS_CONTENTS | SEC_DEBUGGING));
  }
  if (output_.flavour() != orx_target_elf_flavour && output_.flavour() != orx_target_coff_flavour) {
    orx_set_error(orx_error_invalid_operation);
    return report_failure(output_, format("don't know how to write debugging information for %s", output_.xvec->name));
  }
  constexpr unsigned word_alignment = 2;
  stabs_ = write_stabs_in_sections_debugging_info(model, output_.filename, output_.order());
  return stabs_ && add_debugging_section(".stab", stabs_->entries, word_alignment) &&
         add_debugging_section(".stabstr", stabs_->strings, 0);
}

bool object_copier::add_debugging_section(std::string_view name, byte_view bytes, unsigned alignment_power,
                                          section_flags flags) {
  asection *const section = orx_make_section_with_flags(output_, name, flags);
  if (!section || !orx_set_section_size(*section, bytes.size()))
    return report_failure(output_, "can't create debugging section");
  section->alignment_power = alignment_power;
  added_.push_back({section, bytes, "can't set debugging section contents"});
  return true;
}

bool object_copier::set_symbols() {
  auto kept = symbol_filter(settings_, input_, output_).filter_symbols(symbols_);
  if (!kept) return false;
  // The output keeps the input's symbols. An absolute one that names a table of the input by its index, such as the
  // string table, is made to name that table of the output, wherever the copy puts it.
  for (asymbol *symbol : *kept)
    if (symbol) orx_copy_private_symbol_data(input_, *symbol, output_, *symbol);
  return output_.format == orx_core || orx_set_symtab(output_, std::move(*kept)) || report_failure(output_);
}

bool object_copier::copy_relocations() {
  return std::ranges::all_of(
      input_.sections, [&](asection &section) { return copy_relocations_in_section(settings_, section, symbols_); });
}

bool object_copier::write_contents() {
  for (asection &section : input_.sections)
    if (!copy_section(settings_, section)) return false;
  for (const auto &[section, bytes, complaint] : added_)
    if (!orx_set_section_contents(*section, bytes)) return report_section_failure(*section, complaint);
  if (debug_link_ && !orx_fill_in_gnu_debuglink_section(*debug_link_, *settings_.gnu_debuglink_filename))
    return report_failure(output_, format("cannot fill debug link section `%s'", *settings_.gnu_debuglink_filename));
  return std::ranges::all_of(fills_, [&](const fill &gap) {
    return fill_section(*gap.section, gap.offset, gap.size, settings_.gap_fill.value_or(0));
  });
}

bool object_copier::copy_private_data() {
  if (settings_.extract_symbol) return true;
  if (!orx_copy_private_orx_data(input_, output_)) return report_failure(output_, "error copying private ORX data");
  if (settings_.use_alt_mach_code != 0) set_machine_code(settings_.use_alt_mach_code);
  return true;
}

void object_copier::set_machine_code(uint64_t code) {
  if (std::in_range<int>(code) && orx_alt_mach_code(output_, static_cast<int>(code))) return;
  non_fatal("this target does not support %lu alternative machine codes", code);
  if (orx_is_elf(output_)) {
    non_fatal("treating that number as an absolute e_machine value instead");
    elf_elfheader(output_).e_machine = code;
  } else {
    non_fatal("ignoring the alternative value");
  }
}

} // namespace

copy_outcome copy_object(const copy_settings &settings, orx &input, orx &output) {
  object_copier copier(settings, input, output);
  if (!copier.accept_input()) return copy_outcome::refused;
  return copier.copy() ? copy_outcome::copied : copy_outcome::failed;
}

} // namespace corvel
