#include "ld/input/link_callbacks.h"

#include "ld/linker.h"
#include "orx/core/operations.h"

namespace ld {
namespace {

bool is_being_discarded(const asection *section) {
  return section && !orx_is_abs_section(section) && orx_is_abs_section(section->output_section);
}

bool is_definition(orx_link_hash_type type) {
  return type == orx_link_hash_defined || type == orx_link_hash_defweak || type == orx_link_hash_indirect;
}

/// The two lines of a --warn-common report: the words around the symbol's name, and what the other file has.
struct common_clash {
  std::string_view subject;
  std::string_view predicate;
  std::string_view other;
};

common_clash describe_clash(const orx_link_hash_entry &old, orx_link_hash_type new_type, orx_vma new_size) {
  if (is_definition(new_type)) return {"definition", " overriding common", "common is"};
  if (is_definition(old.type)) return {"common", " overridden by definition", "defined"};
  if (old.value > new_size) return {"common", " overridden by larger common", "larger common is"};
  if (old.value < new_size) return {"common", " overriding smaller common", "smaller common is"};
  return {"multiple common", "", "previous common is"};
}

/// A set's symbol is defined by the linker, so it does not join the list for which archives are searched.
void refer_to_set(orx_link_hash_entry &entry, orx *file) {
  if (entry.type != orx_link_hash_new) return;
  entry.type = orx_link_hash_undefined;
  entry.aorx = file;
}

} // namespace

orx &link_callbacks::add_archive_element(orx &member, std::string_view name) {
  lang_input_statement_type &input = link_.inputs.new_member(member);
  if (link_.plugins.is_claiming()) link_.plugins.plugin_maybe_claim(input);
  link_.inputs.ldlang_add_file(input);
  link_.map.print_archive_member(member, name);
  if (link_.options.trace_files || link_.options.verbose) {
    const lang_input_statement_type unclaimed = {member.filename, member.filename, &member};
    link_.report.info_msg("%I\n", unclaimed);
  }
  return *input.the_orx;
}

void link_callbacks::multiple_definition(orx_link_hash_entry &entry, const link_place &place) {
  orx_link_info &info = link_.link_info;
  if (info.allow_multiple_definition) return;
  if (entry.type != orx_link_hash_defined && entry.type != orx_link_hash_indirect) link_.report.ld_abort();
  const link_place first = entry.type == orx_link_hash_defined
                               ? link_place{entry.section->owner, entry.section, entry.value}
                               : link_place{nullptr, orx_ind_section_ptr, 0};
  const bool same_number =
      orx_is_abs_section(first.section) && orx_is_abs_section(place.section) && first.offset == place.offset;
  if (same_number || is_being_discarded(first.section) || is_being_discarded(place.section)) return;

  link_.report.einfo("%X%C: multiple definition of `%T'\n", place.file ? place : first, entry.name());
  if (place.file && first.file) link_.report.einfo("%D: first defined here\n", first);
  if (info.disable_target_specific_optimizations == relaxation_requested) {
    link_.report.einfo("%P: Disabling relaxation: it will not work with multiple definitions\n");
    info.disable_target_specific_optimizations = relaxation_refused;
  }
}

void link_callbacks::multiple_common(orx_link_hash_entry &entry, orx &file, orx_link_hash_type type, orx_vma size) {
  if (!link_.options.config.warn_common) return;
  const common_clash clash = describe_clash(entry, type, size);
  link_.report.einfo("%B: warning: %s of `%T'%s\n", file, clash.subject, entry.name(), clash.predicate);
  if (const orx *other = entry.is_undefined() ? nullptr : entry.owner())
    link_.report.einfo("%B: warning: %s here\n", other, clash.other);
}

bool link_callbacks::wants_set_element(std::string_view name) {
  const ld_config_type &config = link_.options.config;
  if (config.warn_constructors) link_.report.einfo("%P: warning: global constructor %s used\n", name);
  return config.build_constructors;
}

void link_callbacks::add_to_set(orx_link_hash_entry &entry, orx_reloc_code_real_type code, const link_place &place) {
  if (!wants_set_element(entry.name())) return;
  link_.sets.ldctor_add_set_entry(entry, code, {{}, place.section, place.offset});
  refer_to_set(entry, place.file);
}

void link_callbacks::constructor(bool is_constructor, std::string_view name, const link_place &place) {
  if (!wants_set_element(name)) return;
  if (!orx_reloc_type_lookup(link_.output_orx(), ORX_RELOC_CTOR) &&
      (link_.link_info.relocatable || !orx_reloc_type_lookup(*place.file, ORX_RELOC_CTOR)))
    link_.report.fatal("%P%F: ORX backend error: ORX_RELOC_CTOR unsupported\n");

  const char leading = place.file->xvec->symbol_leading_char;
  const std::string set = std::string(leading ? 1 : 0, leading) + (is_constructor ? "__CTOR_LIST__" : "__DTOR_LIST__");
  orx_link_hash_entry &entry = *link_.link_info.hash->lookup(set, {.create = true, .copy = true, .follow = true});
  refer_to_set(entry, place.file);
  link_.sets.ldctor_add_set_entry(entry, ORX_RELOC_CTOR, {name, place.section, place.offset});
}

void link_callbacks::warning(std::string_view text, std::string_view symbol, const link_place &place) {
  if (!link_.options.config.warn_multiple_gp && text == "using multiple gp values") return;
  messages &report = link_.report;
  if (place.section) return report.einfo("%C: warning: %s\n", place, text);
  if (!place.file) return report.einfo("%P: warning: %s\n", text);

  // The warning is most useful at a place that uses the symbol.
  if (!symbol.empty()) {
    std::optional<link_place> reference = find_reference(*place.file, symbol);
    for (orx *other : link_.link_info.input_orxs)
      if (!reference && other != place.file) reference = find_reference(*other, symbol);
    if (reference) return report.einfo("%C: warning: %s\n", *reference, text);
  }
  report.einfo("%B: warning: %s\n", place.file, text);
}

std::optional<link_place> link_callbacks::find_reference(orx &file, std::string_view symbol) {
  for (asection &section : file.sections)
    for (const arelent &relocation : link_.report.read_relocations(section))
      if (relocation.symbol && relocation.symbol->name == symbol)
        return link_place{&file, &section, relocation.address};
  return std::nullopt;
}

void link_callbacks::undefined_symbol(std::string_view name, const link_place &place, bool is_error) {
  constexpr unsigned max_errors_in_a_row = 5;
  orx_name_set &ignored = link_.link_info.ignore_hash;
  if (ignored.contains(name)) return;
  if (link_.options.config.warn_once) ignored.insert(name);
  repeats_ = last_undefined_ == name ? repeats_ + 1 : 0;
  last_undefined_ = name;

  if (is_error) link_.options.config.make_executable = false;
  messages &report = link_.report;
  const std::string_view level = is_error ? "" : "warning: ";
  if (repeats_ < max_errors_in_a_row) {
    if (place.section) return report.einfo("%C: %sundefined reference to `%T'\n", place, level, name);
    report.einfo("%B: %sundefined reference to `%T'\n", place.file, level, name);
  } else if (repeats_ == max_errors_in_a_row) {
    if (place.section) return report.einfo("%D: %smore undefined references to `%T' follow\n", place, level, name);
    report.einfo("%B: %smore undefined references to `%T' follow\n", place.file, level, name);
  }
}

void link_callbacks::reloc_overflow(orx_link_hash_entry *entry, std::string_view name, std::string_view reloc_name,
                                    orx_vma addend, const link_place &place) {
  const std::optional<int> limit = link_.options.overflow_cutoff_limit;
  if (limit && overflows_ > *limit) return;
  messages &report = link_.report;
  report.einfo("%X%H:", place);
  if (limit && overflows_++ == *limit)
    return report.einfo(" additional relocation overflows omitted from the output\n");

  report.einfo(" relocation truncated to fit: %s against ", reloc_name);
  const orx_link_hash_entry *target = entry ? &entry->real() : nullptr;
  if (target && target->is_defined())
    report.einfo("symbol `%T' defined in %A section in %B", target->name(), target->section,
                 orx_is_abs_section(target->section) ? &link_.output_orx() : target->section->owner);
  else if (target && target->is_undefined())
    report.einfo("undefined symbol `%T'", target->name());
  else
    report.einfo("`%T'", target ? target->name() : name);
  if (addend != 0) report.einfo("+%v", addend);
  report.einfo("\n");
}

void link_callbacks::reloc_dangerous(std::string_view message, const link_place &place) {
  link_.report.einfo("%X%H: dangerous relocation: %s\n", place, message);
}

void link_callbacks::unattached_reloc(std::string_view name, const link_place &place) {
  link_.report.einfo("%X%H: reloc refers to symbol `%T' which is not being output\n", place, name);
}

void link_callbacks::notice(orx_link_hash_entry &entry, orx_link_hash_entry *target, const link_place &place,
                            symbol_flags flags) {
  if (link_.plugins.plugin_active_plugins_p()) plugin_host::plugin_notice(entry, target, place, flags);
  if (link_.link_info.notice_hash.contains(entry.name()))
    link_.report.einfo("%B: %s %s\n", place.file, orx_is_und_section(place.section) ? "reference to" : "definition of",
                       entry.name());
  if (link_.options.command_line.cref || !link_.tree.nocrossref_list.empty())
    link_.crefs.add_cref(entry.name(), *place.file, *place.section);
}

void link_callbacks::notice_as_needed(orx &, notice_asneeded_action action) {
  link_.crefs.handle_asneeded_cref(action);
}

void link_callbacks::note_needed_library(std::string_view soname, orx *referrer, std::string_view symbol) {
  link_.map.note_needed_library(soname, referrer, symbol);
}

void link_callbacks::einfo(link_outcome outcome, std::string_view text) {
  if (outcome == link_outcome::stop) link_.report.fatal("%F%s", text);
  if (outcome == link_outcome::fail) link_.options.config.make_executable = false;
  link_.report.einfo("%s", text);
}

void link_callbacks::info(std::string_view text) { link_.report.info_msg("%s", text); }

void link_callbacks::minfo(std::string_view text) { link_.report.minfo("%s", text); }

bool link_callbacks::override_segment_assignment(asection &current, asection &previous, bool new_segment) {
  return link_.sizer.ldlang_override_segment_assignment(current, previous, new_segment);
}

} // namespace ld
