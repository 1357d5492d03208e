// The stack commands: backtrace, frame, select-frame, up and down, info frame, info locals and info args, return and
// func, with the settings of the frame line.
#include "vesk/frames/frame_printing_settings.h"
#include "vesk/frames/stack.h"

#include "libquarn/format.h"
#include "libquarn/response_file.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/reggroups.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/dummy_frame.h"
#include "vesk/frames/frame_services.h"
#include "vesk/frames/macro_scope.h"
#include "vesk/languages/language.h"
#include "vesk/support/errors.h"
#include "vesk/support/extension.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/names.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symbol_completion.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/casts.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/variable_reading.h"

#include <cctype>
#include <limits>

namespace vesk {

namespace {

ui_out &uiout() { return *current_uiout(); }

/// Whether WORD is written as a plain decimal number, which names a level even beyond the stack.
bool is_plain_decimal(const std::string &word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

/// The frame that a specification of up to two words names: a level, a stack address, or an address and a pc.
frame_info *parse_frame_specification_1(const char *text, const char *message, bool *selected) {
  std::vector<std::string> words;
  if (text != nullptr) {
    for (std::string &word : buildargv(text)) {
      if (words.size() == 4) error("Too many args in frame specification");
      words.push_back(std::move(word));
    }
  }
  if (words.empty()) {
    if (selected != nullptr) *selected = true;
    return get_selected_frame(message);
  }
  if (selected != nullptr) *selected = false;
  // Each word is evaluated once, whatever its value is taken for.
  std::vector<value_ref_ptr> values;
  for (const std::string &word : words) values.push_back(parse_and_eval(word));
  if (words.size() == 1) {
    // One word's value is a level, counted from the innermost frame, when the stack has that many frames.
    const int64_t wanted = value_as_long(*values[0]);
    if (wanted >= 0 && wanted <= std::numeric_limits<int>::max()) {
      int level = int(wanted);
      frame_info *fid = find_relative_frame(get_current_frame(), level);
      if (level == 0) return fid;
    }
    // A number written as a level names no frame beyond the stack; any other value is a stack address.
    if (is_plain_decimal(words[0])) error("No frame at level %s.", words[0].c_str());
  }
  std::vector<CORE_ADDR> args;
  for (const value_ref_ptr &v : values) args.push_back(value_as_address(*v));
  if (args.size() == 1) {
    const frame_id id = frame_id_build_wild(args[0]);
    for (frame_info *fid = get_current_frame(); fid != nullptr; fid = get_prev_frame(fid)) {
      if (!frame_id_eq(id, get_frame_id(fid))) continue;
      // The outermost of the frames at that stack address.
      for (frame_info *prev = get_prev_frame(fid); prev != nullptr && frame_id_eq(id, get_frame_id(prev));
           prev = get_prev_frame(prev))
        fid = prev;
      return fid;
    }
    // A stack address of no frame in the chain: a frame made for it, with no code.
    return create_new_frame(args[0], 0);
  }
  if (args.size() == 2) return create_new_frame(args[0], args[1]);
  error("Too many args in frame specification");
}

void select_frame_command(const char *args, int) {
  select_frame(parse_frame_specification_1(args, "No stack.", nullptr));
}

void frame_command(const char *args, int from_tty) {
  select_frame_command(args, from_tty);
  print_stack_frame(get_selected_frame("No stack."), true, SRC_AND_LOC);
}

void up_silently_base(const char *count_exp) {
  int count = 1;
  if (count_exp != nullptr) count = int(parse_and_eval_long(count_exp));
  frame_info *frame = find_relative_frame(get_selected_frame("No stack."), count);
  if (count != 0 && count_exp == nullptr) error("Initial frame selected; you cannot go up.");
  select_frame(frame);
}

void down_silently_base(const char *count_exp) {
  int count = -1;
  if (count_exp != nullptr) count = -int(parse_and_eval_long(count_exp));
  frame_info *frame = find_relative_frame(get_selected_frame("No stack."), count);
  if (count != 0 && count_exp == nullptr) error("Bottom (innermost) frame selected; you cannot go down.");
  select_frame(frame);
}

/// Prints `sym` and its value in `frame`, found again by id since printing may flush the frames.
void print_variable_and_value(std::string_view name, symbol *sym, const frame_id &id, int indent, ui_file &stream,
                              bool &printed) {
  frame_info *frame = frame_find_by_id(id);
  if (frame == nullptr) {
    warning("Unable to restore previously selected frame.");
    return;
  }
  stream.puts(format("%*s%s = ", 2 * indent, "", std::string(name)));
  frame_arg arg;
  read_frame_local(sym, frame, arg);
  if (arg.error) {
    stream.puts(format("<error reading variable %s (%s)>", std::string(name), *arg.error));
  } else {
    std::string value_string;
    if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { value_string = frame_value_text(*arg.val); }))
      value_string = format("<error reading variable %s (%s)>", std::string(name), caught->message);
    stream.puts(value_string);
  }
  stream.puts("\n");
  printed = true;
}

void print_frame_local_vars(frame_info *frame, int num_tabs, ui_file &stream) {
  if (!get_frame_pc_if_available(frame)) {
    stream.puts("PC unavailable, cannot determine locals.\n");
    return;
  }
  const block *b = get_frame_block(frame, nullptr);
  if (b == nullptr) {
    stream.puts("No symbol table info available.\n");
    return;
  }
  bool printed = false;
  const frame_id id = get_frame_id(frame);
  iterate_over_block_local_vars(b, [&](std::string_view name, symbol *sym) {
    print_variable_and_value(name, sym, id, 4 * num_tabs, stream, printed);
  });
  if (!printed) stream.puts("No locals.\n");
}

void print_frame_arg_vars(frame_info *frame, ui_file &stream) {
  if (!get_frame_pc_if_available(frame)) {
    stream.puts("PC unavailable, cannot determine args.\n");
    return;
  }
  symbol *func = get_frame_function(frame);
  if (func == nullptr) {
    stream.puts("No symbol table info available.\n");
    return;
  }
  bool printed = false;
  const frame_id id = get_frame_id(frame);
  iterate_over_block_arg_vars(func->ginfo.value.block, [&](std::string_view name, symbol *sym) {
    print_variable_and_value(name, sym, id, 0, stream, printed);
  });
  if (!printed) stream.puts("No arguments.\n");
}

void locals_info(const char *, int) {
  print_frame_local_vars(get_selected_frame("No frame selected."), 0, *vesk_stdout());
}
void args_info(const char *, int) { print_frame_arg_vars(get_selected_frame("No frame selected."), *vesk_stdout()); }

void backtrace_command_1(const char *count_exp, bool show_locals, bool no_filters, int from_tty) {
  if (!target_has_stack()) error("No stack.");
  frame_info *trailing = get_current_frame();
  int count = -1;
  // The frames the filters are asked for: FIRST to LAST, both included; a negative FIRST means the outermost ones.
  int first = 0, last = -1;
  if (count_exp != nullptr) {
    count = int(parse_and_eval_long(count_exp));
    if (count >= 0)
      last = count - 1;
    else
      first = count;
    if (count < 0) {
      frame_info *current = trailing;
      for (int i = count; current != nullptr && i++ < 0;) {
        quit_if_interrupted();
        current = get_prev_frame(current);
      }
      // Advance the start with the walker until the walker runs out: the outermost -COUNT frames are left.
      while (current != nullptr) {
        quit_if_interrupted();
        trailing = get_prev_frame(trailing);
        current = get_prev_frame(current);
      }
      count = -1;
    }
  }
  if (common().info_verbose) {
    int i = count;
    for (frame_info *fi = trailing; fi != nullptr && i--; fi = get_prev_frame(fi)) {
      quit_if_interrupted();
      if (const std::optional<CORE_ADDR> pc = get_frame_address_in_block_if_available(fi)) find_pc_symtab(*pc);
    }
  }
  if (!no_filters && count != 0) {
    int flags = PRINT_LEVEL | PRINT_FRAME_INFO | PRINT_ARGS;
    if (show_locals) flags |= PRINT_LOCALS;
    const char *arguments = frame_printing().frame_arguments;
    const int args_type = arguments == print_frame_arguments_scalars ? CLI_SCALAR_VALUES
                          : arguments == print_frame_arguments_all   ? CLI_ALL_VALUES
                                                                     : NO_VALUES;
    if (extension().apply_frame_filter(get_current_frame(), flags, args_type, *current_uiout(), first, last) !=
        extension_language::PY_BT_NO_FILTERS)
      return;
  }
  frame_info *fi = trailing;
  frame_info *last_printed = nullptr;
  for (; fi != nullptr && count != 0; --count) {
    quit_if_interrupted();
    print_frame_info(fi, true, LOCATION, true, false);
    if (show_locals) {
      const frame_id id = get_frame_id(fi);
      print_frame_local_vars(fi, 1, *vesk_stdout());
      fi = frame_find_by_id(id);
      if (fi == nullptr) {
        trailing = nullptr;
        warning("Unable to restore previously selected frame.");
        return;
      }
    }
    last_printed = fi;
    fi = get_prev_frame(fi);
  }
  if (fi != nullptr && from_tty) vesk_stdout()->puts("(More stack frames follow...)\n");
  if (fi == nullptr && last_printed != nullptr) {
    const unwind_stop_reason reason = get_frame_unwind_stop_reason(last_printed);
    if (reason >= UNWIND_FIRST_ERROR)
      vesk_stdout()->puts(format("Backtrace stopped: %s\n", frame_stop_reason_string(reason)));
  }
}

void backtrace_command(const char *arg, int from_tty) {
  bool full = false, no_filters = false;
  std::string rest;
  bool qualifier = false;
  if (arg != nullptr) {
    std::vector<std::string> words = buildargv(arg);
    for (std::string &word : words) {
      for (char &c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (!no_filters && subset_compare(word, "no-filters")) {
        no_filters = qualifier = true;
      } else if (!full && subset_compare(word, "full")) {
        full = qualifier = true;
      } else {
        rest += word + " ";
      }
    }
  }
  const char *count_exp = arg;
  if (qualifier) count_exp = rest.empty() ? nullptr : rest.c_str();
  backtrace_command_1(count_exp, full, no_filters, from_tty);
}

/// The name of register `regnum`, or "pc" for a missing pc register.
std::string register_name_of(veskarch *arch, int regnum) {
  const char *name = regnum >= 0 ? veskarch_register_name(arch, regnum) : nullptr;
  return name != nullptr ? name : "";
}

void info_frame_command(const char *addr_exp, int) {
  bool selected = false;
  frame_info *fi = parse_frame_specification_1(addr_exp, "No stack.", &selected);
  veskarch *arch = get_frame_arch(fi);
  const int pc_regnum = veskarch_pc_regnum(arch);
  const std::string pc_regname = pc_regnum >= 0 ? register_name_of(arch, pc_regnum) : "pc";
  const std::optional<CORE_ADDR> pc = get_frame_pc_if_available(fi);
  const symtab_and_line sal = find_frame_sal(fi);
  enum language funlang = language_unknown;
  std::optional<std::string> funname;
  if (symbol *func = get_frame_function(fi)) {
    std::string name(symbol_print_name(*func));
    funlang = func->ginfo.language;
    if (funlang == language_cplus) name = cp_name_without_params(name);
    funname = name;
  } else if (pc) {
    if (const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(*pc)) {
      funname = std::string(symbol_print_name(msymbol.minsym->ginfo));
      funlang = msymbol.minsym->ginfo.language;
    }
  }
  frame_info *calling_frame = get_prev_frame(fi);
  ui_file &out = *vesk_stdout();
  // Through the pager, as the arguments are: the wrap points below then break the lines at the screen's width.
  const auto put = [&out](std::string_view text) { fputs_filtered(text, out); };
  if (selected && frame_relative_level(fi) >= 0)
    put(format("Stack level %d, frame at ", frame_relative_level(fi)));
  else
    put("Stack frame at ");
  put(paddress(arch, get_frame_base(fi)));
  put(":\n");
  put(format(" %s = ", pc_regname));
  put(pc ? paddress(arch, *pc) : std::string("<unavailable>"));
  uiout().wrap_hint("   ");
  if (funname) put(format(" in %s", *funname));
  uiout().wrap_hint("   ");
  if (sal.symtab != nullptr)
    put(format(" (%s:%d)", std::string(symtab_to_filename_for_display(*sal.symtab)), sal.line));
  put("; ");
  uiout().wrap_hint("    ");
  put(format("saved %s = ", pc_regname));
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { put(paddress(arch, frame_unwind_caller_pc(fi))); })) {
    if (caught->error == NOT_AVAILABLE_ERROR)
      put("<unavailable>");
    else if (caught->error == OPTIMIZED_OUT_ERROR)
      put("<not saved>");
    else
      put(format("<error: %s>", caught->message));
  }
  put("\n");

