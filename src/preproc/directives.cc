// The directive layer: the table of directives, the dispatcher, the handlers (all but #pragma), conditional groups,
// line control, assertions, and the stack of input buffers.
#include "preproc/directives.h"

#include "preproc/diagnostics.h"
#include "preproc/expressions.h"
#include "preproc/lexer.h"
#include "preproc/macro_definitions.h"
#include "preproc/macro_expansion.h"
#include "preproc/pragmas.h"
#include "preproc/traditional.h"

#include <algorithm>

namespace {

void do_define(cpp_reader *pfile);
void do_include(cpp_reader *pfile);
void do_endif(cpp_reader *pfile);
void do_ifdef(cpp_reader *pfile);
void do_if(cpp_reader *pfile);
void do_else(cpp_reader *pfile);
void do_ifndef(cpp_reader *pfile);
void do_undef(cpp_reader *pfile);
void do_line(cpp_reader *pfile);
void do_elif(cpp_reader *pfile);
void do_error(cpp_reader *pfile);
void do_warning(cpp_reader *pfile);
void do_include_next(cpp_reader *pfile);
void do_ident(cpp_reader *pfile);
void do_import(cpp_reader *pfile);
void do_assert(cpp_reader *pfile);
void do_unassert(cpp_reader *pfile);
void do_linemarker(cpp_reader *pfile);

constexpr directive row(void (*handler)(cpp_reader *), std::string_view name, directive_origin origin, uint8_t flags) {
  return {handler, name, static_cast<uint16_t>(name.size()), origin, flags};
}

constexpr std::array<directive, N_DIRECTIVES> dtable = {
    row(do_define, "define", ORIGIN_KR, DIR_IN_PREPROCESSED),
    row(do_include, "include", ORIGIN_KR, DIR_INCLUDE | DIR_EXPAND),
    row(do_endif, "endif", ORIGIN_KR, DIR_CONDITIONAL),
    row(do_ifdef, "ifdef", ORIGIN_KR, DIR_CONDITIONAL | DIR_OPENS_CONDITIONAL),
    row(do_if, "if", ORIGIN_KR, DIR_CONDITIONAL | DIR_OPENS_CONDITIONAL | DIR_EXPAND),
    row(do_else, "else", ORIGIN_KR, DIR_CONDITIONAL),
    row(do_ifndef, "ifndef", ORIGIN_KR, DIR_CONDITIONAL | DIR_OPENS_CONDITIONAL),
    row(do_undef, "undef", ORIGIN_KR, DIR_IN_PREPROCESSED),
    row(do_line, "line", ORIGIN_KR, DIR_EXPAND),
    row(do_elif, "elif", ORIGIN_C89, DIR_CONDITIONAL | DIR_EXPAND),
    row(do_error, "error", ORIGIN_C89, 0),
    row(do_pragma, "pragma", ORIGIN_C89, DIR_IN_PREPROCESSED),
    row(do_warning, "warning", ORIGIN_EXTENSION, 0),
    row(do_include_next, "include_next", ORIGIN_EXTENSION, DIR_INCLUDE | DIR_EXPAND),
    row(do_ident, "ident", ORIGIN_EXTENSION, DIR_IN_PREPROCESSED),
    row(do_import, "import", ORIGIN_EXTENSION, DIR_INCLUDE | DIR_EXPAND),
    row(do_assert, "assert", ORIGIN_EXTENSION, DIR_DEPRECATED),
    row(do_unassert, "unassert", ORIGIN_EXTENSION, DIR_DEPRECATED),
    row(do_ident, "sccs", ORIGIN_EXTENSION, DIR_IN_PREPROCESSED),
};
static_assert(dtable[T_SCCS].name == "sccs" && dtable[T_PRAGMA].name == "pragma");

/// Chosen when a number follows the "#".
constexpr directive linemarker_dir = row(do_linemarker, "#", ORIGIN_KR, DIR_IN_PREPROCESSED);

constexpr linenum_type no_pedantic_line_cap = 32767, c99_line_cap = 2147483647;
constexpr unsigned max_include_depth = 200;

std::string_view current_directive_name(const cpp_reader *pfile) { return pfile->directive->name; }

bool seen_eol(const cpp_reader *pfile) {
  const cpp_token *previous = previous_token(pfile);
  return previous != nullptr && previous->type == CPP_EOF;
}

cpp_hashnode *lex_macro_node(cpp_reader *pfile, bool is_def_or_undef) {
  const cpp_token *token = _cpp_lex_token(pfile);
  if (token->type == CPP_NAME) {
    cpp_hashnode *node = token->val.node.node;
    if (is_def_or_undef && node == pfile->spec_nodes.n_defined)
      cpp_error(pfile, CPP_DL_ERROR, "\"defined\" cannot be used as a macro name");
    else if (!(node->flags & HN_POISONED))
      return node;
  } else if (token->flags & TF_NAMED_OP) {
    cpp_error(pfile, CPP_DL_ERROR, "\"%s\" cannot be used as a macro name as it is an operator in C++",
              token->val.node.node->name());
  } else if (token->type == CPP_EOF) {
    cpp_error(pfile, CPP_DL_ERROR, "no macro name given in #%s directive", current_directive_name(pfile));
  } else {
    cpp_error(pfile, CPP_DL_ERROR, "macro names must be identifiers");
  }
  return nullptr;
}

void directive_diagnostics(cpp_reader *pfile, const directive &dir, bool indented) {
  const cpp_options &opts = pfile->opts;
  if (!pfile->state.skipping) {
    const bool import_in_objc = &dir == &dtable[T_IMPORT] && opts.objc;
    if (dir.origin == ORIGIN_EXTENSION && opts.cpp_pedantic && !import_in_objc)
      cpp_error(pfile, CPP_DL_PEDWARN, "#%s is a PELK extension", dir.name);
    else if (((dir.flags & DIR_DEPRECATED) || (&dir == &dtable[T_IMPORT] && !opts.objc)) && opts.cpp_warn_deprecated)
      cpp_warning(pfile, CPP_W_DEPRECATED, "#%s is a deprecated PELK extension", dir.name);
  }
  if (!opts.cpp_warn_traditional) return;
  if (&dir == &dtable[T_ELIF])
    cpp_warning(pfile, CPP_W_TRADITIONAL, "suggest not using #elif in traditional C");
  else if (indented && dir.origin == ORIGIN_KR)
    cpp_warning(pfile, CPP_W_TRADITIONAL, "traditional C ignores #%s with the # indented", dir.name);
  else if (!indented && dir.origin != ORIGIN_KR)
    cpp_warning(pfile, CPP_W_TRADITIONAL, "suggest hiding #%s from traditional C with an indented #", dir.name);
}

// #define and #undef.

void do_define(cpp_reader *pfile) {
  cpp_hashnode *node = lex_macro_node(pfile, true);
  if (node == nullptr) return;
  pfile->state.save_comments = !pfile->opts.discard_comments_in_macro_exp;
  if (pfile->cb.before_define) pfile->cb.before_define(pfile);
  if (_cpp_create_definition(pfile, node) && pfile->cb.define) pfile->cb.define(pfile, pfile->directive_line, node);
  node->flags &= ~HN_USED;
}

void do_undef(cpp_reader *pfile) {
  cpp_hashnode *node = lex_macro_node(pfile, true);
  if (node != nullptr) {
    if (pfile->cb.before_define) pfile->cb.before_define(pfile);
    if (pfile->cb.undef) pfile->cb.undef(pfile, pfile->directive_line, node);
    if (node->type == NT_MACRO) {
      if (node->flags & HN_WARN) cpp_error(pfile, CPP_DL_WARNING, "undefining \"%s\"", node->name());
      if (pfile->opts.warn_unused_macros) _cpp_warn_if_unused_macro(pfile, node);
      _cpp_free_definition(node);
    }
  }
  check_eol(pfile, false);
}

// The #include family.

/// The tokens after a "<", spelled up to the ">".
std::string glue_header_name(cpp_reader *pfile) {
  std::string name;
  name.reserve(1024);
  for (;;) {
    const cpp_token *token = get_token_no_padding(pfile);
    if (token->type == CPP_GREATER) break;
    if (token->type == CPP_EOF) {
      cpp_error(pfile, CPP_DL_ERROR, "missing terminating > character");
      break;
    }
    if (token->flags & TF_PREV_WHITE) name += ' ';
    std::string spelling(cpp_token_len(*token) + 1, '\0');
    auto *start = reinterpret_cast<unsigned char *>(spelling.data());
    spelling.resize(static_cast<size_t>(cpp_spell_token(pfile, *token, start, true) - start));
    name += spelling;
  }
  return name;
}

/// Every comment token up to the end of the line; other tokens are complained about.
void collect_comments(cpp_reader *pfile, std::vector<const cpp_token *> &comments) {
  for (;;) {
    const cpp_token *token = _cpp_lex_token(pfile);
    if (token->type == CPP_EOF) break;
    if (token->type == CPP_COMMENT)
      comments.push_back(token);
    else
      cpp_error(pfile, CPP_DL_PEDWARN, "extra tokens at end of #%s directive", current_directive_name(pfile));
  }
}

void do_include_common(cpp_reader *pfile, include_type type) {
  pfile->state.save_comments = !pfile->opts.discard_comments;
  std::vector<const cpp_token *> comments;
  const std::optional<include_operand> operand = parse_include(pfile, &comments);
  if (!operand) return;
  if (operand->name.empty()) {
    cpp_error_with_line(pfile, CPP_DL_ERROR, operand->location, 0, "empty filename in #%s",
                        current_directive_name(pfile));
    return;
  }
  if (pfile->line_table->depth() >= max_include_depth) {
    cpp_error(pfile, CPP_DL_ERROR, "#include nested too deeply");
    return;
  }
  skip_rest_of_line(pfile);
  if (pfile->cb.include) {
    comments.push_back(nullptr);
    pfile->cb.include(pfile, pfile->directive_line, current_directive_name(pfile), operand->name,
                      operand->angle_brackets, comments.size() > 1 ? comments.data() : nullptr);
  }
  _cpp_stack_include(pfile, operand->name, operand->angle_brackets, type);
}

void do_include(cpp_reader *pfile) { do_include_common(pfile, IT_INCLUDE); }
void do_import(cpp_reader *pfile) { do_include_common(pfile, IT_IMPORT); }
void do_include_next(cpp_reader *pfile) {
  include_type type = IT_INCLUDE_NEXT;
  if (cpp_in_primary_file(pfile)) {
    cpp_error(pfile, CPP_DL_WARNING, "#include_next in primary source file");
    type = IT_INCLUDE;
  }
  do_include_common(pfile, type);
}

// Conditionals.

void push_conditional(cpp_reader *pfile, bool skip, directive_code type, const cpp_hashnode *cmacro) {
  cpp_buffer *buffer = pfile->buffer;
  auto *ifs = new if_stack;
  ifs->line = pfile->directive_line;
  ifs->next = buffer->if_stack;
  ifs->skip_elses = pfile->state.skipping || !skip;
  ifs->was_skipping = pfile->state.skipping;
  ifs->type = type;
  // Only at the top of the file, before any guard is known.
  ifs->mi_cmacro = pfile->mi_valid && pfile->mi_cmacro == nullptr ? cmacro : nullptr;
  pfile->state.skipping = skip;
  buffer->if_stack = ifs;
}

void do_ifdef(cpp_reader *pfile) {
  bool skip = true;
  if (!pfile->state.skipping) {
    if (cpp_hashnode *node = lex_macro_node(pfile, false)) {
      skip = !_cpp_defined_macro_p(node);
      _cpp_note_macro_test(pfile, node);
      check_eol(pfile, false);
    }
  }
  push_conditional(pfile, skip, T_IFDEF, nullptr);
}

void do_ifndef(cpp_reader *pfile) {
  bool skip = true;
  const cpp_hashnode *candidate = nullptr;
  if (!pfile->state.skipping) {
    if (cpp_hashnode *node = lex_macro_node(pfile, false)) {
      skip = _cpp_defined_macro_p(node);
      candidate = node;
      _cpp_note_macro_test(pfile, node);
      check_eol(pfile, false);
    }
  }
  push_conditional(pfile, skip, T_IFNDEF, candidate);
}

void do_if(cpp_reader *pfile) {
  bool skip = true;
  if (!pfile->state.skipping) skip = !_cpp_parse_expr(pfile, true);
  push_conditional(pfile, skip, T_IF, pfile->mi_ind_cmacro);
}

/// The open conditional that #elif or #else continues, now of that type; none without one.
if_stack *continue_conditional(cpp_reader *pfile, directive_code type) {
  const std::string_view name = dtable[type].name;
  if_stack *ifs = pfile->buffer->if_stack;
  if (ifs == nullptr) {
    cpp_error(pfile, CPP_DL_ERROR, "#%s without #if", name);
    return nullptr;
  }
  if (ifs->type == T_ELSE) {
    cpp_error(pfile, CPP_DL_ERROR, "#%s after #else", name);
    cpp_error_with_line(pfile, CPP_DL_NOTE, ifs->line, 0, "the conditional began here");
  }
  ifs->type = type;
  return ifs;
}

void do_elif(cpp_reader *pfile) {
  if_stack *ifs = continue_conditional(pfile, T_ELIF);
  if (ifs == nullptr) return;
  if (ifs->was_skipping) {
    pfile->state.skipping = true;
  } else {
    // Evaluated even after a taken group, so that its diagnostics appear.
    pfile->state.skipping = false;
    const bool value = _cpp_parse_expr(pfile, false);
    if (ifs->skip_elses) {
      pfile->state.skipping = true;
    } else {
      pfile->state.skipping = !value;
      ifs->skip_elses = value;
    }
  }
  ifs->mi_cmacro = nullptr;
}

void do_else(cpp_reader *pfile) {
  if_stack *ifs = continue_conditional(pfile, T_ELSE);
  if (ifs == nullptr) return;
  pfile->state.skipping = ifs->skip_elses;
  ifs->skip_elses = true;
  ifs->mi_cmacro = nullptr;
  if (!ifs->was_skipping && pfile->opts.warn_endif_labels) check_eol(pfile, false);
}

void do_endif(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->buffer;
  if_stack *ifs = buffer->if_stack;
  if (ifs == nullptr) {
    cpp_error(pfile, CPP_DL_ERROR, "#endif without #if");
    return;
  }
  if (!ifs->was_skipping && pfile->opts.warn_endif_labels) check_eol(pfile, false);
  // The outermost conditional's candidate becomes the guard when the file ends next.
  if (ifs->next == nullptr && ifs->mi_cmacro != nullptr) {
    pfile->mi_valid = true;
    pfile->mi_cmacro = ifs->mi_cmacro;
  }
  buffer->if_stack = ifs->next;
  pfile->state.skipping = ifs->was_skipping;
  delete ifs;
}

// Line control.

struct line_number {
  linenum_type value = 0;
  bool wrapped = false;
};

/// Decimal digits only. Every step that overflows 32 bits makes the number wrapped; the value is kept modulo 2^32.
std::optional<line_number> strtolinenum(std::string_view text) {
  line_number number;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Both steps are taken even when the first overflows, so that the value is the number modulo 2^32.
    linenum_type scaled, next;
    const bool scale_overflow = __builtin_mul_overflow(number.value, linenum_type(10), &scaled);
    const bool add_overflow = __builtin_add_overflow(scaled, linenum_type(c - '0'), &next);
    number.wrapped = number.wrapped || scale_overflow || add_overflow;
    number.value = next;
  }
  return number;
}

