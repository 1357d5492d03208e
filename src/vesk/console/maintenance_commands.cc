/*
 * Answers a maintainer's questions about the files and symbols that the debugger has loaded. The
 * section listing takes its files from the current program space and from the core file, filters
 * their sections through section_matches and prints those that pass with print_section_info; both
 * functions read the same table of flag names. Address translation goes from a typed address,
 * through the minimal symbols, back to a section of an object file. The handlers are reached
 * through the command tables, which _initialize_maint_info_cmds fills.
 */
#include "vesk/console/maintenance_commands.h"

#include "libquarn/demangle/demangle.h"
#include "orx/core/target.h"
#include "vesk/commands/command.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/maintenance.h"
#include "vesk/languages/language.h"
#include "vesk/support/byte_cache.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_dumps.h"
#include "vesk/target/core/core_file.h"
#include "vesk/types/type_copy.h"
#include "vesk/types/type_lookup.h"

#include <array>
#include <cctype>

namespace vesk {
namespace {

// Pairs a section flag with the word that selects it in the arguments and also shows it in the
// listing.
struct flag_name {
  section_flags flag;
  std::string_view name;
};

// The order here is the order in which print_section_info prints the words. The count must agree
// with the rows, since a larger one would leave rows with an empty name. A new row also belongs in
// the help text of "maintenance info sections", which spells the words out again.
constexpr std::array<flag_name, 12> section_flag_names = {{
    {SEC_ALLOC, "ALLOC"},
    {SEC_LOAD, "LOAD"},
    {SEC_RELOC, "RELOC"},
    {SEC_READONLY, "READONLY"},
    {SEC_CODE, "CODE"},
    {SEC_DATA, "DATA"},
    {SEC_ROM, "ROM"},
    {SEC_CONSTRUCTOR, "CONSTRUCTOR"},
    {SEC_HAS_CONTENTS, "HAS_CONTENTS"},
    {SEC_NEVER_LOAD, "NEVER_LOAD"},
    {SEC_COFF_SHARED_LIBRARY, "COFF_SHARED_LIBRARY"},
    {SEC_IS_COMMON, "IS_COMMON"},
}};

/// SPARC addresses are 32 bits: 4 bytes, 8 hexadecimal digits.
constexpr unsigned sparc_address_digits = 8;

// Serves the exec file and the core file. The index comes from the section's place in its file,
// not from a count of printed lines, so a filtered listing keeps the same numbers as a full one.
void print_file_sections(orx &file, std::string_view arguments) {
  for (asection &section : file.sections)
    if (section_matches(arguments, section))
      print_section_info(section, true, vesk_orx_section_index(file, &section), sparc_address_digits);
}

// The exec part is passed over when there is no program space or no exec file, and the core part
// does not depend on it. Null arguments become an empty view, which section_matches takes as a
// match for every section.
void maintenance_info_sections(command_args args, int) {
  std::string_view arguments = args ? args : "";
  program_space *space = current_program_space();
  if (space && space->eorx) {
    orx &exec = *space->eorx;
    printf_filtered("Exec file:\n");
    printf_filtered("    `%s', ", exec.filename);
    wrap_here("        ");
    printf_filtered("file type %s.\n", exec.xvec->name);
    // In this mode the sections are printed from the object file records instead of from exec.
    // When ALLOBJ is the sole argument it is cleared, as it would otherwise act as a filter on
    // section names and flags. In "ALLOBJ CODE" the text stays whole, so that CODE still selects.
    if (match_substring(arguments, "ALLOBJ")) {
      if (arguments == "ALLOBJ") arguments = {};
      for (const auto &record : space->objfiles) {
        // A record may have no file handle behind it, and then there are no sections to walk.
        if (!record->oorx) continue;
        printf_filtered("  Object file: %s\n", record->original_name);
        for (asection &section : record->oorx->sections)
          if (section_matches(arguments, section)) print_section_info(section, false, 0, sparc_address_digits);
      }
    } else {
      print_file_sections(exec, arguments);
    }
  }
  // Uses the arguments as the exec part left them: a lone ALLOBJ cleared there lists every core
  // section too.
  if (orx *core = core_orx()) {
    printf_filtered("Core file:\n");
    printf_filtered("    `%s', ", core->filename);
    wrap_here("        ");
    printf_filtered("file type %s.\n", core->xvec->name);
    print_file_sections(*core, arguments);
  }
}

void maintenance_info_orxs(command_args, int) { print_orx_table(*current_uiout()); }

// Two reports in a fixed order, the object files first and the symbol caches second.
void maintenance_print_statistics(command_args, int) {
  print_objfile_statistics();
  print_symbol_bcache_statistics();
}

// A missing argument gets a message and a plain return, not an error. The result depends on the
// demangling style in force, so the same name can succeed under one style and fail under another.
void maintenance_demangle(command_args args, int) {
  if (!args || !*args) {
    printf_unfiltered("\"maintenance demangle\" takes an argument to demangle.\n");
    return;
  }
  std::optional<std::string> demangled =
      cplus_demangle(args, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, current_demangling_style());
  if (demangled)
    printf_filtered("%s\n", *demangled);
  else
    printf_filtered("Can't demangle \"%s\"\n", args);
}

/// The first section of any loaded object file with that name.
obj_section *find_section_named(std::string_view name) {
  // Sections without an underlying file section are passed over, since the name is read through
  // that pointer. With duplicate names the order of all_objfiles decides.
  for (objfile *record : all_objfiles())
    for (obj_section &section : record->sections)
      if (section.the_orx_section != nullptr && section.the_orx_section->name == name) return &section;
  return nullptr;
}

/// The section that a minimal symbol lies in, when its record knows it.
obj_section *section_of(const bound_minimal_symbol &found) {
  const int index = found.minsym->ginfo.section;
  // The sign is tested first: cast to size_t, a negative index would become a huge number. The
  // result points into the object file's own list and is valid only as long as that list is
  // unchanged.
  if (index < 0 || size_t(index) >= found.objfile->sections.size()) return nullptr;
  obj_section &section = found.objfile->sections[size_t(index)];
  return section.the_orx_section != nullptr ? &section : nullptr;
}

// Takes either an address or a section name followed by an address. With ".text 0x10080" the name
// becomes ".text" and p stops at "0x10080"; with "0x10080" alone, p stays at the start and section
// stays null.
void maintenance_translate_address(command_args args, int) {
  if (!args || !*args) error("requires argument (address or section + address)");
  const char *p = args;
  obj_section *section = nullptr;
  // A leading digit marks an address, so an address expression that starts with a letter or a sign
  // is read as a section name. The cast is needed because isdigit is undefined for negative char
  // values.
  if (!std::isdigit(static_cast<unsigned char>(*p))) {
    const char *start = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    const std::string name(start, p);
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (!*p) error("Need to specify <section-name> and <address>");
    section = find_section_named(name);
    if (!section) error("Unknown section %s.", name);
  }
  const auto address = CORE_ADDR(evaluator().parse_and_eval_long(p));
  // A null section leaves the lookup unrestricted; a named one is handed on with the address.
  const bound_minimal_symbol found = lookup_minimal_symbol_by_pc_section(address, section);
  if (!found) {
    if (section)
      printf_filtered("no symbol at %s:%s\n", section->the_orx_section->name, hex_string(LONGEST(address)));
    else
      printf_filtered("no symbol at %s\n", hex_string(LONGEST(address)));
    return;
  }
  const std::string name(found.minsym->print_name());
  // The offset is printed in decimal: 0x10080 with a symbol at 0x10074 gives "+ 12".
  const std::string offset = std::to_string(address - found.address());
  obj_section *where = section_of(found);
  if (where == nullptr) {
    printf_filtered("%s + %s\n", name, offset);
    return;
  }
  const std::string section_name(where->the_orx_section->name);
  // The object file is named only when more than one is loaded, as a single one leaves no doubt.
  if (current_program_space()->objfiles.size() > 1)
    printf_filtered("%s + %s in section %s of %s\n", name, offset, section_name,
                    std::string(objfile_name(*found.objfile)));
  else
    printf_filtered("%s + %s in section %s\n", name, offset, section_name);
}

} // namespace

// The words work as alternatives: a section passes if its name or one of its set flags matches, so
// "CODE DATA" lists sections that have either flag.
bool section_matches(std::string_view arguments, const asection &section) {
  if (arguments.empty()) return true;
  if (match_substring(arguments, section.name)) return true;
  for (const flag_name &f : section_flag_names)
    if (section.flags.any(f.flag) && match_substring(arguments, f.name)) return true;
  return false;
}

void print_section_info(const asection &section, bool with_index, int index, unsigned address_digits) {
  if (with_index) printf_filtered(" [%d] ", index);
  printf_filtered("    %s", hex_string_custom(LONGEST(section.vma), int(address_digits)));
  // The second address is the first one past the section: a start of 0x10074 and a size of 0x20
  // print an end of 0x10094.
  printf_filtered("->%s", hex_string_custom(LONGEST(section.vma + section.size), int(address_digits)));
  printf_filtered(" at %s", hex_string_custom(section.filepos, 8));
  printf_filtered(": %s", section.name);
  for (const flag_name &f : section_flag_names)
    if (section.flags.any(f.flag)) printf_filtered(" %s", f.name);
  printf_filtered("\n");
}

// The table given last to add_cmd decides the words typed before the name: maintenanceinfolist
// puts "sections" under "maintenance info", and maintenancelist puts "demangle" directly under
// "maintenance".
void _initialize_maint_info_cmds() {
  auto &t = tables();
  add_cmd("sections", class_maintenance, maintenance_info_sections,
          "List the ORX sections of the exec and core files. \n"
          "Arguments may be any combination of:\n"
          "\t[one or more section names]\n"
          "\tALLOC LOAD RELOC READONLY CODE DATA ROM CONSTRUCTOR\n"
          "\tHAS_CONTENTS NEVER_LOAD COFF_SHARED_LIBRARY IS_COMMON\n"
          "Sections matching any argument will be listed (no argument\n"
          "implies all sections).  In addition, the special argument\n"
          "\tALLOBJ\n"
          "lists all sections from all object files, including shared libraries.",
          t.maintenanceinfolist);
  add_cmd("orxs", class_maintenance, maintenance_info_orxs, "List the ORXs that are currently open.",
          t.maintenanceinfolist);
  add_cmd("statistics", class_maintenance, maintenance_print_statistics, "Print statistics about internal vesk state.",
          t.maintenanceprintlist);
  add_cmd("demangle", class_maintenance, maintenance_demangle,
          "Demangle a C++/ObjC mangled name.\n"
          "Call internal VESK demangler routine to demangle a C++ link name\n"
          "and prints the result.",
          t.maintenancelist);
  add_cmd("translate-address", class_maintenance, maintenance_translate_address,
          "Translate a section name and address to a symbol.", t.maintenancelist);
}

} // namespace vesk
