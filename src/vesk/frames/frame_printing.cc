// The frame line and the source line after it, the arguments with their values, and the last position shown.
#include "vesk/frames/frame_printing_settings.h"
#include "vesk/frames/frame_services.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/frames/stack.h"

#include "libquarn/format.h"
#include "vesk/arch/disassembly.h"
#include "vesk/arch/veskarch.h"
#include "vesk/languages/language.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/types/type.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/value_format.h"
#include "vesk/values/variable_reading.h"

#include <optional>

namespace vesk {

// Prints one stack frame as text or fields of the current ui_out: the frame line, then the
// arguments, then the source line. print_stack_frame and print_frame_info both go through
// print_frame_info_1, which finds the frame's line once and hands it to print_frame; that names
// the function and has print_frame_args read and print the arguments. Two function-local statics
// are shared state: the print settings and the last position shown, which the get_last_displayed
// functions report. The setting words below are compared by address, not by text, so a setting
// must point at one of these arrays; an equal string elsewhere would match nothing.
const char print_entry_values_no[] = "no", print_entry_values_only[] = "only",
           print_entry_values_preferred[] = "preferred", print_entry_values_if_needed[] = "if-needed",
           print_entry_values_both[] = "both", print_entry_values_compact[] = "compact",
           print_entry_values_default[] = "default";
const char print_frame_arguments_all[] = "all", print_frame_arguments_scalars[] = "scalars",
           print_frame_arguments_none[] = "none";

frame_printing_settings &frame_printing() {
  static frame_printing_settings settings;
  return settings;
}

namespace {

// The other members mean something only while valid is true; the readers below check it and give
// null or zero otherwise.
struct last_displayed {
  bool valid = false;
  program_space *pspace = nullptr;
  CORE_ADDR addr = 0;
  symtab *symtab = nullptr;
  int line = 0;
};

last_displayed &last() {
  static last_displayed position;
  return position;
}

// A valid position needs a program space. The old position is cleared before the internal error is
// raised, so a caller that survives the error does not go on with a stale one.
void set_last_displayed_sal(bool valid, program_space *pspace, CORE_ADDR addr, symtab *s, int line) {
  if (valid && pspace == nullptr) {
    clear_last_displayed_sal();
    internal_error(__FILE__, __LINE__, "%s", "Trying to set NULL pspace.");
  }
  last() = {valid, pspace, addr, s, line};
}

// Looked up at each use, so output follows a change of the current ui_out.
ui_out &uiout() { return *current_uiout(); }

// A symbol's own language wins; a null symbol, or a language without a definition, falls back to
// the current one.
const language_defn *language_of(const symbol *sym) {
  const language_defn *own = sym != nullptr ? language_def(sym->ginfo.language) : nullptr;
  return own != nullptr ? own : current_language();
}

/// The text of a value as the value printer writes it with `options`.
std::string value_text(value &v, const value_print_options &options, const language_defn *language, int recurse) {
  string_file text;
  common_val_print(&v, text, recurse, options, language);
  return text.release();
}

} // namespace

// Follows references, so the text shows the object referred to as well as the reference, under the
// user's other print options.
std::string frame_value_text(value &v) {
  value_print_options options = get_user_print_options();
  options.deref_ref = true;
  return value_text(v, options, current_language(), 0);
}

namespace {

// Tells whether the pc needs showing beside the line. With sal.pc 0x1000 and a frame pc of 0x1004
// the frame is inside the line, so the answer is true; at 0x1000 the line says enough. An
// unavailable pc also gives true, and print_frame then writes <unavailable>.
bool frame_show_address(frame_info *frame, const symtab_and_line &sal) {
  // The call site of an inlined function has a line but no pc of its own.
  if (sal.line != 0 && sal.pc == 0 && sal.end == 0) {
    // A line without addresses is legitimate only for the caller of an inlined function. Either
    // that function is the next frame, or, with no next frame, its frame is being skipped and the
    // skipped count must be positive.
    if (get_next_frame(frame) == nullptr) {
      if (inline_skipped_frames(stack_services().selected_ptid()) <= 0)
        internal_error(__FILE__, __LINE__, "%s", "inline_skipped_frames (inferior_ptid) > 0");
    } else if (get_frame_type(get_next_frame(frame)) != INLINE_FRAME) {
      internal_error(__FILE__, __LINE__, "%s", "get_frame_type (get_next_frame (frame)) == INLINE_FRAME");
    }
    return false;
  }
  const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame);
  return !pc || *pc != sal.pc;
}

/// The instructions of [low, high), or `count` of them, with their bytes; a failure is printed and printing goes on.
void do_disassemble(veskarch *arch, int count, CORE_ADDR low, CORE_ADDR high) {
  if (auto caught = catch_exception(
          RETURN_MASK_ERROR, [&] { vesk_disassembly(arch, uiout(), nullptr, DISASM_SHOW_BYTES, count, low, high); }))
    exception_print(*vesk_stderr(), *caught);
}

// Writes the frame line, for example "#1  0x1004 in func (x=5) at file.c:12". The level, address,
// source and library parts depend on the arguments and on what is known; the function name and the
// parentheses are written regardless.
void print_frame(frame_info *frame, bool print_level, print_what what, bool print_args, const symtab_and_line &sal) {
  veskarch *arch = get_frame_arch(frame);
  const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame);
  enum language funlang = language_unknown;
  symbol *function = nullptr;
  const std::optional<std::string> funname = find_frame_funname(frame, funlang, &function);
  annotate_frame_begin(print_level ? frame_relative_level(frame) : 0, arch, pc.value_or(0));
  {
    // The tuple lives in its own block so that it closes before the final newline is written.
    ui_out_emit_tuple tuple(uiout(), "frame");
    if (print_level) {
      uiout().text("#");
      uiout().field_fmt_int(2, ui_left, "level", frame_relative_level(frame));
    }
    // The addressprint setting can veto the address whatever the other tests say. A missing symtab
    // is tested first, so frame_show_address is asked only when there is a source line to compare
    // with.
    if (user_print_options().addressprint &&
        (sal.symtab == nullptr || frame_show_address(frame, sal) || what == LOC_AND_ADDRESS)) {
      annotate_frame_address();
      if (pc)
        uiout().field_core_addr("addr", arch, *pc);
      else
        uiout().field_string("addr", "<unavailable>");
      annotate_frame_address_end();
      uiout().text(" in ");
    }
    annotate_frame_function_name();
    uiout().field_string("func", funname ? *funname : std::string("??"));
    uiout().wrap_hint("   ");
    annotate_frame_args();
    uiout().text(" (");
    if (print_args) {
      // -1 stands for an unknown argument count and makes print_frame_args leave out the unnamed
      // words; anything lower is an internal error.
      const int numargs = veskarch_frame_num_args_p(arch) ? veskarch_frame_num_args(arch, frame) : -1;
      if (numargs < -1) internal_error(__FILE__, __LINE__, "%s", "numargs >= 0");
      ui_out_emit_list list(uiout(), "args");
      // An error that gets out of the arguments ends their list but not the line: the closing
      // parenthesis and the source position still follow.
      if (auto caught =
              catch_exception(RETURN_MASK_ERROR, [&] { print_frame_args(function, frame, numargs, *vesk_stdout()); }))
        (void)caught;
    }
    uiout().text(")");
    if (sal.symtab != nullptr) {
      annotate_frame_source_begin();
      uiout().wrap_hint("   ");
      uiout().text(" at ");
      annotate_frame_source_file();
      uiout().field_string("file", symtab_to_filename_for_display(*sal.symtab));
      if (uiout().is_mi_like_p()) uiout().field_string("fullname", symtab_to_fullname(*sal.symtab));
      annotate_frame_source_file_end();
      uiout().text(":");
      annotate_frame_source_line();
      uiout().field_int("line", sal.line);
      annotate_frame_source_end();
    }
    // The library is named only when the function name or the source file is unknown, and finding
    // it takes a pc.
    if (pc && (!funname || sal.symtab == nullptr)) {
      if (const std::optional<std::string> library = stack_services().solib_name_from_address(*pc)) {
        annotate_frame_where();
        uiout().wrap_hint("  ");
        uiout().text(" from ");
        uiout().field_string("from", *library);
      }
    }
  }
  uiout().text("\n");
}

} // namespace

