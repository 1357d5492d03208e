// The machine interface's stack commands: the depth of the stack, the selected frame, and the listings of frames,
// arguments and local variables. The listings go through the scripting extension's frame filters when they are on,
// and otherwise walk the frames and blocks themselves.

#include "vesk/commands/top_level.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/mi/command_groups.h"
#include "vesk/mi/command_table.h"
#include "vesk/mi/parse.h"
#include "vesk/support/errors.h"
#include "vesk/support/extension.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"
#include "vesk/values/value_format.h"

#include <cstdlib>

namespace vesk {
namespace {

// Fetched on each call, so the commands follow a change of the current output.
ui_out &out() { return *current_uiout(); }

/// The command's name as its option errors give it.
std::string dashed(std::string_view command) { return "-" + std::string(command); }

// Bits that are combined to tell the frame filters what to write, for example PRINT_LEVEL |
// PRINT_ARGS = 5.
enum listing_flags : int { PRINT_LEVEL = 1, PRINT_FRAME_INFO = 2, PRINT_ARGS = 4, PRINT_LOCALS = 8 };

enum class what_to_list : int { locals, arguments, all };

bool aggregate_type_p(struct type *t) {
  // Typedefs are resolved first, so a typedef of a struct counts as a struct.
  t = check_typedef(t);
  return t->code() == TYPE_CODE_ARRAY || t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION;
}

// The language whose syntax a symbol's value is printed in: the symbol's own, or the current one
// when it has no definition.
const language_defn *language_of(const symbol *sym) {
  const language_defn *own = language_def(sym->ginfo.language);
  return own != nullptr ? own : current_language();
}

/// One argument or local: its name, whether it is an argument, its type and its value or the error of reading it.
void list_arg_or_local(const frame_arg &arg, what_to_list what, print_values values, bool skip_unavailable) {
  // The value and the value at entry arrive here as two separate items, so a kind that merges them
  // can't be written.
  if (arg.entry_kind == print_entry_values_compact)
    internal_error(__FILE__, __LINE__, "%s", "arg->entry_kind != print_entry_values_compact");
  if (skip_unavailable && arg.val) {
    if (value_entirely_unavailable(*arg.val)) return;
    struct type *t = check_typedef(arg.val->type);
    // For a scalar one missing byte is enough to leave it out: a 4-byte int with 2 bytes available
    // is skipped, while a struct in the same state is still listed.
    if (val_print_scalar_type_p(t) && !value_bytes_available(*arg.val, 0, int(t->length))) return;
  }
  std::optional<ui_out_emit_tuple> tuple;
  // A list of names alone holds bare name="x" results. As soon as an item can carry more than its
  // name, a tuple keeps its fields together; being held in the optional, it stays open until the
  // function returns.
  if (values != PRINT_NO_VALUES || what == what_to_list::all) tuple.emplace(out(), "");

  std::string name(symbol_print_name(*arg.sym));
  if (arg.entry_kind == print_entry_values_only) name += "@entry";
  out().field_string("name", name);
  // Only the combined listing needs this mark, since the other two hold one kind each.
  if (what == what_to_list::all && arg.sym->is_argument) out().field_int("arg", 1);
  // The type is written even for arrays, structs and unions, whose values the caller did not read;
  // it tells the front end why the value is missing.
  if (values == PRINT_SIMPLE_VALUES) {
    string_file text;
    type_print(arg.sym->type, "", text, -1);
    out().field_string("type", text.string());
  }
  // With neither a value nor an error, because nothing was read, the item ends without a "value"
  // field.
  if (arg.val || arg.error) {
    std::optional<std::string> error = arg.error;
    std::string text;
    if (!error) {
      // An error while printing becomes the item's text, so one unreadable variable does not end
      // the whole listing. `text` is set after printing has succeeded, so half-printed output is
      // never shown.
      if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
            value_print_options options = get_no_prettyformat_print_options();
            options.deref_ref = true;
            string_file stream;
            common_val_print(arg.val.get(), stream, 0, options, language_of(arg.sym));
            text = stream.release();
          }))
        error = caught->message;
    }
    if (error) text = format("<error reading variable: %s>", *error);
    out().field_string("value", text);
  }
}

