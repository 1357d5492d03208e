// The preprocessor's reader: one translation unit's options, call-backs, input buffers, token storage and state.
//
// A client creates a reader, sets options and call-backs, calls `cpp_post_options`, `cpp_init_iconv`,
// `cpp_set_include_chains` and `cpp_init_builtins`, reads the main file, pulls tokens with `cpp_get_token` until
// `CPP_EOF`, then calls `cpp_finish` and `cpp_destroy`.
#pragma once

#include "libquarn/objalloc.h"
#include "preproc/charset.h"
#include "preproc/dependencies.h"
#include "preproc/files.h"
#include "preproc/identifier_table.h"
#include "preproc/line_maps.h"
#include "preproc/options.h"
#include "preproc/token.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct cpp_macro;
struct directive;
struct pragma_entry;
struct def_pragma_macro;
struct op;
struct file_hash_entry;

/// Directive codes: the rows of the directive table.
enum directive_code : uint8_t {
  T_DEFINE,
  T_INCLUDE,
  T_ENDIF,
  T_IFDEF,
  T_IF,
  T_ELSE,
  T_IFNDEF,
  T_UNDEF,
  T_LINE,
  T_ELIF,
  T_ERROR,
  T_PRAGMA,
  T_WARNING,
  T_INCLUDE_NEXT,
  T_IDENT,
  T_IMPORT,
  T_ASSERT,
  T_UNASSERT,
  T_SCCS,
  N_DIRECTIVES
};
inline constexpr std::array<std::string_view, N_DIRECTIVES> directive_names = {
    "define", "include", "endif",   "ifdef",        "if",    "else",   "ifndef", "undef",    "line", "elif",
    "error",  "pragma",  "warning", "include_next", "ident", "import", "assert", "unassert", "sccs"};

/// One open conditional of a buffer.
struct if_stack {
  if_stack *next = nullptr;
  source_location line = unknown_location;
  /// The candidate for the buffer's include guard.
  const cpp_hashnode *mi_cmacro = nullptr;
  /// Later #elif and #else groups are skipped.
  bool skip_elses = false;
  bool was_skipping = false;
  /// The last directive seen for this conditional.
  directive_code type = T_IF;
};

/// A place in a prepared line that preparing changed: a splice, a trigraph, or the end of the line.
struct _cpp_line_note {
  const unsigned char *pos = nullptr;
  /// A backslash for a backslash-newline, a blank when white space came between, a trigraph's third character, a
  /// newline for the end of the line, or 0 once dealt with.
  unsigned type = 0;
};

/// One stacked input.
struct cpp_buffer {
  const unsigned char *cur = nullptr;
  const unsigned char *line_base = nullptr;
  const unsigned char *next_line = nullptr;
  const unsigned char *buf = nullptr;
  /// The end of the text; the byte there is a newline or a carriage return.
  const unsigned char *rlimit = nullptr;
  /// What popping frees, when it is a file's text.
  const unsigned char *to_free = nullptr;
  std::vector<_cpp_line_note> notes;
  unsigned cur_note = 0;
  cpp_buffer *prev = nullptr;
  _cpp_file *file = nullptr;
  /// The text of `__TIMESTAMP__`, once made.
  std::string timestamp;
  if_stack *if_stack = nullptr;
  bool need_line = false;
  bool warned_cplusplus_comments = false;
  /// Already preprocessed: no splices or trigraphs.
  bool from_stage3 = false;
  /// The end of this buffer ends lexing.
  bool return_at_eof = false;
  uint8_t sysp = 0;
  /// For searches relative to this buffer's file.
  cpp_dir dir;
  cset_converter input_cset_desc;
};

struct lexer_state {
  bool in_directive = false;
  bool directive_wants_padding = false;
  bool skipping = false;
  bool angled_headers = false;
  bool in_expression = false;
  bool save_comments = false;
  bool va_args_ok = false;
  bool poisoned_ok = false;
  /// A count.
  uint8_t prevent_expansion = 0;
  /// 1 while looking for a macro's "(", 2 while collecting its arguments.
  uint8_t parsing_args = 0;
  uint8_t discarding_output = 0;
  /// Operands whose value does not matter.
  uint32_t skip_eval = 0;
  bool in_deferred_pragma = false;
  bool pragma_allow_expansion = false;
};