std::optional<line_number> line_number_of(const cpp_token &token) {
  if (token.type != CPP_NUMBER) return std::nullopt;
  return strtolinenum(token.val.str.view());
}

/// The text of a file-name string, or nothing when it does not convert.
std::optional<std::string_view> file_name_of(cpp_reader *pfile, const cpp_token &token) {
  std::string text;
  const cpp_string strings[] = {token.val.str};
  if (!cpp_interpret_string_notranslate(pfile, strings, text, CPP_STRING)) return std::nullopt;
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return cpp_stored_text(pfile, text);
}

void do_line(cpp_reader *pfile) {
  const line_map_ordinary *map = pfile->line_table->newest_ordinary_map();
  const unsigned map_sysp = map != nullptr ? map->sysp : 0;
  std::optional<std::string_view> new_file;
  if (map != nullptr) new_file = map->to_file;
  const linenum_type cap = pfile->opts.c99 ? c99_line_cap : no_pedantic_line_cap;

  const cpp_token *token = cpp_get_token(pfile);
  const std::optional<line_number> number = line_number_of(*token);
  if (!number) {
    if (token->type == CPP_EOF)
      cpp_error(pfile, CPP_DL_ERROR, "unexpected end of file after #line");
    else
      cpp_error(pfile, CPP_DL_ERROR, "\"%s\" after #line is not a positive integer",
                std::string_view(cpp_token_as_text(pfile, *token)));
    return;
  }
  if (pfile->opts.cpp_pedantic && (number->value == 0 || number->value > cap || number->wrapped))
    cpp_error(pfile, CPP_DL_PEDWARN, "line number out of range");
  else if (number->wrapped)
    cpp_error(pfile, CPP_DL_WARNING, "line number out of range");

  token = cpp_get_token(pfile);
  if (token->type == CPP_STRING) {
    if (const auto name = file_name_of(pfile, *token)) new_file = *name;
    check_eol(pfile, true);
  } else if (token->type != CPP_EOF) {
    cpp_error(pfile, CPP_DL_ERROR, "\"%s\" is not a valid filename",
              std::string_view(cpp_token_as_text(pfile, *token)));
    return;
  }
  skip_rest_of_line(pfile);
  _cpp_do_file_change(pfile, LC_RENAME_VERBATIM, new_file, number->value, map_sysp);
}

