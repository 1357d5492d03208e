// Traditional mode: each logical line is copied into the output buffer character by character while macros are
// expanded by substituting text; directive lines are scanned the same way and handed to the directive layer.
#include "preproc/traditional.h"

#include "preproc/diagnostics.h"
#include "preproc/directives.h"
#include "preproc/lexer.h"
#include "preproc/macro_definitions.h"
#include "preproc/macro_expansion.h"

#include <cstring>

namespace {

/// A function-like macro nested this deep in its own expansion is refused as recursive.
constexpr size_t max_function_like_recursion = 20;

/// Expansions can grow exponentially with their depth; this keeps a few lines of input from exhausting memory and time.
constexpr size_t max_line_expansion_bytes = size_t{4} << 20;
constexpr unsigned max_line_expansion_errors = 1000;

enum ls : uint8_t {
  ls_none,
  /// A function-like macro's name was seen; a "(" is expected.
  ls_fun_open,
  /// Collecting arguments up to the matching ")".
  ls_fun_close,
  ls_defined,
  ls_defined_close,
  ls_hash,
  ls_predicate,
  ls_answer
};

/// The invocation of a function-like macro being collected.
struct fun_macro {
  /// Entry 0 is where the first argument starts; entry k is one past the separator that ends argument k.
  std::vector<size_t> args;
  cpp_hashnode *node = nullptr;
  /// Where the macro's name began in the output.
  size_t offset = 0;
  source_location line = unknown_location;
  unsigned argc = 0;
  /// What the output held from the name to the "(", put back when the invocation fails.
  std::string prefix;
};

bool is_nvspace(unsigned char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\0'; }
bool is_space(unsigned char c) { return is_nvspace(c) || c == '\n'; }
bool is_idstart(unsigned char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_idchar(unsigned char c) { return is_idstart(c) || (c >= '0' && c <= '9'); }

/// Room for `n` more bytes and 3 spare.
void check_output_buffer(cpp_reader *pfile, size_t n) {
  trad_output &out = pfile->out;
  if (out.base != nullptr && n + 3 <= static_cast<size_t>(out.limit - out.cur)) return;
  const size_t used = out.base != nullptr ? static_cast<size_t>(out.cur - out.base) : 0;
  const size_t size = (used + n + 3) * 3 / 2;
  out.storage.resize(size);
  out.base = out.storage.data();
  out.cur = out.base + used;
  out.limit = out.base + size;
}

void increment_line(cpp_reader *pfile) {
  line_maps &maps = *pfile->line_table;
  const line_map_ordinary *map = maps.newest_ordinary_map();
  if (map == nullptr) return;
  maps.linemap_line_start(map->line_of(maps.highest_line()) + 1, 0);
}

/// Copies an identifier to the output and looks it up; the context's position moves past it.
cpp_hashnode *lex_identifier(cpp_reader *pfile, const unsigned char *cur) {
  unsigned char *out = pfile->out.cur;
  unsigned char *const start = out;
  do *out++ = *cur++;
  while (is_idchar(*cur));
  pfile->context->cur = cur;
  pfile->out.cur = out;
  return cpp_lookup(pfile, std::string_view(reinterpret_cast<const char *>(start), static_cast<size_t>(out - start)));
}

/// In a macro's text, a comment runs to the first "*/".
void skip_macro_block_comment(cpp_reader *pfile) {
  const unsigned char *cur = pfile->buffer->cur + 1;
  const unsigned char *limit = pfile->context->rlimit;
  if (cur < limit && *cur == '/') ++cur;
  while (cur < limit && !(cur[0] == '/' && cur[-1] == '*')) ++cur;
  pfile->buffer->cur = cur < limit ? cur + 1 : limit;
}

/// Entered at the "*" after a "/" that the output already holds.
const unsigned char *copy_comment(cpp_reader *pfile, const unsigned char *cur, bool in_define) {
  const source_location start_line = pfile->line_table->highest_line();
  cpp_buffer *buffer = pfile->buffer;
  buffer->cur = cur;
  bool unterminated = false;
  if (pfile->context->prev != nullptr)
    skip_macro_block_comment(pfile);
  else
    unterminated = _cpp_skip_block_comment(pfile);
  if (unterminated) cpp_error_with_line(pfile, CPP_DL_ERROR, start_line, 0, "unterminated comment");

  bool copy = false;
  if (pfile->state.in_directive) {
    // Comments in directives become spaces, so that the tokens stay apart; #define may keep them.
    if (in_define) {
      if (pfile->opts.discard_comments_in_macro_exp)
        --pfile->out.cur;
      else
        copy = true;
    } else {
      pfile->out.cur[-1] = ' ';
    }
  } else if (pfile->opts.discard_comments) {
    --pfile->out.cur;
  } else {
    copy = true;
  }
  if (copy) {
    const size_t length = static_cast<size_t>(buffer->cur - cur);
    check_output_buffer(pfile, length + 2);
    std::memcpy(pfile->out.cur, cur, length);
    pfile->out.cur += length;
    if (unterminated) {
      *pfile->out.cur++ = '*';
      *pfile->out.cur++ = '/';
    }
  }
  return buffer->cur;
}

/// Skips horizontal white space, and comments when asked; the result is the first other character.
const unsigned char *skip_whitespace(cpp_reader *pfile, const unsigned char *cur, bool skip_comments) {
  unsigned char *out = pfile->out.cur;
  for (;;) {
    const unsigned char c = *cur++;
    *out++ = c;
    if (is_nvspace(c)) continue;
    if (c == '/' && *cur == '*' && skip_comments) {
      pfile->out.cur = out;
      cur = copy_comment(pfile, cur, false);
      out = pfile->out.cur;
      continue;
    }
    --out;
    break;
  }
  pfile->out.cur = out;
  return cur - 1;
}

bool fun_like_macro(const cpp_hashnode *node) { return !(node->flags & HN_BUILTIN) && node->value.macro->fun_like; }

bool recursive_macro(cpp_reader *pfile, cpp_hashnode *node) {
  bool recursing = (node->flags & HN_DISABLED) != 0;
  // A function-like macro may reach itself again through its arguments; only deep nesting counts.
  if (recursing && fun_like_macro(node)) {
    size_t depth = 0;
    const cpp_context *context = pfile->context;
    for (; context != nullptr; context = context->prev)
      if (++depth > max_function_like_recursion && context->macro == node) break;
    recursing = context != nullptr;
  }
  if (recursing) cpp_error(pfile, CPP_DL_ERROR, "detected recursion whilst expanding macro \"%s\"", node->name());
  return recursing;
}

void push_replacement_text(cpp_reader *pfile, cpp_hashnode *node) {
  if (node->flags & HN_BUILTIN) {
    const std::string text = _cpp_builtin_macro_text(pfile, node);
    unsigned char *copy = _cpp_unaligned_alloc(pfile, text.size() + 1);
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\n';
    _cpp_push_text_context(pfile, node, copy, text.size());
    return;
  }
  cpp_macro *macro = node->value.macro;
  macro->used = true;
  _cpp_push_text_context(pfile, node, reinterpret_cast<const unsigned char *>(macro->text.data()),
                         macro->text.size() - 1);
}

void maybe_start_funlike(cpp_reader *pfile, cpp_hashnode *node, const unsigned char *start, fun_macro &fmacro) {
  fmacro.args.assign(node->value.macro->paramc + 1u, 0);
  fmacro.node = node;
  fmacro.offset = static_cast<size_t>(start - pfile->out.base);
  fmacro.argc = 0;
}

void save_argument(fun_macro &fmacro, size_t offset) {
  ++fmacro.argc;
  if (fmacro.argc < fmacro.args.size()) fmacro.args[fmacro.argc] = offset;
}

/// Puts back the name and "(" of an invocation that failed, in front of its arguments; gives the new end.
unsigned char *restore_invocation(cpp_reader *pfile, const fun_macro &fmacro, unsigned char *end) {
  const size_t arguments = static_cast<size_t>(end - (pfile->out.base + fmacro.offset));
  pfile->out.cur = end;
  check_output_buffer(pfile, fmacro.prefix.size());
  unsigned char *start = pfile->out.base + fmacro.offset;
  std::memmove(start + fmacro.prefix.size(), start, arguments);
  std::memcpy(start, fmacro.prefix.data(), fmacro.prefix.size());
  pfile->out.cur = start + fmacro.prefix.size() + arguments;
  return pfile->out.cur;
}

/// The replacement text with the arguments put in; inside a quoted part of the text, their quotes are escaped.
void replace_args_and_push(cpp_reader *pfile, fun_macro &fmacro) {
  cpp_macro *macro = fmacro.node->value.macro;
  if (macro->paramc == 0) {
    push_replacement_text(pfile, fmacro.node);
    return;
  }
  std::string text;
  bool context_quote = false;
  for (const trad_block &block : macro->blocks) {
    for (const char c : block.text) {
      if (c == '"') context_quote = !context_quote;
      text += c;
    }
    if (block.arg_index == 0) break;
    const size_t begin = fmacro.args[block.arg_index - 1], end = fmacro.args[block.arg_index] - 1;
    const unsigned char *argument = pfile->out.base + begin;
    bool argument_quote = false;
    for (size_t at = 0; at < end - begin; ++at) {
      const unsigned char c = argument[at];
      if (context_quote && c == '"') {
        if (at == 0 || argument[at - 1] != '\\') argument_quote = !argument_quote;
        text += '\\';
      } else if (context_quote && argument_quote && c == '\\') {
        text += '\\';
      }
      text += static_cast<char>(c);
    }
  }
  _cpp_buff *buff = _cpp_get_buff(pfile, text.size() + 1);
  std::memcpy(buff->base, text.data(), text.size());
  buff->base[text.size()] = '\n';
  _cpp_push_text_context(pfile, fmacro.node, buff->base, text.size());
  pfile->context->buff = buff;
}

/// The output so far becomes a block of the definition, followed by parameter `arg_index`; 0 ends the definition.
void save_replacement_text(cpp_reader *pfile, cpp_macro *macro, unsigned arg_index) {
  const std::string text(pfile->out.base, pfile->out.cur);
  macro->traditional = true;
  if (macro->paramc == 0) {
    macro->text = text + '\n';
    macro->count = static_cast<unsigned>(text.size());
    return;
  }
  macro->blocks.push_back({text, arg_index});
  macro->count += static_cast<unsigned>(text.size());
  pfile->out.cur = pfile->out.base;
}

bool scan_parameters(cpp_reader *pfile, cpp_macro *macro) {
  const unsigned char *cur = pfile->context->cur + 1;
  bool ok;
  for (;;) {
    cur = skip_whitespace(pfile, cur, true);
    if (is_idstart(*cur)) {
      ok = false;
      if (_cpp_save_parameter(pfile, macro, lex_identifier(pfile, cur))) break;
      cur = skip_whitespace(pfile, pfile->context->cur, true);
      if (*cur == ',') {
        ++cur;
        continue;
      }
      ok = *cur == ')';
      break;
    }
    ok = *cur == ')' && macro->paramc == 0;
    break;
  }
  if (!ok) cpp_error(pfile, CPP_DL_ERROR, "syntax error in macro parameter list");
  pfile->context->cur = cur + (*cur == ')' ? 1 : 0);
  return ok;
}

/// Each run of white space outside quotes becomes one blank; the quote state carries over.
std::string canonicalize_text(std::string_view text, char &quote) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (is_space(c) && quote == 0) {
      while (at < text.size() && is_space(static_cast<unsigned char>(text[at]))) ++at;
      out += ' ';
      continue;
    }
    if (c == '\'' || c == '"') {
      if (quote == 0)
        quote = static_cast<char>(c);
      else if (quote == static_cast<char>(c))
        quote = 0;
    }
    out += static_cast<char>(c);
    ++at;
  }
  return out;
}

/// What the expansions of one logical line have cost so far, and where the outermost of them began.
struct line_budget {
  size_t pushed = 0;
  unsigned errors = 0;
  size_t start = 0;
  source_location line = unknown_location;
  bool spent = false;