bool last_displayed_sal_is_valid() { return last().valid; }
program_space *get_last_displayed_pspace() { return last().valid ? last().pspace : nullptr; }
CORE_ADDR get_last_displayed_addr() { return last().valid ? last().addr : 0; }
symtab *get_last_displayed_symtab() { return last().valid ? last().symtab : nullptr; }
int get_last_displayed_line() { return last().valid ? last().line : 0; }
// Only these four members are filled in; without a valid position the result is a default
// symtab_and_line.
symtab_and_line get_last_displayed_sal() {
  symtab_and_line sal;
  if (last().valid) {
    sal.pspace = last().pspace;
    sal.pc = last().addr;
    sal.symtab = last().symtab;
    sal.line = last().line;
  }
  return sal;
}
void clear_last_displayed_sal() { last() = {}; }

std::optional<std::string> find_frame_funname(frame_info *frame, enum language &language, symbol **function) {
  if (function != nullptr) *function = nullptr;
  language = language_unknown;
  if (symbol *func = get_frame_function(frame)) {
    // If the function's block starts at 0x1000 and the nearest minimal symbol at 0x1040, the pc
    // belongs to the later one and its name is used. Inlined functions skip the test, because a
    // minimal symbol names the code they were inlined into.
    if (!func->is_inlined) {
      const std::optional<CORE_ADDR> pc = get_frame_address_in_block_if_available(frame);
      const bound_minimal_symbol msymbol = pc ? lookup_minimal_symbol_by_pc(*pc) : bound_minimal_symbol{};
      // A minimal symbol inside the function's block: the symbol tables are stale at this pc.
      if (msymbol && msymbol.address() > func->ginfo.value.block->startaddr) {
        language = msymbol.minsym->ginfo.language;
        return std::string(symbol_print_name(msymbol.minsym->ginfo));
      }
    }
    language = func->ginfo.language;
    std::string name(symbol_print_name(*func));
    // The parameter list is cut from a C++ name because print_frame writes its own parentheses
    // with the arguments.
    if (language == language_cplus) name = cp_name_without_params(name);
    if (function != nullptr) *function = func;
    return name;
  }
  if (const std::optional<CORE_ADDR> pc = get_frame_address_in_block_if_available(frame)) {
    if (const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(*pc)) {
      language = msymbol.minsym->ginfo.language;
      return std::string(symbol_print_name(msymbol.minsym->ginfo));
    }
  }
  return std::nullopt;
}