/// A flag of a line marker: one digit, greater than the one before; 0 when it is not a valid one.
unsigned read_flag(cpp_reader *pfile, unsigned last) {
  const cpp_token *token = _cpp_lex_token(pfile);
  if (token->type == CPP_NUMBER && token->val.str.len == 1) {
    const unsigned flag = unsigned(token->val.str.text[0] - '0');
    if (flag > last && flag <= 4 && (flag != 4 || last == 3) && (flag != 2 || last == 0)) return flag;
  }
  if (token->type != CPP_EOF)
    cpp_error(pfile, CPP_DL_ERROR, "invalid flag \"%s\" in line directive",
              std::string_view(cpp_token_as_text(pfile, *token)));
  return 0;
}

void do_linemarker(cpp_reader *pfile) {
  const line_map_ordinary *map = pfile->line_table->newest_ordinary_map();
  std::optional<std::string_view> new_file;
  if (map != nullptr) new_file = map->to_file;
  unsigned new_sysp = map != nullptr ? map->sysp : 0;
  lc_reason reason = LC_RENAME_VERBATIM;

  _cpp_backup_tokens(pfile, 1);
  const cpp_token *token = cpp_get_token(pfile);
  const std::optional<line_number> number = line_number_of(*token);
  if (!number) {
    cpp_error(pfile, CPP_DL_ERROR, "\"%s\" after # is not a positive integer",
              std::string_view(cpp_token_as_text(pfile, *token)));
    return;
  }
  token = cpp_get_token(pfile);
  if (token->type == CPP_STRING) {
    if (const auto name = file_name_of(pfile, *token)) new_file = *name;
    new_sysp = 0;
    unsigned flag = read_flag(pfile, 0);
    if (flag == 1) {
      reason = LC_ENTER;
      _cpp_fake_include(pfile, new_file.value_or(""));
      flag = read_flag(pfile, flag);
    } else if (flag == 2) {
      reason = LC_LEAVE;
      flag = read_flag(pfile, flag);
    }
    if (flag == 3) {
      new_sysp = 1;
      if (read_flag(pfile, flag) == 4) new_sysp = 2;
    }
    pfile->buffer->sysp = static_cast<uint8_t>(new_sysp);
    check_eol(pfile, false);
  } else if (token->type != CPP_EOF) {
    cpp_error(pfile, CPP_DL_ERROR, "\"%s\" is not a valid filename",
              std::string_view(cpp_token_as_text(pfile, *token)));
    return;
  }
  skip_rest_of_line(pfile);
  // The new map starts at the line after the marker, which has already been counted.
  pfile->line_table->lower_highest_location();
  _cpp_do_file_change(pfile, reason, new_file, number->value, new_sysp);
}

