// Macro expansion: the context stack, invocations and their arguments, substitution, stringizing, pasting, and the
// virtual locations that trace every expanded token back to its spelling and its definition.
#include "preproc/macro_expansion.h"

#include "preproc/diagnostics.h"
#include "preproc/directives.h"
#include "preproc/lexer.h"
#include "preproc/macro_definitions.h"
#include "preproc/pragmas.h"
#include "preproc/traditional.h"

#include "libquarn/output_stream.h"

#include <cstring>

/// Consistent data never gets here.
[[noreturn]] void cpp_inconsistency(std::string_view what) {
  standard_error().print("internal inconsistency in the macro expander: %s\n", what);
  standard_error().flush();
  std::abort();
}

namespace {

/// Beyond this depth of macro invocations inside arguments, arguments are no longer pre-expanded.
constexpr unsigned max_argument_expansion_depth = 256;

/// Expansions can grow exponentially with their depth; this keeps a few lines of input from exhausting memory and time.
constexpr size_t max_expansion_work = size_t{1} << 22;

/// Entering a macro costs a map of locations and tokens of its own, as much as this many tokens read.
constexpr size_t macro_entry_work = 32;

/// Counts `tokens` against the current outermost expansion; false, with the error given once, when it is too large.
bool charge_expansion(cpp_reader *pfile, size_t tokens) {
  if (pfile->expansion_stopped) return false;
  pfile->expansion_work += tokens;
  if (pfile->expansion_work <= max_expansion_work) return true;
  cpp_error_with_line(pfile, CPP_DL_ERROR, pfile->invocation_location, 0, "macro expansion too large");
  pfile->expansion_stopped = true;
  return false;
}

/// The tokens of one invocation's arguments, each followed by the reader's `eof`, and their expansions likewise,
/// with locations beside them when locations are tracked. Pointers into them are taken once they are complete.
struct argument_storage {
  std::vector<const cpp_token *> tokens, expanded;
  std::vector<source_location> locations, expanded_locations;
};

/// One collected argument: where its tokens and its expansion lie in the storage, counts without the `eof`.
struct macro_arg {
  size_t first = 0, count = 0;
  size_t expanded = 0, expanded_count = 0;
  const cpp_token *stringified = nullptr;
  /// An omitted rest argument, whose pasted comma is removed.
  bool absent = false;
  bool was_expanded = false;
};

cpp_hashnode *macro_of_context(const cpp_context *context) {
  if (context == nullptr) return nullptr;
  return context->mc != nullptr ? context->mc->macro_node : context->macro;
}

bool in_macro_expansion_p(const cpp_reader *pfile) {
  return pfile->about_to_expand_macro_p || macro_of_context(pfile->context) != nullptr;
}

/// Popped records stay linked behind the current context, to be used again.
cpp_context *next_context(cpp_reader *pfile) {
  cpp_context *context = pfile->context->next;
  if (context == nullptr) {
    context = new cpp_context;
    pfile->context->next = context;
  } else {
    cpp_context blank;
    blank.next = context->next;
    *context = blank;
  }
  context->prev = pfile->context;
  pfile->context = context;
  return context;
}

const cpp_token *padding_token(cpp_reader *pfile, const cpp_token *source) {
  cpp_token *result = _cpp_temp_token(pfile);
  result->type = CPP_PADDING;
  result->val.source = source;
  result->flags = 0;
  return result;
}

/// A scratch buffer holding `count` token pointers, followed by as many locations when locations are tracked.
_cpp_buff *tokens_buff_new(cpp_reader *pfile, size_t count, source_location **virt_locs) {
  count = std::max<size_t>(count, 1);
  const size_t pointers = count * sizeof(const cpp_token *);
  _cpp_buff *buff = _cpp_get_buff(pfile, pointers + (virt_locs != nullptr ? count * sizeof(source_location) : 0));
  if (virt_locs != nullptr) *virt_locs = reinterpret_cast<source_location *>(buff->base + pointers);
  return buff;
}

const cpp_token **buff_tokens(_cpp_buff *buff) { return reinterpret_cast<const cpp_token **>(buff->base); }

/// The token pointers and locations of an expansion being built.
struct expansion_output {
  _cpp_buff *buff = nullptr;
  source_location *virt_locs = nullptr;
  size_t count = 0;

