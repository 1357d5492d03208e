// The Ada exceptions a program defines, for "info exceptions" and the machine interface, and the frames of the Ada
// run time that a stop in it passes over.

#include "vesk/languages/ada/ada_exceptions.h"

#include "libquarn/file_name.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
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

const char *const standard_exc[4] = {"constraint_error", "program_error", "storage_error", "tasking_error"};

namespace {

/// Files of the run time, and routines the compiler generates.
constexpr const char *known_runtime_file_name_patterns[] = {"^[agis]-.*\\.ad[bs]$", "/lib.*/libpthread\\.so[.0-9]*$",
                                                            "/lib.*/libpthread\\.a$", "/lib.*/libc\\.so[.0-9]*$",
                                                            "/lib.*/libc\\.a$"};
constexpr const char *known_auxiliary_function_name_patterns[] = {"___clean[.$a-zA-Z0-9_]*$",
                                                                  "___finalizer[.$a-zA-Z0-9_]*$"};

bool matches_any(const auto &patterns, const char *text) {
  for (const char *pattern : patterns) {
    const compiled_regex rx(pattern, REG_NOSUB, "invalid regular expression");
    if (rx.matches(text)) return true;
  }
  return false;
}

} // namespace

bool ada_exc_search_name_matches(std::string_view search_name, const compiled_regex *rx) {
  if (rx == nullptr) return true;
  return rx->matches(ada_decode(search_name).c_str());
}

bool compare_ada_exception_info(const ada_exc_info &a, const ada_exc_info &b) {
  if (const int c = a.name.compare(b.name); c != 0) return c < 0;
  return a.addr < b.addr;
}

bool ada_is_exception_sym(const symbol *sym) {
  if (sym == nullptr || sym->type == nullptr) return false;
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
  return name != "numeric_error";
}

std::vector<ada_exc_info> ada_exceptions_list(std::string_view) {
  error("ada_exceptions_list is not available yet"); // pending-body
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
  const std::string base(lbasename(sal.symtab->filename));
  if (matches_any(known_runtime_file_name_patterns, base.c_str())) return true;
  if (sal.symtab->objfile != nullptr) {
    const std::string owner(objfile_name(*sal.symtab->objfile));
    if (matches_any(known_runtime_file_name_patterns, owner.c_str())) return true;
  }
  enum language language = language_unknown;
  const std::optional<std::string> name = find_frame_funname(frame, language, nullptr);
  if (!name) return true;
  return matches_any(known_auxiliary_function_name_patterns, name->c_str());
}

frame_info *ada_find_printable_frame(frame_info *frame) {
  for (frame_info *f = frame; f != nullptr; f = get_prev_frame(f)) {
    if (!is_known_support_routine(f)) {
      select_frame(f);
      return f;
    }
  }
  return nullptr;
}

} // namespace vesk