// #error, #warning, #ident.

void do_diagnostic(cpp_reader *pfile, cpp_message_level level, cpp_warning_option reason) {
  const cpp_token *name = previous_token(pfile);
  const source_location location = name != nullptr ? name->src_loc : pfile->directive_line;
  const std::string name_text(current_directive_name(pfile));
  ++pfile->state.prevent_expansion;
  const std::string line = cpp_output_line_to_string(pfile, name_text.c_str());
  --pfile->state.prevent_expansion;
  cpp_diagnostic_with_line(pfile, level, reason, location, 0, "%s", format_arguments(line));
}

void do_error(cpp_reader *pfile) { do_diagnostic(pfile, CPP_DL_ERROR, CPP_W_NONE); }
void do_warning(cpp_reader *pfile) { do_diagnostic(pfile, CPP_DL_WARNING_SYSHDR, CPP_W_WARNING_DIRECTIVE); }

void do_ident(cpp_reader *pfile) {
  const cpp_token *str = cpp_get_token(pfile);
  if (str->type != CPP_STRING)
    cpp_error(pfile, CPP_DL_ERROR, "invalid #%s directive", current_directive_name(pfile));
  else if (pfile->cb.ident)
    pfile->cb.ident(pfile, pfile->directive_line, str->val.str.view());
  check_eol(pfile, false);
}