  const cpp_token **tokens() const { return buff_tokens(buff); }
  void add(const cpp_token *token, source_location virt_loc, source_location parm_def_loc, line_map_macro *map,
           unsigned index) {
    if (virt_locs != nullptr) {
      if (map != nullptr) virt_loc = map->linemap_add_macro_token(index, {virt_loc, parm_def_loc});
      virt_locs[count] = virt_loc;
    }
    tokens()[count++] = token;
  }
};

bool reached_end_of_context(const cpp_context *context) {
  switch (context->tokens_kind) {
  case TOKENS_KIND_DIRECT: return context->first_token >= context->last_token;
  default: return context->first_ptr >= context->last_ptr;
  }
}

const cpp_token *consume_next_token_from_context(cpp_context *context, source_location *location) {
  switch (context->tokens_kind) {
  case TOKENS_KIND_DIRECT: {
    const cpp_token *token = context->first_token++;
    *location = token->src_loc;
    return token;
  }
  case TOKENS_KIND_INDIRECT: {
    const cpp_token *token = *context->first_ptr++;
    *location = token->src_loc;
    return token;
  }
  case TOKENS_KIND_EXTENDED: {
    const cpp_token *token = *context->first_ptr++;
    *location = *context->mc->cur_virt_loc++;
    return token;
  }
  }
  return nullptr;
}

void push_ptoken_context(cpp_reader *pfile, cpp_hashnode *macro, _cpp_buff *buff, const cpp_token **first,
                         unsigned count) {
  cpp_context *context = next_context(pfile);
  context->tokens_kind = TOKENS_KIND_INDIRECT;
  context->macro = macro;
  context->buff = buff;
  context->first_ptr = first;
  context->last_ptr = first + count;
}

/// Spells a string or character literal for a string: a backslash before every double quote and backslash.
void escape_literal(std::string &out, std::string_view spelling) { cpp_quote_string(out, spelling); }

bool is_quoted_literal(cpp_ttype type) {
  switch (type) {
  case CPP_STRING:
  case CPP_CHAR:
  case CPP_WSTRING:
  case CPP_WCHAR:
  case CPP_STRING32:
  case CPP_CHAR32:
  case CPP_STRING16:
  case CPP_CHAR16:
  case CPP_UTF8STRING: return true;
  default: return false;
  }
}

const cpp_token *new_string_token(cpp_reader *pfile, std::string_view text) {
  unsigned char *storage = _cpp_unaligned_alloc(pfile, text.size() + 1);
  std::memcpy(storage, text.data(), text.size());
  storage[text.size()] = '\0';
  cpp_token *token = _cpp_temp_token(pfile);
  token->type = CPP_STRING;
  token->val.str.len = static_cast<uint32_t>(text.size());
  token->val.str.text = storage;
  token->flags = 0;
  return token;
}

std::string spelling_of(cpp_reader *pfile, const cpp_token &token) {
  std::string text(cpp_token_len(token) + 1, '\0');
  auto *start = reinterpret_cast<unsigned char *>(text.data());
  text.resize(static_cast<size_t>(cpp_spell_token(pfile, token, start, true) - start));
  return text;
}

const cpp_token *stringify_arg(cpp_reader *pfile, const argument_storage &storage, const macro_arg &arg) {
  std::string text = "\"";
  const cpp_token *source = nullptr;
  unsigned backslash_count = 0;
  bool first = true;
  for (size_t index = 0; index < arg.count; ++index) {
    const cpp_token *token = storage.tokens[arg.first + index];
    if (token->type == CPP_PADDING) {
      if (source == nullptr || (!(source->flags & TF_PREV_WHITE) && token->val.source == nullptr))
        source = token->val.source;
      continue;
    }
    // A space where white space stood before the token, but never before the first.
    if (!first) {
      if (source == nullptr) source = token;
      if (source->flags & TF_PREV_WHITE) text += ' ';
    }
    source = nullptr;
    first = false;
    const std::string spelling = spelling_of(pfile, *token);
    if (is_quoted_literal(token->type))
      escape_literal(text, spelling);
    else
      text += spelling;
    if (token->type == CPP_OTHER && !spelling.empty() && spelling[0] == '\\')
      ++backslash_count;
    else
      backslash_count = 0;
  }
  // An odd number of backslashes at the end would escape the closing quote.
  if (backslash_count & 1) {
    cpp_error(pfile, CPP_DL_WARNING, "invalid string literal, ignoring final '\\'");
    text.pop_back();
  }
  text += '"';
  return new_string_token(pfile, text);
}

/// Reads tokens into the argument; false when the list ended without its ")".
struct collected_args {
  std::vector<macro_arg> args;
  argument_storage storage;
  std::vector<const cpp_token *> pragmas;
  bool ok = false;

  /// Empty, with the room of earlier invocations kept.
  void clear() {
    args.clear();
    storage.tokens.clear();
    storage.expanded.clear();
    storage.locations.clear();
    storage.expanded_locations.clear();
    pragmas.clear();
    ok = false;
  }
};

} // namespace

struct macro_argument_pool {
  std::vector<std::unique_ptr<collected_args>> levels;
  /// The levels in use.
  size_t depth = 0;
};

void macro_argument_pool_deleter::operator()(macro_argument_pool *pool) const { delete pool; }

std::unique_ptr<macro_argument_pool, macro_argument_pool_deleter> _cpp_new_argument_pool() {
  return std::unique_ptr<macro_argument_pool, macro_argument_pool_deleter>(new macro_argument_pool);
}