  /// Notes a text context just pushed; `start` is where its invocation began in the output.
  void push(cpp_reader *pfile, size_t at, source_location invocation_line) {
    const cpp_context *context = pfile->context;
    pushed += static_cast<size_t>(context->rlimit - context->cur);
    if (context->prev->prev == nullptr) start = at, line = invocation_line;
  }
  bool exceeded() const { return pushed > max_line_expansion_bytes || errors > max_line_expansion_errors; }
};

/// Reports a line whose expansions grew too large, drops what they made, and returns to the line's own text.
void stop_expansion(cpp_reader *pfile, line_budget &budget) {
  cpp_error_with_line(pfile, CPP_DL_ERROR, budget.line, 0, "macro expansion too large");
  while (pfile->context->prev != nullptr) _cpp_pop_context(pfile);
  pfile->out.cur = pfile->out.base + budget.start;
  budget.spent = true;
}

/// What the "#" of a line at its first character leads to: false when the line was taken as a directive.
struct directive_start {
  bool handled = false;
  bool null_directive = false;
};

directive_start try_directive(cpp_reader *pfile, const unsigned char *&cur) {
  cur = skip_whitespace(pfile, cur, true);
  if (*cur == '\n') return {true, true};
  bool known = false;
  const bool assembler = pfile->opts.lang == CLK_ASM;
  if (*cur >= '0' && *cur <= '9' && !assembler) {
    known = true;
  } else if (is_idstart(*cur) || (*cur == '$' && pfile->opts.dollars_in_ident)) {
    // Looked up without moving on.
    unsigned char *saved_out = pfile->out.cur;
    const unsigned char *saved_cur = pfile->context->cur;
    known = lex_identifier(pfile, cur)->is_directive;
    pfile->out.cur = saved_out;
    pfile->context->cur = saved_cur;
  }
  if (!known && assembler) return {};
  pfile->buffer->cur = cur;
  _cpp_handle_directive(pfile, false);
  return {true, false};
}

} // namespace