void list_args_or_locals(what_to_list what, print_values values, frame_info *frame, bool skip_unavailable) {
  const char *name = nullptr;
  switch (what) {
  case what_to_list::locals: name = "locals"; break;
  case what_to_list::arguments: name = "args"; break;
  case what_to_list::all: name = "variables"; break;
  default: internal_error(__FILE__, __LINE__, "unexpected what_to_list: %d", int(what));
  }
  const ui_out_emit_list list(out(), name);
  // Goes from the innermost block at the frame's position outwards. A name declared in both an
  // inner and an outer block is therefore listed twice, the inner one first.
  for (const block *b = get_frame_block(frame, nullptr); b != nullptr; b = b->superblock) {
    block_iterator iter;
    for (symbol *sym = block_iterator_first(b, iter); sym != nullptr; sym = block_iterator_next(iter)) {
      switch (sym->aclass()) {
      case LOC_STATIC:
      case LOC_REGISTER:
      case LOC_ARG:
      case LOC_REF_ARG:
      case LOC_REGPARM_ADDR:
      case LOC_LOCAL:
      case LOC_COMPUTED: break;
      default:
        // Types, labels and other symbols that are not variables are dropped here; a variable that
        // has no storage stays in the list.
        if (!is_variable_without_storage(*sym)) continue;
      }
      if (what == what_to_list::locals && sym->is_argument) continue;
      if (what == what_to_list::arguments && !sym->is_argument) continue;
      symbol *shown = sym;
      if (sym->is_argument) {
        // An argument's name is resolved again from this block, and the symbol found is the one
        // that is read and shown. The name came from the block itself, so finding nothing is an
        // internal error.
        shown = lookup_symbol(symbol_search_name(*sym), b, VAR_DOMAIN, nullptr);
        if (shown == nullptr) internal_error(__FILE__, __LINE__, "%s", "sym2 != NULL");
      }
      frame_arg arg, entryarg;
      arg.sym = shown;
      entryarg.sym = shown;
      // Keeps the entry item out of the listing unless `read_frame_arg` changes its kind.
      entryarg.entry_kind = print_entry_values_no;
      // Decides whether memory and registers are read at all, not just what is shown. With simple
      // values an int is read, and a struct is left without a value.
      if (values == PRINT_ALL_VALUES || (values == PRINT_SIMPLE_VALUES && !aggregate_type_p(shown->type))) {
        if (sym->is_argument)
          read_frame_arg(shown, frame, arg, entryarg);
        else
          read_frame_local(shown, frame, arg);
      }
      // One argument can give two items, such as "x" and "x@entry". When just the entry value is
      // wanted, the first is skipped.
      if (arg.entry_kind != print_entry_values_only) list_arg_or_local(arg, what, values, skip_unavailable);
      if (entryarg.entry_kind != print_entry_values_no) list_arg_or_local(entryarg, what, values, skip_unavailable);
    }
    // The function's own outermost block is still listed, then the walk stops before the file's
    // static and global symbols.
    if (b->function != nullptr) break;
  }
}

/// The number in a bound argument, as the protocol has always read it.
int bound(const std::string &text) { return std::atoi(text.c_str()); }

/// The frame at `level` counting from the innermost, or null when the stack has fewer.
frame_info *frame_at_level(int level) {
  // A level of 0 or below gives the innermost frame. On a stack of two frames level 1 is the outer
  // one and level 2 gives null.
  frame_info *frame = get_current_frame();
  for (int i = 0; frame != nullptr && i < level; ++i) frame = get_prev_frame(frame);
  return frame;
}

void mi_cmd_stack_info_depth(std::string_view, const mi_arguments &argv) {
  if (argv.size() > 1) error("-stack-info-depth: Usage: [MAX_DEPTH]");
  const int max_depth = argv.empty() ? -1 : bound(argv[0]);
  int depth = 0;
  // -1 means no limit. A limit of 0, which is also what text without a number reads as, reports 0
  // without touching the stack; a limit of 3 on a stack of ten frames reports 3.
  if (max_depth == -1 || max_depth > 0) {
    for (frame_info *frame = get_current_frame(); frame != nullptr && (max_depth == -1 || depth < max_depth);
         frame = get_prev_frame(frame)) {
      // Unwinding a deep or endless stack can take long, so each step gives the user a chance to
      // stop it.
      quit_if_interrupted();
      ++depth;
    }
  }
  out().field_int("depth", depth);
}

