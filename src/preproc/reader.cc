// A reader's start and end: options by language, the built-in macros and named operators, and the main file.
#include "preproc/reader.h"

#include "preproc/diagnostics.h"
#include "preproc/directives.h"
#include "preproc/expressions.h"
#include "preproc/lexer.h"
#include "preproc/macro_definitions.h"
#include "preproc/macro_expansion.h"

#include <array>

namespace {

// One row of `lang_defaults`. The rows are filled by position, so inserting or reordering a member
// here without changing the rows in step silently shifts the meaning of later columns.
struct lang_flags {
  bool c99, cplusplus, extended_numbers, extended_identifiers, std, cplusplus_comments, digraphs, uliterals, rliterals,
      user_literals;
};

// Indexed by the `c_lang` value, so the rows must stay in the enumerators' order and `CLK_ASM`
// must remain the highest. The row labels are only comments: a row left out would move the later
// ones up and leave an all-false row at the end, without a compile error.
constexpr std::array<lang_flags, CLK_ASM + 1> lang_defaults = {{
    /* CLK_OSTRELC89 */ {false, false, true, false, false, true, true, false, false, false},
    /* CLK_OSTRELC99 */ {true, false, true, false, false, true, true, true, true, false},
    /* CLK_OSTRELC11 */ {true, false, true, false, false, true, true, true, true, false},
    /* CLK_STDC89 */ {false, false, false, false, true, false, false, false, false, false},
    /* CLK_STDC94 */ {false, false, false, false, true, false, true, false, false, false},
    /* CLK_STDC99 */ {true, false, true, false, true, true, true, false, false, false},
    /* CLK_STDC11 */ {true, false, true, false, true, true, true, true, false, false},
    /* CLK_OSTRELCXX */ {false, true, true, false, false, true, true, false, false, false},
    /* CLK_CXX98 */ {false, true, true, false, true, true, true, false, false, false},
    /* CLK_OSTRELCXX11 */ {true, true, true, false, false, true, true, true, true, true},
    /* CLK_CXX11 */ {true, true, true, false, true, true, true, true, true, true},
    /* CLK_ASM */ {false, false, true, false, false, true, false, false, false, false},
}};

struct builtin_macro {
  std::string_view name;
  cpp_builtin_type value;
  // Gives the name `HN_WARN` whatever the option `warn_builtin_macro_redefined` says; the other
  // entries get it only with that option.
  bool always_warn_if_redefined;
};

/// The last two are not built-ins in traditional mode, and the last only when `__STDC__` is 0 in system headers.
constexpr builtin_macro builtin_array[] = {
    {"__TIMESTAMP__", BT_TIMESTAMP, false},
    {"__TIME__", BT_TIME, false},
    {"__DATE__", BT_DATE, false},
    {"__FILE__", BT_FILE, false},
    {"__BASE_FILE__", BT_BASE_FILE, false},
    {"__LINE__", BT_SPECLINE, true},
    {"__INCLUDE_LEVEL__", BT_INCLUDE_LEVEL, true},
    {"__COUNTER__", BT_COUNTER, true},
    {"_Pragma", BT_PRAGMA, true},
    {"__STDC__", BT_STDC, true},
};

struct builtin_operator {
  const char *name;
  cpp_ttype value;
};

constexpr builtin_operator operator_array[] = {
    {"and", CPP_AND_AND}, {"and_eq", CPP_AND_EQ}, {"bitand", CPP_AND},    {"bitor", CPP_OR},
    {"compl", CPP_COMPL}, {"not", CPP_NOT},       {"not_eq", CPP_NOT_EQ}, {"or", CPP_OR_OR},
    {"or_eq", CPP_OR_EQ}, {"xor", CPP_XOR},       {"xor_eq", CPP_XOR_EQ},
};

constexpr unsigned first_run_slots = 250;

void mark_named_operators(cpp_reader *pfile, uint16_t flags) {
  for (const builtin_operator &op : operator_array) {
    cpp_hashnode *node = cpp_lookup(pfile, op.name);
    node->flags |= flags;
    node->is_directive = 0;
    // For these names the index field holds a token type instead of a row of the directive table,
    // which is why `is_directive` is cleared with it.
    node->directive_index = op.value;
  }
}

/// A line marker in already-preprocessed text may be followed by one that names the working directory. Its tokens
/// are read as a directive's, so that the end of its line ends them and they stay together to be given back.
void read_original_directory(cpp_reader *pfile) {
  const cpp_token *hash = _cpp_lex_direct(pfile);
  if (hash->type != CPP_HASH) {
    _cpp_backup_tokens(pfile, 1);
    return;
  }
  pfile->state.in_directive = true;
  const cpp_token *number = _cpp_lex_direct(pfile);
  // When the second token is no number, `name` is just another pointer to it and no third token is
  // lexed; the count of tokens to give back depends on this.
  const cpp_token *name = number->type == CPP_NUMBER ? _cpp_lex_direct(pfile) : number;
  pfile->state.in_directive = false;
  const std::string_view text = name->val.str.view();
  // The text still has its quotes. `"/tmp//"` is 8 characters long: without the closing quote it
  // ends in two slashes, and `substr(1, 4)` below yields `/tmp`. The minimum of 5 leaves at least
  // one character of directory, so `"//"` is rejected.
  if (number->type != CPP_NUMBER || name->type != CPP_STRING || text.size() < 5 ||
      !text.substr(0, text.size() - 1).ends_with("//")) {
    unsigned lexed = number->type != CPP_NUMBER ? 2 : 3;
    // The end of the line is not given back, since the lexer has moved past it; its slot was the last one taken.
    if (name->type == CPP_EOF) {
      // For a line holding just `# 1`, three slots were taken, the last by the end of the line.
      // Stepping back over that one leaves two tokens to return, the hash and the number.
      --pfile->cur_token;
      --lexed;
    }
    _cpp_backup_tokens(pfile, lexed);
    return;
  }
  // A recognised line is consumed even when no call-back is set.
  if (pfile->cb.dir_change) pfile->cb.dir_change(pfile, text.substr(1, text.size() - 4));
}

// Looks at the first token of preprocessed text and, if a line marker starts there, has it
// processed at once, so that the line map knows the original name before `cpp_read_main_file` asks
// for it. If there is no marker, or the directive is not handled, the first token is given back
// for the client to read.
void read_original_filename(cpp_reader *pfile) {
  const cpp_token *token = _cpp_lex_direct(pfile);
  if (token->type == CPP_HASH) {
    // Still on the first line, so that the lexer does not move on to the next.
    pfile->state.in_directive = true;
    const cpp_token *token1 = _cpp_lex_direct(pfile);
    // Only the type of this token was wanted. It goes back before the directive is handled,
    // because the handler reads the number itself.
    _cpp_backup_tokens(pfile, 1);
    pfile->state.in_directive = false;
    if (token1->type == CPP_NUMBER && _cpp_handle_directive(pfile, (token->flags & TF_PREV_WHITE) != 0)) {
      read_original_directory(pfile);
      return;
    }
  }
  _cpp_backup_tokens(pfile, 1);
}

} // namespace

