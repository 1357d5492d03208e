/*
 * Collects the symbols and debugging information of the executable and its libraries, and answers
 * lookups from them. `backtrace_initialize` has to add the executable, while a library that
 * `elf_add` turns down does not stop it. Afterwards the lookups go through the tables in the order
 * of loading and change nothing in the lists.
 */
#include "backtrace/program.h"

#include "backtrace/allocator.h"
#include "backtrace/elf_module.h"
#include "backtrace/loaded_modules.h"

#include <cerrno>

namespace {

backtrace_view open_executable(const char *filename, backtrace_error_handler &errors) {
  for (const char *candidate : {filename, "/proc/self/exe", "/proc/curproc/file"}) {
    if (!candidate) continue;
    const backtrace_view file = backtrace_get_view(candidate, errors);
    // Only a missing file leads to the next candidate; one that exists but cannot be opened ends
    // the search.
    if (file.outcome != backtrace_view::status::does_not_exist) return file;
  }
  if (filename)
    errors.error(filename, ENOENT);
  else
    errors.error("backtrace could not find executable to open", 0);
  return {};
}

} // namespace

bool backtrace_program::backtrace_initialize(const char *filename, backtrace_error_handler &errors) {
  const auto loaded = list_loaded_modules(memory_);
  if (!elf_add(open_executable(filename, errors), loaded.empty() ? 0 : loaded.front().base_address, errors))
    return false;
  for (const auto &[library, base_address] : loaded)
    if (*library != '\0' && base_address != 0) elf_add(backtrace_get_view(library, errors), base_address, errors);
  return true;
}

bool backtrace_program::elf_add(const backtrace_view &file, uintptr_t base_address, backtrace_error_handler &errors) {
  if (file.outcome != backtrace_view::status::mapped) return false;
  auto module = read_elf_module(file.bytes, base_address, memory_, errors);
  if (!module) {
    // Unmapped only here, where nothing was kept. From here on symbols and sections point into the
    // file, so it stays mapped even if its units cannot be listed.
    backtrace_release_view(file, errors);
    return false;
  }
  if (module->has_symbol_table) symbol_tables_.push_back(std::move(module->functions));
  if (!module->dwarf) return true;
  auto &dwarf = backtrace_make<dwarf_module>(memory_, *module->dwarf, base_address, memory_);
  if (!dwarf.list_units(errors)) return false;
  modules_.push_back(&dwarf);
  return true;
}

int backtrace_program::dwarf_fileline(uintptr_t pc, backtrace_frame_handler &handler) const {
  if (modules_.empty()) {
    handler.error("no debug info in ELF executable", backtrace_no_information);
    return 0;
  }
  // An answer of 0 counts too: it means that the module handled the address, so the search ends.
  for (const dwarf_module *module : modules_)
    if (const auto answer = module->dwarf_lookup_pc(pc, handler)) return *answer;
  return handler.frame({.pc = pc});
}

std::optional<backtrace_symbol> backtrace_program::elf_syminfo(uintptr_t pc, backtrace_error_handler &errors) const {
  if (symbol_tables_.empty()) {
    errors.error("no symbol table in ELF executable", backtrace_no_information);
    return std::nullopt;
  }
  for (const auto &table : symbol_tables_) {
    const auto after = std::ranges::upper_bound(table, pc, {}, &backtrace_symbol::address);
    // The symbol before `after` is the last that starts at or below `pc`, so the subtraction
    // cannot wrap. A function at 0x1000 of size 0x20 covers 0x101f but not 0x1020.
    if (after != table.begin() && pc - std::prev(after)->address < std::prev(after)->size) return *std::prev(after);
  }
  return backtrace_symbol();
}