// Assertions.

bool answers_equal(const answer &a, const answer &b) {
  if (a.tokens.size() != b.tokens.size()) return false;
  for (size_t index = 0; index < a.tokens.size(); ++index)
    if (!_cpp_equiv_tokens(a.tokens[index], b.tokens[index])) return false;
  return true;
}

/// The answer in parentheses. False on a syntax error; no answer when none was given where that is allowed.
bool parse_answer(cpp_reader *pfile, std::optional<answer> &result, directive_code type, source_location pred_loc) {
  const cpp_token *paren = cpp_get_token(pfile);
  if (paren->type != CPP_OPEN_PAREN) {
    // In #if no answer tests for any answer, and #unassert without one removes them all.
    if (type == T_IF) {
      _cpp_backup_tokens(pfile, 1);
      return true;
    }
    if (type == T_UNASSERT && paren->type == CPP_EOF) return true;
    cpp_error_with_line(pfile, CPP_DL_ERROR, pred_loc, 0, "missing '(' after predicate");
    return false;
  }
  answer parsed;
  for (;;) {
    const cpp_token *token = cpp_get_token(pfile);
    if (token->type == CPP_CLOSE_PAREN) break;
    if (token->type == CPP_EOF) {
      cpp_error(pfile, CPP_DL_ERROR, "missing ')' to complete answer");
      return false;
    }
    parsed.tokens.push_back(*token);
  }
  if (parsed.tokens.empty()) {
    cpp_error(pfile, CPP_DL_ERROR, "predicate's answer is empty");
    return false;
  }
  // Answers compare equal whatever spaces lead them.
  parsed.tokens.front().flags &= ~TF_PREV_WHITE;
  result = std::move(parsed);
  return true;
}

struct assertion {
  cpp_hashnode *predicate = nullptr;
  std::optional<answer> given;
};

/// The node of "#" and the predicate, with the answer if one was given; no node after an error.
assertion parse_assertion(cpp_reader *pfile, directive_code type) {
  assertion result;
  ++pfile->state.prevent_expansion;
  const cpp_token *predicate = cpp_get_token(pfile);
  if (predicate->type == CPP_EOF) {
    cpp_error(pfile, CPP_DL_ERROR, "assertion without predicate");
  } else if (predicate->type != CPP_NAME) {
    cpp_error_with_line(pfile, CPP_DL_ERROR, predicate->src_loc, 0, "predicate must be an identifier");
  } else if (parse_answer(pfile, result.given, type, predicate->src_loc)) {
    const std::string name = "#" + std::string(predicate->val.node.node->name());
    result.predicate = cpp_lookup(pfile, name);
  }
  --pfile->state.prevent_expansion;
  return result;
}