// Clears what an earlier read left in the record, then sets the value or the error text, so one
// unreadable variable does not stop a listing. entry_kind is left as it was.
void read_frame_local(symbol *sym, frame_info *frame, frame_arg &arg) {
  arg.sym = sym;
  arg.val = {};
  arg.error.reset();
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { arg.val = default_read_var_value(*sym, frame); }))
    arg.error = caught->message;
}

// Fills two records for one parameter: argp for its present value and entryargp for its value on
// entry to the function. The caller skips argp when its kind is "only" and entryargp when its kind
// is "no". Reading errors are stored as text in the records rather than thrown.
void read_frame_arg(symbol *sym, frame_info *frame, frame_arg &argp, frame_arg &entryargp) {
  const char *entry_values = frame_printing().entry_values;
  value_ref_ptr val, entryval;
  std::optional<std::string> val_error, entryval_error;
  const auto missing = [](const value_ref_ptr &v) { return !v || value_optimized_out(*v); };

  // "only" never needs the present value, and "preferred" reads it further down, once no entry
  // value has turned up.
  if (entry_values != print_entry_values_only && entry_values != print_entry_values_preferred) {
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { val = default_read_var_value(*sym, frame); }))
      val_error = caught->message;
  }
  const symbol_computed_ops *ops = symbol_impl_of(sym->aclass_index).ops_computed;
  // Only computed symbols can give an entry value. "if-needed" asks for it just when the present
  // value is absent or optimized out, which is why the present value is read first.
  if (sym->aclass() == LOC_COMPUTED && ops != nullptr && entry_values != print_entry_values_no &&
      (entry_values != print_entry_values_if_needed || missing(val))) {
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
          if (value *v = ops->read_variable_at_entry_if_found(sym, frame)) entryval = value_ref_ptr(v);
        })) {
      // NO_ENTRY_VALUE_ERROR means there is simply nothing to show; other errors are kept for
      // printing.
      if (caught->error != NO_ENTRY_VALUE_ERROR) entryval_error = caught->message;
    }
    // An optimized-out entry value counts as none, so the choices below treat both cases alike.
    if (entryval && value_optimized_out(*entryval)) entryval = {};
  }
  bool equal = false;
  if (entry_values == print_entry_values_compact || entry_values == print_entry_values_default) {
    // Equal values are merged into one item: 5 now and 5 on entry prints "x=x@entry=5", while 7
    // now and 5 on entry prints "x=7, x@entry=5". MI output keeps the two apart, as its consumers
    // expect a plain name.
    if (val && entryval && !uiout().is_mi_like_p() && !value_optimized_out(*val)) {
      type *t = check_typedef(sym->type);
      const int length = int(t->length);
      if (value_available_contents_eq(*val, 0, *entryval, 0, length)) equal = true;
    }
    if (equal) entryval = {};
    // When both reads failed with the same message, it is shown once, under the plain name.
    if (val_error && entryval_error && *val_error == *entryval_error) entryval_error.reset();
  }
  // With no entry value and no error for it, "only" and "both" still print an entry item, as
  // optimized out. "preferred" turns to the present value and prints the optimized-out entry item
  // only if that is missing too.
  if (!entryval && !entryval_error) {
    if (entry_values == print_entry_values_preferred) {
      if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { val = default_read_var_value(*sym, frame); }))
        val_error = caught->message;
    }
    if (entry_values == print_entry_values_only || entry_values == print_entry_values_both ||
        (entry_values == print_entry_values_preferred && missing(val)))
      entryval = allocate_optimized_out_value(sym->type);
  }
  // These three modes replace a missing present value by the entry value. "default" is not among
  // them: for an optimized-out x that was 5 on entry it prints both items, where "compact" prints
  // only "x@entry=5".
  if ((entry_values == print_entry_values_compact || entry_values == print_entry_values_if_needed ||
       entry_values == print_entry_values_preferred) &&
      missing(val) && entryval) {
    val = {};
    val_error.reset();
  }
  argp.sym = sym;
  argp.val = val;
  argp.error = val_error;
  // Neither value nor error is left for the plain item, so the caller must drop it; printed, it
  // would come out as "...".
  if (!val && !val_error)
    argp.entry_kind = print_entry_values_only;
  else if ((entry_values == print_entry_values_compact || entry_values == print_entry_values_default) && equal)
    argp.entry_kind = print_entry_values_compact;
  else
    argp.entry_kind = print_entry_values_no;
  entryargp.sym = sym;
  entryargp.val = entryval;
  entryargp.error = entryval_error;
  entryargp.entry_kind = !entryval && !entryval_error ? print_entry_values_no : print_entry_values_only;
}

