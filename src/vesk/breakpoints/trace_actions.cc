// Tracepoint actions: the "actions" command and its action lines, their validation, the "default-collect" setting,
// and the translation of one tracepoint location's actions into collection lists and the remote protocol's texts.

#include "vesk/breakpoints/trace_actions.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_compile.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/command.h"
#include "vesk/commands/command_line.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/script.h"
#include "vesk/commands/settings.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/frames/user_regs.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression.h"
#include "vesk/values/expression_print.h"
#include "vesk/values/value.h"
#include "vesk/values/value_format.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <strings.h>

namespace vesk {
namespace {

/// The longest bytecode an action may have, and the size to which collection texts are joined.
constexpr int max_agent_expr_len = 184;
/// The deepest stack an action's bytecode may use.
constexpr int max_agent_stack = 20;

bool verbose() { return common().info_verbose; }

// A negative offset is shown in two's complement, so -4 gives fffffffffffffffc. The width is fixed
// at 16 digits, which stringify counts on when it estimates the size of a range.
std::string hex_vma(int64_t value) { return format("%016lx", uint64_t(value)); }

/// Raises what the analysis found wrong with code the compiler made.
void report_agent_reqs_errors(const agent_expr &aexpr) {
  // The compiler should never make code with these flaws.
  if (aexpr.flaw != agent_flaw_none) internal_error(__FILE__, __LINE__, "%s", "expression is malformed");
  if (aexpr.min_height < 0) internal_error(__FILE__, __LINE__, "%s", "expression has min height < 0");
  // A stack of exactly 20 entries passes and 21 is refused. Unlike the two checks above, this one
  // reports a limit on what the user wrote, so it is an ordinary error and not an internal one.
  if (aexpr.max_height > max_agent_stack) error("Expression is too complicated.");
}

/// The command the first word of an action line names, with P moved past it; null when none or ambiguous.
cmd_list_element *action_command(const char *&p) { return lookup_cmd(p, tables().cmdlist, "", -1, true); }

// Accepts the null that action_command returns for an unknown word. The comparison uses the name
// held by the command entry, not the word that was typed.
bool is_command(const cmd_list_element *c, std::string_view name) { return c != nullptr && c->name == name; }

/// The step count of a "while-stepping" line's argument; 0 when it has no usable count.
long parse_step_count(const char *p) {
  // Zero doubles as the failure result, so a typed count of 0 is treated like a missing one. Text
  // after the number is ignored: "5 x" gives 5.
  p = skip_spaces_const(p);
  if (*p == '\0') return 0;
  char *end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a value left over from an
  // earlier call would look like a failure here.
  errno = 0;
  // Base 0 accepts C notation: "0x10" is 16 and "010" is 8.
  const long count = std::strtol(p, &end, 0);
  if (end == p || errno == ERANGE || count < 0) return 0;
  return count;
}

/// The registers that bytecode reads are collected too.
void add_mask_registers(collection_list &collect, const agent_expr &aexpr) {
  // The mask has the same layout as regs_mask in the collection list: byte 1, bit 2 stands for
  // register 1 * 8 + 2 = 10.
  for (size_t byte = 0; byte < aexpr.reg_mask.size(); ++byte)
    for (int bit = 0; bit < 8; ++bit)
      if ((aexpr.reg_mask[byte] >> bit) & 1) collect.add_register(unsigned(byte * 8 + size_t(bit)));
}

// Takes ownership of the bytecode, which must not be null. With WITH_REGISTERS false, as
// encode_teval passes it, the registers that the code reads are not put on the list, because the
// result is discarded.
void add_checked_aexpr(collection_list &collect, agent_expr_up aexpr, bool with_registers) {
  // The analysis has to run first; the check below reads the flaw and stack heights it leaves in
  // the expression.
  ax_reqs(*aexpr);
  report_agent_reqs_errors(*aexpr);
  if (with_registers) add_mask_registers(collect, *aexpr);
  // The move comes last because the pointer is empty afterwards, and the register mask above is
  // still read through it.
  collect.add_aexpr(std::move(aexpr));
}

// The text is printed back from the parsed expression, so its spacing may differ from what the
// user typed.
std::string expression_text_of(const expression &exp) {
  string_file text;
  print_expression(exp, text);
  return text.string();
}

// Chooses how to collect one variable by its storage class: a memory range, a register, or
// bytecode. Classes with nothing to collect print a message and add nothing, without raising an
// error, so the remaining symbols of a "$locals" or "$args" walk are still handled.
void collect_symbol(collection_list &collect, symbol &sym, veskarch *arch, int frame_regno, LONGEST frame_offset,
                    CORE_ADDR scope, int trace_string) {
  // The length is read through check_typedef so that a typedef name yields the size of the type
  // behind it.
  const unsigned long len = check_typedef(sym.type)->length;
  bool treat_as_expr = false;
  const std::string_view name = symbol_print_name(sym);
  switch (sym.aclass()) {
  case LOC_CONST:
    printf_filtered("constant %s (value %s) will not be collected.\n", name, plongest(sym.ginfo.value.ivalue));
    break;
  case LOC_STATIC: {
    const int64_t address = int64_t(sym.ginfo.value.address);
    if (verbose()) printf_filtered("LOC_STATIC %s: collect %ld bytes at %s.\n", name, len, hex_vma(address));
    // A structure may have static members stored elsewhere; the general path records them too.
    if (check_typedef(sym.type)->code() == TYPE_CODE_STRUCT)
      treat_as_expr = true;
    else
      collect.add_memrange(-1, address, len);
    break;
  }
  case LOC_REGISTER: {
    const symbol_impl &impl = symbol_impl_of(sym.aclass_index);
    // The register number comes from the symbol class's own function where there is one; otherwise
    // the symbol's value is the number itself.
    const int reg =
        impl.ops_register != nullptr ? impl.ops_register->register_number(&sym, arch) : int(sym.ginfo.value.ivalue);
    if (verbose()) printf_filtered("LOC_REG[parm] %s: ", name);
    collect.add_register(unsigned(reg));
    // A floating-point value wider than its register continues in the next one.
    if (check_typedef(sym.type)->code() == TYPE_CODE_FLT && len > unsigned(register_size(arch, reg)))
      collect.add_register(unsigned(reg + 1));
    break;
  }
  case LOC_REF_ARG:
    printf_filtered("Sorry, don't know how to do LOC_REF_ARG yet.\n");
    printf_filtered("       (will not collect %s)\n", name);
    break;
  case LOC_ARG:
  case LOC_LOCAL: {
    // The symbol's value is relative to the frame base, which itself lies FRAME_OFFSET from the
    // frame register. With a frame offset of 16 and a symbol value of -4, the range starts at
    // offset 12 from FRAME_REGNO.
    const int64_t offset = frame_offset + sym.ginfo.value.ivalue;
    if (verbose())
      printf_filtered("LOC_LOCAL %s: Collect %ld bytes at offset %s from frame ptr reg %d\n", name, len,
                      hex_vma(offset), frame_regno);
    collect.add_memrange(frame_regno, offset, len);
    break;
  }
  // The register holds the argument's address, not its value, so the range covers the memory it
  // points to, starting at offset 0. add_memrange also collects the register, without which the
  // range could not be located.
  case LOC_REGPARM_ADDR: {
    const int reg = int(sym.ginfo.value.ivalue);
    if (verbose())
      printf_filtered("LOC_REGPARM_ADDR %s: Collect %ld bytes at offset %s from reg %d\n", name, len, hex_vma(0), reg);
    collect.add_memrange(reg, 0, len);
    break;
  }
  case LOC_UNRESOLVED:
  case LOC_COMPUTED: treat_as_expr = true; break;
  case LOC_OPTIMIZED_OUT: printf_filtered("%s has been optimized out of existence.\n", name); break;
  default: printf_filtered("%s: don't know symbol class %d\n", name, int(sym.aclass())); break;
  }
  // The classes already dealt with above leave here, including those that just printed a message.
  if (!treat_as_expr) return;
  agent_expr_up aexpr = gen_trace_for_var(scope, arch, sym, trace_string);
  // A computed location may have no expression at all.
  if (!aexpr) {
    printf_filtered("%s has been optimized out of existence.\n", name);
    return;
  }
  add_checked_aexpr(collect, std::move(aexpr), true);
}

/// The arguments ('A') or locals ('L') in scope at PC.
void add_local_symbols(collection_list &collect, veskarch *arch, CORE_ADDR pc, int frame_regno, LONGEST frame_offset,
                       char type, int trace_string) {
  // Counts the symbols handed to collect_symbol, so that a block holding nothing but skipped ones
  // still gives the "none found" warning.
  int count = 0;
  const auto each = [&](std::string_view print_name, symbol *sym) {
    // A local that is a constant or has no location has nothing in the frame to collect.
    if (type == 'L' && is_variable_without_storage(*sym)) return;
    ++count;
    collect_symbol(collect, *sym, arch, frame_regno, frame_offset, pc, trace_string);
    collect.wholly_collected.emplace_back(print_name);
  };
  if (type == 'L') {
    // Locals are looked up from the block at PC itself, so the ones in scope depend on where in
    // the function the tracepoint lies.
    const block *b = block_for_pc(pc);
    if (b == nullptr) {
      warning("Can't collect locals; no symbol table info available.\n");
      return;
    }
    iterate_over_block_local_vars(b, each);
    if (count == 0) warning("No locals found in scope.");
  } else {
    // Arguments belong to the function's outer block, so the lookup starts at the function's first
    // address. A PC inside a nested block would otherwise select a block without them.
    const block *b = block_for_pc(get_pc_function_start(pc));
    if (b == nullptr) {
      warning("Can't collect args; no symbol table info available.");
      return;
    }
    iterate_over_block_arg_vars(b, each);
    if (count == 0) warning("No args found in scope.");
  }
}

// Walks the comma-separated items after "collect". A special item is handled whole and P jumps to
// the next comma; any other item is parsed as an expression, and the parser moves P. The loop goes
// on while P rests on a comma, so "$regs, x" takes two rounds.
void encode_collect(const char *action_exp, bp_location &tloc, int frame_reg, LONGEST frame_offset,
                    collection_list &collect) {
  int trace_string = 0;
  // Strips a leading "/s" option first, since the item loop would otherwise try to parse it as an
  // expression. This moves ACTION_EXP, which is why P is set afterwards.
  decode_agent_options(action_exp, trace_string);
  const char *p = action_exp;
  do {
    quit_if_interrupted();
    p = skip_spaces_const(p);
    // The special names are matched by their first letters in either case, so "$regs" and "$REGS"
    // are the same item.
    if (strncasecmp("$reg", p, 4) == 0) {
      for (int i = 0; i < veskarch_num_regs(tloc.arch); ++i) collect.add_register(unsigned(i));
      // strchr gives null when this was the last item; the loop condition tests for that before it
      // reads through P.
      p = std::strchr(p, ',');
    } else if (strncasecmp("$arg", p, 4) == 0) {
      add_local_symbols(collect, tloc.arch, tloc.address, frame_reg, frame_offset, 'A', trace_string);
      p = std::strchr(p, ',');
    } else if (strncasecmp("$loc", p, 4) == 0) {
      add_local_symbols(collect, tloc.arch, tloc.address, frame_reg, frame_offset, 'L', trace_string);
      p = std::strchr(p, ',');
    } else if (strncasecmp("$_ret", p, 5) == 0) {
      add_checked_aexpr(collect, gen_trace_for_return_address(tloc.address, tloc.arch, trace_string), true);
      p = std::strchr(p, ',');
    } else if (strncasecmp("$_sdata", p, 7) == 0) {
      // A flag is enough here: naming the item twice changes nothing, and stringify turns it into
      // a single "L" text.
      if (verbose()) printf_filtered("collect static trace data\n");
      collect.strace_data = true;
      p = std::strchr(p, ',');
    } else {
      // Names are resolved in the block at the tracepoint's address, not in the frame the user has
      // selected, because that is where the data will be collected.
      expression_up exp = parse_exp_1(&p, tloc.address, block_for_pc(tloc.address), true);
      switch (exp->opcode(0)) {
      case OP_REGISTER: {
        const std::string name(expression_text(*exp, 1));
        // The number is looked up in the location's own architecture, as the same name may have
        // another number elsewhere.
        const int regno = user_reg_map_name_to_regnum(tloc.arch, name);
        if (regno == -1) internal_error(__FILE__, __LINE__, "Register $%s not available", name);
        if (verbose()) printf_filtered("OP_REGISTER: ");
        collect.add_register(unsigned(regno));
        break;
      }
      case UNOP_MEMVAL:
      case UNOP_MEMVAL_TYPE: {
        // A plain "{TYPE} ADDRESS": the address is known now.
        value_ref_ptr v = evaluate_expression(*exp);
        // The type -1 marks an absolute address. With a four-byte int, "{int} 0x1000" becomes the
        // range from 0x1000 up to, but not including, 0x1004.
        collect.add_memrange(-1, int64_t(value_address(*v)), check_typedef(v->type)->length);
        collect.computed.push_back(expression_text_of(*exp));
        break;
      }
      case OP_VAR_VALUE: {
        // Element 0 holds the opcode and element 2 the symbol; validate_items reads the same slot.
        symbol *sym = exp->elts[2].symbol;
        collect_symbol(collect, *sym, tloc.arch, frame_reg, frame_offset, tloc.address, trace_string);
        collect.wholly_collected.emplace_back(symbol_natural_name(*sym));
        break;
      }
      default:
        add_checked_aexpr(collect, gen_trace_for_expr(tloc.address, *exp, trace_string), true);
        collect.computed.push_back(expression_text_of(*exp));
        break;
      }
    }
  } while (p != nullptr && *p++ == ',');
}

// Each item is compiled for evaluation alone, with no special names and no "/s" option. The
// bytecode joins the same list as that of "collect", so stringify sends both kinds alike.
void encode_teval(const char *action_exp, bp_location &tloc, collection_list &collect) {
  const char *p = action_exp;
  do {
    quit_if_interrupted();
    p = skip_spaces_const(p);
    expression_up exp = parse_exp_1(&p, tloc.address, block_for_pc(tloc.address), true);
    add_checked_aexpr(collect, gen_eval_for_expr(tloc.address, *exp), false);
  } while (p != nullptr && *p++ == ',');
}

// Sends each action line to the encoder for its command. COLLECT receives what is gathered when
// the tracepoint is hit, STEPPING_LIST what is gathered at each step after it.
void encode_actions_1(const command_lines &actions, bp_location &tloc, int frame_reg, LONGEST frame_offset,
                      collection_list &collect, collection_list &stepping_list) {
  for (const command_line &action : actions) {
    quit_if_interrupted();
    const char *action_exp = skip_spaces_const(action.line.c_str());
    // Inside the body the stepping list is passed for both parameters, so its "collect" and
    // "teval" lines land there. This test precedes the word lookup because the block is recognised
    // by its control type.
    if (action.control_type == while_stepping_control) {
      // Validation keeps these one level deep.
      if (!action.body_list.empty())
        encode_actions_1(action.body_list.front(), tloc, frame_reg, frame_offset, stepping_list, stepping_list);
      continue;
    }
    if (*action_exp == '\0' || *action_exp == '#') continue;
    // Moves ACTION_EXP past the command word, so the encoders below receive just the arguments;
    // the last error therefore quotes the full line instead.
    cmd_list_element *c = action_command(action_exp);
    if (c == nullptr) error("Bad action list item: %s", action_exp);
    if (is_command(c, "collect"))
      encode_collect(action_exp, tloc, frame_reg, frame_offset, collect);
    else if (is_command(c, "teval"))
      encode_teval(action_exp, tloc, collect);
    else if (is_command(c, "end"))
      continue;
    else
      error("Invalid tracepoint command '%s'", action.line);
  }
}

/// Checks each item of a "collect" or "teval" list at every location of T.
void validate_items(const char *p, tracepoint &t, bool collect, int trace_string) {
  do {
    quit_if_interrupted();
    p = skip_spaces_const(p);
    if (collect && *p == '$' &&
        (strncasecmp("reg", p + 1, 3) == 0 || strncasecmp("arg", p + 1, 3) == 0 || strncasecmp("loc", p + 1, 3) == 0 ||
         strncasecmp("_ret", p + 1, 4) == 0 || strncasecmp("_sdata", p + 1, 6) == 0)) {
      // Special items need no parsing here. The "continue" of a do-while loop jumps to its
      // condition, so a null P ends the loop and a comma leads on to the next item.
      p = std::strchr(p, ',');
      continue;
    }
    // The same text is parsed once for each location, because a name can mean a different variable
    // at each address. P is reset every time and ends up where the last location's parse stopped.
    const char *item = p;
    for (const auto &location : t.loc) {
      p = item;
      expression_up exp = parse_exp_1(&p, location->address, block_for_pc(location->address), true);
      // A variable named outright that cannot be collected is an error here, while the user can
      // still correct it. The same variable met through "$locals" or "$args" gets a message at
      // most.
      if (collect && exp->opcode(0) == OP_VAR_VALUE) {
        const symbol *sym = exp->elts[2].symbol;
        if (sym->aclass() == LOC_CONST)
          error("constant `%s' (value %s) will not be collected.", symbol_print_name(*sym),
                plongest(sym->ginfo.value.ivalue));
        if (sym->aclass() == LOC_OPTIMIZED_OUT)
          error("`%s' is optimized away and cannot be collected.", symbol_print_name(*sym));
      }
      agent_expr_up aexpr = collect ? gen_trace_for_expr(location->address, *exp, trace_string)
                                    : gen_eval_for_expr(location->address, *exp);
      // The limit counts bytes of bytecode, not characters of its text: 184 passes and 185 is
      // refused.
      if (aexpr->len() > max_agent_expr_len) error("Expression is too complicated.");
      ax_reqs(*aexpr);
      report_agent_reqs_errors(*aexpr);
    }
    // Without locations nothing is parsed; the rest of the list is taken as one item.
    if (t.loc.empty()) p = std::strchr(p, ',');
  } while (p != nullptr && *p++ == ',');
}

/// Keeps T's step count in step with its "while-stepping" action.
void update_step_count(tracepoint &t, const command_lines &lines) {
  // Starting from zero clears an old count when the new list has no stepping action. If there are
  // several, the last one decides.
  t.step_count = 0;
  for (const command_line &line : lines) {
    if (line.control_type != while_stepping_control) continue;
    // The command word is passed over by its spelling, without a lookup: for "while-stepping 5" P
    // stops at the space and the count is 5.
    const char *p = skip_spaces_const(line.line.c_str());
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    t.step_count = parse_step_count(p);
  }
}

void actions_command(command_args args, int from_tty) {
  const char *p = args;
  tracepoint *t = get_tracepoint_by_number(&p, nullptr, true);
  if (t == nullptr) return;
  const std::string prompt = format("Enter actions for tracepoint %d, one per line.", t->number);
  // The validator captures the tracepoint so that each expression can be compiled at that
  // tracepoint's own locations.
  command_lines lines = read_command_lines(prompt, from_tty, true,
                                           [t](const std::string &line) { validate_actionline(line.c_str(), *t); });
  // The stored commands are replaced after the reading has returned, so an error that escapes from
  // it leaves the old list in place.
  breakpoint_set_commands(*t, std::move(lines));
}

struct actions_state {
  std::string default_collect;
};
// The static object is built on first use and lives until the program ends, so the address handed
// to the "default-collect" setting stays valid.
actions_state &state() {
  static actions_state s;
  return s;
}

} // namespace

// Collection lists.

void collection_list::add_register(unsigned regno) {
  if (verbose()) printf_filtered("collect register %d\n", regno);
  // The check must precede the write, as it bounds the index into the mask. A negative number cast
  // to unsigned becomes very large and is refused here too.
  if (regno >= 8 * regs_mask.size()) error("Internal: register number %d too large for tracepoint", regno);
  // Register 10 sets bit 2 of byte 1. Adding a register again has no effect.
  regs_mask[regno / 8] |= uint8_t(1u << (regno % 8));
}

void collection_list::add_memrange(int type, int64_t base, unsigned long len) {
  if (verbose()) printf_filtered("(%d,%s,%ld)\n", type, hex_vma(base), len);
  // The end is exclusive. Four bytes at offset -16 from register 29 are stored as {29, -16, -12}.
  list.push_back({type, base, base + int64_t(len)});
  // A range relative to a register needs the register too.
  if (type != -1) add_register(unsigned(type));
}

void collection_list::add_aexpr(agent_expr_up expr) { aexpr_list.push_back(std::move(expr)); }

void collection_list::memrange_sortmerge() {
  // The merge below compares neighbours, so the ranges of one type have to stand together. Offsets
  // from a register are ordered as signed numbers, which puts -16 before 8.
  std::sort(list.begin(), list.end(), [](const memrange &a, const memrange &b) {
    if (a.type != b.type) return a.type < b.type;
    if (a.type == -1) return uint64_t(a.start) < uint64_t(b.start);
    return a.start < b.start;
  });
  // Without this return the resize at the end would turn an empty list into one with a single
  // made-up range.
  if (list.empty()) return;
  size_t current = 0;
  for (size_t next = 1; next < list.size(); ++next) {
    if (list[current].type == list[next].type && list[next].start <= list[current].end) {
      // The next range may lie wholly inside the current one, so the larger end is kept: {29, -16,
      // 0} followed by {29, -12, -8} stays {29, -16, 0}.
      list[current].end = std::max(list[current].end, list[next].end);
    } else {
      // Kept ranges are packed towards the front of the same vector. The write position stays at
      // or before the read position, so no unread range is overwritten.
      list[++current] = list[next];
    }
  }
  list.resize(current + 1);
}

// Produces the protocol texts in a fixed order: static trace data, the register mask, memory
// ranges, then bytecode. The ranges are written as they stand, so memrange_sortmerge should have
// run before.
std::vector<std::string> collection_list::stringify() const {
  std::vector<std::string> texts;
  if (strace_data) {
    if (verbose()) printf_filtered("\nCollecting static trace data\n");
    texts.emplace_back("L");
  }
  size_t top = regs_mask.size() - 1;
  while (top > 0 && regs_mask[top] == 0) --top;
  // The search for the highest used byte stops at index 0 without testing it, so this check tells
  // "no registers" apart from "registers in the lowest byte".
  if (regs_mask[top] != 0) {
    if (verbose()) printf_filtered("\nCollecting registers (mask): 0x");
    std::string mask = "R";
    // The highest byte is written first and leading zero bytes are left out. Registers 0 and 9
    // make the bytes 01 and 02, which gives "R0201".
    for (size_t i = top + 1; i-- > 0;) {
      if (verbose()) printf_filtered("%02X", regs_mask[i]);
      mask += format("%02X", regs_mask[i]);
    }
    texts.push_back(std::move(mask));
  }
  if (verbose()) printf_filtered("\n");
  if (!list.empty() && verbose()) printf_filtered("Collecting memranges: \n");

  std::string text;
  for (const memrange &range : list) {
    quit_if_interrupted();
    const long length = long(range.end - range.start);
    if (verbose()) printf_filtered("(%d, %s, %ld)\n", range.type, hex_vma(range.start), length);
    // The 27 characters are room for one more range. With 157 gathered the next range still joins
    // the text, since 157 + 27 = 184; with 158 the text is closed and a new one begun.
    if (text.size() + 27 > size_t(max_agent_expr_len)) {
      texts.push_back(std::move(text));
      // A moved-from string has an unspecified value, so it must be cleared before anything is
      // appended.
      text.clear();
    }
    // The length is in hexadecimal: 16 bytes at 0x1000 give "M-1,0000000000001000,10".
    if (range.type == -1)
      text += format("M-1,%s,%lX", hex_vma(range.start), length);
    else
      text += format("M%X,%s,%lX", unsigned(range.type), hex_vma(range.start), length);
  }
  // The text is not closed between the two loops, so the first bytecode may share one with the
  // last memory ranges.
  for (const agent_expr_up &aexpr : aexpr_list) {
    quit_if_interrupted();
    if (text.size() + 10 + 2 * size_t(aexpr->len()) > size_t(max_agent_expr_len)) {
      texts.push_back(std::move(text));
      text.clear();
    }
    // The prefix takes 10 characters and each byte two more. The three bytes 01 02 03 give
    // "X00000003,010203".
    text += format("X%08X,", unsigned(aexpr->len()));
    for (uint8_t byte : aexpr->buf) text += format("%02x", byte);
  }
  if (!text.empty()) texts.push_back(std::move(text));
  return texts;
}

// Actions.

std::string &default_collect() { return state().default_collect; }

// Reads an optional "/s" or "/sN" and moves EXP to the first item. "/s80 name" sets TRACE_STRING
// to 80 and leaves EXP at "name"; without a slash TRACE_STRING is 0 and EXP does not move.
void decode_agent_options(const char *&exp, int &trace_string) {
  trace_string = 0;
  if (*exp != '/') return;
  ++exp;
  if (*exp == '\0') error("Undefined collection format \"\".");
  if (*exp != 's') error("Undefined collection format \"%c\".", *exp);
  if (!target_supports_string_tracing()) error("Target does not support \"/s\" option for string tracing.");
  // The "print elements" limit, or the number written after the "s".
  trace_string = int(std::min<unsigned>(user_print_options().print_max, INT_MAX));
  ++exp;
  if (*exp >= '0' && *exp <= '9') {
    char *end = nullptr;
    errno = 0;
    const long limit = std::strtol(exp, &end, 10);
    // A long can hold more than an int, so a number that strtol accepts may still not fit; both
    // cases are refused before the cast.
    if (errno == ERANGE || limit > INT_MAX)
      error("String length limit too large: %s", std::string_view(exp, size_t(end - exp)));
    trace_string = int(limit);
    exp = end;
  }
  exp = skip_spaces_const(exp);
}

// Checks one action line and raises an error if it is unusable. A null, blank or comment line is
// accepted. For "while-stepping" it also stores the step count in T.
void validate_actionline(const char *line, tracepoint &t) {
  if (line == nullptr) return;
  const char *p = skip_spaces_const(line);
  if (*p == '\0' || *p == '#') return;
  cmd_list_element *c = action_command(p);
  if (c == nullptr) error("`%s' is not a tracepoint action, or is ambiguous.", p);
  if (is_command(c, "collect")) {
    int trace_string = 0;
    if (*p == '/') decode_agent_options(p, trace_string);
    validate_items(p, t, true, trace_string);
  } else if (is_command(c, "teval")) {
    validate_items(p, t, false, 0);
  } else if (is_command(c, "while-stepping")) {
    const long count = parse_step_count(p);
    // The message quotes the whole line because P has already been moved past the command word.
    if (count == 0) error("while-stepping step count `%s' is malformed.", line);
    t.step_count = count;
  } else if (!is_command(c, "end")) {
    error("`%s' is not a supported tracepoint action.", line);
  }
}

// Returns a fresh list, so the tracepoint's own commands stay as they are. The default collection
// goes in front as an ordinary line: a setting of "$regs" becomes "collect $regs", and the encoder
// needs no special case for it.
command_lines all_tracepoint_actions(const tracepoint &t) {
  command_lines actions;
  if (!default_collect().empty())
    actions.push_back({.control_type = simple_control, .line = "collect " + default_collect(), .body_list = {}});
  if (t.commands) actions.insert(actions.end(), t.commands->begin(), t.commands->end());
  return actions;
}

void encode_actions(bp_location &tloc, collection_list &tracepoint_list, collection_list &stepping_list) {
  int frame_reg = 0;
  LONGEST frame_offset = 0;
  // The register and offset found here are the base from which collect_symbol reaches arguments
  // and locals in the frame.
  veskarch_virtual_frame_pointer(tloc.arch, tloc.address, &frame_reg, &frame_offset);
  // This check makes the casts to tracepoint below valid. For any other owner both lists are left
  // as they were passed in.
  if (tloc.owner == nullptr || !is_tracepoint(*tloc.owner)) return;
  const command_lines actions = all_tracepoint_actions(static_cast<const tracepoint &>(*tloc.owner));
  // The default collection was never typed at a prompt, so it is checked here.
  if (!default_collect().empty()) {
    const std::string line = "collect " + default_collect();
    validate_actionline(line.c_str(), static_cast<tracepoint &>(*tloc.owner));
  }
  encode_actions_1(actions, tloc, frame_reg, frame_offset, tracepoint_list, stepping_list);
  // Merging waits until all actions are encoded, because overlapping ranges may come from
  // different lines, the default collection among them.
  tracepoint_list.memrange_sortmerge();
  stepping_list.memrange_sortmerge();
}

// The lists own the bytecode and are destroyed on return; the texts alone survive. Both outputs
// are assigned after encoding has succeeded, so an error there leaves them unchanged.
void encode_actions_rsp(bp_location &tloc, std::vector<std::string> &tdp_actions,
                        std::vector<std::string> &stepping_actions) {
  collection_list tracepoint_list, stepping_list;
  encode_actions(tloc, tracepoint_list, stepping_list);
  tdp_actions = tracepoint_list.stringify();
  stepping_actions = stepping_list.stringify();
}

// A tracepoint without commands is treated as having an empty list, which sets its step count to
// 0.
void tracepoint_commands_replaced(tracepoint &t) { update_step_count(t, t.commands ? *t.commands : command_lines{}); }

void _initialize_trace_actions() {
  command_tables &t = tables();
  add_com("actions", class_trace, actions_command,
          "Specify the actions to be taken at a tracepoint.\nTracepoint actions may include collecting of specified "
          "data,\nsingle-stepping, or enabling/disabling other tracepoints,\ndepending on target's capabilities.");
  // The action words are registered as normal commands because action_command looks them up in the
  // general command table. Typed at the prompt, they run these handlers, which do nothing but
  // raise an error.
  add_com(
      "collect", class_trace,
      [](command_args, int) { error("This command can only be used in a tracepoint actions list."); },
      "Specify data to be collected at a tracepoint.\nThe argument is a comma-separated list of expressions; "
      "what each of them\nreads is collected, and so is its value.  Special items:\n$regs   -- all "
      "registers.\n$args   -- all function arguments.\n$locals -- all variables local to the block/function "
      "scope.\n$_sdata -- static tracepoint data (ignored for non-static tracepoints).\nThis command is only "
      "valid in a tracepoint's actions list.");
  add_com(
      "teval", class_trace,
      [](command_args, int) { error("This command can only be used in a tracepoint actions list."); },
      "Specify expressions to be evaluated at a tracepoint.\nThe argument is a comma-separated list of "
      "expressions.\nThe result of each evaluation will be discarded.\nThis command is only valid in a "
      "tracepoint's actions list.");
  add_com(
      "while-stepping", class_trace,
      [](command_args, int) { error("This command can only be used in a tracepoint actions list."); },
      "Specify single-stepping behavior at a tracepoint.\nThe argument is the number of instructions to trace "
      "in single-step mode\nafter the tracepoint; the actions that follow, up to \"end\", say what to\ncollect "
      "at each step.\nThis command is only valid in a tracepoint's actions list.");
  add_com_alias("ws", "while-stepping", class_alias, false);
  add_com_alias("stepping", "while-stepping", class_alias, false);
  // "end" has to be in the table too, since both validate_actionline and encode_actions_1 look it
  // up and accept it inside a list.
  add_com(
      "end", class_trace, [](command_args, int) { error("This command cannot be used at the top level."); },
      "Ends a list of commands or actions.\nLists of commands, such as breakpoint commands or tracepoint "
      "actions,\nend with a line holding \"end\" alone.\nThe command itself cannot be used at the top level.");

  // The setting writes straight into the stored string, with no check of the expressions at this
  // point; encode_actions validates them for each location it encodes.
  add_setshow_string_cmd("default-collect", class_trace, &state().default_collect,
                         "Set the list of expressions to collect by default",
                         "Show the list of expressions to collect by default", "", {}, {}, t.setlist, t.showlist);
}

} // namespace vesk