/// The answer of the predicate equal to `wanted`, as the link that points at it.
answer **find_answer(cpp_hashnode *node, const answer &wanted) {
  answer **link = &node->value.answers;
  for (; *link != nullptr; link = &(*link)->next)
    if (answers_equal(**link, wanted)) return link;
  return link;
}

void do_assert(cpp_reader *pfile) {
  assertion parsed = parse_assertion(pfile, T_ASSERT);
  if (parsed.predicate == nullptr) return;
  cpp_hashnode *node = parsed.predicate;
  if (node->type == NT_ASSERTION && *find_answer(node, *parsed.given) != nullptr) {
    cpp_error(pfile, CPP_DL_WARNING, "\"%s\" re-asserted", node->name().substr(1));
    return;
  }
  answer *kept = pfile->hash_ob.make<answer>(std::move(*parsed.given));
  if (node->type != NT_ASSERTION) node->value.answers = nullptr;
  kept->next = node->value.answers;
  node->value.answers = kept;
  node->type = NT_ASSERTION;
  check_eol(pfile, false);
}

void do_unassert(cpp_reader *pfile) {
  assertion parsed = parse_assertion(pfile, T_UNASSERT);
  cpp_hashnode *node = parsed.predicate;
  if (node == nullptr || node->type != NT_ASSERTION) return;
  if (!parsed.given) {
    _cpp_free_definition(node);
    return;
  }
  if (answer **link = find_answer(node, *parsed.given); *link != nullptr) *link = (*link)->next;
  if (node->value.answers == nullptr) node->type = NT_VOID;
  check_eol(pfile, false);
}

} // namespace

// What the handlers share with pragmas and traditional mode.

const directive &directive_row(directive_code code) { return dtable[code]; }

const cpp_token *previous_token(const cpp_reader *pfile) {
  if (pfile->cur_run == nullptr || pfile->cur_token == nullptr) return nullptr;
  if (pfile->cur_token == pfile->cur_run->base)
    return pfile->cur_run->prev != nullptr ? pfile->cur_run->prev->limit - 1 : nullptr;
  return pfile->cur_token - 1;
}

const cpp_token *get_token_no_padding(cpp_reader *pfile) {
  for (;;) {
    const cpp_token *token = cpp_get_token(pfile);
    if (token->type != CPP_PADDING) return token;
  }
}

void _cpp_note_macro_test(cpp_reader *pfile, cpp_hashnode *node) {
  _cpp_mark_macro_used(node);
  if (!(node->flags & HN_USED)) {
    node->flags |= HN_USED;
    if (node->type == NT_MACRO) {
      if ((node->flags & HN_BUILTIN) && pfile->cb.user_builtin_macro) pfile->cb.user_builtin_macro(pfile, node);
      if (pfile->cb.used_define) pfile->cb.used_define(pfile, pfile->directive_line, node);
    } else if (pfile->cb.used_undef) {
      pfile->cb.used_undef(pfile, pfile->directive_line, node);
    }
  }
  if (pfile->cb.used) pfile->cb.used(pfile, pfile->directive_line, node);
}

bool _cpp_defined_macro_p(const cpp_hashnode *node) {
  return node->type == NT_MACRO && !(node->flags & HN_CONDITIONAL);
}
bool directive_is(const cpp_reader *pfile, directive_code code) { return pfile->directive == &dtable[code]; }

bool cpp_in_primary_file(const cpp_reader *pfile) { return pfile->line_table->depth() == 1; }

std::string_view cpp_stored_text(cpp_reader *pfile, std::string_view text) { return pfile->buffer_ob.copy(text); }

void start_directive(cpp_reader *pfile) {
  pfile->state.in_directive = true;
  pfile->state.save_comments = false;
  pfile->directive_result = cpp_token{};
  pfile->directive_result.type = CPP_PADDING;
  pfile->directive_line = pfile->line_table->highest_line();
}

void skip_rest_of_line(cpp_reader *pfile) {
  while (pfile->context->prev != nullptr) _cpp_pop_context(pfile);
  if (!seen_eol(pfile))
    while (_cpp_lex_token(pfile)->type != CPP_EOF) continue;
}

void end_directive(cpp_reader *pfile, bool skip_line) {
  if (pfile->opts.traditional) {
    if (!pfile->state.in_deferred_pragma) --pfile->state.prevent_expansion;
    if (!directive_is(pfile, T_DEFINE)) _cpp_remove_overlay(pfile);
  } else if (!pfile->state.in_deferred_pragma && skip_line) {
    skip_rest_of_line(pfile);
    if (!pfile->keep_tokens) {
      pfile->cur_run = &pfile->base_run;
      pfile->cur_token = pfile->base_run.base;
    }
  }
  pfile->state.save_comments = !pfile->opts.discard_comments;
  pfile->state.in_directive = false;
  pfile->state.in_expression = false;
  pfile->state.angled_headers = false;
  pfile->directive = nullptr;
}

