// The commands that load and drop symbol files: symbol-file, add-symbol-file and remove-symbol-file, and the
// mapping from file-name extensions to source languages.
#include "vesk/readers/symbol_file_commands.h"

#include "libquarn/file_name.h"
#include "libquarn/response_file.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/settings.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/symbol_file.h"

#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"

#include <readline/tilde.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace vesk {
namespace {

// readline's tilde_expand hands back a malloced string, which the smart pointer frees. A null
// result falls back to the name as it was given.
std::string tilde_expanded(const std::string &name) {
  unique_malloced_ptr<char> expanded(tilde_expand(name.c_str()));
  return expanded ? std::string(expanded.get()) : name;
}

void add_symbol_file_command(command_args args, int from_tty);
void remove_symbol_file_command(command_args args, int from_tty);

} // namespace

// Words are acted on in the order given. With `a -readnow b`, a is loaded without OBJF_EXPAND_NOW
// and b with it, and an unknown option that follows a file stops the command after that file has
// been handled.
void symbol_file_command(const char *args, int from_tty) {
  // Comes before the arguments are looked at, so that it also holds when the command ends in an
  // error.
  hooks().dont_repeat();
  if (!args) {
    symbol_file_clear(from_tty);
    return;
  }
  const std::vector<std::string> words = buildargv(args);
  // The flag that remove-symbol-file looks for, and that the free_objfile observer tests before it
  // takes out target sections.
  uint16_t flags = OBJF_USER_ADDED;
  bool named = false;
  for (const std::string &word : words) {
    if (word == "-readnow")
      flags |= OBJF_EXPAND_NOW;
    else if (word.starts_with("-"))
      error("unknown option `%s'", word);
    else {
      symbol_file_add_main_1(word, from_tty, flags);
      named = true;
    }
  }
  // Reached by `-readnow` alone, which sets a flag but names nothing to load.
  if (!named) error("no symbol file name was specified");
}

namespace {

// Collects section names and address texts from all the words first, then evaluates the addresses,
// asks, and loads. An error in any of the earlier steps comes before symbol_file_add, so no file
// has been added by then.
void add_symbol_file_command(command_args args, int from_tty) {
  hooks().dont_repeat();
  if (!args) error("add-symbol-file takes a file name and an address");
  const std::vector<std::string> words = buildargv(args);
  if (words.empty()) error("add-symbol-file takes a file name and an address");
  const std::string filename = tilde_expanded(words[0]);
  struct section_text {
    std::string name, address;
  };
  // `foo.o 0x1000 -s .data 0x2000` gives {.text, 0x1000} and {.data, 0x2000}. The second word is
  // taken as the address of .text, so the option loop begins at index 2.
  std::vector<section_text> sections;
  sections.reserve(16);
  uint16_t flags = OBJF_USER_ADDED;
  if (words.size() >= 2) sections.push_back({".text", words[1]});
  for (size_t i = 2; i < words.size(); ++i) {
    if (words[i] == "-readnow") {
      flags |= OBJF_EXPAND_NOW;
    } else if (words[i] == "-s") {
      // A trailing section name without its address is ignored.
      if (i + 2 < words.size()) sections.push_back({words[i + 1], words[i + 2]});
      // Moves to the address word, and the loop's ++i then to the word behind it: from `-s` at
      // index 2 to 4, then 5.
      i += 2;
    } else {
      error("USAGE: add-symbol-file <filename> <textaddress> [-readnow] [-s <secname> <addr>]*");
    }
  }
  if (sections.empty()) error("The address where %s has been loaded is missing", filename);

  printf_unfiltered("add symbol table from file \"%s\" at\n", filename);
  section_addr_info addrs;
  // An address may be an expression: `0x1000+0x20` becomes 0x1020. The evaluated value is printed,
  // so the user sees the real places before being asked to confirm.
  for (const section_text &section : sections) {
    const auto address = CORE_ADDR(evaluator().parse_and_eval_long(section.address));
    addrs.other_sections.push_back({.addr = address, .name = section.name, .sectindex = 0});
    printf_unfiltered("\t%s_addr = %s\n", section.name, paddress(nullptr, address));
  }
  if (from_tty && !query("%s", "")) error("Not confirmed.");
  objfile *record = symbol_file_add(filename, from_tty ? SYMFILE_VERBOSE : 0, &addrs, flags);
  // Enters the record as owner of its target sections, which is how they are found again when the
  // record is freed.
  add_target_sections_of_objfile(*record);
}

// Searches the records that carry OBJF_USER_ADDED and stops at the first match, by address after
// `-a`, else by file name. If a file has two records, one call removes one of them.
void remove_symbol_file_command(command_args args, int from_tty) {
  hooks().dont_repeat();
  if (!args) error("remove-symbol-file: no symbol file provided");
  const std::vector<std::string> words = buildargv(args);
  if (words.empty()) error("remove-symbol-file: no symbol file provided");
  program_space &space = *current_program_space();
  objfile *found = nullptr;
  if (words[0] == "-a") {
    if (words.size() < 2) error("Missing address argument");
    // `-a` takes one word, so an address expression with unquoted spaces is refused as junk.
    if (words.size() > 2) error("Junk after %s", words[1]);
    const auto address = CORE_ADDR(evaluator().parse_and_eval_long(words[1]));
    for (const auto &record : space.objfiles)
      if ((record->flags & OBJF_USER_ADDED) && is_addr_in_objfile(address, record.get())) {
        found = record.get();
        break;
      }
  } else {
    if (words.size() > 1) error("Junk after %s", words[0]);
    // The same expansion as in add-symbol-file, so that `~/a.o` becomes the same text in both
    // commands.
    const std::string name = tilde_expanded(words[0]);
    for (const auto &record : space.objfiles)
      if ((record->flags & OBJF_USER_ADDED) && filename_cmp(name, objfile_name(*record)) == 0) {
        found = record.get();
        break;
      }
  }
  if (!found) error("No symbol file found");
  if (from_tty && !query("Remove symbol table from file \"%s\"? ", std::string(objfile_name(*found))))
    error("Not confirmed.");
  // The record is gone after this call and found must not be used again. What depended on the old
  // symbols is cleared only afterwards, when the record can no longer be found.
  free_objfile(found);
  clear_symtab_users(0);
}

} // namespace

