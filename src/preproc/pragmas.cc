// Pragmas: the registry that the preprocessor and its client fill, the dispatch of a pragma line, the _Pragma
// operator, and the built-in pragmas.
#include "preproc/pragmas.h"

#include "preproc/diagnostics.h"
#include "preproc/directives.h"
#include "preproc/lexer.h"
#include "preproc/macro_definitions.h"
#include "preproc/macro_expansion.h"

namespace {

pragma_entry *lookup_pragma_entry(pragma_entry *chain, const cpp_hashnode *node) {
  for (; chain != nullptr; chain = chain->next)
    if (chain->pragma == node) return chain;
  return nullptr;
}

// Puts a blank entry at the head of the chain, so chains run from newest to oldest. The caller
// must still fill in the node and the value of u.
pragma_entry *new_pragma_entry(cpp_reader *pfile, pragma_entry **chain) {
  pragma_entry *entry = pfile->hash_ob.make<pragma_entry>();
  entry->next = *chain;
  *chain = entry;
  return entry;
}

// Returns a new entry whose u the caller must set, or null once the conflict has been reported.
// The namespace entry is created on first use and shared by later registrations.
pragma_entry *register_pragma_1(cpp_reader *pfile, std::string_view space, std::string_view name,
                                bool allow_name_expansion) {
  pragma_entry **chain = &pfile->pragmas;
  if (!space.empty()) {
    const cpp_hashnode *node = cpp_lookup(pfile, space);
    pragma_entry *entry = lookup_pragma_entry(*chain, node);
    if (entry == nullptr) {
      entry = new_pragma_entry(pfile, chain);
      entry->pragma = node;
      entry->is_nspace = true;
      entry->allow_expansion = allow_name_expansion;
      // Makes u hold an entry pointer, the head of an empty chain; the std::get below would throw
      // if it held another alternative.
      entry->u = static_cast<pragma_entry *>(nullptr);
    } else if (!entry->is_nspace) {
      cpp_error(pfile, CPP_DL_ICE, "registering \"%s\" as both a pragma and a pragma namespace", space);
      return nullptr;
    } else if (entry->allow_expansion != allow_name_expansion) {
      cpp_error(pfile, CPP_DL_ICE, "registering pragmas in namespace \"%s\" with mismatched name expansion", space);
      return nullptr;
    }
    // Points into the entry itself, so that adding to the chain updates the namespace's own head.
    chain = &std::get<pragma_entry *>(entry->u);
  } else if (allow_name_expansion) {
    // do_pragma reads the first name with expansion off and can lift that only after finding a
    // namespace, so such a request could not be honoured.
    cpp_error(pfile, CPP_DL_ICE, "registering pragma \"%s\" with name expansion and no namespace", name);
    return nullptr;
  }

  const cpp_hashnode *node = cpp_lookup(pfile, name);
  pragma_entry *entry = lookup_pragma_entry(*chain, node);
  if (entry == nullptr) {
    entry = new_pragma_entry(pfile, chain);
    entry->pragma = node;
    return entry;
  }
  if (entry->is_nspace)
    cpp_error(pfile, CPP_DL_ICE, "registering \"%s\" as both a pragma and a pragma namespace", name);
  else if (!space.empty())
    cpp_error(pfile, CPP_DL_ICE, "#pragma %s %s is already registered", space, name);
  else
    cpp_error(pfile, CPP_DL_ICE, "#pragma %s is already registered", name);
  return nullptr;
}

void register_pragma_internal(cpp_reader *pfile, std::string_view space, std::string_view name,
                              void (*handler)(cpp_reader *)) {
  if (pragma_entry *entry = register_pragma_1(pfile, space, name, false)) {
    entry->is_internal = true;
    entry->u = pragma_handler(handler);
  }
}

/// `( string )`, expanded; an end of line met on the way is given back.
const cpp_token *get__Pragma_string(cpp_reader *pfile) {
  // Each token must be of the expected kind, and the first that is not ends the attempt with null.
  // That token stays consumed unless it was the end of the line.
  const auto next = [&] {
    const cpp_token *token = get_token_no_padding(pfile);
    if (token->type == CPP_EOF) _cpp_backup_tokens(pfile, 1);
    return token;
  };
  if (next()->type != CPP_OPEN_PAREN) return nullptr;
  const cpp_token *string = next();
  switch (string->type) {
  case CPP_STRING:
  case CPP_WSTRING:
  case CPP_STRING16:
  case CPP_STRING32:
  case CPP_UTF8STRING: break;
  default: return nullptr;
  }
  if (next()->type != CPP_CLOSE_PAREN) return nullptr;
  return string;
}

/// The text inside a string literal: an "L" prefix, else one leading character, and the quotes go; a backslash before
/// a backslash or a double quote is dropped.
std::string destringize(const cpp_string &in) {
  const std::string_view text = in.view();
  std::string out;
  if (text.size() < 2) return out;
  // For L"a" reading starts at index 2 and stops before index 3, the closing quote.
  size_t at = 1 + (text[0] == 'L' ? 1 : 0);
  const size_t limit = text.size() - 1;
  while (at < limit) {
    // Skips just the backslash; the character after it is then copied without being looked at
    // again, so two backslashes become one. Other escapes such as \n stay as two characters, since
    // the result is source text to be lexed or a macro's name.
    if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == '\\' || text[at + 1] == '"')) ++at;
    out += text[at++];
  }
  return out;
}

