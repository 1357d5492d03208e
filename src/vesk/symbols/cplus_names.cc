/*
 * Splits C++ names held as text into components, compares and rebuilds them, and collects the
 * functions that a call may mean. One scanner, `first_component`, steps over template arguments,
 * parameter lists and operator names; the prefix, matching and command code build on it. Parsing
 * that needs more than a scan goes through a replaceable services object, whose default removes no
 * parameters. The overload code gathers symbols block by block into one list that refuses a second
 * symbol of the same linkage name: first from the namespaces as the selected file sees them, then
 * from all files.
 */
#include "vesk/symbols/cplus_names.h"

#include "libquarn/demangle/current/current_abi.h"
#include "vesk/commands/command.h"
#include "vesk/commands/maintenance.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/names.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cp_namespace.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/class_layout.h"
#include "vesk/types/type.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace vesk {
namespace {

// Fixed to these six characters, unlike std::isspace, which follows the locale and needs a value
// in the range of unsigned char.
constexpr bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

struct scan_result {
  // An index into the whole name, not a count from where the scan began, so a caller that wants
  // the component's size subtracts its start. For a malformed name it is the name's size.
  size_t length;
  bool malformed;
};

// Declared ahead because the two scanners call each other: a list is read as a run of components,
// and a component may hold lists, to any depth. `permissive` lets a closing character end the
// scan, as is needed inside a list; outside one it makes the name malformed.
scan_result first_component(std::string_view name, size_t start, bool permissive);

/// Skips a template argument or parameter list that opens at `at`; the index of its closing character.
std::optional<size_t> skip_list(std::string_view name, size_t at, char closing) {
  // Each pass reads one component of the list. For "A<b::c>" opened at 1, the first pass stops at
  // the colon at 3, `at` moves to the second colon at 4, and the next pass starts at 5 and finds
  // the '>' at 6.
  for (;;) {
    const scan_result inner = first_component(name, at + 1, true);
    if (inner.malformed) return std::nullopt;
    at = inner.length;
    if (at < name.size() && name[at] == closing) return at;
    if (at + 1 < name.size() && name[at] == ':' && name[at + 1] == ':') {
      ++at;
      continue;
    }
    // The end of the text, a lone colon or the wrong closing character, as in "(a>", leaves the
    // list unclosed.
    return std::nullopt;
  }
}

/// Scans from `start`; the index where the component ends.
scan_result first_component(std::string_view name, size_t start, bool permissive) {
  // True where a new word may begin, so that the "operator" inside "myoperator" stays part of the
  // identifier.
  bool operator_possible = true;
  for (size_t at = start;; ++at) {
    if (at >= name.size()) return {at, false};
    switch (const char c = name[at]) {
    // One colon is enough to stop here; callers that care whether a second one follows must check
    // it themselves.
    case ':': return {at, false};
    case '<':
    case '(': {
      const auto closed = skip_list(name, at, c == '<' ? '>' : ')');
      if (!closed) return {name.size(), true};
      // Leaves `at` on the closing character, which the loop then steps over.
      at = *closed;
      operator_possible = true;
      break;
    }
    case '>':
    case ')':
      if (permissive) return {at, false};
      return {name.size(), true};
    case 'o':
      if (operator_possible && name.substr(at).starts_with("operator")) {
        at += 8;
        while (at < name.size() && is_space(name[at])) ++at;
        if (at >= name.size()) return {at, false};
        // The operator's own characters are no list: the loop steps over the character at `at`.
        const std::string_view rest = name.substr(at);
        // In "operator<<(int)" `at` moves from 8 to 9 and the loop goes on at 10, where the
        // parenthesis opens a real list. Without this step the second '<' would be read as the
        // start of template arguments.
        if (rest.starts_with("<<") || rest.starts_with(">>") || rest.starts_with("->") || rest.starts_with("(")) ++at;
        operator_possible = false;
      } else {
        operator_possible = false;
      }
      break;
    case ' ':
    case ',':
    case '.':
    case '&':
    case '*': operator_possible = true; break;
    default: operator_possible = false; break;
    }
  }
}

/// The components of a qualified name, each without the "::" after it; nothing for a malformed name.
std::optional<std::vector<std::string_view>> name_components(std::string_view name) {
  std::vector<std::string_view> components;
  // "a<b::c>::d" gives "a<b::c>" and "d". A trailing "::" gives an empty last component, and an
  // empty name gives one empty component.
  for (size_t start = 0;;) {
    const scan_result end = first_component(name, start, false);
    if (end.malformed) return std::nullopt;
    components.push_back(name.substr(start, end.length - start));
    if (end.length >= name.size()) return components;
    // A lone colon separates nothing, so the whole name is refused rather than split at a doubtful
    // place.
    if (end.length + 1 >= name.size() || name[end.length + 1] != ':') return std::nullopt;
    start = end.length + 2;
  }
}

/// The component without the template argument list that follows its identifier, or nothing when it has none. An
/// operator's name has none here: its own characters may be angle brackets.
std::optional<std::string> without_template_arguments(std::string_view component) {
  size_t at = 0;
  while (at < component.size() && (std::isalnum(static_cast<unsigned char>(component[at])) != 0 ||
                                   component[at] == '_' || component[at] == '$' || component[at] == '~'))
    ++at;
  // The '<' must follow the identifier directly. "f<int>(int)" becomes "f(int)": the identifier
  // ends at 1 and the list closes at 5, so the parameter list is kept.
  if (at == 0 || at >= component.size() || component[at] != '<' || is_operator_name(component)) return std::nullopt;
  const std::optional<size_t> closed = skip_list(component, at, '>');
  if (!closed) return std::nullopt;
  std::string rest(component.substr(0, at));
  rest.append(component.substr(*closed + 1));
  return rest;
}

/// Whether white space aside the two texts are equal.
bool equal_iw(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && is_space(a[i])) ++i;
    while (j < b.size() && is_space(b[j])) ++j;
    // Blanks are skipped before this test, so trailing ones do not count. Those inside a text do
    // not either: "unsigned int" equals "unsignedint".
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (a[i++] != b[j++]) return false;
  }
}