/// A block of token slots.
struct tokenrun {
  tokenrun *next = nullptr, *prev = nullptr;
  cpp_token *base = nullptr, *limit = nullptr;
  std::unique_ptr<cpp_token[]> storage;
  std::unique_ptr<tokenrun> owned_next;
};

/// A scratch buffer: its data area runs from `base` to `limit`.
struct _cpp_buff {
  _cpp_buff *next = nullptr;
  unsigned char *base = nullptr, *cur = nullptr, *limit = nullptr;

  size_t room() const { return static_cast<size_t>(limit - cur); }
};

enum context_tokens_kind : uint8_t {
  /// An array of pointers to tokens.
  TOKENS_KIND_INDIRECT,
  /// An array of tokens.
  TOKENS_KIND_DIRECT,
  /// An array of pointers to tokens, with a location for each.
  TOKENS_KIND_EXTENDED
};

struct macro_context {
  cpp_hashnode *macro_node = nullptr;
  source_location *virt_locs = nullptr;
  source_location *cur_virt_loc = nullptr;
};

/// One entry of the expansion stack; the bottom one, the reader's `base_context`, means lexing from the buffer.
struct cpp_context {
  cpp_context *next = nullptr, *prev = nullptr;
  context_tokens_kind tokens_kind = TOKENS_KIND_DIRECT;
  /// Direct contexts.
  const cpp_token *first_token = nullptr, *last_token = nullptr;
  /// Indirect and extended contexts.
  const cpp_token **first_ptr = nullptr, **last_ptr = nullptr;
  /// Traditional mode.
  const unsigned char *cur = nullptr, *rlimit = nullptr;
  /// Owned by this context and released when it is popped.
  _cpp_buff *buff = nullptr;
  /// The macro that the context belongs to; extended contexts also have `mc`, which points at `mc_storage`.
  cpp_hashnode *macro = nullptr;
  macro_context *mc = nullptr;
  macro_context mc_storage;
};

struct cpp_comment {
  std::string comment;
  source_location sloc = unknown_location;
};

/// The output of traditional mode: the current logical line.
struct trad_output {
  std::vector<unsigned char> storage;
  unsigned char *base = nullptr, *limit = nullptr, *cur = nullptr;
  source_location first_line = unknown_location;
};

struct spec_nodes {
  cpp_hashnode *n_defined = nullptr, *n_true = nullptr, *n_false = nullptr, *n__VA_ARGS__ = nullptr;
};

/// The caches of the file layer, keyed by name.
struct file_caches;
struct file_caches_deleter {
  void operator()(file_caches *caches) const;
};

/// The storage of macro arguments, kept for reuse by the expander.
struct macro_argument_pool;
struct macro_argument_pool_deleter {
  void operator()(macro_argument_pool *pool) const;
};
std::unique_ptr<macro_argument_pool, macro_argument_pool_deleter> _cpp_new_argument_pool();

struct cpp_reader {
  cpp_buffer *buffer = nullptr;
  cpp_buffer *overlaid_buffer = nullptr;
  lexer_state state;
  line_maps *line_table = nullptr;
  source_location directive_line = unknown_location;

  _cpp_buff *a_buff = nullptr, *u_buff = nullptr, *free_buffs = nullptr;

  /// Contexts above the base one are made with `new`; those still linked from `base_context.next` are deleted with
  /// the reader.
  cpp_context base_context;
  cpp_context *context = nullptr;
  const struct directive *directive = nullptr;
  cpp_token directive_result;
  source_location invocation_location = unknown_location;
  bool about_to_expand_macro_p = false;

  cpp_dir *quote_include = nullptr, *bracket_include = nullptr;
  cpp_dir no_search_path;
  _cpp_file *all_files = nullptr;
  _cpp_file *main_file = nullptr;
  std::unique_ptr<file_caches, file_caches_deleter> files;
  bool quote_ignores_source_dir = false;
  bool seen_once_only = false;
  /// Entries read from a precompiled header.
  std::unique_ptr<pchf_data> pchf;