namespace {

void collect_pragma(cpp_reader *pfile, const cpp_token *token, std::vector<const cpp_token *> &pragmas,
                    const cpp_token *&last) {
  // The pragma token lives in the directive's result, which the next directive overwrites.
  cpp_token *copy = _cpp_temp_token(pfile);
  *copy = *token;
  token = copy;
  source_location ignored;
  for (;;) {
    pragmas.push_back(token);
    if (token->type == CPP_PRAGMA_EOL) break;
    token = cpp_get_token_with_location(pfile, &ignored);
    if (token->type == CPP_EOF) break;
  }
  pfile->state.parsing_args = 2;
  pfile->state.prevent_expansion = 1;
  last = token;
}

void collect_args(cpp_reader *pfile, cpp_hashnode *node, collected_args &result) {
  cpp_macro *macro = node->value.macro;
  const bool track = pfile->opts.track_macro_expansion != 0;
  argument_storage &storage = result.storage;
  storage.tokens.reserve(64);
  if (track) storage.locations.reserve(64);
  result.args.resize(std::max<unsigned>(macro->paramc, 1));
  const auto end_argument = [&](macro_arg &arg) {
    arg.count = storage.tokens.size() - arg.first;
    storage.tokens.push_back(&pfile->eof);
    if (track) storage.locations.push_back(pfile->eof.src_loc);
  };
  unsigned argc = 0;
  const cpp_token *token = nullptr;
  do {
    ++argc;
    macro_arg &arg = result.args[std::min<unsigned>(argc, result.args.size()) - 1];
    // Arguments beyond the parameters overwrite the last one before the count is refused.
    if (argc > result.args.size()) {
      storage.tokens.resize(arg.first);
      if (track) storage.locations.resize(arg.first);
    }
    arg = macro_arg{.first = storage.tokens.size()};
    unsigned depth = 0;
    for (;;) {
      source_location virt_loc;
      token = cpp_get_token_with_location(pfile, &virt_loc);
      if (token->type == CPP_PADDING) {
        if (storage.tokens.size() == arg.first) continue;
      } else if (token->type == CPP_OPEN_PAREN) {
        ++depth;
      } else if (token->type == CPP_CLOSE_PAREN) {
        if (depth-- == 0) break;
      } else if (token->type == CPP_COMMA) {
        if (depth == 0 && !(macro->variadic && argc == macro->paramc)) break;
      } else if (token->type == CPP_EOF || (token->type == CPP_HASH && (token->flags & TF_BOL))) {
        break;
      } else if (token->type == CPP_PRAGMA) {
        collect_pragma(pfile, token, result.pragmas, token);
        if (token->type == CPP_EOF) break;
        continue;
      }
      storage.tokens.push_back(token);
      if (track) storage.locations.push_back(virt_loc);
    }
    while (storage.tokens.size() > arg.first && storage.tokens.back()->type == CPP_PADDING) {
      storage.tokens.pop_back();
      if (track) storage.locations.pop_back();
    }
    end_argument(arg);
  } while (token->type != CPP_CLOSE_PAREN && token->type != CPP_EOF);

  if (token->type == CPP_EOF) {
    // The end of a directive or of an argument's pre-expansion is still needed; an end of file is not given back.
    if (pfile->context->prev != nullptr || pfile->state.in_directive) _cpp_backup_tokens(pfile, 1);
    cpp_error(pfile, CPP_DL_ERROR, "unterminated argument list invoking macro \"%s\"", node->name());
    return;
  }
  if (argc == 1 && macro->paramc == 0 && result.args[0].count == 0) argc = 0;
  if (!_cpp_arguments_ok(pfile, macro, node, argc)) return;
  if (macro->variadic && (argc < macro->paramc || (argc == 1 && result.args[0].count == 0 && !pfile->opts.std))) {
    macro_arg &rest = result.args[macro->paramc - 1];
    if (argc < macro->paramc) {
      rest = macro_arg{.first = storage.tokens.size()};
      end_argument(rest);
    }
    rest.absent = true;
  }
  result.ok = true;
}

/// Reads the argument's tokens through the expander into the storage's expansions.
void expand_arg(cpp_reader *pfile, argument_storage &storage, macro_arg &arg) {
  arg.was_expanded = true;
  const bool track = pfile->opts.track_macro_expansion != 0;
  arg.expanded = storage.expanded.size();
  if (arg.count == 0 || pfile->argument_expansion_depth >= max_argument_expansion_depth) {
    // Beyond the limit the argument is substituted as it stands; rescanning expands it a level at a time.
    if (arg.count != 0 && !pfile->argument_depth_reported) {
      cpp_error(pfile, CPP_DL_ERROR,
                "macro invocations nested more than %u deep in arguments; the rest are not expanded before "
                "substitution",
                max_argument_expansion_depth);
      pfile->argument_depth_reported = true;
    }
    const auto from = storage.tokens.begin() + static_cast<ptrdiff_t>(arg.first);
    storage.expanded.insert(storage.expanded.end(), from, from + static_cast<ptrdiff_t>(arg.count + 1));
    if (track) {
      const auto locations = storage.locations.begin() + static_cast<ptrdiff_t>(arg.first);
      storage.expanded_locations.insert(storage.expanded_locations.end(), locations,
                                        locations + static_cast<ptrdiff_t>(arg.count + 1));
    }
    arg.expanded_count = arg.count;
    return;
  }
  const bool saved_warn_traditional = pfile->opts.cpp_warn_traditional;
  pfile->opts.cpp_warn_traditional = false;
  ++pfile->argument_expansion_depth;
  // Collection is over, so the argument's tokens no longer move.
  const cpp_token **tokens = storage.tokens.data() + arg.first;
  if (track)
    push_extended_tokens_context(pfile, macro_of_context(pfile->context), nullptr, storage.locations.data() + arg.first,
                                 tokens, static_cast<unsigned>(arg.count + 1));
  else
    push_ptoken_context(pfile, nullptr, nullptr, tokens, static_cast<unsigned>(arg.count + 1));
  if (storage.expanded.capacity() == 0) {
    storage.expanded.reserve(64);
    if (track) storage.expanded_locations.reserve(64);
  }
  for (;;) {
    source_location location;
    const cpp_token *token = cpp_get_token_with_location(pfile, &location);
    storage.expanded.push_back(token);
    if (track) storage.expanded_locations.push_back(location);
    if (token->type == CPP_EOF) break;
  }
  arg.expanded_count = storage.expanded.size() - arg.expanded - 1;
  _cpp_pop_context(pfile);
  if (--pfile->argument_expansion_depth == 0) pfile->argument_depth_reported = false;
  pfile->opts.cpp_warn_traditional = saved_warn_traditional;
}

/// A copy of the last output token that carries, or does not carry, paste-left as the occurrence does.
void copy_paste_flag(cpp_reader *pfile, const cpp_token **slot, const cpp_token &occurrence) {
  cpp_token *token = _cpp_temp_token(pfile);
  *token = **slot;
  if (occurrence.flags & TF_PASTE_LEFT)
    token->flags |= TF_PASTE_LEFT;
  else
    token->flags &= ~TF_PASTE_LEFT;
  *slot = token;
}

bool in_system_header_buffer(const cpp_reader *pfile) { return pfile->buffer && pfile->buffer->sysp != 0; }

/// The size of an expansion: its tokens, and the occurrences of arguments among them.
struct expansion_size {
  size_t total, occurrences;
};

/// The first pass over a replacement list makes what each occurrence of an argument needs (its spelling after "#",
/// its expansion where it is not pasted) and counts the tokens of the result.
expansion_size prepare_arguments(cpp_reader *pfile, const cpp_macro &macro, collected_args &collected) {
  const unsigned real_count = macro_real_token_count(macro);
  const cpp_token *const replacement = macro.tokens.data();
  size_t total = real_count, occurrences = 0;
  for (unsigned index = 0; index < real_count; ++index) {
    const cpp_token &src = replacement[index];
    if (src.type != CPP_MACRO_ARG) continue;
    total += 2;
    ++occurrences;
    macro_arg &arg = collected.args[src.val.macro_arg.arg_no - 1];
    if (src.flags & TF_STRINGIFY_ARG) {
      if (arg.stringified == nullptr) arg.stringified = stringify_arg(pfile, collected.storage, arg);
    } else if ((src.flags & TF_PASTE_LEFT) || (index != 0 && (replacement[index - 1].flags & TF_PASTE_LEFT))) {
      total = total + arg.count - 1;
    } else {
      if (!arg.was_expanded) expand_arg(pfile, collected.storage, arg);
      total = total + arg.expanded_count - 1;
    }
  }
  return {total, occurrences};
}

void replace_args(cpp_reader *pfile, cpp_hashnode *node, cpp_macro *macro, collected_args &collected,
                  source_location expansion_point) {
  std::vector<macro_arg> &args = collected.args;
  argument_storage &storage = collected.storage;
  const auto raw_tokens = [&](const macro_arg &arg) { return storage.tokens.data() + arg.first; };
  const auto expanded_tokens = [&](const macro_arg &arg) { return storage.expanded.data() + arg.expanded; };
  const auto raw_locations = [&](const macro_arg &arg) {
    return storage.locations.empty() ? nullptr : storage.locations.data() + arg.first;
  };
  const auto expanded_locations = [&](const macro_arg &arg) {
    return storage.expanded_locations.empty() ? nullptr : storage.expanded_locations.data() + arg.expanded;
  };
  const unsigned track = pfile->opts.track_macro_expansion;
  const unsigned real_count = macro_real_token_count(*macro);
  const cpp_token *const replacement = macro->tokens.data();

  const auto [total, occurrences] = prepare_arguments(pfile, *macro, collected);
  // The expansion ends here, empty; its context still ends the macro's disabled state when popped.
  if (!charge_expansion(pfile, total)) {
    push_ptoken_context(pfile, node, nullptr, nullptr, 0);
    return;
  }

  expansion_output out;
  out.buff = tokens_buff_new(pfile, total, track ? &out.virt_locs : nullptr);
  line_map_macro *map = nullptr;
  if (track) {
    const unsigned slots = static_cast<unsigned>(track > 1 ? total : real_count + 2 * occurrences);
    map = pfile->line_table->linemap_enter_macro(node, node->name(), expansion_point, slots);
  }
  const auto slot_of = [&](unsigned index, unsigned appended) { return track > 1 ? appended : index; };

  unsigned appended = 0;
  for (unsigned index = 0; index < real_count; ++index) {
    const cpp_token &src = replacement[index];
    if (src.type != CPP_MACRO_ARG) {
      out.add(&src, src.src_loc, src.src_loc, map, slot_of(index, appended));
      ++appended;
      continue;
    }
    macro_arg &arg = args[src.val.macro_arg.arg_no - 1];
    const bool after_paste = index != 0 && (replacement[index - 1].flags & TF_PASTE_LEFT);
    const cpp_token **paste_flag = nullptr;
    const cpp_token *const *from;
    const source_location *from_locs;
    unsigned from_count;
    if (src.flags & TF_STRINGIFY_ARG) {
      from = &arg.stringified, from_locs = nullptr, from_count = 1;
    } else if (src.flags & TF_PASTE_LEFT) {
      from = raw_tokens(arg), from_locs = raw_locations(arg), from_count = static_cast<unsigned>(arg.count);
    } else if (after_paste) {
      from = raw_tokens(arg), from_locs = raw_locations(arg), from_count = static_cast<unsigned>(arg.count);
      if (out.count != 0) {
        const cpp_token **last = &out.tokens()[out.count - 1];
        if ((*last)->type == CPP_COMMA && macro->variadic && src.val.macro_arg.arg_no == macro->paramc) {
          // `, ## rest`: an omitted rest argument takes the comma with it; otherwise the comma is not pasted.
          if (arg.absent)
            --out.count;
          else
            paste_flag = last;
        } else if (from_count == 0) {
          paste_flag = last;
        }
      }
    } else {
      from = expanded_tokens(arg), from_locs = expanded_locations(arg),
      from_count = static_cast<unsigned>(arg.expanded_count);
    }

    if ((!pfile->state.in_directive || pfile->state.directive_wants_padding) && index != 0 && !after_paste) {
      const cpp_token *padding = padding_token(pfile, &src);
      out.add(padding, padding->src_loc, padding->src_loc, nullptr, slot_of(index, appended));
    }
    if (from_count != 0) {
      for (unsigned at = 0; at < from_count; ++at) {
        const source_location spelling = from_locs != nullptr && track ? from_locs[at] : from[at]->src_loc;
        out.add(from[at], spelling, src.src_loc, map, slot_of(index, track > 1 ? appended + at : appended));
      }
      if (src.flags & TF_PASTE_LEFT) paste_flag = &out.tokens()[out.count - 1];
    } else if (pfile->opts.cpp_pedantic && !pfile->opts.c99 && !macro->syshdr && !in_system_header_buffer(pfile)) {
      cpp_error(pfile, CPP_DL_PEDWARN,
                "invoking macro %s argument %d: empty macro arguments are undefined in ISO C90 and ISO C++98",
                node->name(), src.val.macro_arg.arg_no);
    }
    if (!pfile->state.in_directive && !(src.flags & TF_PASTE_LEFT))
      out.add(&pfile->avoid_paste, pfile->avoid_paste.src_loc, pfile->avoid_paste.src_loc, nullptr,
              slot_of(index, appended));
    if (paste_flag != nullptr) copy_paste_flag(pfile, paste_flag, src);
    appended += from_count;
  }

  if (track)
    push_extended_tokens_context(pfile, node, out.buff, out.virt_locs, out.tokens(), static_cast<unsigned>(out.count));
  else
    push_ptoken_context(pfile, node, out.buff, out.tokens(), static_cast<unsigned>(out.count));
  pfile->line_table->num_macro_tokens += static_cast<int64_t>(out.count);
}

/// Reads on past padding for the macro's "("; gives back what is not one.
bool funlike_invocation_p(cpp_reader *pfile, cpp_hashnode *node, collected_args &collected) {
  const cpp_token *padding = nullptr;
  const cpp_token *token;
  for (;;) {
    source_location ignored;
    token = cpp_get_token_with_location(pfile, &ignored);
    if (token->type != CPP_PADDING) break;
    if (padding == nullptr || (!(padding->flags & TF_PREV_WHITE) && token->val.source == nullptr)) padding = token;
  }
  if (token->type == CPP_OPEN_PAREN) {
    pfile->state.parsing_args = 2;
    collect_args(pfile, node, collected);
    return collected.ok;
  }
  // An end of file is never given back.
  if (token->type != CPP_EOF || token == &pfile->eof) {
    _cpp_backup_tokens(pfile, 1);
    if (padding != nullptr) _cpp_push_token_context(pfile, nullptr, padding, 1);
  }
  return false;
}

void push_object_like(cpp_reader *pfile, cpp_hashnode *node, cpp_macro *macro, source_location location) {
  const unsigned count = macro_real_token_count(*macro);
  if (pfile->opts.track_macro_expansion == 0) {
    _cpp_push_token_context(pfile, node, macro->tokens.data(), count);
    pfile->line_table->num_macro_tokens += count;
    return;
  }
  expansion_output out;
  out.buff = tokens_buff_new(pfile, count, &out.virt_locs);
  line_map_macro *map = pfile->line_table->linemap_enter_macro(node, node->name(), location, count);
  for (unsigned index = 0; index < count; ++index) {
    const cpp_token &token = macro->tokens[index];
    out.add(&token, token.src_loc, token.src_loc, map, index);
  }
  push_extended_tokens_context(pfile, node, out.buff, out.virt_locs, out.tokens(), count);
  pfile->line_table->num_macro_tokens += count;
}

int builtin_macro(cpp_reader *pfile, cpp_hashnode *node);

/// The argument storage of one invocation, taken from the reader's pool and given back, emptied, at the end of the
/// invocation.
class argument_lease {
public:
  explicit argument_lease(cpp_reader *pfile) : pool_(*pfile->argument_pool) {
    if (pool_.depth == pool_.levels.size()) pool_.levels.push_back(std::make_unique<collected_args>());
    args = pool_.levels[pool_.depth++].get();
  }
  argument_lease(const argument_lease &) = delete;
  argument_lease &operator=(const argument_lease &) = delete;
  ~argument_lease() {
    args->clear();
    --pool_.depth;
  }