// Prints one name=value pair from a record. The kind shapes the name: "no" gives x, "only" gives
// x@entry and "compact" gives x=x@entry. A record may hold a value or an error, not both.
void print_frame_arg(const frame_arg &arg) {
  if (arg.val && arg.error) internal_error(__FILE__, __LINE__, "%s", "!arg->val || !arg->error");
  std::string name(symbol_print_name(*arg.sym));
  if (arg.entry_kind == print_entry_values_compact) name += "=" + std::string(symbol_print_name(*arg.sym));
  if (arg.entry_kind == print_entry_values_only || arg.entry_kind == print_entry_values_compact) name += "@entry";
  annotate_arg_begin();
  ui_out_emit_tuple tuple(uiout(), "");
  uiout().field_string("name", name);
  annotate_arg_name_end();
  uiout().text("=");
  std::string text;
  // print_frame_args leaves both empty when frame arguments are turned off, so the name still
  // appears with dots for its value.
  if (!arg.val && !arg.error) {
    text = "...";
  } else {
    std::optional<std::string> error = arg.error;
    if (!error) {
      annotate_arg_value(can_dereference(arg.val->type));
      value_print_options options = get_no_prettyformat_print_options();
      options.deref_ref = true;
      options.raw = frame_printing().raw_frame_arguments;
      // With "scalars" the printer is put in summary mode; with "all" it is not. "none" does not
      // get this far through print_frame_args, whose records then hold no value.
      options.summary = frame_printing().frame_arguments == print_frame_arguments_scalars;
      // A failure while formatting is turned into the same text as a failed read, so the remaining
      // arguments are still printed.
      if (auto caught = catch_exception(RETURN_MASK_ERROR,
                                        [&] { text = value_text(*arg.val, options, language_of(arg.sym), 2); }))
        error = caught->message;
    }
    if (error) text = format("<error reading variable: %s>", *error);
  }
  uiout().field_string("value", text);
  annotate_arg_end();
}