void mi_cmd_stack_info_frame(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-stack-info-frame: No arguments allowed");
  print_frame_info(get_selected_frame(nullptr), true, LOC_AND_ADDRESS, false, true);
}

void mi_cmd_stack_select_frame(std::string_view, const mi_arguments &argv) {
  if (argv.size() != 1) error("-stack-select-frame: Usage: FRAME_SPEC");
  // The argument is passed on as text, so the forms it may take, and the errors for bad ones, are
  // those of the console command.
  execute_command(format("select-frame %s", argv[0]).c_str(), 0);
}

void mi_cmd_enable_frame_filters(std::string_view, const mi_arguments &argv) {
  if (!argv.empty()) error("-enable-frame-filters: no arguments allowed");
  frame_filters() = true;
}

// These are the values the option reader returns, so they must not be negative: the loops take
// anything below 0 as the end of the options.
enum { NO_FRAME_FILTERS, SKIP_UNAVAILABLE };
constexpr mi_opt listing_opts[] = {{"-no-frame-filters", NO_FRAME_FILTERS, false},
                                   {"-skip-unavailable", SKIP_UNAVAILABLE, false}};

/// Whether the frame filters answered the listing themselves.
bool filtered(frame_info *frame, int flags, print_values values, int low, int high, bool refused) {
  if (!frame_filters() || refused) return false;
  // Any answer but PY_BT_NO_FILTERS means the listing has been dealt with, and the caller must not
  // write it a second time.
  return extension().apply_frame_filter(frame, flags, values, out(), low, high) != extension_language::PY_BT_NO_FILTERS;
}

void mi_cmd_stack_list_frames(std::string_view command, const mi_arguments &argv) {
  static constexpr mi_opt opts[] = {{"-no-frame-filters", NO_FRAME_FILTERS, false}};
  bool raw = false;
  int oind = 0;
  const char *oarg = nullptr;
  for (int opt; (opt = mi_getopt(dashed(command), argv, opts, oind, oarg)) >= 0;)
    if (opt == NO_FRAME_FILTERS) raw = true;
  const int left = int(argv.size()) - oind;
  // The bounds come as a pair or not at all: "1 3" lists levels 1, 2 and 3, and without them the
  // listing runs from 0 to the end of the stack.
  if (left != 0 && left != 2) error("-stack-list-frames: Usage: [--no-frame-filters] [FRAME_LOW FRAME_HIGH]");
  const int low = left == 2 ? bound(argv[oind]) : 0;
  const int high = left == 2 ? bound(argv[oind + 1]) : -1;
  frame_info *frame = frame_at_level(low);
  // Checked before the list is opened, so a low bound beyond the stack gives an error with no
  // output begun.
  if (frame == nullptr) error("-stack-list-frames: Not enough frames in stack.");
  const ui_out_emit_list stack(out(), "stack");
  // The filters walk from the innermost frame and skip to the low bound themselves.
  if (filtered(get_current_frame(), PRINT_LEVEL | PRINT_FRAME_INFO, PRINT_NO_VALUES, low, high, raw)) return;
  // A high bound of -1 means no limit; one below the low bound gives an empty list.
  for (int level = low; frame != nullptr && (high == -1 || level <= high); ++level, frame = get_prev_frame(frame)) {
    quit_if_interrupted();
    print_frame_info(frame, true, LOC_AND_ADDRESS, false, true);
  }
}