  collected_args *args;

private:
  macro_argument_pool &pool_;
};

/// 0: the name stays; 1: the expansion is pushed; 2: pragma tokens were pushed in front of it. Kept out of the
/// loop that reads tokens, whose common case should not pay for this one's registers and stack.
[[gnu::noinline]] int enter_macro_context(cpp_reader *pfile, cpp_hashnode *node, const cpp_token *name,
                                          source_location location) {
  pfile->mi_valid = false;
  pfile->state.angled_headers = false;
  pfile->about_to_expand_macro_p = true;
  struct reset {
    cpp_reader *pfile;
    ~reset() { pfile->about_to_expand_macro_p = false; }
  } reset_on_return{pfile};

  if ((node->flags & HN_BUILTIN) && !(node->flags & HN_USED)) {
    node->flags |= HN_USED;
    if (!(pfile->cb.user_builtin_macro && pfile->cb.user_builtin_macro(pfile, node)) && pfile->cb.used_define)
      pfile->cb.used_define(pfile, pfile->directive_line, node);
  }
  if (node->flags & HN_BUILTIN) return builtin_macro(pfile, node);

  cpp_macro *macro = node->value.macro;
  // Invocations nest while arguments are expanded; each level keeps its storage for the next invocation at that level.
  std::optional<argument_lease> lease;
  if (macro->fun_like) {
    lease.emplace(pfile);
    collected_args &collected = *lease->args;
    ++pfile->state.prevent_expansion;
    ++pfile->keep_tokens;
    pfile->state.parsing_args = 1;
    const bool invoked = funlike_invocation_p(pfile, node, collected);
    pfile->state.parsing_args = 0;
    --pfile->keep_tokens;
    --pfile->state.prevent_expansion;
    if (!invoked) {
      if (pfile->opts.cpp_warn_traditional && !macro->syshdr)
        cpp_warning(pfile, CPP_W_TRADITIONAL, "function-like macro \"%s\" must be used with arguments in traditional C",
                    node->name());
      return 0;
    }
    if (macro->paramc > 0) replace_args(pfile, node, macro, collected, location);
  }

  node->flags |= HN_DISABLED;
  if (!(node->flags & HN_USED)) {
    node->flags |= HN_USED;
    if (pfile->cb.used_define) pfile->cb.used_define(pfile, pfile->directive_line, node);
  }
  if (pfile->cb.used) pfile->cb.used(pfile, location, node);
  macro->used = true;

  if (macro->paramc == 0) push_object_like(pfile, node, macro, location);

  if (lease && !lease->args->pragmas.empty()) {
    if (!pfile->state.in_directive) _cpp_push_token_context(pfile, nullptr, padding_token(pfile, name), 1);
    // Each pragma, from its token to its end, goes in front of the expansion as it was met.
    const std::vector<const cpp_token *> &pragmas = lease->args->pragmas;
    _cpp_buff *buff = tokens_buff_new(pfile, pragmas.size(), nullptr);
    std::copy(pragmas.begin(), pragmas.end(), buff_tokens(buff));
    push_ptoken_context(pfile, nullptr, buff, buff_tokens(buff), static_cast<unsigned>(pragmas.size()));
    return 2;
  }
  return 1;
}

} // namespace

