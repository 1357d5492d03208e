// Macro definitions: parsing #define, installing, comparing, freeing and writing back definitions.
#pragma once

#include "preproc/reader.h"

#include <string>
#include <vector>

/// A run of a traditional definition's replacement text, followed by the parameter numbered `arg_index` (none when
/// it is 0, in the last block).
struct trad_block {
  std::string text;
  unsigned arg_index = 0;
};

/// A macro's definition.
struct cpp_macro {
  /// A variadic macro without a named rest parameter has `__VA_ARGS__` last.
  std::vector<cpp_hashnode *> params;
  /// The replacement list; with `extra_tokens`, the extra `CPP_PASTE` tokens follow the real ones.
  std::vector<cpp_token> tokens;
  /// Traditional mode: the replacement text (with a newline) when there are no parameters, else `blocks`.
  std::string text;
  std::vector<trad_block> blocks;
  source_location line = unknown_location;
  /// Replacement tokens, or in traditional mode the length of the replacement text.
  unsigned count = 0;
  uint16_t paramc = 0;
  bool fun_like = false;
  bool variadic = false;
  /// Defined in a system header.
  bool syshdr = false;
  bool used = false;
  /// `text` and `blocks` hold the replacement.
  bool traditional = false;
  bool extra_tokens = false;
  /// While the definition is parsed: what the parameters' nodes held before.
  std::vector<decltype(cpp_hashnode::value)> saved_values;
};

/// The tokens before the first extra paste token.
unsigned macro_real_token_count(const cpp_macro &macro);
/// True on error.
bool _cpp_save_parameter(cpp_reader *pfile, cpp_macro *macro, cpp_hashnode *node);
/// The text of a definition as `#define` would take it after the directive's name; nothing for what is no macro.
std::optional<std::string_view> cpp_macro_definition(cpp_reader *pfile, cpp_hashnode *node);
/// Marks a macro's definition as used.
void _cpp_mark_macro_used(cpp_hashnode *node);

bool _cpp_create_definition(cpp_reader *pfile, cpp_hashnode *node);
void _cpp_free_definition(cpp_hashnode *node);
/// Returns 1, so that it can walk the identifier table.
int _cpp_warn_if_unused_macro(cpp_reader *pfile, cpp_hashnode *node);