// Tries the component as written, then without its template arguments. A lookup that holds '<'
// gets the first try only, so "vector<int>" does not match "vector<char>", while "vector" matches
// both. The last component goes through `strcmp_iw`, with the symbol's text first, because a
// parameter list may follow there.
bool component_matches(std::string_view name, std::string_view lookup, bool last) {
  const auto same = [&](std::string_view text) { return last ? strcmp_iw(text, lookup) == 0 : equal_iw(text, lookup); };
  if (same(name)) return true;
  if (lookup.find('<') != std::string_view::npos) return false;
  const std::optional<std::string> bare = without_template_arguments(name);
  return bare && same(*bare);
}

void first_component_command(command_args args, int) {
  if (!args) return;
  const std::string_view name(args);
  const std::string shown(name.substr(0, cp_find_first_component(name)));
  printf_filtered("%s\n", shown);
}

// The table is made on first use, so it exists whichever code asks for it first.
command_table &maint_cplus_cmd_list() {
  static command_table table;
  return table;
}

void maint_cplus_command(command_args, int) {
  printf_unfiltered("\"maintenance cplus\" must be followed by the name of a command.\n");
  help_list(maint_cplus_cmd_list(), "maintenance cplus ", all_commands, *vesk_stdout());
}

void maint_namespace_command(command_args, int) { printf_unfiltered("The `maint namespace' command was removed.\n"); }

} // namespace

namespace {
// Hands out the pointer itself by reference, so that installing other services replaces it in
// place.
cplus_name_services *&name_services() {
  static cplus_name_services defaults;
  static cplus_name_services *installed = &defaults;
  return installed;
}
} // namespace

// A value of whatever kind means a constructor; the kind itself is not used. The destructor test
// below works the same way.
bool cplus_name_services::is_constructor_name(std::string_view physname) {
  return is_ostrel_v3_mangled_ctor(physname).has_value();
}
bool cplus_name_services::is_destructor_name(std::string_view physname) {
  return is_ostrel_v3_mangled_dtor(physname).has_value();
}

cplus_name_services &installed_cplus_name_services() { return *name_services(); }
// Keeps the address, not a copy or ownership: the object must outlive every later use of the
// services.
void set_cplus_name_services(cplus_name_services &services) { name_services() = &services; }

std::string cp_name_without_params(std::string_view name, unparsed_name fallback) {
  if (std::optional<std::string> without = installed_cplus_name_services().remove_params(name))
    return std::move(*without);
  size_t paren = fallback == unparsed_name::cut_at_parenthesis ? name.find('(') : std::string_view::npos;
  // Steps over each anonymous namespace as a whole. In "(anonymous namespace)::f(int)" the search
  // resumes at 21 and stops at 24, which leaves "(anonymous namespace)::f". When no parenthesis is
  // left, `paren` is npos and the whole name is returned.
  while (paren != std::string_view::npos && name.substr(paren).starts_with(cp_anonymous_namespace_str))
    paren = name.find('(', paren + cp_anonymous_namespace_str.size());
  return std::string(name.substr(0, paren));
}

