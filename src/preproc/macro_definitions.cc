// Macro definitions: the rest of a #define line becomes a definition, which is installed on its identifier with the
// checks on redefinition, and can be written back as text.
#include "preproc/macro_definitions.h"

#include "preproc/diagnostics.h"
#include "preproc/lexer.h"
#include "preproc/macro_expansion.h"
#include "preproc/traditional.h"

#include <cstring>

namespace {

constexpr std::string_view paste_at_either_end = "'##' cannot appear at either end of a macro expansion";

/// Gives the parameters' nodes back what they held before the definition was parsed.
void restore_parameters(cpp_macro *macro) {
  // params and saved_values grow together in _cpp_save_parameter, so one index serves both. It
  // must run after a failed parse too, or the identifiers would stay marked as parameters.
  for (size_t index = 0; index < macro->saved_values.size(); ++index) {
    cpp_hashnode *node = macro->params[index];
    node->flags &= ~HN_MACRO_ARG;
    node->value = macro->saved_values[index];
  }
  // Only the saved values go; params stays, because comparing, expanding and writing back the
  // definition still need it.
  macro->saved_values.clear();
  macro->saved_values.shrink_to_fit();
}

// Expects the "(" to be consumed already and reads through the ")". prev_ident tells whether a
// name has been read since the last comma: "(a b)" fails at b, and "(a,)" fails at the ")" because
// paramc is 1 while prev_ident is false. "()" passes because paramc is still 0.
bool parse_params(cpp_reader *pfile, cpp_macro *macro) {
  bool prev_ident = false;
  const cpp_options &opts = pfile->opts;
  for (;;) {
    const cpp_token *token = _cpp_lex_token(pfile);
    switch (token->type) {
    case CPP_NAME:
      if (prev_ident) {
        cpp_error(pfile, CPP_DL_ERROR, "macro parameters must be comma-separated");
        return false;
      }
      prev_ident = true;
      if (_cpp_save_parameter(pfile, macro, token->val.node.node)) return false;
      continue;
    case CPP_CLOSE_PAREN:
      if (prev_ident || macro->paramc == 0) return true;
      cpp_error(pfile, CPP_DL_ERROR, "parameter name missing");
      return false;
    case CPP_COMMA:
      if (!prev_ident) {
        cpp_error(pfile, CPP_DL_ERROR, "parameter name missing");
        return false;
      }
      prev_ident = false;
      continue;
    // "..." alone stores __VA_ARGS__ as an extra last parameter, while "rest..." makes the name
    // just read the variadic one. Either way paramc counts it, and only ")" may follow.
    case CPP_ELLIPSIS:
      macro->variadic = true;
      if (!prev_ident) {
        _cpp_save_parameter(pfile, macro, pfile->spec_nodes.n__VA_ARGS__);
        // Set for the unnamed form only; it lasts through the replacement list, until
        // _cpp_create_definition clears it.
        pfile->state.va_args_ok = true;
        if (opts.cpp_pedantic && !opts.c99 && opts.warn_variadic_macros)
          cpp_pedwarning(pfile, CPP_W_VARIADIC_MACROS, "anonymous variadic macros were introduced in C99");
      } else if (opts.cpp_pedantic && opts.warn_variadic_macros) {
        cpp_pedwarning(pfile, CPP_W_VARIADIC_MACROS, "ISO C does not permit named variadic macros");
      }
      if (_cpp_lex_token(pfile)->type == CPP_CLOSE_PAREN) return true;
      cpp_error(pfile, CPP_DL_ERROR, "missing ')' in macro parameter list");
      return false;
    case CPP_EOF: cpp_error(pfile, CPP_DL_ERROR, "missing ')' in macro parameter list"); return false;
    default:
      // Comments arrive as tokens when they are kept in expansions. Skipping them leaves
      // prev_ident alone, so a comment between a name and its comma changes nothing.
      if (token->type == CPP_COMMENT && !opts.discard_comments_in_macro_exp) continue;
      cpp_error(pfile, CPP_DL_ERROR, "\"%s\" may not appear in macro parameter list",
                std::string_view(cpp_token_as_text(pfile, *token)));
      return false;
    }
  }
}

/// The identifiers inside a literal that name parameters, which a traditional preprocessor would replace.
void check_trad_stringification(cpp_reader *pfile, const cpp_macro &macro, std::string_view text) {
  const auto identifier_char = [](char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  for (size_t at = 0; at < text.size();) {
    // A digit can continue a word but not start one. With a parameter x, the literal "max x1 x"
    // yields the words max, x1 and x, and only the last is reported, since whole words are
    // compared.
    if (!identifier_char(text[at]) || (text[at] >= '0' && text[at] <= '9')) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && identifier_char(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    for (const cpp_hashnode *param : macro.params)
      if (param->name() == word)
        cpp_error(pfile, CPP_DL_WARNING, "macro argument \"%s\" would be stringified in traditional C", word);
    at = end;
  }
}

/// Lexes one replacement token of a function-like macro, turning parameter names into parameter tokens.
cpp_token lex_expansion_token(cpp_reader *pfile, const cpp_macro &macro) {
  // The lexer writes at `cur_token`; a definition may be longer than a token run, so it writes here instead.
  cpp_token slots[2];
  cpp_token *const saved = pfile->cur_token;
  pfile->cur_token = &slots[1];
  cpp_token token = *_cpp_lex_direct(pfile);
  pfile->cur_token = saved;
  // HN_MACRO_ARG is set only while a definition is being parsed, and during that time value holds
  // arg_index. In an object-like macro no parameter has been saved, so its names stay CPP_NAME.
  if (token.type == CPP_NAME && (token.val.node.node->flags & HN_MACRO_ARG)) {
    cpp_hashnode *node = token.val.node.node;
    token.type = CPP_MACRO_ARG;
    token.val.macro_arg.arg_no = node->value.arg_index;
    token.val.macro_arg.spelling = node;
  } else if (pfile->opts.cpp_warn_traditional && macro.paramc > 0 &&
             (token.type == CPP_STRING || token.type == CPP_CHAR)) {
    check_trad_stringification(pfile, macro, token.val.str.view());
  }
  return token;
}

void warn_missing_whitespace(cpp_reader *pfile, const cpp_token &token) {
  if (pfile->opts.c99) {
    cpp_error(pfile, CPP_DL_PEDWARN, "ISO C99 requires whitespace after the macro name");
    return;
  }
  // Before C99 this is a plain warning, raised to a pedantic one for characters outside the basic
  // set: "+" directly after the name gives a warning, "@" a pedantic warning.
  cpp_message_level level = CPP_DL_WARNING;
  switch (token.type) {
  case CPP_ATSIGN:
  case CPP_AT_NAME:
  case CPP_OBJC_STRING: level = CPP_DL_PEDWARN; break;
  case CPP_OTHER:
    // The basic character set without letters, digits and underscore.
    if (token.val.str.len == 0 || !std::strchr("!\"#%&'()*+,-./:;<=>?[\\]^{|}~", token.val.str.text[0]))
      level = CPP_DL_PEDWARN;
    break;
  default: break;
  }
  cpp_error(pfile, level, "missing whitespace after the macro name");
}

bool create_iso_definition(cpp_reader *pfile, cpp_macro *macro) {
  const cpp_token *first = _cpp_lex_token(pfile);
  // The "(" opens a parameter list only when it touches the name: "f(x)" is function-like, while
  // "f (x)" is object-like with a replacement that starts at "(".
  if (first->type == CPP_OPEN_PAREN && !(first->flags & TF_PREV_WHITE)) {
    if (!parse_params(pfile, macro)) return false;
    macro->fun_like = true;
  } else if (first->type != CPP_EOF && !(first->flags & TF_PREV_WHITE)) {
    warn_missing_whitespace(pfile, *first);
  }

  std::vector<cpp_token> &tokens = macro->tokens;
  std::vector<cpp_token> extras;
  bool following_paste = false;
  // For an object-like macro the token already read is the first of the replacement; for a
  // function-like one it was the "(", so a new token is needed.
  cpp_token token = macro->fun_like ? lex_expansion_token(pfile, *macro) : *first;
  for (;; token = lex_expansion_token(pfile, *macro)) {
    // "#" is an operator only in function-like macros; elsewhere it is stored as an ordinary
    // token. This test precedes the one for the end of the line, so a trailing "#" is also
    // reported as lacking its parameter.
    if (macro->fun_like && !tokens.empty() && tokens.back().type == CPP_HASH) {
      if (token.type == CPP_MACRO_ARG) {
        // The parameter takes the place of the "#".
        const cpp_token &hash = tokens.back();
        // The parameter's own white space moves to TF_SP_PREV_WHITE, and TF_PREV_WHITE is then
        // taken from the "#". For "a #x" the merged token thus keeps the space before "#" and
        // records none after it. hash refers to the slot being replaced, so its flags must be read
        // before the assignment.
        if (token.flags & TF_PREV_WHITE) token.flags |= TF_SP_PREV_WHITE;
        if (hash.flags & TF_DIGRAPH) token.flags |= TF_SP_DIGRAPH;
        token.flags &= ~TF_PREV_WHITE;
        token.flags |= TF_STRINGIFY_ARG | (hash.flags & TF_PREV_WHITE);
        tokens.back() = token;
        following_paste = false;
        continue;
      }
      // Assembler input may use "#" for other purposes, so there it remains an ordinary token.
      if (pfile->opts.lang != CLK_ASM) {
        cpp_error(pfile, CPP_DL_ERROR, "'#' is not followed by a macro parameter");
        return false;
      }
    }
    if (token.type == CPP_EOF) {
      if (following_paste) {
        cpp_error(pfile, CPP_DL_ERROR, "%s", paste_at_either_end);
        return false;
      }
      break;
    }
    // "##" is not stored among the real tokens; it becomes TF_PASTE_LEFT on its left operand. For
    // "a ## ## b" the first sets the flag on a, and the second goes to extras with token_no 0, the
    // index of a. The result is a, b, "##" with a count of 3.
    if (token.type == CPP_PASTE) {
      if (tokens.empty()) {
        cpp_error(pfile, CPP_DL_ERROR, "%s", paste_at_either_end);
        return false;
      }
      cpp_token &left = tokens.back();
      if (left.flags & TF_PASTE_LEFT) {
        // A further "##" of a run stays behind the real tokens.
        token.val.token_no = static_cast<uint32_t>(tokens.size() - 1);
        extras.push_back(token);
        macro->extra_tokens = true;
      } else {
        left.flags |= TF_PASTE_LEFT;
        if (token.flags & TF_DIGRAPH) left.flags |= TF_SP_DIGRAPH;
        if (token.flags & TF_PREV_WHITE) left.flags |= TF_SP_PREV_WHITE;
      }
      following_paste = true;
      continue;
    }
    following_paste = false;
    tokens.push_back(token);
  }
  macro->traditional = false;
  // White space before the replacement list is not part of it, so "f(x) x" and "f(x)x" compare
  // equal. cpp_macro_definition writes its own single space there.
  if (!tokens.empty()) tokens.front().flags &= ~TF_PREV_WHITE;
  tokens.insert(tokens.end(), extras.begin(), extras.end());
  macro->count = static_cast<unsigned>(tokens.size());
  return true;
}

/// Whether redefining `node` as `macro` must be reported.
bool warn_of_redefinition(cpp_reader *pfile, cpp_hashnode *node, const cpp_macro &macro) {
  // HN_WARN comes first, so a marked name is reported even when the new definition is identical.
  if (node->flags & HN_WARN) return true;
  if ((node->flags & HN_BUILTIN) && !(pfile->cb.user_builtin_macro && pfile->cb.user_builtin_macro(pfile, node)))
    return false;
  if (node->flags & HN_CONDITIONAL) return false;
  // A built-in's value holds a code and not a definition, so this read relies on the test above.
  // When user_builtin_macro returns true, value.macro must point to a definition.
  const cpp_macro &old = *node->value.macro;
  if (old.paramc != macro.paramc || old.fun_like != macro.fun_like || old.variadic != macro.variadic) return true;
  // Parameter names count as well as their number: "f(x) x" followed by "f(y) y" is a
  // redefinition. Nodes are compared by pointer.
  for (size_t index = 0; index < old.params.size(); ++index)
    if (old.params[index] != macro.params[index]) return true;
  if (pfile->opts.traditional) return _cpp_expansions_different_trad(old, macro);
  if (old.count != macro.count) return true;
  for (size_t index = 0; index < old.tokens.size(); ++index)
    if (!_cpp_equiv_tokens(old.tokens[index], macro.tokens[index])) return true;
  return false;
}

// All use of the old definition, including its line for the note, has to come before
// _cpp_free_definition clears the pointer. The node's parameter values must already be restored,
// as value.macro is read here.
void install(cpp_reader *pfile, cpp_hashnode *node, cpp_macro *macro) {
  if (node->type == NT_MACRO) {
    if (pfile->opts.warn_unused_macros) _cpp_warn_if_unused_macro(pfile, node);
    if (warn_of_redefinition(pfile, node, *macro)) {
      const bool builtin = (node->flags & HN_BUILTIN) != 0;
      const bool warned = cpp_pedwarning_with_line(pfile, builtin ? CPP_W_BUILTIN_MACRO_REDEFINED : CPP_W_NONE,
                                                   pfile->directive_line, 0, "\"%s\" redefined", node->name());
      // The note follows only a warning that was really given, and a built-in has no earlier line
      // to show.
      if (warned && !builtin)
        cpp_error_with_line(pfile, CPP_DL_NOTE, node->value.macro->line, 0,
                            "this is the location of the previous definition");
    }
  }
  if (node->type != NT_VOID) _cpp_free_definition(node);
  node->type = NT_MACRO;
  node->value.macro = macro;
  const std::string_view name = node->name();
  // Marks these names so that a later #define over a live definition is reported whatever it says.
  // _cpp_free_definition leaves this flag in place.
  if (name.starts_with("__STDC_") && name != "__STDC_FORMAT_MACROS" && name != "__STDC_LIMIT_MACROS" &&
      name != "__STDC_CONSTANT_MACROS")
    node->flags |= HN_WARN;
  node->flags &= ~HN_CONDITIONAL;
}

} // namespace

unsigned macro_real_token_count(const cpp_macro &macro) {
  // Without extras, count is already the answer. Otherwise the first CPP_PASTE marks the boundary:
  // for a, b, "##" the result is 2.
  if (!macro.extra_tokens) return macro.count;
  for (unsigned index = 0; index < macro.count; ++index)
    if (macro.tokens[index].type == CPP_PASTE) return index;
  cpp_inconsistency("a definition with extra paste tokens has none");
}

bool _cpp_save_parameter(cpp_reader *pfile, cpp_macro *macro, cpp_hashnode *node) {
  // A duplicate must be refused before anything is saved. In "f(a, a)" the second a already holds
  // arg_index 1, and saving that would make restore_parameters leave 1 in place of the original
  // value.
  if (node->flags & HN_MACRO_ARG) {
    cpp_error(pfile, CPP_DL_ERROR, "duplicate macro parameter \"%s\"", node->name());
    return true;
  }
  macro->params.push_back(node);
  macro->saved_values.push_back(node->value);
  node->flags |= HN_MACRO_ARG;
  // Numbers start at 1, so users subtract 1 to index params: in "f(x, y)", y gets 2 and is
  // params[1].
  node->value.arg_index = ++macro->paramc;
  return false;
}

bool _cpp_create_definition(cpp_reader *pfile, cpp_hashnode *node) {
  cpp_macro *macro = pfile->hash_ob.make<cpp_macro>();
  macro->line = pfile->directive_line;
  // With the warning off, a macro counts as used from the start, so _cpp_warn_if_unused_macro
  // passes over it.
  macro->used = !pfile->opts.warn_unused_macros;
  macro->syshdr = pfile->buffer != nullptr && pfile->buffer->sysp != 0;

  bool ok;
  if (pfile->opts.traditional) {
    ok = _cpp_create_trad_definition(pfile, macro);
  } else {
    ok = create_iso_definition(pfile, macro);
    pfile->state.va_args_ok = false;
  }
  // Must precede install, because a macro may name itself as a parameter, as in "#define f(f) f".
  // Restoring later would overwrite the new definition with the old value. On failure nothing is
  // installed, and an earlier definition of the name stays in force.
  restore_parameters(macro);
  if (ok) install(pfile, node, macro);
  return ok;
}

// Detaches the definition without destroying the cpp_macro. Clearing HN_USED lets the used_define
// callback run again for a new definition.
void _cpp_free_definition(cpp_hashnode *node) {
  node->type = NT_VOID;
  node->value.macro = nullptr;
  node->flags &= ~(HN_BUILTIN | HN_DISABLED | HN_USED);
}

void _cpp_mark_macro_used(cpp_hashnode *node) {
  // A built-in has no cpp_macro whose used field could be set.
  if (node->type == NT_MACRO && !(node->flags & HN_BUILTIN)) node->value.macro->used = true;
}

int _cpp_warn_if_unused_macro(cpp_reader *pfile, cpp_hashnode *node) {
  if (node->type != NT_MACRO || (node->flags & HN_BUILTIN)) return 1;
  const cpp_macro &macro = *node->value.macro;
  if (macro.used) return 1;
  // Only what the main file defines: not built-ins, the command line or headers.
  const line_map *map = pfile->line_table->linemap_lookup(macro.line);
  const line_map_ordinary *ordinary = map != nullptr ? map->as_ordinary() : nullptr;
  if (ordinary != nullptr && ordinary->included_from == line_map_ordinary::main_file &&
      !is_reserved_location(macro.line))
    cpp_warning_with_line(pfile, CPP_W_UNUSED_MACROS, macro.line, 0, "macro \"%s\" is not used", node->name());
  return 1;
}

// The view points into pfile->macro_buffer, which the next call overwrites, so a caller that keeps
// the text must copy it. "#define f(x, y...) x ## y" comes back as "f(x,y...) x ## y".
std::optional<std::string_view> cpp_macro_definition(cpp_reader *pfile, cpp_hashnode *node) {
  // The flag is tested again after the callback, which may have cleared it; the name is refused
  // only if it is still a built-in.
  if (node->type != NT_MACRO ||
      ((node->flags & HN_BUILTIN) && !(pfile->cb.user_builtin_macro && pfile->cb.user_builtin_macro(pfile, node)) &&
       (node->flags & HN_BUILTIN))) {
    cpp_error(pfile, CPP_DL_ICE, "invalid hash type %d in cpp_macro_definition", int(node->type));
    return std::nullopt;
  }
  const cpp_macro &macro = *node->value.macro;
  std::string &out = pfile->macro_buffer;
  out.assign(node->name());
  if (macro.fun_like) {
    out += '(';
    for (size_t index = 0; index < macro.params.size(); ++index) {
      const cpp_hashnode *param = macro.params[index];
      // The unnamed rest parameter is written as "..." alone, since __VA_ARGS__ cannot be spelled
      // in a parameter list.
      if (param != pfile->spec_nodes.n__VA_ARGS__) out += param->name();
      if (index + 1 < macro.params.size())
        out += ',';
      else if (macro.variadic)
        out += "...";
    }
    out += ')';
  }
  out += ' ';
  if (macro.traditional) {
    _cpp_copy_replacement_text(macro, out);
  } else {
    // Extra paste tokens are left out, so "a ## ## b" is written as "a ## b".
    const unsigned count = macro_real_token_count(macro);
    for (unsigned index = 0; index < count; ++index) {
      const cpp_token &token = macro.tokens[index];
      if (token.flags & TF_PREV_WHITE) out += ' ';
      if (token.flags & TF_STRINGIFY_ARG) out += '#';
      if (token.type == CPP_MACRO_ARG) {
        out += macro.params[token.val.macro_arg.arg_no - 1]->name();
      } else {
        std::string spelling(cpp_token_len(token) + 1, '\0');
        auto *start = reinterpret_cast<unsigned char *>(spelling.data());
        // The buffer is sized from cpp_token_len, and the end returned by cpp_spell_token gives
        // the real length, to which the string is cut.
        spelling.resize(static_cast<size_t>(cpp_spell_token(pfile, token, start, false) - start));
        out += spelling;
      }
      // A space always precedes "##", while the one after it depends on the next token's
      // TF_PREV_WHITE: "x##y" becomes "x ##y".
      if (token.flags & TF_PASTE_LEFT) out += " ##";
    }
  }
  return std::string_view(out);
}