  if (calling_frame == nullptr) {
    const unwind_stop_reason reason = get_frame_unwind_stop_reason(fi);
    if (reason != UNWIND_NO_REASON) put(format(" Outermost frame: %s\n", frame_stop_reason_string(reason)));
  } else if (get_frame_type(fi) == TAILCALL_FRAME) {
    put(" tail call frame");
  } else if (get_frame_type(fi) == INLINE_FRAME) {
    put(format(" inlined into frame %d", frame_relative_level(calling_frame)));
  } else {
    put(" called by frame at ");
    put(paddress(arch, get_frame_base(calling_frame)));
  }
  frame_info *next = get_next_frame(fi);
  if (next != nullptr && calling_frame != nullptr) put(",");
  uiout().wrap_hint("   ");
  if (next != nullptr) {
    put(" caller of frame at ");
    put(paddress(arch, get_frame_base(next)));
  }
  if (next != nullptr || calling_frame != nullptr) put("\n");
  if (sal.symtab != nullptr) {
    const language_defn *language = language_def(sal.symtab->language);
    put(format(" source language %s.\n", language != nullptr ? std::string(language->la_name) : "unknown"));
  }

  const CORE_ADDR arg_list = get_frame_args_address(fi);
  if (arg_list == 0) {
    put(" Arglist at unknown address.\n");
  } else {
    put(" Arglist at ");
    put(paddress(arch, arg_list));
    put(",");
    int numargs = -1;
    if (!veskarch_frame_num_args_p(arch)) {
      put(" args: ");
    } else {
      numargs = veskarch_frame_num_args(arch, fi);
      if (numargs < 0) internal_error(__FILE__, __LINE__, "%s", "numargs >= 0");
      if (numargs == 0)
        put(" no args.");
      else if (numargs == 1)
        put(" 1 arg: ");
      else
        put(format(" %d args: ", numargs));
    }
    print_frame_args(get_frame_function(fi), fi, numargs, out);
    put("\n");
  }
  const CORE_ADDR locals = get_frame_locals_address(fi);
  if (locals == 0) {
    put(" Locals at unknown address,");
  } else {
    put(" Locals at ");
    put(paddress(arch, locals));
    put(",");
  }