void check_eol(cpp_reader *pfile, bool expand) {
  if (seen_eol(pfile)) return;
  const cpp_token *token = expand ? cpp_get_token(pfile) : _cpp_lex_token(pfile);
  if (token->type != CPP_EOF)
    cpp_error(pfile, CPP_DL_PEDWARN, "extra tokens at end of #%s directive", current_directive_name(pfile));
}

std::optional<include_operand> parse_include(cpp_reader *pfile, std::vector<const cpp_token *> *comments) {
  const cpp_token *header = get_token_no_padding(pfile);
  include_operand operand;
  operand.location = header->src_loc;
  const std::string_view text = header->val.str.view();
  if ((header->type == CPP_STRING && !text.starts_with('R')) || header->type == CPP_HEADER_NAME) {
    operand.name = std::string(text.substr(1, text.size() >= 2 ? text.size() - 2 : 0));
    operand.angle_brackets = header->type == CPP_HEADER_NAME;
  } else if (header->type == CPP_LESS) {
    operand.name = glue_header_name(pfile);
    operand.angle_brackets = true;
  } else {
    const std::string_view name = directive_is(pfile, T_PRAGMA) ? "pragma dependency" : current_directive_name(pfile);
    cpp_error(pfile, CPP_DL_ERROR, "#%s expects \"FILENAME\" or <FILENAME>", name);
    return std::nullopt;
  }
  if (directive_is(pfile, T_PRAGMA)) {
    // #pragma dependency allows more after the name.
  } else if (comments == nullptr || pfile->opts.discard_comments) {
    check_eol(pfile, true);
  } else {
    collect_comments(pfile, *comments);
  }
  return operand;
}

void run_directive(cpp_reader *pfile, directive_code code, std::string_view text) {
  std::string line(text);
  line += '\n';
  cpp_push_buffer(pfile, reinterpret_cast<const unsigned char *>(line.data()), text.size(), true);
  start_directive(pfile);
  // A leading "#" of the text is not a directive of its own.
  _cpp_clean_line(pfile);
  pfile->directive = &dtable[code];
  if (pfile->opts.traditional) prepare_directive_trad(pfile);
  pfile->directive->handler(pfile);
  end_directive(pfile, true);
  _cpp_pop_buffer(pfile);
}

// The dispatcher.

int _cpp_handle_directive(cpp_reader *pfile, bool indented) {
  const bool was_parsing_args = pfile->state.parsing_args != 0;
  const bool was_discarding_output = pfile->state.discarding_output != 0;
  if (was_discarding_output) pfile->state.prevent_expansion = 0;
  if (was_parsing_args) {
    if (pfile->opts.cpp_pedantic)
      cpp_error(pfile, CPP_DL_PEDWARN, "embedding a directive within macro arguments is not portable");
    pfile->state.parsing_args = 0;
    pfile->state.prevent_expansion = 0;
  }
  start_directive(pfile);
  const cpp_token *dname = _cpp_lex_token(pfile);
  const directive *dir = nullptr;
  bool skip = true;
  const bool assembler = pfile->opts.lang == CLK_ASM;

  if (dname->type == CPP_NAME) {
    if (dname->val.node.node->is_directive) dir = &dtable[dname->val.node.node->directive_index];
  } else if (dname->type == CPP_NUMBER && !assembler) {
    dir = &linemarker_dir;
    if (pfile->opts.cpp_pedantic && !pfile->opts.preprocessed && !pfile->state.skipping)
      cpp_error(pfile, CPP_DL_PEDWARN, "style of line directive is a PELK extension");
  }

  if (dir != nullptr) {
    if (!(dir->flags & DIR_OPENS_CONDITIONAL)) pfile->mi_valid = false;
    // In preprocessed input only a directive in the first column that survives preprocessing is honoured, so that
    // a "#" that a macro produced stays text.
    if (pfile->opts.preprocessed && !pfile->opts.directives_only && (indented || !(dir->flags & DIR_IN_PREPROCESSED))) {
      skip = false;
      dir = nullptr;
    } else {
      pfile->state.angled_headers = (dir->flags & DIR_INCLUDE) != 0;
      pfile->state.directive_wants_padding = (dir->flags & DIR_INCLUDE) != 0;
      if (!pfile->opts.preprocessed) directive_diagnostics(pfile, *dir, indented);
      if (pfile->state.skipping && !(dir->flags & DIR_CONDITIONAL)) dir = nullptr;
    }
  } else if (dname->type == CPP_EOF) {
    // The null directive.
  } else if (assembler) {
    skip = false;
  } else if (!pfile->state.skipping) {
    cpp_error(pfile, CPP_DL_ERROR, "invalid preprocessing directive #%s",
              std::string_view(cpp_token_as_text(pfile, *dname)));
  }

  pfile->directive = dir;
  if (pfile->opts.traditional) prepare_directive_trad(pfile);
  if (dir != nullptr)
    dir->handler(pfile);
  else if (!skip)
    _cpp_backup_tokens(pfile, 1);

  end_directive(pfile, skip);
  if (was_parsing_args && !pfile->state.in_deferred_pragma) {
    pfile->state.parsing_args = 2;
    pfile->state.prevent_expansion = 1;
  }
  if (was_discarding_output) pfile->state.prevent_expansion = 1;
  return skip ? 1 : 0;
}

