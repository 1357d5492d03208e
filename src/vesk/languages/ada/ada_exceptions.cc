// The Ada exceptions a program defines, for "info exceptions" and the machine interface, and the frames of the Ada
// run time that a stop in it passes over.

#include "vesk/languages/ada/ada_exceptions.h"

#include "libquarn/file_name.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/ada/ada_lookup.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/regex.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/demangling.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/type.h"

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace vesk {

// Builds the exception list in three passes over one vector: the standard names through minimal
// symbols, then the blocks around the selected frame, then the global and static blocks of the
// current program space. The vector's size before each of the last two passes marks where its
// entries begin, so sorting and duplicate removal stay inside a group and the groups keep their
// order. A second, independent part classifies a frame by its source file, object file and
// function name, and walks outward to the first frame that is not support code.
const char *const standard_exc[4] = {"constraint_error", "program_error", "storage_error", "tasking_error"};

namespace {

/// Files of the run time, and routines the compiler generates.
constexpr const char *known_runtime_file_name_patterns[] = {"^[agis]-.*\\.ad[bs]$", "/lib.*/libpthread\\.so[.0-9]*$",
                                                            "/lib.*/libpthread\\.a$", "/lib.*/libc\\.so[.0-9]*$",
                                                            "/lib.*/libc\\.a$"};
// With no "^", a match may begin anywhere in the name: "pck___finalizer.3" matches through its
// tail.
constexpr const char *known_auxiliary_function_name_patterns[] = {"___clean[.$a-zA-Z0-9_]*$",
                                                                  "___finalizer[.$a-zA-Z0-9_]*$"};

bool matches_any(const auto &patterns, const char *text) {
  for (const char *pattern : patterns) {
    const compiled_regex rx(pattern, REG_NOSUB, "invalid regular expression");
    if (rx.matches(text)) return true;
  }
  return false;
}

/// The name an entry shows.
std::string print_name(const symbol &sym) {
  return std::string(demangle() ? symbol_natural_name(sym) : sym.ginfo.name);
}

// A null RX accepts every name. The copy into a string supplies the terminating zero that a
// string_view does not guarantee.
bool name_matches(const compiled_regex *rx, std::string_view name) {
  return rx == nullptr || rx->matches(std::string(name).c_str());
}

/// Sorts the entries from SKIP onward and keeps the first of each run of equal ones.
void sort_remove_dups_ada_exceptions_list(std::vector<ada_exc_info> &exceptions, size_t skip) {
  // Sorting must come first, as std::unique drops only adjacent equals. Equality covers name and
  // address, so one name at two addresses stays as two entries.
  std::sort(exceptions.begin() + ptrdiff_t(skip), exceptions.end(), compare_ada_exception_info);
  exceptions.erase(std::unique(exceptions.begin() + ptrdiff_t(skip), exceptions.end()), exceptions.end());
}

void add_standard_exceptions(const compiled_regex *rx, std::vector<ada_exc_info> &exceptions) {
  for (const char *name : standard_exc) {
    if (!name_matches(rx, name)) continue;
    // A standard exception without a minimal symbol in the program is left out of the list.
    const bound_minimal_symbol msym = ada_lookup_simple_minsym(name);
    if (msym) exceptions.push_back({name, msym.address()});
  }
}

void add_exceptions_from_frame(const compiled_regex *rx, frame_info *frame, std::vector<ada_exc_info> &exceptions) {
  for (const block *b = get_frame_block(frame, nullptr); b != nullptr; b = b->superblock) {
    block_iterator iterator;
    for (symbol *sym = block_iterator_first(b, iterator); sym != nullptr; sym = block_iterator_next(iterator))
      if (ada_is_exception_sym(sym) && name_matches(rx, symbol_natural_name(*sym)))
        exceptions.push_back({print_name(*sym), sym->ginfo.value.address});
    // The test follows the scan, so the function's outermost block is still searched before the
    // walk ends; file-level blocks are left to the global pass.
    if (b->function != nullptr) break;
  }
}

void add_global_exceptions(const compiled_regex *rx, std::vector<ada_exc_info> &exceptions) {
  program_space *space = current_program_space();
  // Expansion runs over every objfile before the scan below, which sees only symbols already
  // present in the symtabs. The filter here looks at names alone; whether a symbol is an exception
  // is decided in the scan.
  for (const auto &record : space->objfiles)
    if (record->sf != nullptr && record->sf->qf() != nullptr)
      record->sf->qf()->expand_symtabs_matching(
          *record, {}, [&](std::string_view search_name) { return ada_exc_search_name_matches(search_name, rx); },
          VARIABLES_DOMAIN);
  for (const auto &record : space->objfiles)
    for (symtab *s : record->symtabs) {
      if (!s->primary || s->blockvector == nullptr) continue;
      for (int which : {GLOBAL_BLOCK, STATIC_BLOCK}) {
        block_iterator iterator;
        for (symbol *sym = block_iterator_first(s->blockvector->blocks[size_t(which)], iterator); sym != nullptr;
             sym = block_iterator_next(iterator)) {
          quit_if_interrupted();
          // The standard exceptions are excluded because the first pass has already looked them
          // up.
          if (ada_is_non_standard_exception_sym(sym) && name_matches(rx, symbol_natural_name(*sym)))
            exceptions.push_back({print_name(*sym), sym->ginfo.value.address});
        }
      }
    }
}

} // namespace

bool ada_exc_search_name_matches(std::string_view search_name, const compiled_regex *rx) {
  // Decoding turns an encoded name such as "pck__my_error" into "pck.my_error", so the expression
  // is matched against the form used in Ada source.
  if (rx == nullptr) return true;
  return rx->matches(ada_decode(search_name).c_str());
}

bool compare_ada_exception_info(const ada_exc_info &a, const ada_exc_info &b) {
  // The order uses the same two fields as operator==, so equal entries end up side by side for
  // std::unique.
  if (const int c = a.name.compare(b.name); c != 0) return c < 0;
  return a.addr < b.addr;
}

bool ada_is_exception_sym(const symbol *sym) {
  if (sym == nullptr || sym->type == nullptr) return false;
  // Callers read the symbol's value as an address, so classes that do not stand for an object in
  // storage are rejected before the type name is considered.
  switch (sym->aclass()) {
  case LOC_TYPEDEF:
  case LOC_BLOCK:
  case LOC_CONST:
  case LOC_UNRESOLVED: return false;
  default: return sym->type->name() == "exception";
  }
}

bool ada_is_non_standard_exception_sym(const symbol *sym) {
  if (!ada_is_exception_sym(sym)) return false;
  const std::string_view name = sym->ginfo.name;
  for (const char *standard : standard_exc)
    if (name == standard) return false;
  // Ada 95 made Numeric_Error a renaming of Constraint_Error, so it is not reported as an
  // exception of the program's own.
  return name != "numeric_error";
}

std::vector<ada_exc_info> ada_exceptions_list(std::string_view regexp) {
  // Stays null for an empty expression, which the passes take as "match everything".
  std::unique_ptr<compiled_regex> rx;
  if (!regexp.empty())
    rx = std::make_unique<compiled_regex>(std::string(regexp).c_str(), REG_NOSUB, "invalid regular expression");
  std::vector<ada_exc_info> exceptions;
  add_standard_exceptions(rx.get(), exceptions);
  if (has_stack_frames()) {
    // With 4 standard entries found, SKIP is 4 and only entries from index 4 on are sorted; if 2
    // remain, the global pass below starts from 6.
    const size_t skip = exceptions.size();
    add_exceptions_from_frame(rx.get(), get_selected_frame(nullptr), exceptions);
    if (exceptions.size() > skip) sort_remove_dups_ada_exceptions_list(exceptions, skip);
  }
  const size_t skip = exceptions.size();
  add_global_exceptions(rx.get(), exceptions);
  if (exceptions.size() > skip) sort_remove_dups_ada_exceptions_list(exceptions, skip);
  return exceptions;
}

void info_exceptions_command(const char *regexp, int) {
  const std::string pattern = regexp != nullptr ? regexp : "";
  const std::vector<ada_exc_info> exceptions = ada_exceptions_list(pattern);
  veskarch *arch = get_current_arch();
  if (regexp != nullptr)
    printf_filtered("All Ada exceptions matching regular expression \"%s\":\n", regexp);
  else
    printf_filtered("All defined Ada exceptions:\n");
  for (const ada_exc_info &info : exceptions) printf_filtered("%s: %s\n", info.name, paddress(arch, info.addr));
}

bool is_known_support_routine(frame_info *frame) {
  const symtab_and_line sal = find_frame_sal(frame);
  if (sal.symtab == nullptr) return true;
  // A source file that cannot be read is not the user's.
  const std::string fullname(symtab_to_fullname(*sal.symtab));
  if (access(fullname.c_str(), R_OK) != 0) return true;
  // The "^[agis]-" pattern needs the bare file name: "a-except.adb" matches, "main.adb" does not.
  // The "/lib" patterns need a directory, which the object file's name below can supply.
  const std::string base(lbasename(sal.symtab->filename));
  if (matches_any(known_runtime_file_name_patterns, base.c_str())) return true;
  if (sal.symtab->objfile != nullptr) {
    const std::string owner(objfile_name(*sal.symtab->objfile));
    if (matches_any(known_runtime_file_name_patterns, owner.c_str())) return true;
  }
  enum language language = language_unknown;
  const std::optional<std::string> name = find_frame_funname(frame, language, nullptr);
  // A frame whose function has no name counts as support code, like one without a symtab.
  if (!name) return true;
  return matches_any(known_auxiliary_function_name_patterns, name->c_str());
}

frame_info *ada_find_printable_frame(frame_info *frame) {
  // FRAME itself is tested first, then its callers. The selection changes only on success; a null
  // result leaves it as it was.
  for (frame_info *f = frame; f != nullptr; f = get_prev_frame(f)) {
    if (!is_known_support_routine(f)) {
      select_frame(f);
      return f;
    }
  }
  return nullptr;
}

} // namespace vesk
