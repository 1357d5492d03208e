// The state of one parse of a C++ name, and the node builders its grammar's actions use. The grammar's values are
// chains of nodes with a slot still to be filled: the address of a child pointer inside the chain.
#pragma once

#include "vesk/languages/cplus/cp_name_parser.h"

#include <string>
#include <string_view>

namespace vesk {

using name_slot = const demangle_component **;

/// A chain: its top node and the slot still open in it (for the innermost type, or the next list element).
struct name_chain {
  demangle_component *comp = nullptr;
  name_slot last = nullptr;
};

/// A scope prefix A::B:: as QUAL_NAME nodes: the outermost, and the innermost, whose right child is still open.
struct qualified_chain {
  demangle_component *comp = nullptr;
  demangle_component *last = nullptr;
};

/// A declarator: its chain, a function type not yet folded into it, a local-name suffix, and whether parentheses
/// just closed it.
struct declarator_chain {
  demangle_component *comp = nullptr;
  name_slot last = nullptr;
  name_chain fn;
  demangle_component *start = nullptr;
  bool fold_flag = false;
};

/// Qualifier and integer-word flags, as the grammar combines them.
enum : int { QUAL_CONST = 1, QUAL_RESTRICT = 2, QUAL_VOLATILE = 4 };
enum : int { INT_CHAR = 1, INT_SHORT = 2, INT_LONG = 4, INT_LLONG = 8, INT_SIGNED = 16, INT_UNSIGNED = 32 };

struct cp_name_context {
  explicit cp_name_context(std::string_view text, demangle_parse_info &info) : text(text), info(info) {}

  /// The whole text and the lexer's position in it; the start of the last token.
  std::string_view text;
  size_t lexptr = 0, prev_lexptr = 0;
  /// The first error of the parse and the position of the token at which it arose.
  std::string errmsg;
  size_t error_lexptr = 0;
  demangle_parse_info &info;
  /// The block nodes are taken from.
  size_t block = 0;
  const demangle_component *result = nullptr;

  void error(std::string_view message);

  // The builders; a node the demangler refuses is an internal error.
  demangle_component *d_grab();
  demangle_component *fill_comp(demangle_component_type kind, const demangle_component *left,
                                const demangle_component *right);
  demangle_component *make_empty(demangle_component_type kind);
  demangle_component *make_name(std::string_view name);
  demangle_component *make_operator(std::string_view name, int args);
  demangle_component *make_builtin_type(std::string_view name);
  demangle_component *make_dtor(demangle_component *name);
  demangle_component *d_unary(std::string_view name, demangle_component *operand);
  demangle_component *d_binary(std::string_view name, demangle_component *left, demangle_component *right);
  demangle_component *d_qualify(demangle_component *node, int flags, bool is_method);
  /// The built-in integer type the words name, or null (and an error) for a combination that names none.
  demangle_component *d_int_type(int flags);
};

/// Nodes are the parse's own: the demangler's node type keeps its children const, the builders fill them in.
inline demangle_component *own(const demangle_component *node) { return const_cast<demangle_component *>(node); }

} // namespace vesk