size_t cp_find_first_component(std::string_view name) {
  const scan_result result = first_component(name, 0, false);
  // The length is then the whole name's, so a loop that advances by it ends instead of stalling.
  if (result.malformed) complaint(symfile_complaints(), "unexpected demangled name '%s'", std::string(name));
  return result.length;
}

bool cp_symbol_name_matches_wild(std::string_view symbol_name, std::string_view lookup_name) {
  const bool global_only = lookup_name.starts_with("::");
  if (global_only) lookup_name.remove_prefix(2);
  const std::optional<std::vector<std::string_view>> lookup = name_components(lookup_name);
  if (!lookup) return false;
  // Most names do not hold the identifier of the lookup's last component at all.
  std::string_view identifier = lookup->back().substr(0, lookup->back().find_first_of("<("));
  while (!identifier.empty() && is_space(identifier.back())) identifier.remove_suffix(1);
  // A cheap test before the symbol's name is split. A lookup whose last component starts with '('
  // or '<', such as the anonymous namespace, leaves no identifier and matches nothing.
  if (identifier.empty() || symbol_name.find(identifier) == std::string_view::npos) return false;
  const std::optional<std::vector<std::string_view>> name = name_components(symbol_name);
  // "::f" matches "f(int)" but not "a::f(int)", which has two components to the lookup's one.
  if (!name || lookup->size() > name->size() || (global_only && lookup->size() != name->size())) return false;
  // Lines the two names up at their ends: "b::f" against "a::b::f(int)" skips "a", then compares
  // "b" with "b" and "f(int)" with "f".
  const size_t skipped = name->size() - lookup->size();
  for (size_t i = 0; i < lookup->size(); ++i)
    if (!component_matches((*name)[skipped + i], (*lookup)[i], i + 1 == lookup->size())) return false;
  return true;
}

size_t cp_entire_prefix_len(std::string_view name) {
  // For "a::b::c", `current` becomes 1, then 4, then 7, the end, and the result is 4, the length
  // of "a::b". If a later component is malformed, all the rest counts as the last component.
  size_t previous = 0;
  for (size_t current = cp_find_first_component(name); current < name.size();
       current += cp_find_first_component(name.substr(current))) {
    // Holds because a scan outside a list stops at a colon or at the end, and the loop condition
    // rules out the end.
    vesk_assert(name[current] == ':');
    previous = current;
    current += 2;
    // A name that ends in a lone colon (Fortran's names may hold colons) has no component after it.
    if (current >= name.size()) break;
  }
  return previous;
}

type *cp_lookup_rtti_type(std::string_view name, const block *context) {
  const std::string text(name);
  const symbol *sym = lookup_symbol(name, context, STRUCT_DOMAIN, nullptr);
  if (!sym) {
    warning("RTTI symbol not found for class '%s'", text);
    return nullptr;
  }
  if (sym->aclass() != LOC_TYPEDEF) {
    warning("RTTI symbol for class '%s' is not a type", text);
    return nullptr;
  }
  // Typedefs are resolved before the kind is tested, so a typedef of a class is accepted as that
  // class.
  type *rtti = check_typedef(sym->type);
  switch (rtti->code()) {
  case TYPE_CODE_STRUCT: return rtti;
  case TYPE_CODE_NAMESPACE: warning("RTTI symbol for class '%s' is a namespace", text); return nullptr;
  default: warning("RTTI symbol for class '%s' has bad type", text); return nullptr;
  }
}