cpp_reader::cpp_reader() = default;

cpp_reader::~cpp_reader() {
  // Starts above `base_context`, which is a member and must not be deleted. The link is read
  // before the delete, since it lies in the freed object.
  for (cpp_context *context = base_context.next; context;) {
    cpp_context *next = context->next;
    delete context;
    context = next;
  }
  _cpp_free_buff(a_buff);
  _cpp_free_buff(u_buff);
  _cpp_free_buff(free_buffs);
}

const char *_cpp_default_encoding() { return "UTF-8"; }

// Overwrites each option listed here, so a client that wants a different value for one of them
// must set it after this call. `lang` is used as an index without a check.
void cpp_set_lang(cpp_reader *pfile, c_lang lang) {
  const lang_flags &l = lang_defaults[lang];
  cpp_options &o = pfile->opts;
  o.lang = lang;
  o.c99 = l.c99;
  o.cplusplus = l.cplusplus;
  o.extended_numbers = l.extended_numbers;
  o.extended_identifiers = l.extended_identifiers;
  o.std = l.std;
  // Trigraphs follow strict mode: on for `CLK_STDC99`, off for `CLK_OSTRELC99`.
  o.trigraphs = l.std;
  o.cplusplus_comments = l.cplusplus_comments;
  o.digraphs = l.digraphs;
  o.uliterals = l.uliterals;
  o.rliterals = l.rliterals;
  o.user_literals = l.user_literals;
}