/// The location of the last token read.
source_location last_token_location(cpp_reader *pfile) {
  const cpp_token *token = previous_token(pfile);
  return token != nullptr ? token->src_loc : pfile->directive_line;
}

// Used by push_macro and pop_macro. The line is consumed to its end whether or not a name was
// found.
std::optional<std::string> pragma_macro_name(cpp_reader *pfile, std::string_view pragma) {
  const cpp_token *string = get__Pragma_string(pfile);
  if (string == nullptr) {
    cpp_error_with_line(pfile, CPP_DL_ERROR, last_token_location(pfile), 0, "invalid #pragma %s directive", pragma);
    check_eol(pfile, false);
    skip_rest_of_line(pfile);
    return std::nullopt;
  }
  // Copies the name out of the token before check_eol and skip_rest_of_line go on reading.
  std::string name = destringize(string->val.str);
  check_eol(pfile, false);
  skip_rest_of_line(pfile);
  return name;
}

void do_pragma_push_macro(cpp_reader *pfile) {
  const std::optional<std::string> name = pragma_macro_name(pfile, "push_macro");
  if (!name) return;
  // Saved macros live as long as the reader; a pop only unlinks its entry.
  def_pragma_macro *saved = pfile->hash_ob.make<def_pragma_macro>();
  saved->name = *name;
  saved->next = pfile->pushed_macros;
  cpp_hashnode *node = _cpp_lex_identifier(pfile, *name);
  // A built-in has no text to restore it from; it is saved as undefined.
  const bool builtin =
      (node->flags & HN_BUILTIN) && !(pfile->cb.user_builtin_macro && pfile->cb.user_builtin_macro(pfile, node));
  // A name that is no macro is recorded too, so that the matching pop removes a definition made in
  // between.
  if (node->type != NT_MACRO || builtin) {
    saved->is_undef = true;
  } else if (const std::optional<std::string_view> text = cpp_macro_definition(pfile, node)) {
    // pop_definition relies on this newline: it bounds the text handed to the buffer and ends the
    // name of a macro with neither parameters nor body.
    saved->definition = std::string(*text) + '\n';
    saved->line = node->value.macro->line;
    saved->syshdr = node->value.macro->syshdr;
    saved->used = node->value.macro->used;
  } else {
    saved->is_undef = true;
  }
  // Linked in at the head, and only once filled, so the newest save of a name is the first that
  // pop_macro finds.
  pfile->pushed_macros = saved;
}