bool is_operator_name(std::string_view name) {
  if (!name.starts_with("operator")) return false;
  // A bare "operator" counts. Otherwise the next character decides: "operator new" and
  // "operator()" pass, "operators" and "operator_x" do not.
  if (name.size() == 8) return true;
  const char next = name[8];
  return !(next == '_' || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9'));
}

std::string vesk_mangle_name(type *class_type, int method_index, int overload_index) {
  const main_type &klass = *class_type->main_type;
  // `at` throws for an index out of range, and for a negative one too, since the conversion to
  // size_t makes it huge.
  const fn_fieldlist &list = klass.type_specific.cplus_stuff->fn_fieldlists.at(size_t(method_index));
  const fn_field &method = list.fn_fields.at(size_t(overload_index));
  const std::string_view physname = method.physname, field_name = list.name;
  if (physname.starts_with("_Z") || is_operator_name(field_name)) return std::string(physname);
  std::string_view class_name = klass.name;
  cplus_name_services &abi = installed_cplus_name_services();
  const bool is_full_physname_constructor = abi.is_constructor_name(physname);
  // A constructor shows itself by a complete mangled name, which is returned as it is, or by a
  // method name equal to the class's, which still needs the name built. This must be settled
  // before `class_name` may be emptied below.
  const bool is_constructor = is_full_physname_constructor || (!class_name.empty() && field_name == class_name);
  const bool is_destructor = abi.is_destructor_name(physname) || physname.starts_with("__dt");
  if (is_destructor || is_full_physname_constructor) return std::string(physname);
  std::string prefix = "__";
  if (method.is_const) prefix += 'C';
  if (method.is_volatile) prefix += 'V';
  // Template and qualified physical names hold the class already.
  if (physname.starts_with('t') || physname.starts_with('Q')) class_name = {};
  // The length goes together with the class name; when the physical name already holds the class,
  // both are left out.
  if (!class_name.empty()) prefix += std::to_string(class_name.size());
  // A const method "bar" of class "Foo" with the argument part "i" gives "bar__C3Fooi"; a
  // constructor of "Foo" that is not const, with the same part, gives "__3Fooi".
  std::string name = is_constructor ? std::string() : std::string(field_name);
  name += prefix;
  name += class_name;
  name += physname;
  return name;
}

void _initialize_cp_support() {
  add_prefix_cmd("cplus", class_maintenance, maint_cplus_command, "C++ maintenance commands.", maint_cplus_cmd_list(),
                 "maintenance cplus ", 0, tables().maintenancelist);
  add_alias_cmd("cp", "cplus", class_maintenance, true, tables().maintenancelist);
  add_cmd("first_component", class_maintenance, first_component_command,
          "Print the first class/namespace component of NAME.", maint_cplus_cmd_list());
  deprecate_cmd(add_cmd("namespace", class_maintenance, maint_namespace_command,
                        "Deprecated placeholder for removed functionality.", maint_cplus_cmd_list()),
                "");
}

} // namespace vesk

namespace vesk {
namespace {

/// The candidates being collected, each function once by its linkage name.
struct overload_collection {
  // The caller's own list: what it already holds takes part in the duplicate test and keeps its
  // place.
  std::vector<symbol *> &list;