// The built-in macros.

void cpp_quote_string(std::string &out, std::string_view text) {
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
}

namespace {

int builtin_macro(cpp_reader *pfile, cpp_hashnode *node) {
  if (node->value.builtin == BT_PRAGMA) {
    if (pfile->state.in_directive) return 0;
    // A malformed operator has been reported, and it is consumed with what was read of it. Its operand may run onto
    // later lines; the token slots of this one, the name among them, must stay.
    ++pfile->keep_tokens;
    _cpp_do__Pragma(pfile);
    --pfile->keep_tokens;
    return 1;
  }
  std::string text = _cpp_builtin_macro_text(pfile, node);
  text += '\n';
  cpp_push_buffer(pfile, reinterpret_cast<const unsigned char *>(text.data()), text.size() - 1, true);
  _cpp_clean_line(pfile);
  pfile->cur_token = _cpp_temp_token(pfile);
  cpp_token *token = _cpp_lex_direct(pfile);
  if (pfile->buffer->cur != pfile->buffer->rlimit)
    cpp_error(pfile, CPP_DL_ICE, "invalid built-in macro \"%s\"", node->name());
  _cpp_pop_buffer(pfile);
  _cpp_push_token_context(pfile, nullptr, token, 1);
  return 1;
}

void paste_all_tokens(cpp_reader *pfile, const cpp_token *lhs);

} // namespace

