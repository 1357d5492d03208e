// Pragmas: the registry, #pragma and the _Pragma operator.
#pragma once

#include "preproc/reader.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using pragma_handler = std::function<void(cpp_reader *)>;

/// One registered pragma, or a namespace of them.
struct pragma_entry {
  pragma_entry *next = nullptr;
  const cpp_hashnode *pragma = nullptr;
  bool is_nspace = false;
  /// Registered by the preprocessor itself.
  bool is_internal = false;
  /// Handed to the client as tokens.
  bool is_deferred = false;
  /// For a pragma, macros in its operands expand; for a namespace, the pragma's name after it does.
  bool allow_expansion = false;
  /// The handler, the namespace's own chain, or the client's identifier of a deferred pragma.
  std::variant<pragma_handler, pragma_entry *, unsigned> u;
};

/// A macro saved by `#pragma push_macro`.
struct def_pragma_macro {
  def_pragma_macro *next = nullptr;
  std::string name;
  /// The definition's text and a newline; none when the name was no macro.
  std::optional<std::string> definition;
  source_location line = unknown_location;
  bool syshdr = false;
  bool used = false;
  bool is_undef = false;
};

void _cpp_init_internal_pragmas(cpp_reader *pfile);
/// Without a namespace, `space` is empty. A missing handler is refused.
void cpp_register_pragma(cpp_reader *pfile, std::string_view space, std::string_view name, pragma_handler handler,
                         bool allow_expansion);
void cpp_register_deferred_pragma(cpp_reader *pfile, std::string_view space, std::string_view name, unsigned ident,
                                  bool allow_expansion, bool allow_name_expansion);
void do_pragma(cpp_reader *pfile);
/// 1 when a _Pragma was processed, 0 after an error.
int _cpp_do__Pragma(cpp_reader *pfile);
/// Every registered name, in the order in which `_cpp_restore_pragma_names` binds them again.
std::vector<std::string> _cpp_save_pragma_names(cpp_reader *pfile);
void _cpp_restore_pragma_names(cpp_reader *pfile, std::vector<std::string> saved);