bool _cpp_scan_out_logical_line(cpp_reader *pfile, cpp_macro *macro) {
  bool result = true;
  fun_macro fmacro;
  unsigned paren_depth = 0;
  unsigned char quote = 0;
  ls lex_state = ls_none;
  bool header_ok = pfile->state.angled_headers;
  line_budget budget;

  pfile->base_context.cur = pfile->buffer->cur;
  pfile->base_context.rlimit = pfile->buffer->rlimit;
  check_output_buffer(pfile, 0);
  pfile->out.cur = pfile->out.base;
  pfile->out.first_line = pfile->line_table->highest_line();
  const unsigned char *const start_of_input_line = pfile->buffer->cur;

  cpp_context *context;
  const unsigned char *cur;
  unsigned char *out;
  const auto new_context = [&] {
    context = pfile->context;
    cur = context->cur;
    check_output_buffer(pfile, static_cast<size_t>(context->rlimit - cur));
    out = pfile->out.cur;
  };
  new_context();
  // After a push or an error; the rest of the line is then copied without expansion.
  const auto check_budget = [&] {
    if (!budget.exceeded() || budget.spent) return;
    // Outside any expansion, all of the output so far is the line's own text.
    if (context->prev == nullptr) {
      context->cur = cur;
      pfile->out.cur = out;
      budget.start = static_cast<size_t>(out - pfile->out.base);
      budget.line = pfile->line_table->highest_line();
    }
    stop_expansion(pfile, budget);
    lex_state = ls_none;
    paren_depth = 0;
    quote = 0;
    new_context();
  };

  for (;;) {
    cpp_buffer *buffer = pfile->buffer;
    if (context->prev == nullptr && buffer->cur_note < buffer->notes.size() &&
        cur >= buffer->notes[buffer->cur_note].pos) {
      buffer->cur = cur;
      _cpp_process_line_notes(pfile, false);
    }
    const unsigned char c = *cur++;
    *out++ = c;

    switch (c) {
    case ' ':
    case '\t':
    case '\f':
    case '\v':
    case '\0': continue;

    case '\n':
      if (context->prev != nullptr) {
        pfile->out.cur = out - 1;
        _cpp_pop_context(pfile);
        new_context();
        continue;
      }
      pfile->out.cur = out - 1;
      buffer->cur = cur;
      buffer->need_line = true;
      increment_line(pfile);
      if ((lex_state == ls_fun_open || lex_state == ls_fun_close) && !pfile->state.in_directive &&
          _cpp_get_fresh_line(pfile)) {
        // A newline inside the arguments becomes a space; a quote stays open.
        if (lex_state == ls_fun_close) out[-1] = ' ';
        // The next line may belong to the includer, and needs room of its own.
        cur = pfile->buffer->cur;
        context->rlimit = pfile->buffer->rlimit;
        pfile->out.cur = out;
        check_output_buffer(pfile, static_cast<size_t>(context->rlimit - cur));
        out = pfile->out.cur;
        continue;
      }
      goto done;

    case '<':
      if (header_ok) quote = '>';
      break;
    case '>':
      if (c == quote) quote = 0;
      break;
    case '"':
    case '\'':
      if (c == quote)
        quote = 0;
      else if (quote == 0)
        quote = c;
      break;
    case '\\':
      if (*cur == '\\' || *cur == '"' || *cur == '\'') *out++ = *cur++;
      break;

    case '/':
      if (quote == 0 && *cur == '*') {
        pfile->out.cur = out;
        cur = copy_comment(pfile, cur, macro != nullptr);
        out = pfile->out.cur;
        continue;
      }
      break;

    case '(':
      if (quote == 0) {
        ++paren_depth;
        if (lex_state == ls_fun_open) {
          if (recursive_macro(pfile, fmacro.node)) {
            lex_state = ls_none;
            ++budget.errors;
            check_budget();
          } else {
            lex_state = ls_fun_close;
            paren_depth = 1;
            fmacro.prefix.assign(pfile->out.base + fmacro.offset, out);
            out = pfile->out.base + fmacro.offset;
            fmacro.args[0] = fmacro.offset;
          }
        } else if (lex_state == ls_predicate) {
          lex_state = ls_answer;
        } else if (lex_state == ls_defined) {
          lex_state = ls_defined_close;
        }
      }
      break;

    case ',':
      if (quote == 0 && lex_state == ls_fun_close && paren_depth == 1)
        save_argument(fmacro, static_cast<size_t>(out - pfile->out.base));
      break;

    case ')':
      if (quote == 0) {
        --paren_depth;
        if (lex_state == ls_fun_close && paren_depth == 0) {
          cpp_macro *invoked = fmacro.node->value.macro;
          invoked->used = true;
          lex_state = ls_none;
          save_argument(fmacro, static_cast<size_t>(out - pfile->out.base));
          if (fmacro.argc == 1 && invoked->paramc == 0 && out == pfile->out.base + fmacro.offset + 1) fmacro.argc = 0;
          if (_cpp_arguments_ok(pfile, invoked, fmacro.node, fmacro.argc)) {
            pfile->out.cur = pfile->out.base + fmacro.offset;
            context->cur = cur;
            replace_args_and_push(pfile, fmacro);
            budget.push(pfile, fmacro.offset, fmacro.line);
            new_context();
            check_budget();
            continue;
          }
          out = restore_invocation(pfile, fmacro, out);
          ++budget.errors;
          check_budget();
        } else if (lex_state == ls_answer || lex_state == ls_defined_close) {
          lex_state = ls_none;
        }
      }
      break;

    case '#':
      if (cur - 1 == start_of_input_line && pfile->context->prev == nullptr && !pfile->state.in_directive) {
        pfile->out.cur = out;
        const directive_start start = try_directive(pfile, cur);
        out = pfile->out.cur;
        if (start.null_directive) {
          pfile->buffer->need_line = true;
          increment_line(pfile);
          result = false;
          goto done;
        }
        if (start.handled) {
          result = false;
          goto done;
        }
      }
      if (pfile->state.in_expression) {
        lex_state = ls_hash;
        continue;
      }
      break;

    default:
      if (is_idstart(c) && !pfile->state.skipping && !budget.spent && (quote == 0 || macro != nullptr)) {
        unsigned char *const out_start = out - 1;
        pfile->out.cur = out_start;
        context->cur = cur - 1;
        cpp_hashnode *node = lex_identifier(pfile, cur - 1);
        out = pfile->out.cur;
        cur = context->cur;
        if (node->type == NT_MACRO && (lex_state == ls_none || lex_state == ls_fun_open) &&
            !pfile->state.prevent_expansion) {
          pfile->mi_valid = false;
          if (fun_like_macro(node)) {
            maybe_start_funlike(pfile, node, out_start, fmacro);
            lex_state = ls_fun_open;
            fmacro.line = pfile->line_table->highest_line();
            continue;
          }
          if (!recursive_macro(pfile, node)) {
            pfile->out.cur = out_start;
            push_replacement_text(pfile, node);
            budget.push(pfile, static_cast<size_t>(out_start - pfile->out.base), pfile->line_table->highest_line());
            lex_state = ls_none;
            new_context();
            check_budget();
            continue;
          }
          ++budget.errors;
          check_budget();
        } else if (macro != nullptr && (node->flags & HN_MACRO_ARG)) {
          // A parameter in a definition's text: the text so far becomes a block.
          pfile->out.cur = out_start;
          save_replacement_text(pfile, macro, node->value.arg_index);
          out = pfile->out.base;
        } else if (lex_state == ls_hash) {
          lex_state = ls_predicate;
          continue;
        } else if (pfile->state.in_expression && node == pfile->spec_nodes.n_defined) {
          lex_state = ls_defined;
          continue;
        }
      }
      break;
    }

    // Any other character ends angle-bracket quoting and the include-guard candidate.
    header_ok = false;
    if (!pfile->state.in_directive) pfile->mi_valid = false;
    if (lex_state == ls_fun_open || lex_state == ls_hash || lex_state == ls_predicate || lex_state == ls_defined)
      lex_state = ls_none;
  }

done:
  if (lex_state == ls_fun_close) {
    cpp_error_with_line(pfile, CPP_DL_ERROR, fmacro.line, 0, "unterminated argument list invoking macro \"%s\"",
                        fmacro.node->name());
    pfile->out.cur = restore_invocation(pfile, fmacro, pfile->out.cur);
  }
  return result;
}

