/*
 * Turns the options and resolved symbols of an ELF link into stack permissions, `.dynamic` entries
 * and a stack size. orx_elf_size_dynamic_sections runs the helpers in a fixed order: stack flags,
 * names, exported and adjusted symbols, start-up and symbol table entries, the back end's own
 * sizing, and last versions and flags. The helpers share info.flags, which gathers bits until
 * add_flag_entries emits them, and a false result ends the sequence. orx_elf_stack_segment_size is
 * a separate entry point that settles info.stacksize, which settle_stack_flags also reads.
 */
#include "orx/link/elf/dynamic_sizing.h"

#include <algorithm>

#include "orx/core/error.h"
#include "orx/elf/copy/private_data.h"
#include "orx/link/edit/eh_frame.h"
#include "orx/link/elf/dynamic_sections.h"
#include "orx/link/elf/dynamic_symbols.h"
#include "orx/link/elf/symbol_versions.h"
#include "orx/link/generic/resolution.h"

namespace {

/// An object says by a note whether it needs an executable stack; one that does not say is taken to need it.
void settle_stack_flags(orx_link_info &info) {
  uint32_t &flags = elf_output(*info.output_orx).stack_flags;
  if (info.execstack || info.noexecstack) {
    // An explicit option overrides all notes; if both options are set, the stack is executable.
    flags = PF_R | PF_W | (info.execstack ? PF_X : 0);
    return;
  }

  const asection *last_note = nullptr;
  bool executable = false;
  for (const orx *file : info.input_orxs) {
    // A file that the linker made without a note would otherwise count as asking for an executable
    // stack.
    if (file->flags.any(DYNAMIC | EXEC_P | ORX_PLUGIN | ORX_LINKER_CREATED)) continue;
    constexpr std::string_view name = ".note.GNU-stack";
    const auto note = std::ranges::find(file->sections, name, &asection::name);
    executable |= note == file->sections.end() || note->flags.any(SEC_CODE);
    if (note != file->sections.end()) last_note = &*note;
  }
  // With no note in the examined files and no stack size asked for, the flags stay as they were.
  // If a.o has a plain note and b.o has none, last_note is set and executable is true, which gives
  // PF_R | PF_W | PF_X.
  if (last_note || info.stacksize > 0) flags = PF_R | PF_W | (executable ? PF_X : 0);
  // A later link judges this output by SEC_CODE on its note, so the demand of a single input has
  // to be carried over.
  if (info.relocatable && executable && last_note && last_note->output_section &&
      !orx_is_abs_section(last_note->output_section))
    last_note->output_section->flags.set(SEC_CODE);
}

// An absent option adds nothing, but an empty string that was given still gets its entry.
void add_string_entry(orx_link_info &info, uint32_t tag, const std::optional<std::string> &text) {
  if (text) orx_elf_add_dynamic_entry(info, tag, elf_hash_table(info).dynstr().add(*text, true));
}

void add_name_entries(orx_link_info &info, const elf_dynamic_names &names) {
  add_string_entry(info, DT_SONAME, names.soname);
  if (info.symbolic) {
    orx_elf_add_dynamic_entry(info, DT_SYMBOLIC, 0);
    info.flags |= DF_SYMBOLIC;
  }
  // The dynamic loader searches DT_RPATH before LD_LIBRARY_PATH and DT_RUNPATH after it, so the
  // choice changes which library wins.
  add_string_entry(info, info.new_dtags ? DT_RUNPATH : DT_RPATH, names.rpath);
  add_string_entry(info, DT_FILTER, names.filter_shlib);
  for (const std::string &filter : names.auxiliary_filters) add_string_entry(info, DT_AUXILIARY, filter);
  add_string_entry(info, DT_AUDIT, names.audit);
  add_string_entry(info, DT_DEPAUDIT, names.depaudit);
}

bool settle_dynamic_symbols(orx_link_info &info) {
  elf_link_hash_table &table = elf_hash_table(info);
  // Exporting comes first, so that versions and adjustment see the symbols that it makes dynamic.
  // Without export_dynamic, orx_elf_export_symbol lets through only entries marked `dynamic`.
  if (info.export_dynamic || (info.executable && info.dynamic))
    table.traverse([&](elf_link_hash_entry &entry) { orx_elf_export_symbol(info, entry); });
  return elf_assign_symbol_versions(info) &&
         table.traverse([&](elf_link_hash_entry &entry) { return orx_elf_adjust_dynamic_symbol(info, entry); });
}

bool refuse_preinit_arrays(const orx_link_info &info) {
  const auto is_preinit = [](const asection &section) {
    return elf_section_data(section).this_hdr.sh_type == SHT_PREINIT_ARRAY;
  };
  // The loop goes on after a hit, so one run names the offending files together before the link
  // fails.
  for (const orx *file : info.input_orxs)
    if (orx_is_elf(*file) && std::ranges::any_of(file->sections, is_preinit))
      orx_error_handler("%B: .preinit_array section is not allowed in DSO", file);
  return orx_fail(orx_error_nonrepresentable_section);
}

/// The entries for what runs before and after the program. The final link gives them their values.
bool add_start_up_entries(orx_link_info &info) {
  const auto add_function = [&](uint32_t tag, std::string_view name) {
    const elf_link_hash_entry *const entry = name.empty() ? nullptr : elf_hash_table(info).lookup(name);
    // A function known only from a shared object is not this output's to run, so it gets no entry.
    if (entry && (entry->ref_regular || entry->def_regular)) orx_elf_add_dynamic_entry(info, tag, 0);
  };
  const auto add_array = [&](uint32_t tag, uint32_t size_tag, std::string_view name) {
    const asection *const section = orx_get_section_by_name(*info.output_orx, name);
    // An output section that no input went into gets neither address nor size entry. The result
    // matters only to the caller that checks `.preinit_array`.
    if (!section || !section->linker_has_input) return false;
    orx_elf_add_dynamic_entry(info, tag, 0);
    orx_elf_add_dynamic_entry(info, size_tag, 0);
    return true;
  };

  add_function(DT_INIT, info.init_function);
  add_function(DT_FINI, info.fini_function);
  if (add_array(DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, ".preinit_array") && !info.executable)
    return refuse_preinit_arrays(info);
  add_array(DT_INIT_ARRAY, DT_INIT_ARRAYSZ, ".init_array");
  add_array(DT_FINI_ARRAY, DT_FINI_ARRAYSZ, ".fini_array");
  return true;
}

void add_symbol_table_entries(orx_link_info &info) {
  // An absolute output section marks `.dynstr` as discarded, and then there is no symbol table to
  // describe.
  if (orx_is_abs_section(elf_hash_table(info).dynamic_section(".dynstr")->output_section)) return;
  if (info.emit_hash) orx_elf_add_dynamic_entry(info, DT_HASH, 0);
  if (info.emit_gnu_hash) orx_elf_add_dynamic_entry(info, DT_GNU_HASH, 0);
  // The zeros only reserve room; the entry size is the one value already known here.
  for (const uint32_t tag : {DT_STRTAB, DT_SYMTAB, DT_STRSZ}) orx_elf_add_dynamic_entry(info, tag, 0);
  orx_elf_add_dynamic_entry(info, DT_SYMENT, elf_internal_sym::file_size);
}

void add_flag_entries(orx_link_info &info) {
  // DF_STATIC_TLS has no older tag of its own, so it forces DT_FLAGS even without new_dtags.
  // DF_BIND_NOW alone becomes DT_FLAGS with new_dtags and DT_BIND_NOW without.
  if ((info.new_dtags && info.flags != 0) || (info.flags & DF_STATIC_TLS) != 0)
    orx_elf_add_dynamic_entry(info, DT_FLAGS, info.flags);
  else if ((info.flags & DF_BIND_NOW) != 0)
    orx_elf_add_dynamic_entry(info, DT_BIND_NOW, 0);

  if (info.flags_1 == 0) return;
  // These bits concern objects loaded as libraries and mean nothing for the program itself.
  if (info.executable) info.flags_1 &= ~orx_vma{DF_1_NODELETE | DF_1_INITFIRST | DF_1_NOOPEN};
  orx_elf_add_dynamic_entry(info, DT_FLAGS_1, info.flags_1);
}

bool add_versions_and_flags(orx_link_info &info, const elf_dynamic_names &names) {
  if (!elf_build_version_definitions(info, names.soname)) return false;
  add_flag_entries(info);
  elf_build_version_needs(info);
  const elf_obj_tdata &output = elf_tdata(*info.output_orx);
  // With no versions defined or needed, or no dynamic symbols at all, `.gnu.version` would have
  // nothing to say. The renumbering is skipped when the first test already holds.
  if ((output.cverdefs == 0 && output.cverrefs == 0) || orx_elf_link_renumber_dynsyms(info) == 0)
    elf_hash_table(info).dynamic_section(".gnu.version")->flags.set(SEC_EXCLUDE);
  return true;
}

} // namespace