void pop_definition(cpp_reader *pfile, const def_pragma_macro &saved) {
  cpp_hashnode *node = _cpp_lex_identifier(pfile, saved.name);
  if (pfile->cb.before_define) pfile->cb.before_define(pfile);
  // The undef hook and the unused-macro check need the old definition, so they come before it is
  // freed.
  if (node->type == NT_MACRO) {
    if (pfile->cb.undef) pfile->cb.undef(pfile, pfile->directive_line, node);
    if (pfile->opts.warn_unused_macros) _cpp_warn_if_unused_macro(pfile, node);
  }
  if (node->type != NT_VOID) _cpp_free_definition(node);
  // The name was undefined when pushed, and freeing the current definition has restored that.
  if (saved.is_undef || !saved.definition) return;

  const std::string &text = *saved.definition;
  // The saved text begins with the macro's name. For "N(x) x+1" the name ends at the parenthesis,
  // and "(x) x+1" is what gets lexed as the definition.
  const size_t name_length = text.find_first_of("( \n");
  cpp_hashnode *target = cpp_lookup(pfile, std::string_view(text).substr(0, name_length));
  // Clears what is left of the old state, poisoning included, before the definition is read in
  // again.
  target->type = NT_VOID;
  target->flags &= ~(HN_POISONED | HN_BUILTIN | HN_DISABLED | HN_USED);
  const std::string_view body = std::string_view(text).substr(name_length);
  cpp_buffer *buffer =
      cpp_push_buffer(pfile, reinterpret_cast<const unsigned char *>(body.data()), body.find('\n'), true);
  _cpp_clean_line(pfile);
  buffer->sysp = 1;
  const bool defined = _cpp_create_definition(pfile, target);
  // The buffer reads straight from the saved string, so it is popped before the function returns.
  _cpp_pop_buffer(pfile);
  if (!defined) return;
  // The macro was just created from a temporary buffer, so its original line, system-header status
  // and use mark are put back by hand. Without a successful definition there is no macro to write
  // to.
  target->value.macro->line = saved.line;
  target->value.macro->syshdr = saved.syshdr;
  target->value.macro->used = saved.used;
}

void do_pragma_pop_macro(cpp_reader *pfile) {
  const std::optional<std::string> name = pragma_macro_name(pfile, "pop_macro");
  if (!name) return;
  // Walks the links rather than the entries, so that the match can be unlinked at the head or in
  // the middle alike. Nested pushes of one name are undone newest first; a name that was not
  // pushed leaves everything as it is.
  for (def_pragma_macro **link = &pfile->pushed_macros; *link != nullptr; link = &(*link)->next) {
    if ((*link)->name != *name) continue;
    def_pragma_macro *saved = *link;
    *link = saved->next;
    pop_definition(pfile, *saved);
    return;
  }
}

void do_pragma_once(cpp_reader *pfile) {
  if (cpp_in_primary_file(pfile)) cpp_error(pfile, CPP_DL_WARNING, "#pragma once in main file");
  check_eol(pfile, false);
  // A buffer need not belong to a file. For _Pragma, destringize_and_run lends its buffer the
  // surrounding file, so that the right one is marked here.
  if (pfile->buffer->file != nullptr) _cpp_mark_file_once_only(pfile, pfile->buffer->file);
}

void do_pragma_poison(cpp_reader *pfile) {
  // Lets the line mention names that are already poisoned. Both ways out of the loop reach the
  // reset below.
  pfile->state.poisoned_ok = true;
  for (;;) {
    const cpp_token *token = _cpp_lex_token(pfile);
    if (token->type == CPP_EOF) break;
    if (token->type != CPP_NAME) {
      cpp_error(pfile, CPP_DL_ERROR, "invalid #pragma PELK poison directive");
      // Names before the bad token stay poisoned; those after it are not looked at.
      break;
    }
    cpp_hashnode *node = token->val.node.node;
    if (node->flags & HN_POISONED) continue;
    if (node->type == NT_MACRO) cpp_error(pfile, CPP_DL_WARNING, "poisoning existing macro \"%s\"", node->name());
    _cpp_free_definition(node);
    node->flags |= HN_POISONED | HN_DIAGNOSTIC;
  }
  pfile->state.poisoned_ok = false;
}

