// Collects the versions of version scripts and the patterns of dynamic lists, and hands them to the library.
#pragma once

#include "orx/link/generic/version_tree.h"

#include <optional>

namespace ld {

class linker;

/// In the order in which they were written. They are tried last first.
using version_patterns = std::vector<orx_elf_version_expr>;

/// A version as a script describes it.
struct version_node {
  /// Empty for the anonymous version.
  std::string_view name;
  version_patterns globals;
  version_patterns locals;
  std::vector<const orx_elf_version_tree *> deps;
};

class version_script {
public:
  explicit version_script(linker &link) : link_(link) {}

  /// Unless the text was `quoted`, it is a shell pattern in which a backslash takes a character literally.
  orx_elf_version_expr lang_new_vers_pattern(std::string_view text, std::optional<std::string_view> language,
                                             bool quoted);
  void lang_add_vers_depend(version_node &node, std::string_view name);
  void lang_register_vers_node(version_node node);

  void lang_append_dynamic_list(const version_patterns &patterns);
  void lang_append_dynamic_list_cpp_typeinfo();
  void lang_append_dynamic_list_cpp_new();
  void drop_dynamic_list() { dynamic_list_.clear(); }
  /// Gives the library the dynamic list, which is complete now.
  void finalize_dynamic_list();

  /// Makes the version `name` of all the symbols that the inputs' ".exports" sections list.
  void lang_do_version_exports_section(std::string_view name);

private:
  std::unique_ptr<orx_elf_version_expr_head> make_head(version_patterns patterns);
  void check_duplicates(const orx_elf_version_expr_head *patterns, bool against_locals);

  linker &link_;
  version_patterns dynamic_list_;
  unsigned version_index_ = 0;
};

} // namespace ld