// The question comes before anything is dropped, so a refusal leaves the symbols in place. With
// from_tty 0, or with no symbols loaded, it goes ahead unasked.
void symbol_file_clear(int from_tty) {
  program_space &space = *current_program_space();
  if ((have_full_symbols() || have_partial_symbols()) && from_tty) {
    const bool confirmed = space.symfile_object_file ? query("Discard symbol table from `%s'? ",
                                                             std::string(objfile_name(*space.symfile_object_file)))
                                                     : query("Discard symbol table? ");
    if (!confirmed) error("Not confirmed.");
  }
  no_shared_libraries(nullptr, from_tty);
  free_all_objfiles();
  // Freeing the records must also have cleared the pointer to the main one, which would otherwise
  // dangle.
  vesk_assert(space.symfile_object_file == nullptr);
  if (from_tty) printf_unfiltered("No symbol file now.\n");
}

void add_target_sections_of_objfile(objfile &record) {
  target_section_table &table = current_program_space()->target_sections;
  // addr() and endaddr() are computed here and stored as plain addresses, so an entry tells where
  // the section lay at the time of this call.
  for (const obj_section &section : record.sections) {
    if (!section.the_orx_section || !section.the_orx_section->owner || section.the_orx_section->size == 0) continue;
    table.sections.push_back({.addr = section.addr(),
                              .endaddr = section.endaddr(),
                              .the_orx_section = section.the_orx_section,
                              .owner = &record});
  }
}

void remove_target_sections(const section_owner &owner) {
  // An empty owner would match the sections entered without one and take them all out together, so
  // it is refused.
  vesk_assert(!std::holds_alternative<std::monostate>(owner));
  std::erase_if(current_program_space()->target_sections.sections,
                [&](const target_section &section) { return section.owner == owner; });
}

void _initialize_symfile() {
  frame_language_services().set_initial_language = set_initial_language;
  installed_program_space_services().clear_symtab_users = clear_symtab_users;
  // The slot takes no arguments; the lambda supplies them, with from_tty 0 as for a call that no
  // user typed.
  installed_program_space_services().no_shared_libraries = [] { no_shared_libraries(nullptr, 0); };
  cmd_list_element *c =
      add_cmd("symbol-file", class_files, symbol_file_command,
              "Load symbol table from executable file FILE.\nThe `file' command can also load symbol tables, as well "
              "as setting the file\nto execute.",
              tables().cmdlist);
  set_cmd_completer(c, filename_completer);
  c = add_cmd(
      "add-symbol-file", class_files, add_symbol_file_command,
      "Load symbols from FILE, assuming FILE has been dynamically loaded.\nUsage: add-symbol-file FILE ADDR [-s "
      "<SECT> <SECT_ADDR> -s <SECT> <SECT_ADDR> ...]\nADDR is the starting address of the file's text.\nThe "
      "optional arguments are section-name section-address pairs and\nshould be specified if the data and bss "
      "segments are not contiguous\nwith the text.  SECT is a section name to be loaded at SECT_ADDR.",
      tables().cmdlist);
  set_cmd_completer(c, filename_completer);
  add_cmd("remove-symbol-file", class_files, remove_symbol_file_command,
          "Remove a symbol file added via the add-symbol-file command.\nUsage: remove-symbol-file FILENAME\n       "
          "remove-symbol-file -a ADDRESS\nThe file to remove can be identified by its filename or by an address\nthat "
          "lies within the boundaries of this symbol file in memory.",
          tables().cmdlist);
  // A record that the user added owns the target sections it brought, which go with it.
  [[maybe_unused]] static auto token = observers().free_objfile.attach([](objfile *record) {
    if (record && (record->flags & OBJF_USER_ADDED)) remove_target_sections(static_cast<const objfile *>(record));
  });
}

} // namespace vesk