namespace {

/// A copy of a name of a macro being expanded, which marks it as never to be expanded.
[[gnu::noinline]] const cpp_token *never_expanded(cpp_reader *pfile, const cpp_token *name) {
  cpp_token *copy = _cpp_temp_token(pfile);
  *copy = *name;
  copy->flags |= TF_NO_EXPAND;
  return copy;
}

/// The macro that the client chooses for a conditional macro's name, or none.
[[gnu::noinline]] cpp_hashnode *macro_to_expand(cpp_reader *pfile, const cpp_token *name) {
  if (!pfile->cb.macro_to_expand) return nullptr;
  const cpp_token *next = cpp_peek_token(pfile, 0);
  const bool white = next->type == CPP_PADDING || (next->flags & TF_PREV_WHITE);
  cpp_hashnode *chosen = pfile->cb.macro_to_expand(pfile, name);
  if (chosen == nullptr) {
    const cpp_token *now = cpp_peek_token(pfile, 0);
    if (white && now->type != CPP_PADDING && !(now->flags & TF_PREV_WHITE))
      _cpp_push_token_context(pfile, nullptr, padding_token(pfile, now), 1);
  }
  return chosen;
}

} // namespace

const cpp_token *cpp_get_token_with_location(cpp_reader *pfile, source_location *location) {
  const bool saved_about_to_expand = pfile->about_to_expand_macro_p;
  const cpp_token *result;
  source_location virt_loc = unknown_location;
  for (;;) {
    cpp_context *context = pfile->context;
    if (context->prev == nullptr) {
      result = _cpp_lex_token(pfile);
      virt_loc = result->src_loc;
      // Back in the file with no macro about to be expanded, the last outermost expansion is over.
      if (!pfile->about_to_expand_macro_p) {
        pfile->expansion_work = 0;
        pfile->expansion_stopped = false;
      }
    } else if (!reached_end_of_context(context)) {
      result = consume_next_token_from_context(context, &virt_loc);
      // What is left of an expansion that grew too large is dropped, but the ends of arguments are still needed.
      if (pfile->expansion_stopped && result->type != CPP_EOF) continue;
      ++pfile->expansion_work;
      if (result->flags & TF_PASTE_LEFT) {
        paste_all_tokens(pfile, result);
        if (pfile->state.in_directive) continue;
        result = padding_token(pfile, result);
        break;
      }
    } else {
      if (macro_of_context(context) != nullptr) ++pfile->line_table->num_expanded_macros;
      _cpp_pop_context(pfile);
      if (pfile->state.in_directive) continue;
      result = &pfile->avoid_paste;
      break;
    }

    if (pfile->state.in_directive && result->type == CPP_COMMENT) continue;
    if (result->type != CPP_NAME) break;
    cpp_hashnode *node = result->val.node.node;
    if (node->type != NT_MACRO || (result->flags & TF_NO_EXPAND)) break;
    if (node->flags & HN_DISABLED) {
      result = never_expanded(pfile, result);
      break;
    }
    if (!in_macro_expansion_p(pfile)) pfile->invocation_location = result->src_loc;
    if (pfile->state.prevent_expansion) break;

    if (node->flags & HN_CONDITIONAL) {
      node = macro_to_expand(pfile, result);
      if (node == nullptr) break;
    }
    if (!charge_expansion(pfile, macro_entry_work)) {
      if (context->prev != nullptr) continue;
      break;
    }
    const int entered = enter_macro_context(pfile, node, result, virt_loc);
    if (entered == 0) break;
    if (entered == 2 || pfile->state.in_directive) continue;
    result = padding_token(pfile, result);
    break;
  }

  if (location != nullptr) {
    if (virt_loc == unknown_location) virt_loc = result->src_loc;
    *location = virt_loc;
    if (pfile->opts.track_macro_expansion == 0 && macro_of_context(pfile->context) != nullptr)
      *location = pfile->invocation_location;
    if (pfile->opts.traditional && pfile->state.in_directive) *location = pfile->directive_line;
  }
  pfile->about_to_expand_macro_p = saved_about_to_expand;
  return result;
}