// Prints the parameters found in the function's block, then, if num is known, the argument words
// on the stack that no symbol accounted for. With a null func only those words can be printed.
void print_frame_args(symbol *func, frame_info *frame, int num, ui_file &stream) {
  bool first = true;
  long highest_offset = -1;
  int args_printed = 0;
  const bool print_args = frame_printing().frame_arguments != print_frame_arguments_none;
  if (func != nullptr) {
    const block *b = func->ginfo.value.block;
    block_iterator iter;
    for (symbol *sym = block_iterator_first(b, iter); sym != nullptr; sym = block_iterator_next(iter)) {
      quit_if_interrupted();
      if (!sym->is_argument) continue;
      // Stack parameters are tallied in 4-byte words, to tell later where the unnamed ones start.
      // A 2-byte parameter at offset 8 ends at (8+2+3)/4*4 = 12 and counts as (2+3)/4 = 1 word.
      if (sym->aclass() == LOC_ARG || sym->aclass() == LOC_REF_ARG) {
        const long current_offset = long(sym->ginfo.value.ivalue);
        const long arg_size = long(check_typedef(sym->type)->length);
        const long end = ((current_offset + arg_size + 3) / 4) * 4;
        if (end > highest_offset) highest_offset = end;
        args_printed += int((arg_size + 3) / 4);
      }
      if (!symbol_print_name(*sym).empty()) {
        // The lookup may find a local copy of the parameter under the same name, and that is the
        // one shown, except when it is a non-argument register variable. Replacing sym does not
        // disturb the loop, which advances through iter.
        symbol *nsym = lookup_symbol(symbol_search_name(*sym), b, VAR_DOMAIN, nullptr);
        if (nsym == nullptr) internal_error(__FILE__, __LINE__, "%s", "nsym != NULL");
        if (!(nsym->aclass() == LOC_REGISTER && !nsym->is_argument)) sym = nsym;
      }
      if (!first) uiout().text(", ");
      uiout().wrap_hint("    ");
      frame_arg arg, entryarg;
      if (!print_args) {
        arg.sym = sym;
        arg.entry_kind = print_entry_values_no;
        entryarg.sym = sym;
        entryarg.entry_kind = print_entry_values_no;
      } else {
        read_frame_arg(sym, frame, arg, entryarg);
      }
      if (arg.entry_kind != print_entry_values_only) print_frame_arg(arg);
      if (entryarg.entry_kind != print_entry_values_no) {
        if (arg.entry_kind != print_entry_values_only) {
          uiout().text(", ");
          uiout().wrap_hint("    ");
        }
        // The separator above depends on whether the plain item was printed, so an entry item
        // standing alone gets no second comma.
        print_frame_arg(entryarg);
      }
      first = false;
    }
  }
  if (num != -1) {
    // Unnamed words start after the highest named stack parameter, or after the bytes the
    // architecture skips if there was none. With num 3, one word printed and an end of 12, the
    // words at base+12 and base+16 follow. A zero base prints none.
    const long start = highest_offset == -1 ? long(veskarch_frame_args_skip(get_frame_arch(frame))) : highest_offset;
    const CORE_ADDR base = get_frame_args_address(frame);
    for (long offset = start, left = num - args_printed; left > 0 && base != 0; --left, offset += 4) {
      quit_if_interrupted();
      const uint64_t word = get_frame_memory_unsigned(frame, base + offset, 4);
      if (!first) stream.puts(", ");
      // The word is read unsigned and narrowed to 32 bits, so 0xffffffff prints as -1.
      stream.puts(format("%ld", long(int32_t(word))));
      first = false;
    }
  }
}

