/*
 * Builds the version nodes and the dynamic list in link_info, along with the matcher that finds
 * the pattern for a symbol name. Each pattern comes from lang_new_vers_pattern and is gathered in
 * a vector, which make_head turns into a pattern_list. Nodes are checked against those registered
 * before them, so the order of registration matters. The dynamic list grows until
 * finalize_dynamic_list moves it out. Problems are reported through einfo, and the code then
 * carries on.
 */
#include "ld/script/version_script.h"

#include "ld/linker.h"
#include "ld/script/patterns.h"
#include "libquarn/ascii.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"

#include <map>
#include <ranges>

namespace ld {
namespace {

// The order in which match tries the literals. It resumes by comparing these values, so they must
// ascend.
constexpr orx_elf_version_language languages[] = {ORX_ELF_VERSION_C_TYPE, ORX_ELF_VERSION_CXX_TYPE,
                                                  ORX_ELF_VERSION_JAVA_TYPE};

/// A list of patterns: the literal ones first, found through an index, then those with wildcards.
class pattern_list final : public orx_elf_version_expr_head {
public:
  pattern_list(const linker &link, version_patterns patterns) : link_(link) {
    // The index refers to the texts in the list, so that must not move.
    list.reserve(patterns.size());
    // Both passes run backwards, so the last pattern written comes first, and of equal literals
    // only the last is kept. For example, a, b*, a, c* becomes a, c*, b*.
    for (orx_elf_version_expr &pattern : patterns | std::views::reverse) {
      // Collected before any pattern is skipped, so that wildcard patterns count too: forms_of
      // prepares the C++ and Java forms only for languages in this mask.
      mask_ |= pattern.mask;
      if (!pattern.literal || find_literal(pattern.pattern, pattern.mask)) continue;
      orx_elf_version_expr &added = list.emplace_back(pattern);
      // The key views the copy in the list, because `patterns` ends with the constructor.
      literals_.emplace(std::pair(std::string_view(added.pattern), added.mask), &added);
    }
    for (orx_elf_version_expr &pattern : patterns | std::views::reverse)
      if (!pattern.literal) list.push_back(std::move(pattern));
  }

  // Enumerates the matches one by one: null starts the search, and passing back the last result
  // continues it. After a C++ literal, only a Java literal is still tried, then the wildcard
  // patterns from their beginning.
  orx_elf_version_expr *match(const orx_elf_version_expr *previous, std::string_view name) override {
    const symbol_forms forms = forms_of(name);
    const bool among_literals = !previous || previous->literal;
    if (among_literals)
      for (const orx_elf_version_language language : languages)
        if (!previous || language > previous->mask)
          if (orx_elf_version_expr *found = find_literal(forms.in(language), language)) return found;

    // `previous` must point into this very list, since its position comes from pointer
    // subtraction. With two literals, a wildcard pattern at index 2 makes the search go on at 3.
    const size_t first = among_literals ? literals_.size() : static_cast<size_t>(previous - list.data()) + 1;
    for (orx_elf_version_expr &pattern : std::span(list).subspan(first))
      if (name_matches(pattern.pattern, forms.in(pattern.mask))) return &pattern;
    return nullptr;
  }

  /// How often the list has this very pattern.
  size_t count(const orx_elf_version_expr &wanted) const {
    // The constructor dropped repeated literals, so one occurs at most once, while wildcard
    // patterns may repeat.
    if (wanted.literal) return find_literal(wanted.pattern, wanted.mask) ? 1 : 0;
    return static_cast<size_t>(std::ranges::count_if(std::span(list).subspan(literals_.size()), [&](const auto &own) {
      return own.mask == wanted.mask && own.pattern == wanted.pattern;
    }));
  }

private:
  /// A symbol's name as each language spells it.
  struct symbol_forms {
    std::string_view c;
    std::string cxx;
    std::string java;