bool orx_elf_size_dynamic_sections(orx_link_info &info, const elf_dynamic_names &names) {
  if (!is_elf_hash_table(info)) return true;
  elf_link_hash_table &table = elf_hash_table(info);
  table.init_refcount = elf_no_index;
  if (info.relocatable)
    for (orx *file : info.input_orxs)
      if (orx_is_elf(*file)) orx_elf_fixup_group_sections(*file, orx_abs_section_ptr);
  settle_stack_flags(info);

  if (table.dynamic_sections_created) {
    add_name_entries(info, names);
    if (!settle_dynamic_symbols(info) || !add_start_up_entries(info)) return false;
    add_symbol_table_entries(info);
  }
  // The back end sizes its sections before the flags are emitted, so bits that are in info.flags
  // by then still reach DT_FLAGS.
  if (table.dynobj && !table.size_dynamic_sections(info)) return false;
  table.eh_info->maybe_strip_eh_frame_hdr(info);
  return !table.dynamic_sections_created || add_versions_and_flags(info, names);
}

void orx_elf_stack_segment_size(orx_link_info &info, std::string_view legacy_symbol, int64_t default_size) {
  elf_link_hash_entry *const entry = legacy_symbol.empty() ? nullptr : elf_hash_table(info).lookup(legacy_symbol);
  // Only a definition from a regular object counts, and only if it is data or has no type; a
  // function of that name is ignored.
  if (entry && entry->is_defined() && entry->def_regular &&
      (entry->st_type == STT_NOTYPE || entry->st_type == STT_OBJECT)) {
    entry->st_type = STT_OBJECT;
    if (info.stacksize != 0)
      orx_error_handler("%B: stack size specified and %s set", info.output_orx, legacy_symbol);
    else if (!orx_is_abs_section(entry->section))
      orx_error_handler("%B: %s not absolute", info.output_orx, legacy_symbol);
    else
      info.stacksize = static_cast<int64_t>(entry->value);
  }
  // Zero means that nothing has been settled, so a symbol whose value is 0 also ends up with the
  // default. A negative size survives this step, but the symbol defined below then gets 0.
  if (info.stacksize == 0) info.stacksize = default_size;

  if (!entry || !entry->is_undefined()) return;
  const link_symbol size{legacy_symbol, BSF_GLOBAL, orx_abs_section_ptr,
                         static_cast<orx_vma>(std::max<int64_t>(info.stacksize, 0))};
  orx_assert(orx_generic_link_add_one_symbol(info, *info.output_orx, size, entry) == entry);
  // The generic routine enters the value; the fields particular to ELF are filled in here.
  entry->def_regular = true;
  entry->st_type = STT_OBJECT;
}