  bool printed_sp = false;
  const int sp_regnum = veskarch_sp_regnum(arch);
  if (sp_regnum >= 0) {
    const frame_register_location where = frame_register_unwind(fi, sp_regnum, nullptr);
    if (!where.optimized && !where.unavailable) {
      if (where.lval == not_lval) {
        const int size = register_size(arch, sp_regnum);
        uint8_t value[MAX_REGISTER_SIZE] = {};
        frame_register_unwind(fi, sp_regnum, value);
        put(" Previous frame's sp is ");
        put(paddress(arch, extract_unsigned_integer(value, size_t(size), veskarch_byte_order(arch))));
        put("\n");
        printed_sp = true;
      } else if (where.lval == lval_memory) {
        put(" Previous frame's sp at ");
        put(paddress(arch, where.addr));
        put("\n");
        printed_sp = true;
      } else if (where.lval == lval_register) {
        put(format(" Previous frame's sp in %s\n", register_name_of(arch, where.realnum)));
        printed_sp = true;
      }
    }
  }
  int count = 0;
  const int numregs = veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch);
  for (int i = 0; i < numregs; ++i) {
    if (i == sp_regnum || !veskarch_register_reggroup_p(arch, i, all_reggroup)) continue;
    const frame_register_location where = frame_register_unwind(fi, i, nullptr);
    if (where.optimized || where.unavailable || where.lval != lval_memory) continue;
    put(count == 0 ? " Saved registers:\n " : ",");
    uiout().wrap_hint(" ");
    put(format(" %s at ", register_name_of(arch, i)));
    put(paddress(arch, where.addr));
    ++count;
  }
  if (count != 0 || !printed_sp) put("\n");
}