namespace {

void list_from(symtab_and_line sal, bool center) {
  if (sal.symtab == nullptr) return;
  if (center) sal.line = std::max(sal.line - get_lines_to_list() / 2, 1);
  set_current_source_symtab_and_line(sal);
}

/// `print_frame_info`, giving the frame's line where it looked it up.
std::optional<symtab_and_line> print_frame_info_1(frame_info *frame, bool print_level, print_what what, bool print_args,
                                                  bool set_current_sal) {
  veskarch *arch = get_frame_arch(frame);
  const frame_type type = get_frame_type(frame);
  // These frames have no function or source of their own to show, so a fixed marker is printed.
  // The early return gives no line and leaves the last displayed position untouched.
  if (type == DUMMY_FRAME || type == SIGTRAMP_FRAME || type == ARCH_FRAME) {
    ui_out_emit_tuple tuple(uiout(), "frame");
    annotate_frame_begin(print_level ? frame_relative_level(frame) : 0, arch, get_frame_pc(frame));
    if (print_level) {
      uiout().text("#");
      uiout().field_fmt_int(2, ui_left, "level", frame_relative_level(frame));
    }
    // Only MI output gets the pc of such a frame; for other output the marker is enough.
    if (uiout().is_mi_like_p()) {
      annotate_frame_address();
      uiout().field_core_addr("addr", arch, get_frame_pc(frame));
      annotate_frame_address_end();
    }
    if (type == DUMMY_FRAME) {
      annotate_function_call();
      uiout().field_string("func", "<function called from vesk>");
    } else if (type == SIGTRAMP_FRAME) {
      annotate_signal_handler_caller();
      uiout().field_string("func", "<signal handler called>");
    } else {
      annotate_frame_function_name();
      uiout().field_string("func", "<cross-architecture call>");
    }
    uiout().text("\n");
    annotate_frame_end();
    return std::nullopt;
  }

  const symtab_and_line sal = find_frame_sal(frame);
  const bool location_print = what == LOCATION || what == LOC_AND_ADDRESS || what == SRC_AND_LOC;
  // A request for the source line alone still prints the frame line when there is no symtab, or
  // nothing would identify the frame.
  if (location_print || sal.symtab == nullptr) print_frame(frame, print_level, what, print_args, sal);
  const bool source_print = what == SRC_LINE || what == SRC_AND_LOC;
  const auto_boolean next_line = frame_printing().disassemble_next_line;
  // Without a line to show, one instruction is.
  if (source_print && next_line != AUTO_BOOLEAN_FALSE && sal.symtab == nullptr)
    do_disassemble(arch, 1, get_frame_pc(frame), get_frame_pc(frame) + 1);
  if (source_print && sal.symtab != nullptr) {
    // Only SRC_LINE needs the address before the source line, since with SRC_AND_LOC the frame
    // line has already dealt with it.
    const bool mid_statement = what == SRC_LINE && frame_show_address(frame, sal);
    // The annotation names the line for the front end, which shows the source itself; a file that cannot be read
    // is listed as usual, which tells why.
    const bool identified =
        annotation_level() > 0 && identify_source_line(sal.symtab, sal.line, mid_statement, get_frame_pc(frame));
    if (!identified) {
      if (user_print_options().addressprint && mid_statement) {
        uiout().field_core_addr("addr", arch, get_frame_pc(frame));
        uiout().text("\t");
      }
      // A front end's hook replaces the listing and gets the same arguments; the end line is
      // exclusive, so one line is shown.
      if (const auto &hook = frame_display().print_frame_info_listing)
        hook(sal.symtab, sal.line, sal.line + 1, 0);
      else
        print_source_lines(sal.symtab, sal.line, sal.line + 1, 0);
    }
    // Only the "on" setting disassembles the whole range of a known line; "auto" acts just when
    // there is no source.
    if (next_line == AUTO_BOOLEAN_TRUE) do_disassemble(arch, -1, sal.pc, sal.end);
  }
  if (set_current_sal) {
    // The line's program space may be null, which set_last_displayed_sal refuses, so the frame's
    // own is used then. Without a pc there is no position to remember, and the old one is dropped.
    if (const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(frame))
      set_last_displayed_sal(true, sal.pspace != nullptr ? sal.pspace : get_frame_program_space(frame), *pc, sal.symtab,
                             sal.line);
    else
      clear_last_displayed_sal();
  }
  annotate_frame_end();
  vesk_stdout()->flush();
  return sal;
}

} // namespace