  const cpp_hashnode *mi_cmacro = nullptr;
  const cpp_hashnode *mi_ind_cmacro = nullptr;
  bool mi_valid = false;

  cpp_token *cur_token = nullptr;
  tokenrun base_run;
  tokenrun *cur_run = nullptr;
  unsigned lookaheads = 0;
  unsigned keep_tokens = 0;

  std::string macro_buffer;

  cset_converter narrow_cset_desc, utf8_cset_desc, char16_cset_desc, char32_cset_desc, wide_cset_desc;

  /// Texts of `__DATE__` and `__TIME__`, once made.
  std::string date, time;

  cpp_token avoid_paste;
  cpp_token eof;

  std::unique_ptr<struct deps> deps;

  /// Node storage, and storage for records that live as long as the reader.
  objalloc hash_ob;
  objalloc buffer_ob;
  pragma_entry *pragmas = nullptr;

  cpp_callbacks cb;

  ht *hash_table = nullptr;
  std::unique_ptr<ht> our_hashtable;
  op *op_stack = nullptr, *op_limit = nullptr;

  cpp_options opts;
  struct spec_nodes spec_nodes;

  trad_output out;
  const unsigned char *saved_cur = nullptr, *saved_rlimit = nullptr, *saved_line_base = nullptr;
  /// The overlaid buffer's line notes, which belong to its own text.
  std::vector<_cpp_line_note> saved_notes;
  unsigned saved_cur_note = 0;

  unsigned counter = 0;
  std::vector<cpp_comment> comments;
  def_pragma_macro *pushed_macros = nullptr;
  /// When set, every lexed token takes this location.
  const source_location *forced_token_location_p = nullptr;

  /// How deeply arguments are being macro-expanded inside the arguments of other macros.
  unsigned argument_expansion_depth = 0;
  /// The depth limit has been reported during the current outermost expansion.
  bool argument_depth_reported = false;
  /// Tokens read from macro contexts, and expansions sized, since the current outermost expansion began.
  size_t expansion_work = 0;
  /// The current outermost expansion grew too large; the rest of it is dropped.
  bool expansion_stopped = false;
  std::unique_ptr<macro_argument_pool, macro_argument_pool_deleter> argument_pool = _cpp_new_argument_pool();

  cpp_reader();
  cpp_reader(const cpp_reader &) = delete;
  cpp_reader &operator=(const cpp_reader &) = delete;
  ~cpp_reader();
};

/// Start-up and end.
cpp_reader *cpp_create_reader(c_lang lang, ht *table, line_maps *line_table);
void cpp_set_lang(cpp_reader *pfile, c_lang lang);
void cpp_set_line_map(cpp_reader *pfile, line_maps *line_table);
void cpp_post_options(cpp_reader *pfile);
void cpp_init_special_builtins(cpp_reader *pfile);
void cpp_init_builtins(cpp_reader *pfile, bool hosted);
/// Null for a type that no named operator stands for.
const char *cpp_named_operator2name(cpp_ttype type);
/// The name under which the main file is known, or nothing when it cannot be found.
std::optional<std::string_view> cpp_read_main_file(cpp_reader *pfile, std::string_view name);
void cpp_finish(cpp_reader *pfile, output_stream *deps_stream);
void cpp_destroy(cpp_reader *pfile);
const char *_cpp_default_encoding();

/// The trigraph map: the replacement of the character after two question marks, or 0.
unsigned char _cpp_trigraph_map(unsigned char c);

/// The buffer stack.
cpp_buffer *cpp_push_buffer(cpp_reader *pfile, const unsigned char *text, size_t length, bool from_stage3);
void _cpp_pop_buffer(cpp_reader *pfile);
void _cpp_do_file_change(cpp_reader *pfile, lc_reason reason, std::optional<std::string_view> to_file,
                         linenum_type file_line, unsigned sysp);

/// Accessors.
cpp_options *cpp_get_options(cpp_reader *pfile);
cpp_callbacks *cpp_get_callbacks(cpp_reader *pfile);
void cpp_set_callbacks(cpp_reader *pfile, const cpp_callbacks &callbacks);
struct deps *cpp_get_deps(cpp_reader *pfile);
