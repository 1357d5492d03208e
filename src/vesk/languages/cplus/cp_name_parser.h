// C++ names as trees: a demangled name (ns::A<int>::f(char const*) const, vtable for ns::A, operator new[]) or one
// the user typed, parsed into the demangler's own nodes and printed back through the demangler's printer, so that
// the tree is interchangeable with one the demangler builds from a mangled name.
#pragma once

#include "libquarn/demangle/current/component.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

/// One block of node storage: a parse takes nodes from blocks of 100 rather than one allocation each.
struct demangle_info {
  int used = 0;
  std::array<demangle_component, 100> comps;
};

/// A parsed name. Name nodes point into the text that was parsed, which the caller keeps alive as long as the tree.
struct demangle_parse_info {
  /// Every node of the tree, block by block.
  std::vector<std::unique_ptr<demangle_info>> info;
  const demangle_component *tree = nullptr;
  /// Texts that callers put into the tree later (replacement names); the parser itself stores none.
  std::deque<std::string> obstack;
};
using demangle_parse_info_up = std::unique_ptr<demangle_parse_info>;

/// Parses the whole of DEMANGLED_NAME. On failure returns null and, when ERRMSG is given, the first message of the
/// parse with ", near `", the text from where it arose, and "'", in at most 58 characters.
demangle_parse_info_up cp_demangled_name_to_comp(std::string_view demangled_name, std::string *errmsg);
/// The text of a tree, as the demangler prints it with parameters and qualifiers; nothing when it cannot be printed.
std::optional<std::string> cp_comp_to_string(const demangle_component *result, int estimated_len);
demangle_parse_info_up cp_new_demangle_parse_info();
/// Puts SRC's root over TARGET, a node of DEST's tree, and gives DEST every node of SRC, which is freed.
void cp_merge_demangle_parse_infos(demangle_parse_info &dest, demangle_component *target, demangle_parse_info_up src);
void cp_demangled_name_parse_free(demangle_parse_info_up parse_info);

} // namespace vesk