void _cpp_init_directives(cpp_reader *pfile) {
  for (unsigned index = 0; index < N_DIRECTIVES; ++index) {
    cpp_hashnode *node = cpp_lookup(pfile, dtable[index].name);
    node->is_directive = 1;
    node->directive_index = index & 0x7f;
  }
}

// Definitions and assertions given by the program.

void cpp_define(cpp_reader *pfile, std::string_view text) {
  std::string line(text);
  if (const size_t equals = line.find('='); equals != std::string::npos)
    line[equals] = ' ';
  else
    line += " 1";
  run_directive(pfile, T_DEFINE, line);
}

void _cpp_define_builtin(cpp_reader *pfile, std::string_view text) { run_directive(pfile, T_DEFINE, text); }

void cpp_undef(cpp_reader *pfile, std::string_view name) { run_directive(pfile, T_UNDEF, name); }

namespace {

void handle_assertion(cpp_reader *pfile, std::string_view text, directive_code type) {
  std::string line(text);
  if (const size_t equals = line.find('='); equals != std::string::npos) {
    line[equals] = '(';
    line += ')';
  }
  run_directive(pfile, type, line);
}

} // namespace

void cpp_assert(cpp_reader *pfile, std::string_view text) { handle_assertion(pfile, text, T_ASSERT); }
void cpp_unassert(cpp_reader *pfile, std::string_view text) { handle_assertion(pfile, text, T_UNASSERT); }

void cpp_undef_all(cpp_reader *pfile) {
  cpp_forall_identifiers(pfile, [](cpp_reader *, cpp_hashnode *node) {
    node->type = NT_VOID;
    node->value.macro = nullptr;
    node->flags &= ~(HN_POISONED | HN_BUILTIN | HN_DISABLED | HN_USED);
    return 1;
  });
}

bool _cpp_test_assertion(cpp_reader *pfile, unsigned *value) {
  const assertion parsed = parse_assertion(pfile, T_IF);
  // The expression parser still needs the end of the line.
  if (parsed.predicate == nullptr) {
    if (seen_eol(pfile)) _cpp_backup_tokens(pfile, 1);
    *value = 0;
    return true;
  }
  *value = 0;
  if (parsed.predicate->type == NT_ASSERTION)
    *value = !parsed.given || *find_answer(parsed.predicate, *parsed.given) != nullptr ? 1 : 0;
  return false;
}

// The buffer stack.

cpp_buffer *cpp_push_buffer(cpp_reader *pfile, const unsigned char *text, size_t length, bool from_stage3) {
  auto *buffer = new cpp_buffer;
  buffer->next_line = buffer->buf = text;
  buffer->rlimit = text + length;
  buffer->from_stage3 = from_stage3;
  buffer->prev = pfile->buffer;
  buffer->need_line = true;
  pfile->buffer = buffer;
  return buffer;
}

void _cpp_pop_buffer(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->buffer;
  // Conditionals must close in the buffer that opened them.
  for (if_stack *ifs = buffer->if_stack; ifs != nullptr;) {
    cpp_error_with_line(pfile, CPP_DL_ERROR, ifs->line, 0, "unterminated #%s", dtable[ifs->type].name);
    if_stack *next = ifs->next;
    delete ifs;
    ifs = next;
  }
  pfile->state.skipping = false;
  pfile->buffer = buffer->prev;
  _cpp_file *file = buffer->file;
  const unsigned char *to_free = buffer->to_free;
  delete buffer;
  if (file != nullptr) {
    _cpp_pop_file_buffer(pfile, file, to_free);
    _cpp_do_file_change(pfile, LC_LEAVE, std::nullopt, 0, 0);
  }
}

void _cpp_do_file_change(cpp_reader *pfile, lc_reason reason, std::optional<std::string_view> to_file,
                         linenum_type file_line, unsigned sysp) {
  const line_map_ordinary *map = pfile->line_table->linemap_add(reason, sysp, to_file, file_line);
  if (map != nullptr) pfile->line_table->linemap_line_start(map->to_line, 127);
  if (pfile->cb.file_change) pfile->cb.file_change(pfile, map);
}

cpp_options *cpp_get_options(cpp_reader *pfile) { return &pfile->opts; }
cpp_callbacks *cpp_get_callbacks(cpp_reader *pfile) { return &pfile->cb; }
void cpp_set_callbacks(cpp_reader *pfile, const cpp_callbacks &callbacks) { pfile->cb = callbacks; }
deps *cpp_get_deps(cpp_reader *pfile) {
  if (!pfile->deps) pfile->deps = deps_init();
  return pfile->deps.get();
}