void do_pragma_system_header(cpp_reader *pfile) {
  if (cpp_in_primary_file(pfile)) {
    cpp_error(pfile, CPP_DL_WARNING, "#pragma system_header ignored outside include file");
    return;
  }
  // Trailing text is checked and skipped first, while the file still has its former status.
  check_eol(pfile, false);
  skip_rest_of_line(pfile);
  cpp_make_system_header(pfile, 1, 0);
}

void do_pragma_dependency(cpp_reader *pfile) {
  const std::optional<include_operand> operand = parse_include(pfile, nullptr);
  if (!operand) return;
  // Negative when the file is not found, positive when it is newer than the current one; zero
  // passes silently.
  const int ordering = _cpp_compare_file_date(pfile, operand->name, operand->angle_brackets);
  if (ordering < 0) {
    cpp_error(pfile, CPP_DL_WARNING, "cannot find source file %s", operand->name);
  } else if (ordering > 0) {
    cpp_error(pfile, CPP_DL_WARNING, "current file is older than %s", operand->name);
    if (cpp_get_token(pfile)->type != CPP_EOF) {
      _cpp_backup_tokens(pfile, 1);
      const source_location location = last_token_location(pfile);
      // Keeps macros in the trailing text unexpanded, so that the message shows it as written.
      ++pfile->state.prevent_expansion;
      const std::string rest = cpp_output_line_to_string(pfile, nullptr);
      --pfile->state.prevent_expansion;
      cpp_error_with_line(pfile, CPP_DL_WARNING, location, 0, "%s", rest);
    }
  }
}

void do_pragma_warning_or_error(cpp_reader *pfile, bool error) {
  const cpp_token *token = _cpp_lex_token(pfile);
  std::string text;
  // Another kind of token leaves the text empty, as do an empty string and one that cannot be
  // interpreted; the three share the error below.
  if (token->type == CPP_STRING) {
    const cpp_string strings[] = {token->val.str};
    if (!cpp_interpret_string_notranslate(pfile, strings, text, CPP_STRING)) text.clear();
    if (!text.empty() && text.back() == '\0') text.pop_back();
  }
  if (text.empty()) {
    cpp_error(pfile, CPP_DL_ERROR, "invalid \"#pragma PELK %s\" directive", error ? "error" : "warning");
    return;
  }
  // Passed as an argument, not as the format, so that a percent sign in the text is printed
  // literally.
  cpp_error(pfile, error ? CPP_DL_ERROR : CPP_DL_WARNING, "%s", text);
}

void do_pragma_warning(cpp_reader *pfile) { do_pragma_warning_or_error(pfile, false); }
void do_pragma_error(cpp_reader *pfile) { do_pragma_warning_or_error(pfile, true); }