/// The architecture's convention for returning a value of `t` from `function` (which may be null).
return_value_convention struct_return_convention(veskarch *arch, value *function, type *t) {
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_ERROR) error("Function return type unknown.");
  if (!veskarch_return_value_p(arch)) return RETURN_VALUE_STRUCT_CONVENTION;
  return veskarch_return_value(arch, function, t, nullptr, nullptr, nullptr);
}

void return_command(const char *retval_exp, int from_tty) {
  frame_info *thisframe = get_selected_frame("No selected frame.");
  symbol *thisfun = get_frame_function(thisframe);
  veskarch *arch = get_frame_arch(thisframe);
  if (get_frame_type(get_current_frame()) == INLINE_FRAME) error("Can not force return from an inlined function.");

  value_ref_ptr return_value;
  value_ref_ptr function;
  std::string query_prefix;
  if (retval_exp != nullptr && *retval_exp != '\0') {
    expression_up exp = parse_expression(retval_exp);
    return_value = evaluate_expression(*exp);
    type *return_type = nullptr;
    if (thisfun != nullptr && thisfun->type != nullptr) return_type = thisfun->type->target();
    if (return_type == nullptr) {
      const exp_opcode first = exp->opcode(0);
      if (first != UNOP_CAST && first != UNOP_CAST_TYPE)
        error("Return value type not available for selected stack frame.\nPlease use an explicit cast of the value "
              "to return.");
      return_type = return_value->type;
    }
    return_type = check_typedef(return_type);
    return_value = value_cast(return_type, *return_value);
    // It may live in the frame about to go.
    if (return_value->lazy) value_fetch_lazy(*return_value);
    if (thisfun != nullptr) function = value_of_variable(thisfun, nullptr);
    if (return_type->code() == TYPE_CODE_VOID) {
      return_value = {};
    } else if (thisfun != nullptr) {
      const return_value_convention convention = struct_return_convention(arch, function.get(), return_type);
      if (convention == RETURN_VALUE_STRUCT_CONVENTION || convention == RETURN_VALUE_ABI_RETURNS_ADDRESS) {
        query_prefix = "The location at which to store the function's return value is unknown.\nIf you continue, "
                       "the return value that you specified will be ignored.\n";
        return_value = {};
      }
    }
  }

  if (from_tty) {
    const bool confirmed = thisfun != nullptr
                               ? query("%sMake %s return now? ", query_prefix, std::string(symbol_print_name(*thisfun)))
                               : query("%sMake selected stack frame return now? ", query_prefix);
    if (!confirmed) error("Not confirmed");
  }
  frame_pop(get_selected_frame(nullptr));

  if (return_value) {
    type *return_type = return_value->type;
    regcache *registers = stack_services().current_regcache();
    if (registers == nullptr) error("No registers.");
    veskarch *cache_arch = get_regcache_arch(*registers);
    const return_value_convention convention =
        veskarch_return_value(cache_arch, function.get(), return_type, nullptr, nullptr, nullptr);
    if (convention == RETURN_VALUE_STRUCT_CONVENTION || convention == RETURN_VALUE_ABI_RETURNS_ADDRESS)
      internal_error(__FILE__, __LINE__, "%s",
                     "rv_conv != RETURN_VALUE_STRUCT_CONVENTION && rv_conv != RETURN_VALUE_ABI_RETURNS_ADDRESS");
    veskarch_return_value(cache_arch, function.get(), return_type, registers, nullptr,
                          value_contents(*return_value).data());
  }
  if (get_frame_type(get_current_frame()) == DUMMY_FRAME) frame_pop(get_current_frame());
  if (from_tty)
    frame_command("0", 1);
  else
    select_frame_command("0", 0);
}