cpp_reader *cpp_create_reader(c_lang lang, ht *table, line_maps *line_table) {
  auto *pfile = new cpp_reader;
  cpp_set_lang(pfile, lang);
  pfile->no_search_path.name = "";
  pfile->line_table = line_table;
  // Provisional, as the client can still change `discard_comments`; `cpp_post_options` computes it
  // again.
  pfile->state.save_comments = !pfile->opts.discard_comments;
  pfile->avoid_paste.type = CPP_PADDING;
  pfile->avoid_paste.val.source = nullptr;
  pfile->eof.type = CPP_EOF;
  pfile->eof.flags = 0;

  _cpp_init_tokenrun(pfile->base_run, first_run_slots);
  // The run must have its storage before this point, because the next token slot is taken from its
  // `base`.
  pfile->cur_run = &pfile->base_run;
  pfile->cur_token = pfile->base_run.base;
  pfile->context = &pfile->base_context;
  pfile->a_buff = _cpp_get_buff(pfile, 0);
  pfile->u_buff = _cpp_get_buff(pfile, 0);
  _cpp_expand_op_stack(pfile);
  _cpp_init_files(pfile);
  _cpp_init_hashtable(pfile, table);
  return pfile;
}

void cpp_set_line_map(cpp_reader *pfile, line_maps *line_table) { pfile->line_table = line_table; }

// Settles options that depend on one another. It must run before `cpp_init_builtins`, which reads
// `traditional`, and that may be cleared here.
void cpp_post_options(cpp_reader *pfile) {
  cpp_options &o = pfile->opts;
  if (o.cplusplus) o.cpp_warn_traditional = false;
  // Already-preprocessed text is read once more without expanding anything.
  if (o.preprocessed) {
    if (!o.directives_only) pfile->state.prevent_expansion = 1;
    o.traditional = false;
  }
  // A setting of 2 is resolved to the opposite of `trigraphs`: 1 where they are off, 0 where they
  // are replaced.
  if (o.warn_trigraphs == 2) o.warn_trigraphs = !o.trigraphs;
  pfile->state.save_comments = !o.discard_comments;
  if (o.traditional) {
    o.cplusplus_comments = false;
    o.trigraphs = false;
    o.warn_trigraphs = 0;
  }

  // In C++ they are operators, unless switched off, and then plain names; in C names that the warning may mark.
  uint16_t flags = 0;
  if (o.cplusplus && o.operator_names) flags |= HN_OPERATOR;
  if (o.warn_cxx_operator_names && (!o.cplusplus || o.operator_names)) flags |= HN_DIAGNOSTIC | HN_WARN_OPERATOR;
  // With no flags the names are not even looked up, so their nodes stay untouched.
  if (flags) mark_named_operators(pfile, flags);
}

void cpp_init_special_builtins(cpp_reader *pfile) {
  size_t n = std::size(builtin_array);
  if (pfile->opts.traditional)
    n -= 2;
  else if (!pfile->opts.stdc_0_in_system_headers || pfile->opts.std)
    --n;
  // Of the ten entries, traditional mode registers eight; otherwise nine or ten are registered,
  // depending on `__STDC__`.
  for (size_t i = 0; i < n; ++i) {
    const builtin_macro &b = builtin_array[i];
    cpp_hashnode *node = cpp_lookup(pfile, b.name);
    node->type = NT_MACRO;
    node->flags |= HN_BUILTIN;
    if (b.always_warn_if_redefined || pfile->opts.warn_builtin_macro_redefined) node->flags |= HN_WARN;
    node->value.builtin = b.value;
  }
}

