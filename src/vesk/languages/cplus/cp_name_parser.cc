// Parsing a C++ name into the demangler's nodes, and printing such a tree: node storage, the builders the grammar's
// actions call, and the public operations.
#include "vesk/languages/cplus/cp_name_parser.h"

#include "vesk/languages/cplus/cp_name_context.h"
#include "vesk/support/errors.h"

#include "vesk/languages/cplus/cp_name_grammar.hh"

#include "libquarn/demangle/current/current_abi.h"
#include "libquarn/demangle/current/tree_builder.h"

#include <array>

namespace vesk {
namespace {

// The file and line reported are those of this one line for every builder, so the builder's name
// is what tells a maintainer which call was refused.
[[noreturn]] void builder_failed(const char *builder) { assertion_failed(__FILE__, __LINE__, builder, "i != 0"); }

/// The qualifiers in the order they wrap a node, outermost first, in their plain and method forms.
struct qualifier {
  int flag;
  demangle_component_type plain, method;
};
// d_qualify walks this table from the top, so the row order decides the nesting: const and
// volatile together on a node N give volatile(const(N)).
constexpr std::array qualifiers{
    qualifier{QUAL_RESTRICT, DEMANGLE_COMPONENT_RESTRICT, DEMANGLE_COMPONENT_RESTRICT_THIS},
    qualifier{QUAL_VOLATILE, DEMANGLE_COMPONENT_VOLATILE, DEMANGLE_COMPONENT_VOLATILE_THIS},
    qualifier{QUAL_CONST, DEMANGLE_COMPONENT_CONST, DEMANGLE_COMPONENT_CONST_THIS},
};

struct int_type_name {
  int flags;
  std::string_view name;
};
// Rows are matched by equality, not by subset, so a flag set without its own row is an error. The
// "long long" rows carry INT_LONG as well as INT_LLONG. Plain and signed forms share one spelling,
// so "signed long" and "long" build equal nodes, except for char, where "signed char" stays apart
// from "char".
constexpr std::array int_type_names{
    int_type_name{0, "int"},
    int_type_name{INT_SIGNED, "int"},
    int_type_name{INT_CHAR, "char"},
    int_type_name{INT_SIGNED | INT_CHAR, "signed char"},
    int_type_name{INT_UNSIGNED | INT_CHAR, "unsigned char"},
    int_type_name{INT_SHORT, "short"},
    int_type_name{INT_SIGNED | INT_SHORT, "short"},
    int_type_name{INT_UNSIGNED | INT_SHORT, "unsigned short"},
    int_type_name{INT_LONG, "long"},
    int_type_name{INT_SIGNED | INT_LONG, "long"},
    int_type_name{INT_UNSIGNED | INT_LONG, "unsigned long"},
    int_type_name{INT_LONG | INT_LLONG, "long long"},
    int_type_name{INT_SIGNED | INT_LONG | INT_LLONG, "long long"},
    int_type_name{INT_UNSIGNED | INT_LONG | INT_LLONG, "unsigned long long"},
    int_type_name{INT_UNSIGNED, "unsigned int"},
};

/// The error's text as callers see it: the message, ", near `", the text from where it arose, cut to 57
/// characters, and a closing quote.
std::string error_text(const cp_name_context &context) {
  std::string text = context.errmsg + ", near `" + std::string(context.text.substr(context.error_lexptr));
  // The limit covers message and quoted text together: "syntax error" and ", near `" take 20
  // characters, which leaves 37 for the source text. The closing quote is added after the cut, so
  // it is always there.
  if (text.size() > 57) text.resize(57);
  return text + "'";
}

} // namespace

void cp_name_context::error(std::string_view message) {
  // Only the first message of a parse survives: a lexer's message wins over the parser's "syntax error".
  if (!errmsg.empty()) return;
  errmsg = message;
  // Stored together with the message that is kept, so that the text quoted later belongs to that
  // message.
  error_lexptr = prev_lexptr;
}

// Needs blocks[block] to exist, so a block must be pushed before the first node is taken. Nodes
// keep their addresses as the storage grows, because the vector holds pointers to blocks, not the
// blocks themselves.
demangle_component *cp_name_context::d_grab() {
  std::vector<std::unique_ptr<demangle_info>> &blocks = info.info;
  if (blocks[block]->used >= int(blocks[block]->comps.size())) {
    ++block;
    // The index moves one step at a time, so equality means there is no further block. A block
    // that already exists is used again from its start, and its old nodes are overwritten.
    if (block == blocks.size())
      blocks.push_back(std::make_unique<demangle_info>());
    else
      blocks[block]->used = 0;
  }
  demangle_info &current = *blocks[block];
  demangle_component *node = &current.comps[size_t(current.used++)];
  *node = {};
  return node;
}

demangle_component *cp_name_context::fill_comp(demangle_component_type kind, const demangle_component *left,
                                               const demangle_component *right) {
  demangle_component *node = d_grab();
  if (kind == DEMANGLE_COMPONENT_GLOBAL_CONSTRUCTORS || kind == DEMANGLE_COMPONENT_GLOBAL_DESTRUCTORS) {
    // The printer knows these phrases over a name, though the builders do not make them.
    node->type = kind;
    // RIGHT is dropped for these two kinds.
    node->left = left;
    return node;
  }
  // A refused combination ends in builder_failed instead of a null return, so the callers use the
  // result unchecked.
  if (!cplus_demangle_fill_component(*node, kind, left, right)) builder_failed("fill_comp");
  return node;
}

// Leaves everything but the kind in its cleared state; the caller fills in the rest.
demangle_component *cp_name_context::make_empty(demangle_component_type kind) {
  demangle_component *node = d_grab();
  node->type = kind;
  return node;
}

demangle_component *cp_name_context::make_name(std::string_view name) {
  demangle_component *node = d_grab();
  if (!cplus_demangle_fill_name(*node, name)) builder_failed("make_name");
  return node;
}

demangle_component *cp_name_context::make_operator(std::string_view name, int args) {
  demangle_component *node = d_grab();
  if (!cplus_demangle_fill_operator(*node, name, args)) builder_failed("make_operator");
  return node;
}

demangle_component *cp_name_context::make_builtin_type(std::string_view name) {
  demangle_component *node = d_grab();
  if (!cplus_demangle_fill_builtin_type(*node, name)) builder_failed("make_builtin_type");
  return node;
}

demangle_component *cp_name_context::make_dtor(demangle_component *name) {
  demangle_component *node = d_grab();
  if (!cplus_demangle_fill_dtor(*node, ostrel_v3_complete_object_dtor, name)) builder_failed("make_dtor");
  return node;
}

demangle_component *cp_name_context::d_unary(std::string_view name, demangle_component *operand) {
  return fill_comp(DEMANGLE_COMPONENT_UNARY, make_operator(name, 1), operand);
}

demangle_component *cp_name_context::d_binary(std::string_view name, demangle_component *left,
                                              demangle_component *right) {
  // A node has two children, and the operator takes one of them, so the operands share a second
  // node: a+b becomes BINARY(+, BINARY_ARGS(a, b)).
  return fill_comp(DEMANGLE_COMPONENT_BINARY, make_operator(name, 2),
                   fill_comp(DEMANGLE_COMPONENT_BINARY_ARGS, left, right));
}

demangle_component *cp_name_context::d_qualify(demangle_component *node, int flags, bool is_method) {
  const demangle_component *root = node;
  // POSITION is the link to be examined or replaced next. It starts at the local root, so the
  // first wrapper becomes the new root without a special case.
  name_slot position = &root;
  for (const qualifier &q : qualifiers) {
    if ((flags & q.flag) == 0) continue;
    const demangle_component *here = *position;
    // Either form counts as present, so asking for const on a node that is already const adds
    // nothing.
    if (here->type != q.plain && here->type != q.method) {
      here = fill_comp(is_method ? q.method : q.plain, here, nullptr);
      *position = here;
    }
    // Step below the qualifier just found or made, so that the next one goes inside it.
    position = &own(here)->left;
  }
  return own(root);
}

demangle_component *cp_name_context::d_int_type(int flags) {
  for (const int_type_name &row : int_type_names)
    if (row.flags == flags) return make_builtin_type(row.name);
  // Words such as "short char" or "signed unsigned" name no type.
  error("syntax error");
  return nullptr;
}

demangle_parse_info_up cp_new_demangle_parse_info() { return std::make_unique<demangle_parse_info>(); }

demangle_parse_info_up cp_demangled_name_to_comp(std::string_view demangled_name, std::string *errmsg) {
  demangle_parse_info_up info = cp_new_demangle_parse_info();
  // d_grab indexes the first block without a check, so it has to be there before the parser runs.
  info->info.push_back(std::make_unique<demangle_info>());
  cp_name_context context(demangled_name, *info);
  cp_name_parser parser(context);
  if (parser.parse() != 0 || context.result == nullptr) {
    // A failure that recorded no message leaves *ERRMSG as the caller set it.
    if (errmsg != nullptr && !context.errmsg.empty()) *errmsg = error_text(context);
    return nullptr;
  }
  info->tree = context.result;
  return info;
}

std::optional<std::string> cp_comp_to_string(const demangle_component *result, int estimated_len) {
  // Doubles from 2 to the first power of two that is not below the estimate: 100 gives 128, and
  // zero or a negative estimate gives 2.
  size_t hint = 2;
  while (hint < size_t(estimated_len > 0 ? estimated_len : 0)) hint *= 2;
  return cplus_demangle_print(DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, result, hint);
}

void cp_merge_demangle_parse_infos(demangle_parse_info &dest, demangle_component *target, demangle_parse_info_up src) {
  *target = *src->tree;
  // The root copied over TARGET still points to children in SRC's blocks, so the blocks must move
  // to DEST or they would be freed with SRC. The names brought over still point into the text SRC
  // was parsed from, which now has to live as long as DEST.
  for (std::unique_ptr<demangle_info> &block : src->info) dest.info.push_back(std::move(block));
}

void cp_demangled_name_parse_free(demangle_parse_info_up parse_info) { parse_info.reset(); }

} // namespace vesk