void func_command(const char *arg, int) {
  if (arg == nullptr) return;
  frame_info *frame = parse_frame_specification_1("0", "No stack.", nullptr);
  const symtabs_and_lines sals = decode_line_with_current_source(arg, 1);
  struct bounds {
    CORE_ADDR low = 0, high = 0;
  };
  std::vector<bounds> ranges;
  for (const symtab_and_line &sal : sals) {
    bounds b;
    std::string_view name;
    if (sal.pspace == current_program_space() && sal.pc != 0 &&
        !find_pc_partial_function(sal.pc, &name, &b.low, &b.high))
      b = {};
    ranges.push_back(b);
  }
  bool found = false;
  for (;;) {
    const CORE_ADDR pc = get_frame_pc(frame);
    for (const bounds &b : ranges) found = found || (pc >= b.low && pc < b.high);
    if (found) break;
    int offset = 1;
    frame_info *next = find_relative_frame(frame, offset);
    if (offset != 0) break;
    frame = next;
  }
  if (!found) {
    vesk_stdout()->puts(format("'%s' not within current stack frame.\n", arg));
  } else if (frame != get_selected_frame(nullptr)) {
    select_frame(frame);
    print_stack_frame(frame, true, SRC_AND_LOC);
  }
}

} // namespace

frame_info *find_relative_frame(frame_info *frame, int &offset) {
  while (offset > 0) {
    frame_info *prev = get_prev_frame(frame);
    if (prev == nullptr) break;
    --offset;
    frame = prev;
  }
  while (offset < 0) {
    frame_info *next = get_next_frame(frame);
    if (next == nullptr) break;
    ++offset;
    frame = next;
  }
  return frame;
}