// Moves the listing position without printing and without touching the last displayed position.
void set_current_sal_from_frame(frame_info *frame, bool center) { list_from(find_frame_sal(frame), center); }

void print_frame_info(frame_info *frame, bool print_level, print_what what, bool print_args, bool set_current_sal) {
  print_frame_info_1(frame, print_level, what, print_args, set_current_sal);
}

// Errors are caught and dropped here, so a frame that cannot be printed does not end the caller's
// command. MI output always gets location and address, which also turns off centring below.
void print_stack_frame(frame_info *frame, bool print_level, print_what what, bool set_current_sal) {
  if (uiout().is_mi_like_p()) what = LOC_AND_ADDRESS;
  catch_exception(RETURN_MASK_ERROR, [&] {
    // The line just shown is the one listed from; printing it leaves the frame as it was.
    const std::optional<symtab_and_line> shown = print_frame_info_1(frame, print_level, what, true, set_current_sal);
    // Done after printing so that this position is the one that remains. Marker frames returned no
    // line, so theirs is looked up here.
    if (set_current_sal) list_from(shown ? *shown : find_frame_sal(frame), what == SRC_LINE || what == SRC_AND_LOC);
  });
}

// Tells optimized-away variables and constants, which have a value or a name worth listing, from
// plain enumerators. For a local enum with RED = 1, the constant RED matches a field by value and
// name and gives false; a variable c held as the constant 1 matches by value only and gives true.
bool is_variable_without_storage(const symbol &sym) {
  switch (sym.aclass()) {
  case LOC_CONST: {
    // An enumerator of an enumeration declared in the function is a constant of the block too.
    const struct type *t = sym.type;
    if (t == nullptr || t->code() != TYPE_CODE_ENUM) return true;
    for (const field &f : t->fields())
      if (f.loc_kind == FIELD_LOC_KIND_ENUMVAL && f.loc.enumval == sym.ginfo.value.ivalue && f.name == sym.ginfo.name)
        return false;
    return true;
  }
  case LOC_CONST_BYTES:
  case LOC_OPTIMIZED_OUT: return true;
  default: return false;
  }
}

// Goes from b outwards to the function's outermost block, so inner variables come first. A name
// shadowed in an inner block is reported again for the outer one; a callback that wants just the
// visible one must track names itself.
void iterate_over_block_local_vars(const block *b, const block_variable_callback &callback) {
  for (; b != nullptr; b = b->superblock) {
    block_iterator iter;
    for (symbol *sym = block_iterator_first(b, iter); sym != nullptr; sym = block_iterator_next(iter)) {
      switch (sym->aclass()) {
      case LOC_LOCAL:
      case LOC_REGISTER:
      case LOC_STATIC:
      case LOC_COMPUTED: break;
      default:
        // The continue goes on to the next symbol, while the break of the accepted classes only
        // leaves the switch.
        if (!is_variable_without_storage(*sym)) continue;
      }
      if (sym->is_argument || sym->domain == COMMON_BLOCK_DOMAIN) continue;
      callback(symbol_print_name(*sym), sym);
    }
    // The function's outermost block is the last.
    if (b->function != nullptr) break;
  }
}

// Looks at b alone, so callers must pass the function's outermost block to get its parameters.
void iterate_over_block_arg_vars(const block *b, const block_variable_callback &callback) {
  block_iterator iter;
  for (symbol *sym = block_iterator_first(b, iter); sym != nullptr; sym = block_iterator_next(iter)) {
    if (!sym->is_argument) continue;
    // The local copy of an argument wins over the parameter's own entry.
    symbol *sym2 = lookup_symbol(symbol_search_name(*sym), b, VAR_DOMAIN, nullptr);
    callback(symbol_print_name(*sym), sym2 != nullptr ? sym2 : sym);
  }
}

} // namespace vesk