void mi_cmd_stack_list_args(std::string_view command, const mi_arguments &argv) {
  bool raw = false, skip_unavailable = false;
  int oind = 0;
  const char *oarg = nullptr;
  // Unknown words must be allowed here because PRINT_VALUES may be written "--all-values", which
  // looks like an option. The reader stops on it and leaves `oind` there; a misspelt option stops
  // it too and is then refused by the count or by `mi_parse_print_values`.
  for (int opt; (opt = mi_getopt_allow_unknown(dashed(command), argv, listing_opts, oind, oarg)) >= 0;) {
    if (opt == NO_FRAME_FILTERS) raw = true;
    if (opt == SKIP_UNAVAILABLE) skip_unavailable = true;
  }
  const int left = int(argv.size()) - oind;
  if (left != 1 && left != 3)
    error("-stack-list-arguments: Usage: [--no-frame-filters] [--skip-unavailable] PRINT_VALUES [FRAME_LOW "
          "FRAME_HIGH]");
  const print_values values = mi_parse_print_values(argv[oind]);
  const int low = left == 3 ? bound(argv[oind + 1]) : 0;
  const int high = left == 3 ? bound(argv[oind + 2]) : -1;
  frame_info *frame = frame_at_level(low);
  if (frame == nullptr) error("-stack-list-arguments: Not enough frames in stack.");
  const ui_out_emit_list stack(out(), "stack-args");
  if (filtered(get_current_frame(), PRINT_LEVEL | PRINT_ARGS, values, low, high, raw)) return;
  for (int level = low; frame != nullptr && (high == -1 || level <= high); ++level, frame = get_prev_frame(frame)) {
    quit_if_interrupted();
    // The tuple closes at the end of each round, giving frame={level="0",args=[...]} for each
    // frame.
    const ui_out_emit_tuple one(out(), "frame");
    out().field_int("level", level);
    list_args_or_locals(what_to_list::arguments, values, frame, skip_unavailable);
  }
}

/// -stack-list-locals and -stack-list-variables: the options come before the last argument, which is PRINT_VALUES.
void list_selected_frame(std::string_view command, const mi_arguments &argv, what_to_list what, const char *usage) {
  bool raw = false, skip_unavailable = false;
  frame_info *frame = get_selected_frame(nullptr);
  if (argv.size() > 1) {
    // PRINT_VALUES is cut off first, so the strict option reader never sees a "--simple-values"
    // and takes it for an unknown option.
    const mi_arguments options(argv.begin(), argv.end() - 1);
    int oind = 0;
    const char *oarg = nullptr;
    for (int opt; (opt = mi_getopt(dashed(command), options, listing_opts, oind, oarg)) >= 0;) {
      if (opt == NO_FRAME_FILTERS) raw = true;
      if (opt == SKIP_UNAVAILABLE) skip_unavailable = true;
    }
    // Everything before the last argument must have been an option: "foo 1" stops at index 0 of 1
    // and gets the usage text.
    if (oind != int(options.size())) error("%s", usage);
  } else if (argv.size() != 1) {
    error("%s", usage);
  }
  // `back()` is valid here, as an empty `argv` was refused above.
  const print_values values = mi_parse_print_values(argv.back());
  const int flags = what == what_to_list::locals ? PRINT_LEVEL | PRINT_LOCALS : PRINT_LEVEL | PRINT_ARGS | PRINT_LOCALS;
  // The walk starts at the selected frame itself, so the bounds 0 and 0 keep it to that one frame.
  if (filtered(frame, flags, values, 0, 0, raw)) return;
  list_args_or_locals(what, values, frame, skip_unavailable);
}

void mi_cmd_stack_list_locals(std::string_view command, const mi_arguments &argv) {
  list_selected_frame(command, argv, what_to_list::locals,
                      "-stack-list-locals: Usage: [--no-frame-filters] [--skip-unavailable] PRINT_VALUES");
}

void mi_cmd_stack_list_variables(std::string_view command, const mi_arguments &argv) {
  list_selected_frame(command, argv, what_to_list::all,
                      "-stack-list-variables: Usage: [--no-frame-filters] [--skip-unavailable] PRINT_VALUES");
}

} // namespace

// The one switch that the listings read and -enable-frame-filters sets. It is off at first, and a
// change through the reference holds for every later command.
bool &frame_filters() {
  static bool on = false;
  return on;
}

// The names have no leading "-", since the line parser removes it before the lookup. Until this
// has run, these commands are reported as undefined.
void _initialize_mi_cmd_stack() {
  mi_add_command("stack-info-depth", mi_cmd_stack_info_depth);
  mi_add_command("stack-info-frame", mi_cmd_stack_info_frame);
  mi_add_command("stack-select-frame", mi_cmd_stack_select_frame);
  mi_add_command("enable-frame-filters", mi_cmd_enable_frame_filters);
  mi_add_command("stack-list-frames", mi_cmd_stack_list_frames);
  mi_add_command("stack-list-arguments", mi_cmd_stack_list_args);
  mi_add_command("stack-list-locals", mi_cmd_stack_list_locals);
  mi_add_command("stack-list-variables", mi_cmd_stack_list_variables);
}

} // namespace vesk