const cpp_token *cpp_get_token(cpp_reader *pfile) { return cpp_get_token_with_location(pfile, nullptr); }

void _cpp_push_token_context(cpp_reader *pfile, cpp_hashnode *macro, const cpp_token *first, unsigned count) {
  if (macro == nullptr) macro = macro_of_context(pfile->context);
  cpp_context *context = next_context(pfile);
  context->tokens_kind = TOKENS_KIND_DIRECT;
  context->macro = macro;
  context->first_token = first;
  context->last_token = first + count;
}

void push_extended_tokens_context(cpp_reader *pfile, cpp_hashnode *macro, _cpp_buff *buff, source_location *virt_locs,
                                  const cpp_token **first, unsigned count) {
  if (macro == nullptr) macro = macro_of_context(pfile->context);
  cpp_context *context = next_context(pfile);
  context->tokens_kind = TOKENS_KIND_EXTENDED;
  context->buff = buff;
  context->macro = macro;
  context->mc_storage = {.macro_node = macro, .virt_locs = virt_locs, .cur_virt_loc = virt_locs};
  context->mc = &context->mc_storage;
  context->first_ptr = first;
  context->last_ptr = first + count;
}

void _cpp_push_text_context(cpp_reader *pfile, cpp_hashnode *macro, const unsigned char *start, size_t length) {
  cpp_context *context = next_context(pfile);
  context->tokens_kind = TOKENS_KIND_DIRECT;
  context->macro = macro;
  context->cur = start;
  context->rlimit = start + length;
  if (macro != nullptr) macro->flags |= HN_DISABLED;
}

void _cpp_pop_context(cpp_reader *pfile) {
  cpp_context *context = pfile->context;
  if (context == &pfile->base_context) cpp_inconsistency("popping the base context of the macro expander");
  cpp_hashnode *macro = macro_of_context(context);
  // An owned location array lies in the context's buffer.
  context->mc = nullptr;
  // Several contexts in a row can belong to one expansion, which ends with the last of them.
  if (macro != nullptr && macro_of_context(context->prev) != macro) macro->flags &= ~HN_DISABLED;
  if (context->buff != nullptr) _cpp_release_buff(pfile, context->buff);
  context->buff = nullptr;
  pfile->context = context->prev;
}

