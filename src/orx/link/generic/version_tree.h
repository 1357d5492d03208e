// Version scripts and dynamic lists, as the linker's parser hands them to the library.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The language in which a pattern spells names.
enum orx_elf_version_language : uint8_t {
  ORX_ELF_VERSION_C_TYPE = 1,
  ORX_ELF_VERSION_CXX_TYPE = 2,
  ORX_ELF_VERSION_JAVA_TYPE = 4,
};

/// One pattern for symbol names.
struct orx_elf_version_expr {
  std::string pattern;
  orx_elf_version_language mask = ORX_ELF_VERSION_C_TYPE;
  bool literal = true; ///< It has no wildcards.
  bool symver = false; ///< An input defines it with this version in its name.
  bool script = false; ///< It has matched a symbol.
};

/// A list of patterns. The linker supplies the matching, which knows about demangling.
class orx_elf_version_expr_head {
public:
  virtual ~orx_elf_version_expr_head() = default;

  /// The first pattern after `previous` (null: from the start) that matches `name`, literal ones first; else null.
  virtual orx_elf_version_expr *match(const orx_elf_version_expr *previous, std::string_view name) = 0;

  std::vector<orx_elf_version_expr> list;
};

/// One version of a version script.
struct orx_elf_version_tree {
  std::string name;                                   ///< Empty for the anonymous version.
  unsigned vernum = 0;                                ///< From 1 in script order; 0 for the anonymous version.
  std::unique_ptr<orx_elf_version_expr_head> globals; ///< Null when there are no such patterns.
  std::unique_ptr<orx_elf_version_expr_head> locals;  ///< Null when there are no such patterns.
  std::vector<const orx_elf_version_tree *> deps;     ///< In output order; null for a version that was not found.
  std::optional<size_t> name_indx;                    ///< The name's index in the dynamic string table.
  bool used = false;
};

/// The versions of a link, in script order.
using orx_elf_version_script = std::list<orx_elf_version_tree>;

/// The version that a script gives a symbol.
struct orx_symbol_version {
  orx_elf_version_tree *node = nullptr; ///< Null when no pattern matches.
  bool hide = false;                    ///< The symbol is to be local.
};

/// Finds the version of `name`: a literal match beats a wildcard, and any wildcard beats a lone "*".
orx_symbol_version orx_find_version_for_sym(orx_elf_version_script &versions, std::string_view name);

/// Whether the script makes `name` local.
bool orx_hide_sym_by_version(orx_elf_version_script &versions, std::string_view name);