const block *get_selected_block(CORE_ADDR *addr_in_block) {
  if (!has_stack_frames()) return nullptr;
  return get_frame_block(get_selected_frame(nullptr), addr_in_block);
}

enum language get_frame_language() {
  frame_info *frame = deprecated_safe_get_selected_frame();
  if (frame == nullptr) return language_unknown;
  std::optional<CORE_ADDR> pc;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { pc = get_frame_address_in_block(frame); })) {
    if (caught->error != NOT_AVAILABLE_ERROR) throw_exception(*caught);
    return language_unknown;
  }
  symtab *s = find_pc_symtab(*pc);
  return s != nullptr ? s->language : language_unknown;
}

void _initialize_stack() {
  command_tables &t = tables();
  // The language settings compare the current language with the selected frame's.
  frame_language_services().frame_language = get_frame_language;
  // Locations decoded against the position shown last take the frame printer's.
  last_displayed_source() = []() -> std::optional<std::pair<symtab *, int>> {
    if (!last_displayed_sal_is_valid()) return std::nullopt;
    return std::pair{get_last_displayed_symtab(), get_last_displayed_line()};
  };
  // Completion walks out from the selected frame's block and offers the macros in force at its line.
  completion_selected_block() = [] { return get_selected_block(nullptr); };
  completion_macro_scope() = default_macro_scope;
  add_com("return", class_stack, return_command,
          "Make selected stack frame return to its caller.\nControl remains in the debugger, but when you "
          "continue\nexecution will resume in the frame above the one now selected.\nIf an argument is given, it is "
          "an expression for the value to return.");
  add_com(
      "up", class_stack,
      [](const char *count, int) {
        up_silently_base(count);
        print_stack_frame(get_selected_frame("No stack."), true, SRC_AND_LOC);
      },
      "Select and print stack frame that called this one.\nAn argument says how many frames up to go.");
  add_com(
      "up-silently", class_support, [](const char *count, int) { up_silently_base(count); },
      "Same as the `up' command, but does not print anything.\nThis is useful in command scripts.");
  add_com(
      "down", class_stack,
      [](const char *count, int) {
        down_silently_base(count);
        print_stack_frame(get_selected_frame("No stack."), true, SRC_AND_LOC);
      },
      "Select and print stack frame called by this one.\nAn argument says how many frames down to go.");
  add_com_alias("do", "down", class_stack, true);
  add_com_alias("dow", "down", class_stack, true);
  add_com(
      "down-silently", class_support, [](const char *count, int) { down_silently_base(count); },
      "Same as the `down' command, but does not print anything.\nThis is useful in command scripts.");
  add_com("frame", class_stack, frame_command,
          "Select and print a stack frame.\nWith no argument, print the selected stack frame.  (See also \"info "
          "frame\").\nAn argument specifies the frame to select.\nIt can be a stack frame number or the address of "
          "the frame.\nWith argument, nothing is printed if input is coming from\na command file or a user-defined "
          "command.");
  add_com_alias("f", "frame", class_stack, true);
  add_com("select-frame", class_stack, select_frame_command,
          "Select a stack frame without printing anything.\nAn argument specifies the frame to select.\nIt can be a "
          "stack frame number or the address of the frame.\n");
  add_com("backtrace", class_stack, backtrace_command,
          "Print backtrace of all stack frames, or innermost COUNT frames.\nWith a negative argument, print "
          "outermost -COUNT frames.\nUse of the 'full' qualifier also prints the values of the local "
          "variables.\nUse of the 'no-filters' qualifier prohibits frame filters from executing\non this "
          "backtrace.\n");
  add_com_alias("bt", "backtrace", class_stack, false);
  add_com_alias("where", "backtrace", class_alias, false);
  add_info("stack", backtrace_command, "Backtrace of the stack, or innermost COUNT frames.");
  add_info_alias("s", "stack", true);
  add_info("frame", info_frame_command, "All about selected stack frame, or frame at ADDR.");
  add_info_alias("f", "frame", true);
  add_info("locals", locals_info, "Local variables of current stack frame.");
  add_info("args", args_info, "Argument variables of current stack frame.");
  if (compatibility().xdb_commands) {
    add_com(
        "L", class_stack,
        [](const char *, int) { print_stack_frame(get_selected_frame("No stack."), true, SRC_AND_LOC); },
        "Print the current stack frame.\n");
    add_com_alias("V", "frame", class_stack, true);
    add_com_alias("t", "backtrace", class_stack, false);
    add_com(
        "T", class_stack, [](const char *count, int from_tty) { backtrace_command_1(count, true, false, from_tty); },
        "Print backtrace of all stack frames, or innermost COUNT frames\nand the values of the local "
        "variables.\nWith a negative argument, print outermost -COUNT frames.\nUsage: T <count>\n");
    add_com(
        "l", class_info,
        [](const char *, int) {
          frame_info *frame = get_selected_frame("No frame selected.");
          print_frame_arg_vars(frame, *vesk_stdout());
          print_frame_local_vars(get_selected_frame("No frame selected."), 0, *vesk_stdout());
        },
        "Argument and local variables of current stack frame.");
  }
  if (compatibility().dbx_commands)
    add_com("func", class_stack, func_command, "Select the stack frame that contains <func>.\nUsage: func <name>\n");

  frame_printing_settings &settings = frame_printing();
  static const char *const frame_arguments_choices[] = {print_frame_arguments_all, print_frame_arguments_scalars,
                                                        print_frame_arguments_none, nullptr};
  add_setshow_enum_cmd("frame-arguments", class_stack, frame_arguments_choices, &settings.frame_arguments,
                       "Set printing of non-scalar frame arguments", "Show printing of non-scalar frame arguments", "",
                       {}, {}, t.setprintlist, t.showprintlist);
  // Under the value printer's `print raw` prefixes, when they are there.
  const auto raw_table = [](command_table &print_table) -> command_table * {
    const char *text = "raw";
    const command_lookup found = lookup_cmd_1(text, print_table, nullptr, nullptr, true);
    return found.kind == command_lookup::found ? found.command->prefixlist : nullptr;
  };
  command_table *set_raw = raw_table(t.setprintlist), *show_raw = raw_table(t.showprintlist);
  if (set_raw != nullptr && show_raw != nullptr)
    add_setshow_boolean_cmd("frame-arguments", no_class, &settings.raw_frame_arguments,
                            "Set whether to print frame arguments in raw form.",
                            "Show whether to print frame arguments in raw form.",
                            "If set, frame arguments are printed in raw form, bypassing any\npretty-printers for that "
                            "value.",
                            {}, {}, *set_raw, *show_raw);
  static const char *const entry_values_choices[] = {
      print_entry_values_no,   print_entry_values_only,    print_entry_values_preferred, print_entry_values_if_needed,
      print_entry_values_both, print_entry_values_compact, print_entry_values_default,   nullptr};
  add_setshow_enum_cmd(
      "entry-values", class_stack, entry_values_choices, &settings.entry_values,
      "Set printing of function arguments at function entry", "Show printing of function arguments at function entry",
      "VESK can sometimes determine the values of function arguments at entry,\nin addition to their current "
      "values.  This option tells VESK whether\nto print the current value, the value at entry (marked as "
      "val@entry),\nor both.  Note that one or both of these values may be <optimized out>.",
      {}, {}, t.setprintlist, t.showprintlist);
  add_setshow_auto_boolean_cmd(
      "disassemble-next-line", class_stack, &settings.disassemble_next_line,
      "Set whether to disassemble next source line or insn when execution stops.",
      "Show whether to disassemble next source line or insn when execution stops.",
      "If ON, VESK will display disassembly of the next source line, in addition\nto displaying the source line "
      "itself.  If the next source line cannot\nbe displayed (e.g., source is unavailable or there's no line info), "
      "VESK\nwill display disassembly of next instruction instead of showing the\nsource line.\nIf AUTO, display "
      "disassembly of next instruction only if the source line\ncannot be displayed.\nIf OFF (which is the "
      "default), never display the disassembly of the next\nsource line.",
      {}, show_sentence("Debugger's willingness to use disassemble-next-line is %s.\n"), t.setlist, t.showlist);
}

} // namespace vesk