bool _cpp_read_logical_line_trad(cpp_reader *pfile) {
  do {
    if (pfile->buffer == nullptr) return false;
    if (pfile->buffer->need_line && !_cpp_get_fresh_line(pfile)) return false;
    if (pfile->buffer == nullptr) return false;
  } while (!_cpp_scan_out_logical_line(pfile, nullptr) || pfile->state.skipping);
  // A line that ran to the end of the input while looking for a macro's "(" is still a line.
  return true;
}

bool _cpp_create_trad_definition(cpp_reader *pfile, cpp_macro *macro) {
  cpp_context *context = pfile->context;
  check_output_buffer(pfile, 0);
  pfile->out.cur = pfile->out.base;
  context->cur = pfile->buffer->cur;
  context->rlimit = pfile->buffer->rlimit;
  check_output_buffer(pfile, static_cast<size_t>(context->rlimit - context->cur));

  bool ok = true;
  if (*context->cur == '(') {
    ok = scan_parameters(pfile, macro);
    if (ok) macro->fun_like = true;
  }
  pfile->buffer->cur = skip_whitespace(pfile, context->cur, pfile->opts.discard_comments_in_macro_exp);
  ++pfile->state.prevent_expansion;
  _cpp_scan_out_logical_line(pfile, ok ? macro : nullptr);
  --pfile->state.prevent_expansion;
  if (!ok) return false;

  unsigned char *limit = pfile->out.cur;
  while (limit > pfile->out.base && is_space(limit[-1])) --limit;
  pfile->out.cur = limit;
  save_replacement_text(pfile, macro, 0);
  return true;
}