    // The result views this object or the caller's name and must not outlive either.
    std::string_view in(orx_elf_version_language language) const {
      if (language == ORX_ELF_VERSION_C_TYPE) return c;
      return language == ORX_ELF_VERSION_CXX_TYPE ? cxx : java;
    }
  };

  symbol_forms forms_of(std::string_view name) const {
    const orx &output = *link_.link_info.output_orx;
    symbol_forms forms{name};
    // Only the C form loses the target's leading character; the demanglers get the full name.
    if (const char leading = output.xvec->symbol_leading_char; leading && name.starts_with(leading))
      forms.c.remove_prefix(1);
    if (mask_ & ORX_ELF_VERSION_CXX_TYPE) forms.cxx = link_.report.demangled(name);
    if (mask_ & ORX_ELF_VERSION_JAVA_TYPE)
      forms.java =
          orx_demangle(&output, name, DEMANGLE_OPT_JAVA, link_.options.demangling_style).value_or(std::string(name));
    return forms;
  }

  orx_elf_version_expr *find_literal(std::string_view text, orx_elf_version_language language) const {
    // Also keeps the empty form of an unused language from being looked up.
    if ((mask_ & language) == 0) return nullptr;
    const auto found = literals_.find({text, language});
    return found == literals_.end() ? nullptr : found->second;
  }

  const linker &link_;
  unsigned mask_ = 0;
  std::map<std::pair<std::string_view, orx_elf_version_language>, orx_elf_version_expr *> literals_;
};

/// The name that a pattern spells; nothing when it has a wildcard.
std::optional<std::string> unescape(std::string_view pattern) {
  std::string name;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (wildcard_characters.find(pattern[i]) != std::string_view::npos) return std::nullopt;
    // The escaped character skips the wildcard test, so `a\*` spells the literal name "a*". A
    // backslash at the very end stands for itself.
    if (pattern[i] == '\\' && i + 1 < pattern.size()) ++i;
    name += pattern[i];
  }
  return name;
}

} // namespace

orx_elf_version_expr version_script::lang_new_vers_pattern(std::string_view text,
                                                           std::optional<std::string_view> language, bool quoted) {
  const std::optional<std::string> name = quoted ? std::string(text) : unescape(text);
  // A pattern with a wildcard keeps its text unchanged, escapes included, for the matching later
  // on.
  orx_elf_version_expr pattern{.pattern = name.value_or(std::string(text)), .literal = name.has_value()};
  // No language means C, for which no branch below sets the mask, so its initial value has to suit
  // C. An unknown language is reported and leaves that value too.
  const auto is = [&](std::string_view known) { return ascii::equal_ignoring_case(language.value_or("C"), known); };
  if (is("C++"))
    pattern.mask = ORX_ELF_VERSION_CXX_TYPE;
  else if (is("Java"))
    pattern.mask = ORX_ELF_VERSION_JAVA_TYPE;
  else if (!is("C"))
    link_.report.einfo("%X%P: unknown language `%s' in version information\n", *language);
  link_.emulation->new_vers_pattern(pattern);
  return pattern;
}

void version_script::lang_add_vers_depend(version_node &node, std::string_view name) {
  const orx_elf_version_script &versions = link_.link_info.version_info;
  // Only versions registered so far are found, so a node must follow those it depends on.
  const auto found = std::ranges::find(versions, name, &orx_elf_version_tree::name);
  if (found == versions.end()) link_.report.einfo("%X%P: unable to find version dependency `%s'\n", name);
  // Inserting at the front reverses the written order: "A B" is stored as B, A. The pointers are
  // kept while more versions are added, so version_info must not move its elements.
  node.deps.insert(node.deps.begin(), found == versions.end() ? nullptr : &*found);
}

