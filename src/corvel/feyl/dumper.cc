#include "corvel/feyl/dumper.h"

#include "corvel/common/files.h"
#include "corvel/common/messages.h"
#include "corvel/common/target_display.h"
#include "corvel/feyl/displays.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"

namespace corvel {
namespace {

/// Far beyond any real use; a thin archive that lists itself gets here at once.
constexpr unsigned deepest_archive = 100;

void adjust_addresses(orx &file, orx_vma offset) {
  for (asection &section : file.sections) {
    if (section.flags.any(SEC_DEBUGGING)) continue;
    section.vma += offset;
    if (file.flags.any(HAS_RELOC)) section.lma += offset;
  }
}

void dump_file_headers(dumped_object &object) {
  const dump_options &options = object.options;
  const bool titled = !options.dump_debugging_tags && !options.suppress_orx_header;
  if (titled) object.out.print("\n%s:     file format %s\n", object.file.filename, object.file.xvec->name);
  if (options.dump_ar_hdrs) print_arelt_descr(object.out, object.file, true);
  if (options.dump_file_header) dump_orx_header(object);
  if (options.dump_private_headers) orx_print_private_orx_data(object.file, object.out);
  if (options.dump_private_options) non_fatal("option -P/--private not supported by this file");
  if (titled) object.out.put('\n');
}

void dump_contents(dumped_object &object) {
  const dump_options &options = object.options;
  if (options.dump_symtab) dump_symbols(object, "SYMBOL TABLE:", object.syms);
  if (options.dump_dynamic_symtab) dump_symbols(object, "DYNAMIC SYMBOL TABLE:", object.dynsyms);
  if (options.dump_dwarf_section_info) dump_dwarf(object, options.dwarf);
  if (options.dump_stab_section_info) dump_stabs(object);
  if (options.dump_reloc_info && !options.disassemble) dump_relocs(object);
  if (options.dump_dynamic_reloc_info && !options.disassemble) dump_dynamic_relocs(object);
  if (options.dump_section_contents) dump_data(object);
  if (options.disassemble) disassemble_data(object);
  if (options.dump_debugging) dump_debugging_info(object);
}

} // namespace

int dumper::execute() {
  run_.emplace(decode_dump_options(arguments, library));
  if (run_->options.formats_info)
    run_->failed = display_info(library) != 0;
  else
    for (const std::string_view name : run_->options.files) display_file(name);
  return run_->filter.check_any_seen() && !run_->failed ? 0 : 1;
}

void dumper::display_file(std::string_view name) {
  if (!is_usable_input(name))
    run_->failed = true;
  else if (const auto file = orx_openr(library, name, run_->options.target))
    display_any_orx(*file, 0);
  else
    report_failure(name);
}

bool dumper::display_any_orx(orx &file, unsigned level) {
  if (!run_->options.dump_section_contents) file.flags.set(ORX_DECOMPRESS);
  if (orx_check_format(file, orx_archive)) return display_archive(file, level);
  display_object_orx(file);
  return true;
}

bool dumper::display_archive(orx &archive, unsigned level) {
  if (level > deepest_archive) {
    non_fatal("%s: archives are nested too deeply", archive.filename);
    run_->failed = true;
    return false;
  }
  run_->out.print("In %sarchive %s:\n", level == 0 ? "" : "nested ", archive.filename);
  bool going_on = true;
  if (!for_each_member(archive, [&](orx &member) { going_on = going_on && display_any_orx(member, level + 1); }))
    report_failure(archive.filename);
  return going_on;
}

void dumper::display_object_orx(orx &file) {
  std::vector<std::string_view> matching;
  if (orx_check_format_matches(file, orx_object, matching) ||
      (orx_get_error() == orx_error_file_not_recognized && orx_check_format_matches(file, orx_core, matching)))
    return dump_orx(file);
  report_unrecognised(file.filename, matching);
  run_->failed = true;
}

void dumper::dump_orx(orx &file) {
  const dump_options &options = run_->options;
  dumped_object object(*run_, file);
  if (options.adjust_section_vma != 0) adjust_addresses(file, options.adjust_section_vma);
  dump_file_headers(object);

  if (options.dump_symtab || options.dump_reloc_info || options.disassemble || options.dump_debugging ||
      options.dump_dwarf_section_info)
    object.slurp_symtab();
  if (options.dump_section_headers) dump_headers(object);
  const bool shows_dynamic = options.dump_dynamic_symtab || options.dump_dynamic_reloc_info;
  if (shows_dynamic || options.disassemble) object.slurp_dynamic_symtab(shows_dynamic);
  if (options.disassemble)
    object.synthsyms = orx_get_synthetic_symtab(file, object.syms, object.dynsyms).value_or(orx_symbol_table{});

  dump_contents(object);
}

void dumper::report_failure(std::string_view name) {
  orx_nonfatal(name);
  run_->failed = true;
}

} // namespace corvel