void cpp_init_builtins(cpp_reader *pfile, bool hosted) {
  const cpp_options &o = pfile->opts;
  cpp_init_special_builtins(pfile);
  // Outside traditional mode this condition is the exact opposite of the one that registers
  // `__STDC__` as a special built-in, so the name is set up in one way or the other, not both.
  if (!o.traditional && (!o.stdc_0_in_system_headers || o.std)) _cpp_define_builtin(pfile, "__STDC__ 1");

  // The order of the tests matters. The C++11 and C11 rows also set `c99`, so testing that flag
  // earlier would give them 199901L. The two C89 languages match no branch and get no version
  // macro.
  if (o.cplusplus)
    _cpp_define_builtin(pfile, o.lang == CLK_CXX11 || o.lang == CLK_OSTRELCXX11 ? "__cplusplus 201103L"
                                                                                : "__cplusplus 199711L");
  else if (o.lang == CLK_ASM)
    _cpp_define_builtin(pfile, "__ASSEMBLER__ 1");
  else if (o.lang == CLK_STDC94)
    _cpp_define_builtin(pfile, "__STDC_VERSION__ 199409L");
  else if (o.lang == CLK_STDC11 || o.lang == CLK_OSTRELC11)
    _cpp_define_builtin(pfile, "__STDC_VERSION__ 201112L");
  else if (o.c99)
    _cpp_define_builtin(pfile, "__STDC_VERSION__ 199901L");

  // By default this covers `CLK_OSTRELC99` as well as the C11 languages, but not `CLK_STDC99`,
  // whose row has `uliterals` off.
  if (o.uliterals && !o.cplusplus) {
    _cpp_define_builtin(pfile, "__STDC_UTF_16__ 1");
    _cpp_define_builtin(pfile, "__STDC_UTF_32__ 1");
  }
  _cpp_define_builtin(pfile, hosted ? "__STDC_HOSTED__ 1" : "__STDC_HOSTED__ 0");
  if (o.objc) _cpp_define_builtin(pfile, "__OBJC__ 1");
}

const char *cpp_named_operator2name(cpp_ttype type) {
  for (const builtin_operator &op : operator_array)
    if (op.value == type) return op.name;
  return nullptr;
}

std::optional<std::string_view> cpp_read_main_file(cpp_reader *pfile, std::string_view name) {
  // Done before the file is looked for, so the target is recorded even if the search fails.
  if (pfile->opts.deps.style != DEPS_NONE) deps_add_default_target(*cpp_get_deps(pfile), name);
  pfile->main_file = _cpp_find_file(pfile, name, &pfile->no_search_path, false, false, false);
  if (_cpp_find_failed(pfile->main_file)) return std::nullopt;
  // The file has to be stacked before `read_original_filename`, which lexes from it.
  _cpp_stack_file(pfile, pfile->main_file, false);
  if (!pfile->opts.preprocessed) return pfile->main_file->name;
  read_original_filename(pfile);
  return pfile->line_table->newest_ordinary_map()->to_file;
}

// Produces the end-of-run reports, so it needs the reader intact and must come before
// `cpp_destroy`. With a null `deps_stream` no dependencies are written, whatever the style.
void cpp_finish(cpp_reader *pfile, output_stream *deps_stream) {
  if (pfile->opts.warn_unused_macros)
    cpp_forall_identifiers(pfile, [](cpp_reader *r, cpp_hashnode *node) { return _cpp_warn_if_unused_macro(r, node); });
  while (pfile->buffer) _cpp_pop_buffer(pfile);
  if (pfile->opts.deps.style != DEPS_NONE && deps_stream) {
    deps_write(*cpp_get_deps(pfile), *deps_stream, 72);
    if (pfile->opts.deps.phony_targets) deps_phony_targets(*pfile->deps, *deps_stream);
  }
  if (pfile->opts.print_include_names) _cpp_report_missing_guards(pfile);
}

void cpp_destroy(cpp_reader *pfile) {
  while (pfile->buffer) _cpp_pop_buffer(pfile);
  // The buffers are gone by now, which matters because each can point at a file record. The reader
  // itself is deleted last, since the clean-up calls work through it; its destructor then frees
  // the remaining contexts and scratch buffers.
  _cpp_destroy_iconv(pfile);
  _cpp_cleanup_files(pfile);
  _cpp_destroy_hashtable(pfile);
  delete pfile;
}