void version_script::lang_register_vers_node(version_node node) {
  orx_elf_version_script &versions = link_.link_info.version_info;
  // Looking at the front is enough, because an anonymous version can only enter an empty list. The
  // refused node is dropped, whereas one with a duplicate tag is reported and still added.
  if (!versions.empty() && (node.name.empty() || versions.front().name.empty()))
    return link_.report.einfo("%X%P: anonymous version tag cannot be combined with other version tags\n");
  for (const orx_elf_version_tree &other : versions)
    if (other.name == node.name) link_.report.einfo("%X%P: duplicate version tag `%s'\n", node.name);

  // Named versions are numbered from 1 in order of registration, and the anonymous one gets 0.
  orx_elf_version_tree version = {.name = std::string(node.name),
                                  .vernum = node.name.empty() ? 0 : ++version_index_,
                                  .globals = make_head(std::move(node.globals)),
                                  .locals = make_head(std::move(node.locals)),
                                  .deps = std::move(node.deps)};
  // Done before the push, so that the version is compared with earlier ones only: its globals with
  // their locals, then the reverse.
  check_duplicates(version.globals.get(), true);
  check_duplicates(version.locals.get(), false);
  versions.push_back(std::move(version));
}

std::unique_ptr<orx_elf_version_expr_head> version_script::make_head(version_patterns patterns) {
  // An empty list becomes a null head, which users of the heads have to test for.
  if (patterns.empty()) return nullptr;
  return std::make_unique<pattern_list>(link_, std::move(patterns));
}

/// Reports the patterns that an earlier version has on the other side.
void version_script::check_duplicates(const orx_elf_version_expr_head *patterns, bool against_locals) {
  if (!patterns) return;
  for (const orx_elf_version_expr &pattern : patterns->list) {
    for (const orx_elf_version_tree &earlier : link_.link_info.version_info) {
      // The cast holds because make_head creates nothing but pattern_list; heads of another type
      // must not get into version_info.
      const auto *other = static_cast<const pattern_list *>((against_locals ? earlier.locals : earlier.globals).get());
      for (size_t count = other ? other->count(pattern) : 0; count > 0; --count)
        link_.report.einfo("%X%P: duplicate expression `%s' in version information\n", pattern.pattern);
    }
  }
}

void version_script::lang_append_dynamic_list(const version_patterns &patterns) {
  dynamic_list_.insert(dynamic_list_.end(), patterns.begin(), patterns.end());
}

void version_script::lang_append_dynamic_list_cpp_typeinfo() {
  // Unquoted, so that the star is a wildcard, and marked C++ so that it is matched against
  // demangled names.
  for (const std::string_view text : {"typeinfo name for*", "typeinfo for*"})
    dynamic_list_.push_back(lang_new_vers_pattern(text, "C++", false));
}

void version_script::lang_append_dynamic_list_cpp_new() {
  for (const std::string_view text : {"operator new*", "operator delete*"})
    dynamic_list_.push_back(lang_new_vers_pattern(text, "C++", false));
}

// Patterns appended after this no longer reach the library.
void version_script::finalize_dynamic_list() { link_.link_info.dynamic_list = make_head(std::move(dynamic_list_)); }

void version_script::lang_do_version_exports_section(std::string_view name) {
  version_node node{.name = name, .locals = {lang_new_vers_pattern("*", {}, false)}};
  for (const lang_input_statement_type *input : link_.tree.file_chain) {
    asection *section = orx_get_section_by_name(*input->the_orx, ".exports");
    if (!section) continue;
    const std::optional<byte_view> contents = orx_get_full_section_contents(*section);
    if (!contents) link_.report.einfo("%X%P: unable to read .exports section contents\n");
    // The section holds NUL-terminated names. With "ab" and "c", the offset goes from 0 to 3 to 5.
    // An unreadable section counts as empty and adds nothing.
    for (size_t offset = 0; const auto symbol = string_at(contents.value_or(byte_view()), offset);
         offset += symbol->size() + 1)
      node.globals.push_back(lang_new_vers_pattern(*symbol, {}, false));
    // The section has been used up here and is kept out of the output.
    section->flags |= SEC_EXCLUDE | SEC_KEEP;
  }
  lang_register_vers_node(std::move(node));
}

} // namespace ld