  bool holds(const symbol *sym) const {
    // Compares names rather than addresses, since one function may have a symbol in several files.
    // Overloads such as f(int) and f(char) differ in linkage name, so both stay.
    return std::ranges::any_of(list, [&](const symbol *s) { return s->ginfo.name == sym->ginfo.name; });
  }
  void from_block(const block *b, std::string_view name) {
    if (b == nullptr) return;
    block_iterator iterator;
    for (symbol *sym = block_iter_name_first(b, name, iterator); sym != nullptr;
         sym = block_iter_name_next(name, iterator)) {
      if (sym->type == nullptr || holds(sym)) continue;
      // The function's own name, without its parameters, must be the one wanted.
      const std::string_view natural = symbol_natural_name(*sym);
      // The default fallback keeps a name that the parser cannot read, so "a::f(int)" would then
      // differ from "a::f" and be passed over.
      if (cp_name_without_params(natural) != name) continue;
      list.push_back(sym);
    }
  }
};

std::string qualified(std::string_view the_namespace, std::string_view func_name) {
  // An empty namespace is the global one, whose names are written without a leading "::".
  return the_namespace.empty() ? std::string(func_name) : std::string(the_namespace) + "::" + std::string(func_name);
}

void collect_namespace(overload_collection &c, std::string_view func_name, std::string_view the_namespace,
                       const block *selected) {
  const std::string name = qualified(the_namespace, func_name);
  // Searches the selected block's own file; with no selected block it adds nothing.
  if (selected != nullptr) {
    c.from_block(block_static_block(selected), name);
    c.from_block(block_global_block(selected), name);
  }
}

/// The namespace and, first, the namespaces it imports, following each directive once.
void collect_using(overload_collection &c, std::string_view func_name, std::string_view the_namespace,
                   const block *selected) {
  for (const block *b = selected; b != nullptr; b = b->superblock) {
    for (using_direct *current = block_using(b); current != nullptr; current = current->next) {
      // An alias or a single imported declaration does not open the whole namespace, so neither is
      // followed here.
      if (current->searched || !current->alias.empty() || !current->declaration.empty()) continue;
      if (current->import_dest != the_namespace) continue;
      current->searched = true;
      // The destructor clears the mark even when an exception leaves the recursion; a mark left
      // behind would hide the directive from later lookups. Once cleared, the directive may be
      // followed again by another path, and `holds` drops what that repeats.
      struct unmark {
        using_direct *directive;
        ~unmark() { directive->searched = false; }
      } guard{current};
      // Starts again from `selected`, not from `b`, so that directives of the inner blocks that
      // import into this namespace count too. If a and b import each other, the nested search of a
      // meets its directive marked and stops.
      collect_using(c, func_name, current->import_src, selected);
    }
  }
  collect_namespace(c, func_name, the_namespace, selected);
}

void collect_qualified(overload_collection &c, std::string_view name, const block *selected) {
  // Expansion comes before the walks below, so that they see the symtabs it brings in and no list
  // grows while it is being walked.
  for (const std::unique_ptr<objfile> &record : current_program_space()->objfiles)
    if (record->sf != nullptr && record->sf->qf() != nullptr)
      record->sf->qf()->expand_symtabs_for_function(*record, name);
  for (const block *b = selected; b != nullptr; b = b->superblock) c.from_block(b, name);
  const block *own_static = selected != nullptr ? block_static_block(selected) : nullptr;
  // Global blocks of all files come before the static ones, so the list runs from the enclosing
  // scopes to the globals and then to the functions local to a file.
  for (const std::unique_ptr<objfile> &record : current_program_space()->objfiles) {
    for (symtab *s : record->symtabs) {
      quit_if_interrupted();
      if (!s->primary || s->blockvector == nullptr) continue;
      c.from_block(s->blockvector->blocks[GLOBAL_BLOCK], name);
    }
  }
  for (const std::unique_ptr<objfile> &record : current_program_space()->objfiles) {
    for (symtab *s : record->symtabs) {
      quit_if_interrupted();
      if (!s->primary || s->blockvector == nullptr) continue;
      const block *file_block = s->blockvector->blocks[STATIC_BLOCK];
      // The walk outward from `selected` has already searched its own static block.
      if (file_block != own_static) c.from_block(file_block, name);
    }
  }
}

} // namespace

std::vector<symbol *> make_symbol_overload_list(std::string_view func_name, std::string_view the_namespace,
                                                const block *selected) {
  std::vector<symbol *> list;
  list.reserve(100);
  const std::string name = qualified(the_namespace, func_name);
  overload_collection c{list};
  // Must run first, since the order of the list shows where a candidate came from. The search
  // after it asks for the one qualified name, so functions of imported namespaces come from the
  // selected file's blocks alone.
  collect_using(c, func_name, the_namespace, selected);
  collect_qualified(c, name, selected);
  return list;
}

void make_symbol_overload_list_adl(std::vector<symbol *> &list, std::span<type *const> arg_types,
                                   std::string_view func_name, const block *selected) {
  // A stack of types still to visit; base classes join it below, so their own bases are reached in
  // later rounds.
  std::vector<type *> work(arg_types.begin(), arg_types.end());
  while (!work.empty()) {
    type *t = work.back();
    work.pop_back();
    if (t == nullptr) continue;
    // Pointers, references, arrays and typedefs lead to the type whose namespace counts.
    for (;;) {
      // Resolved again at each step, so that a pointer to a typedef of another pointer is followed
      // to the end. A null target stops the walk at the pointer itself.
      t = check_typedef(t);
      if ((t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF || t->code() == TYPE_CODE_ARRAY) &&
          t->target() != nullptr)
        t = t->target();
      else
        break;
    }
    const std::string_view type_name = t->name();
    if (!type_name.empty()) {
      // For "a::b::S" the prefix is 4 long and "a::b" is searched. A type of the global namespace
      // has no prefix and adds nothing.
      if (const size_t prefix = cp_entire_prefix_len(type_name); prefix > 0) {
        overload_collection c{list};
        collect_using(c, func_name, type_name.substr(0, prefix), selected);
      }
    }
    if (t->code() == TYPE_CODE_STRUCT) {
      const cplus_struct_type &cplus = cplus_of(t);
      // Base classes are the first `n_baseclasses` fields; the second bound guards against a type
      // with fewer fields than that. A base reached twice is searched again, but `holds` keeps its
      // functions from being added twice.
      for (int i = 0; i < cplus.n_baseclasses && size_t(i) < t->fields().size(); ++i) {
        if (!bit_is_set(cplus.private_field_bits, size_t(i)) && !bit_is_set(cplus.protected_field_bits, size_t(i)))
          work.push_back(t->fields()[size_t(i)].type);
      }
    }
  }
}

} // namespace vesk