/// Runs the pragma in the text of a _Pragma string, and pushes what it produced where the operator stood.
void destringize_and_run(cpp_reader *pfile, const cpp_string &in) {
  std::string text = destringize(in);
  // Measured before the newline is added: the buffer's length excludes it, but it is there just
  // past the end.
  const size_t length = text.size();
  text += '\n';

  // Lex from the new buffer alone, so that skipping the line cannot run past it.
  cpp_context *saved_context = pfile->context;
  cpp_token *saved_cur_token = pfile->cur_token;
  tokenrun *saved_cur_run = pfile->cur_run;
  auto *fresh = new cpp_context;
  pfile->context = fresh;

  cpp_buffer *buffer = cpp_push_buffer(pfile, reinterpret_cast<const unsigned char *>(text.data()), length, true);
  if (buffer->prev != nullptr) buffer->file = buffer->prev->file;
  start_directive(pfile);
  _cpp_clean_line(pfile);
  const directive *saved_directive = pfile->directive;
  pfile->directive = &directive_row(T_PRAGMA);
  do_pragma(pfile);
  end_directive(pfile, true);
  pfile->directive = saved_directive;

  std::vector<cpp_token> tokens{pfile->directive_result};
  if (pfile->directive_result.type == CPP_PRAGMA) {
    tokens.reserve(50);
    do {
      tokens.push_back(*cpp_get_token(pfile));
      // Macros have already been expanded when the pragma allowed it.
      tokens.back().flags |= TF_NO_EXPAND;
    } while (tokens.back().type != CPP_PRAGMA_EOL);
  } else if (pfile->cb.line_change) {
    pfile->cb.line_change(pfile, pfile->cur_token, 0);
  }

  // The file was borrowed from the buffer below, so it is detached before this buffer is popped.
  buffer->file = nullptr;
  _cpp_pop_buffer(pfile);
  // The fresh context and the records that were used above it.
  for (cpp_context *record = fresh; record != nullptr;) {
    cpp_context *next = record->next;
    delete record;
    record = next;
  }
  pfile->context = saved_context;
  pfile->cur_token = saved_cur_token;
  pfile->cur_run = saved_cur_run;

  // The vector dies with this function while the pushed context is read later, so the tokens move
  // to the reader's own storage.
  const std::span<cpp_token> kept = pfile->hash_ob.copy_array(std::span<const cpp_token>(tokens));
  // Must follow the restoring of the context; pushed earlier, the tokens would sit on top of the
  // deleted one.
  _cpp_push_token_context(pfile, nullptr, kept.data(), static_cast<unsigned>(kept.size()));
}

void count_names(const pragma_entry *chain, std::vector<std::string> &names) {
  for (; chain != nullptr; chain = chain->next) {
    if (chain->is_nspace) count_names(std::get<pragma_entry *>(chain->u), names);
    names.emplace_back(chain->pragma->name());
  }
}

// Must walk in the same order as count_names, because names are matched by position. The index is
// shared across the recursion, and names.at throws if there are fewer names than entries.
void restore_names(cpp_reader *pfile, pragma_entry *chain, const std::vector<std::string> &names, size_t &next) {
  for (; chain != nullptr; chain = chain->next) {
    if (chain->is_nspace) restore_names(pfile, std::get<pragma_entry *>(chain->u), names, next);
    chain->pragma = cpp_lookup(pfile, names.at(next++));
  }
}

} // namespace

void cpp_register_pragma(cpp_reader *pfile, std::string_view space, std::string_view name, pragma_handler handler,
                         bool allow_expansion) {
  if (!handler) {
    cpp_error(pfile, CPP_DL_ICE, "registering pragma with NULL handler");
    return;
  }
  if (pragma_entry *entry = register_pragma_1(pfile, space, name, false)) {
    entry->allow_expansion = allow_expansion;
    entry->u = std::move(handler);
  }
}

void cpp_register_deferred_pragma(cpp_reader *pfile, std::string_view space, std::string_view name, unsigned ident,
                                  bool allow_expansion, bool allow_name_expansion) {
  if (pragma_entry *entry = register_pragma_1(pfile, space, name, allow_name_expansion)) {
    entry->is_deferred = true;
    entry->allow_expansion = allow_expansion;
    entry->u = ident;
  }
}

void _cpp_init_internal_pragmas(cpp_reader *pfile) {
  register_pragma_internal(pfile, {}, "once", do_pragma_once);
  register_pragma_internal(pfile, {}, "push_macro", do_pragma_push_macro);
  register_pragma_internal(pfile, {}, "pop_macro", do_pragma_pop_macro);
  register_pragma_internal(pfile, "PELK", "poison", do_pragma_poison);
  register_pragma_internal(pfile, "PELK", "system_header", do_pragma_system_header);
  register_pragma_internal(pfile, "PELK", "dependency", do_pragma_dependency);
  register_pragma_internal(pfile, "PELK", "warning", do_pragma_warning);
  register_pragma_internal(pfile, "PELK", "error", do_pragma_error);
}