void _cpp_backup_tokens(cpp_reader *pfile, unsigned count) {
  cpp_context *context = pfile->context;
  if (context->prev == nullptr) {
    pfile->lookaheads += count;
    while (count--) {
      --pfile->cur_token;
      if (pfile->cur_token == pfile->cur_run->base && pfile->cur_run->prev != nullptr) {
        pfile->cur_run = pfile->cur_run->prev;
        pfile->cur_token = pfile->cur_run->limit;
      }
    }
    return;
  }
  if (count != 1) cpp_inconsistency("backing up more than one token inside a macro context");
  if (context->tokens_kind == TOKENS_KIND_DIRECT) {
    --context->first_token;
  } else {
    --context->first_ptr;
    if (context->tokens_kind == TOKENS_KIND_EXTENDED) --context->mc->cur_virt_loc;
  }
}

bool _cpp_arguments_ok(cpp_reader *pfile, cpp_macro *macro, const cpp_hashnode *node, unsigned argc) {
  if (argc == macro->paramc) return true;
  if (argc < macro->paramc) {
    // The rest argument of a variadic macro may be left out entirely.
    if (argc + 1 == macro->paramc && macro->variadic) {
      if (pfile->opts.cpp_pedantic && !macro->syshdr)
        cpp_error(pfile, CPP_DL_PEDWARN, "ISO C99 requires rest arguments to be used");
      return true;
    }
    cpp_error(pfile, CPP_DL_ERROR, "macro \"%s\" requires %u arguments, but only %u given", node->name(), macro->paramc,
              argc);
  } else {
    cpp_error(pfile, CPP_DL_ERROR, "macro \"%s\" passed %u arguments, but takes just %u", node->name(), argc,
              macro->paramc);
  }
  return false;
}

bool cpp_sys_macro_p(cpp_reader *pfile) {
  const cpp_hashnode *node = macro_of_context(pfile->context);
  return node != nullptr && node->type == NT_MACRO && !(node->flags & HN_BUILTIN) && node->value.macro->syshdr;
}

void cpp_scan_nooutput(cpp_reader *pfile) {
  pfile->buffer->return_at_eof = true;
  ++pfile->state.discarding_output;
  ++pfile->state.prevent_expansion;
  if (pfile->opts.traditional) {
    while (_cpp_read_logical_line_trad(pfile)) continue;
  } else {
    while (cpp_get_token(pfile)->type != CPP_EOF) continue;
  }
  --pfile->state.discarding_output;
  --pfile->state.prevent_expansion;
}

namespace {

/// Lexes the spellings of two tokens as one; false, with the left one kept, when they do not form one.
bool paste_tokens(cpp_reader *pfile, source_location location, const cpp_token **plhs, const cpp_token *rhs) {
  std::string text(cpp_token_len(**plhs) + cpp_token_len(*rhs) + 3, '\0');
  auto *start = reinterpret_cast<unsigned char *>(text.data());
  unsigned char *end = cpp_spell_token(pfile, **plhs, start, false);
  const std::string left(start, end);
  // No comment may be formed.
  if ((*plhs)->type == CPP_DIV && rhs->type != CPP_EQ) *end++ = ' ';
  if (rhs->type != CPP_PADDING) end = cpp_spell_token(pfile, *rhs, end, false);
  *end = '\n';
  cpp_push_buffer(pfile, start, static_cast<size_t>(end - start), true);
  _cpp_clean_line(pfile);
  pfile->cur_token = _cpp_temp_token(pfile);
  cpp_token *lhs = _cpp_lex_direct(pfile);
  if (pfile->buffer->cur != pfile->buffer->rlimit) {
    const source_location saved = lhs->src_loc;
    _cpp_pop_buffer(pfile);
    _cpp_backup_tokens(pfile, 1);
    *lhs = **plhs;
    *plhs = lhs;
    lhs->src_loc = saved;
    lhs->flags &= ~TF_PASTE_LEFT;
    if (pfile->opts.lang != CLK_ASM)
      cpp_error_with_line(pfile, CPP_DL_ERROR, location, 0,
                          "pasting \"%s\" and \"%s\" does not give a valid preprocessing token", left,
                          std::string_view(cpp_token_as_text(pfile, *rhs)));
    return false;
  }
  *plhs = lhs;
  _cpp_pop_buffer(pfile);
  return true;
}

[[gnu::noinline]] void paste_all_tokens(cpp_reader *pfile, const cpp_token *lhs) {
  cpp_context *context = pfile->context;
  const bool extended = context->tokens_kind == TOKENS_KIND_EXTENDED;
  const source_location location = extended ? context->mc->cur_virt_loc[-1] : pfile->invocation_location;
  const cpp_token *rhs;
  do {
    source_location ignored;
    rhs = consume_next_token_from_context(context, &ignored);
    if (rhs->type == CPP_PADDING && (rhs->flags & TF_PASTE_LEFT))
      cpp_inconsistency("a padding token is the left operand of ##");
    if (!paste_tokens(pfile, location, &lhs, rhs)) break;
  } while (rhs->flags & TF_PASTE_LEFT);

  if (extended) {
    source_location *virt_locs;
    _cpp_buff *buff = tokens_buff_new(pfile, 1, &virt_locs);
    buff_tokens(buff)[0] = lhs;
    virt_locs[0] = location;
    push_extended_tokens_context(pfile, context->mc->macro_node, buff, virt_locs, buff_tokens(buff), 1);
  } else {
    _cpp_push_token_context(pfile, nullptr, lhs, 1);
  }
}

} // namespace