bool _cpp_expansions_different_trad(const cpp_macro &macro1, const cpp_macro &macro2) {
  char quote1 = 0, quote2 = 0;
  if (macro1.paramc == 0)
    return canonicalize_text(std::string_view(macro1.text).substr(0, macro1.count), quote1) !=
           canonicalize_text(std::string_view(macro2.text).substr(0, macro2.count), quote2);
  for (size_t index = 0; index < macro1.blocks.size() && index < macro2.blocks.size(); ++index) {
    const trad_block &b1 = macro1.blocks[index], &b2 = macro2.blocks[index];
    if (b1.arg_index != b2.arg_index) return true;
    if (canonicalize_text(b1.text, quote1) != canonicalize_text(b2.text, quote2)) return true;
    if (b1.arg_index == 0) return false;
  }
  return true;
}

size_t _cpp_replacement_text_len(const cpp_macro &macro) {
  if (macro.paramc == 0) return macro.count;
  size_t length = 0;
  for (const trad_block &block : macro.blocks) {
    length += block.text.size();
    if (block.arg_index != 0) length += macro.params[block.arg_index - 1]->name().size();
  }
  return length;
}

void _cpp_copy_replacement_text(const cpp_macro &macro, std::string &out) {
  if (macro.paramc == 0) {
    out.append(macro.text, 0, macro.count);
    return;
  }
  for (const trad_block &block : macro.blocks) {
    out += block.text;
    if (block.arg_index != 0) out += macro.params[block.arg_index - 1]->name();
  }
}