void do_pragma(cpp_reader *pfile) {
  ++pfile->state.prevent_expansion;
  source_location first_location = unknown_location;
  const cpp_token *first = cpp_get_token_with_location(pfile, &first_location);
  // Kept by value, since reading the next token may reuse the storage behind the pointer.
  const cpp_token first_copy = *first;
  const cpp_token *token = first;
  unsigned count = 1;
  pragma_entry *entry = nullptr;
  if (first->type == CPP_NAME) {
    entry = lookup_pragma_entry(pfile->pragmas, first->val.node.node);
    if (entry != nullptr && entry->is_nspace) {
      const bool name_expansion = entry->allow_expansion;
      if (name_expansion) --pfile->state.prevent_expansion;
      token = cpp_get_token(pfile);
      entry = token->type == CPP_NAME ? lookup_pragma_entry(std::get<pragma_entry *>(entry->u), token->val.node.node)
                                      : nullptr;
      if (name_expansion) ++pfile->state.prevent_expansion;
      count = 2;
    }
  }

  if (entry != nullptr && entry->is_deferred) {
    cpp_token &result = pfile->directive_result;
    result.src_loc = first_location;
    result.type = CPP_PRAGMA;
    result.flags = first_copy.flags;
    result.val.pragma = std::get<unsigned>(entry->u);
    pfile->state.in_deferred_pragma = true;
    pfile->state.pragma_allow_expansion = entry->allow_expansion;
    // Without expansion, it stays prevented to the end of the line.
    if (!entry->allow_expansion) ++pfile->state.prevent_expansion;
  } else if (entry != nullptr) {
    if (pfile->cb.line_change) pfile->cb.line_change(pfile, &first_copy, 0);
    // Lifts the prevention while the handler reads its operands, and puts it back so that the
    // final decrement balances.
    if (entry->allow_expansion) --pfile->state.prevent_expansion;
    std::get<pragma_handler>(entry->u)(pfile);
    if (entry->allow_expansion) ++pfile->state.prevent_expansion;
  } else if (pfile->cb.def_pragma) {
    if (count == 1 || pfile->context->prev == nullptr) {
      _cpp_backup_tokens(pfile, count);
    } else {
      // Two tokens from a macro expansion cannot be given back; a context of copies stands for them.
      std::span<cpp_token> copies = pfile->hash_ob.make_array<cpp_token>(2);
      copies[0] = first_copy;
      copies[1] = *token;
      // Keeps the copies from being expanded when the client reads them.
      copies[0].flags |= TF_NO_EXPAND;
      copies[1].flags |= TF_NO_EXPAND;
      _cpp_push_token_context(pfile, nullptr, copies.data(), 2);
    }
    pfile->cb.def_pragma(pfile, pfile->directive_line);
  }
  --pfile->state.prevent_expansion;
}

int _cpp_do__Pragma(cpp_reader *pfile) {
  const cpp_token *string = get__Pragma_string(pfile);
  pfile->directive_result = cpp_token{};
  pfile->directive_result.type = CPP_PADDING;
  if (string == nullptr) {
    cpp_error(pfile, CPP_DL_ERROR, "_Pragma takes a parenthesized string literal");
    return 0;
  }
  destringize_and_run(pfile, string->val.str);
  return 1;
}

std::vector<std::string> _cpp_save_pragma_names(cpp_reader *pfile) {
  std::vector<std::string> names;
  count_names(pfile->pragmas, names);
  return names;
}

// Expects the list from _cpp_save_pragma_names with no registration in between, as a new entry
// would shift the positions. Looking the names up again gives entries the current nodes, without
// which lookup_pragma_entry would find no match.
void _cpp_restore_pragma_names(cpp_reader *pfile, std::vector<std::string> saved) {
  size_t next = 0;
  restore_names(pfile, pfile->pragmas, saved, next);
}