void _cpp_overlay_buffer(cpp_reader *pfile, const unsigned char *start, size_t length) {
  cpp_buffer *buffer = pfile->buffer;
  pfile->overlaid_buffer = buffer;
  pfile->saved_cur = buffer->cur;
  pfile->saved_rlimit = buffer->rlimit;
  pfile->saved_line_base = buffer->next_line;
  buffer->need_line = false;
  buffer->cur = start;
  buffer->line_base = start;
  buffer->rlimit = start + length;
  // The notes point into the buffer's own text; the overlay has only an end that is never reached.
  pfile->saved_notes.swap(buffer->notes);
  pfile->saved_cur_note = buffer->cur_note;
  buffer->notes.assign(1, _cpp_line_note{start + length + 1, '\n'});
  buffer->cur_note = 0;
}

void _cpp_remove_overlay(cpp_reader *pfile) {
  cpp_buffer *buffer = pfile->overlaid_buffer;
  if (buffer == nullptr) return;
  buffer->cur = pfile->saved_cur;
  buffer->rlimit = pfile->saved_rlimit;
  buffer->next_line = pfile->saved_line_base;
  buffer->need_line = true;
  buffer->notes.swap(pfile->saved_notes);
  buffer->cur_note = pfile->saved_cur_note;
  pfile->overlaid_buffer = nullptr;
}

void prepare_directive_trad(cpp_reader *pfile) {
  if (!directive_is(pfile, T_DEFINE)) {
    const bool no_expand = pfile->directive != nullptr && !(pfile->directive->flags & DIR_EXPAND);
    const bool was_skipping = pfile->state.skipping;
    pfile->state.in_expression = directive_is(pfile, T_IF) || directive_is(pfile, T_ELIF);
    if (pfile->state.in_expression) pfile->state.skipping = false;
    if (no_expand) ++pfile->state.prevent_expansion;
    _cpp_scan_out_logical_line(pfile, nullptr);
    if (no_expand) --pfile->state.prevent_expansion;
    pfile->state.skipping = was_skipping;
    // The directive's handlers lex the scanned text, which ends with a newline like any line.
    *pfile->out.cur = '\n';
    _cpp_overlay_buffer(pfile, pfile->out.base, static_cast<size_t>(pfile->out.cur - pfile->out.base));
  }
  // The ISO expander must not expand anything of it again.
  ++pfile->state.prevent_expansion;
}
