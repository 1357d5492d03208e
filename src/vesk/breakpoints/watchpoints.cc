// Watchpoints: the "watch", "rwatch" and "awatch" commands, the memory an expression's value chain reads and the
// locations that watch it, the choice between debug registers and single-stepping, the check of a watched value at a
// stop, the scope of a local expression, and the messages of all of it.

#include "vesk/breakpoints/breakpoint.h"

#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint_creation.h"
#include "vesk/breakpoints/breakpoint_listing.h"
#include "vesk/breakpoints/breakpoint_settings.h"
#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/languages/language.h"
#include "vesk/languages/type_printing.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/annotations.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/stop_reasons.h"
#include "vesk/support/ui_file.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/expression_completion.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/parse.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/value_format.h"
#include "vesk/values/variable_reading.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace vesk {
namespace {

/// What the watchpoint layer keeps of its own.
struct watchpoint_state {
  /// One debug register that covers a region exactly is given length 1; no target here asks for it.
  bool exact_watchpoints = false;
};
watchpoint_state &watch_state() {
  static watchpoint_state state;
  return state;
}

/// The outcomes of checking a watched value at a stop; 0 is an error while checking.
enum watch_check : int { WP_DELETED = 1, WP_VALUE_CHANGED, WP_VALUE_NOT_CHANGED, WP_IGNORE };

bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

watchpoint &as_watchpoint(breakpoint &b) {
  if (!is_watchpoint(b)) internal_error(__FILE__, __LINE__, "%s", "is_watchpoint (b)");
  return static_cast<watchpoint &>(b);
}

bool is_masked(const watchpoint &w) { return dynamic_cast<const masked_watchpoint *>(&w) != nullptr; }

/// A watchpoint set in one thread watches only while that thread is current and stopped.
bool watchpoint_in_thread_scope(const watchpoint &w) {
  if (w.pspace != current_program_space()) return false;
  if (w.watchpoint_thread == null_ptid) return true;
  return w.watchpoint_thread == inferior_ptid() && !is_executing(inferior_ptid());
}

bool in_epilogue_of_current_frame() {
  frame_info *frame = get_current_frame();
  return veskarch_in_function_epilogue_p(get_frame_arch(frame), get_frame_pc(frame)) != 0;
}

bool aggregate_type(struct type *t) {
  t = check_typedef(t);
  return t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_ARRAY;
}

/// Whether a scalar type is all the value is: structures and arrays are watched through their members.
bool scalar_through_and_through(struct type *t) {
  t = check_typedef(t);
  if (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION || t->code() == TYPE_CODE_ARRAY) return false;
  return true;
}

/// The debug registers that watching the chain takes; 0 when it cannot be watched in hardware.
int hardware_registers_for(const std::vector<value_ref_ptr> &chain) {
  if (breakpoint_options().can_use_hw_watchpoints == 0) return 0;
  int count = 0;
  for (size_t i = 0; i < chain.size(); ++i) {
    value &v = *chain[i];
    if (v.lval == lval_memory) {
      if (i != 0 && v.lazy) continue;
      if (i == 0 || !aggregate_type(v.type)) {
        const int length = watch_state().exact_watchpoints && scalar_through_and_through(v.type)
                               ? 1
                               : int(check_typedef(v.type)->length);
        const int registers = target_region_ok_for_hw_watchpoint(value_address(v), length);
        if (registers == 0) return 0;
        count += registers;
      }
    } else if (v.lval != not_lval && !v.modifiable) {
      return 0; // a history value
    } else if (v.lval == lval_register) {
      return 0;
    }
  }
  return count;
}

/// The resources the enabled watchpoints other than EXCEPT of kind TYPE take; OTHER_USED tells whether any other
/// hardware watchpoint is enabled.
int hardware_used_by_others(const breakpoint &except, bptype type, bool &other_used) {
  int count = 0;
  other_used = false;
  for (const auto &b : all_breakpoints()) {
    if (b.get() == &except || !breakpoint_enabled(*b)) continue;
    if (b->type == type) {
      for (const auto &location : b->loc) count += b->resources_needed(*location);
    } else if (is_hardware_watchpoint(*b)) {
      other_used = true;
    }
  }
  return count;
}

/// The placeholder location of a software watchpoint that watches no memory.
void add_dummy_location(watchpoint &w, program_space *pspace) {
  std::shared_ptr<bp_location> location = w.allocate_location();
  location->pspace = pspace;
  location->address = ~CORE_ADDR(0);
  location->length = -1;
  location->watchpoint_type = target_hw_bp_type(-1);
  location->loc_type = bp_loc_other;
  w.loc.push_back(std::move(location));
}

/// Compares the watched value with the one last shown; selects the watchpoint's frame when it is local.
watch_check watchpoint_check(bpstat_entry &entry) {
  watchpoint &w = as_watchpoint(*entry.breakpoint_at);
  if (!watchpoint_in_thread_scope(w)) return WP_IGNORE;

  bool in_scope = true;
  if (w.exp_valid_block != nullptr) {
    if (in_epilogue_of_current_frame()) return WP_IGNORE;
    frame_info *frame = frame_find_by_id(w.watchpoint_frame);
    in_scope = frame != nullptr;
    // An unwinder that lost its way may give a frame whose function does not hold the expression's block.
    if (in_scope) {
      symbol *function = get_frame_function(frame);
      in_scope = function != nullptr && contained_in(w.exp_valid_block, function->ginfo.value.block);
    }
    if (in_scope) select_frame(frame);
  }

  if (!in_scope) {
    ui_out &out = *current_uiout();
    if (out.is_mi_like_p()) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_WATCHPOINT_SCOPE));
    out.text("\nWatchpoint ");
    out.field_int("wpnum", w.number);
    out.text(" deleted because the program has left the block in\nwhich its expression is valid.\n");
    // Its commands must not run for a stop that only ends it.
    w.commands.reset();
    watchpoint_del_at_next_stop(w);
    return WP_DELETED;
  }

  if (is_masked(w)) return WP_VALUE_CHANGED;
  // An expression that could not be read again watches nothing.
  if (!w.exp) return WP_VALUE_NOT_CHANGED;

  value_mark mark;
  int pc = 0;
  const fetched_subexp fetched = fetch_subexp_value(*w.exp, &pc, false);
  const value_ref_ptr &fresh = fetched.value;
  const bool changed = bool(fresh) != bool(w.val) || (fresh && w.val && !value_contents_equal(*w.val, *fresh));
  if (!changed) return WP_VALUE_NOT_CHANGED;
  entry.old_val = w.val;
  w.val = fresh;
  w.val_valid = true;
  return WP_VALUE_CHANGED;
}

/// The mention texts of a software, write, read and access watchpoint; none where the kind cannot be.
struct mention_texts {
  const char *software, *write, *read, *access;
};

/// "TEXT" and the tuple of the number and the expression, named by the kind.
void print_watchpoint_mention(const watchpoint &w, const mention_texts &texts) {
  ui_out &out = *current_uiout();
  const char *text = nullptr, *tuple = "wpt";
  switch (w.type) {
  case bp_watchpoint: text = texts.software; break;
  case bp_hardware_watchpoint: text = texts.write; break;
  case bp_read_watchpoint:
    text = texts.read;
    tuple = "hw-rwpt";
    break;
  case bp_access_watchpoint:
    text = texts.access;
    tuple = "hw-awpt";
    break;
  default: break;
  }
  if (text == nullptr) internal_error(__FILE__, __LINE__, "Invalid hardware watchpoint type.");
  out.text(text);
  ui_out_emit_tuple emit(out, tuple);
  out.field_int("number", w.number);
  out.text(": ");
  out.field_string("exp", w.exp_string);
}

void print_value_field(ui_out &out, const char *name, const value *v) {
  string_file text;
  watchpoint_value_print(v, text);
  out.field_stream(name, text);
}

/// C text for a pointer of type `pointer_type` holding `address`, dereferenced; nothing when C cannot write the type
/// (an unnamed structure, union or enumeration).
std::optional<std::string> dereferenced_address(struct type *pointer_type, CORE_ADDR address) {
  // The pointed-to type by its own name, else by the typedef it was declared with.
  for (struct type *target : {check_typedef(pointer_type->target()), pointer_type->target()}) {
    const std::optional<std::string> name = type_to_string(lookup_pointer_type(target));
    if (name && name->find('{') == std::string::npos) return format("* (%s) %s", *name, core_addr_to_string(address));
  }
  return std::nullopt;
}

/// The block whose own symbols hold `variable`: `start` or one around it, where `start` is the block the expression
/// named, else the selected frame's. Null when none does.
const block *holding_block(const symbol &variable, const block *start) {
  if (start == nullptr)
    if (frame_info *frame = deprecated_safe_get_selected_frame()) start = get_frame_block(frame, nullptr);
  for (const block *b = start; b != nullptr; b = b->superblock) {
    block_iterator iterator;
    for (symbol *sym = block_iter_name_first(b, symbol_search_name(variable), iterator); sym != nullptr;
         sym = block_iter_name_next(symbol_search_name(variable), iterator))
      if (sym == &variable) return b;
  }
  return nullptr;
}

/// The text that a location watchpoint parses again whenever the symbols change: the object that the subexpression
/// at `pc` designates, written so that it reads the same memory from any scope. An object whose type has no name is
/// written as a member of its container, or, for a variable that lives as long as the program, by its name and its file
/// or function.
std::string watched_location_text(const expression &exp, int pc, value &address) {
  if (std::optional<std::string> text = dereferenced_address(address.type, value_as_address(address))) return *text;
  const exp_opcode op = exp.opcode(pc);
  if (op == OP_VAR_VALUE) {
    const symbol &variable = *exp.elts[size_t(pc) + 2].symbol;
    if (!symbol_read_needs_frame(variable) && variable.symtab != nullptr) {
      // A static of a function is named through that function, one of the file by its file.
      const block *holder = holding_block(variable, exp.elts[size_t(pc) + 1].block);
      if (holder == nullptr || holder->superblock == nullptr || holder->superblock->superblock == nullptr)
        return format("'%s'::%s", variable.symtab->filename, symbol_print_name(variable));
      if (holder->function != nullptr)
        return format("'%s'::%s", symbol_natural_name(*holder->function), symbol_print_name(variable));
    }
  }
  if (op == STRUCTOP_STRUCT || op == STRUCTOP_PTR) {
    const std::string_view member = expression_text(exp, pc + 1);
    const int container_pc = pc + 2 + text_run_elements(int64_t(member.size()));
    int end = container_pc;
    value_ref_ptr container = evaluate_subexp(nullptr, exp, &end, EVAL_NORMAL);
    if (op == STRUCTOP_STRUCT) {
      value_ref_ptr container_address = value_addr(*container);
      return format("(%s).%s", watched_location_text(exp, container_pc, *container_address), member);
    }
    container = coerce_array(*container);
    if (check_typedef(container->type)->code() == TYPE_CODE_PTR)
      if (std::optional<std::string> text = dereferenced_address(container->type, value_as_address(*container)))
        return format("(%s).%s", *text, member);
  }
  error("Cannot watch the location of an object whose type has no name.");
}

/// "watch", "rwatch" and "awatch": ACCESS is the watch type; JUST_LOCATION watches the memory the expression names.
/// The parameters that may end the text of a watch command.
struct watch_parameters {
  int thread = -1;
  bool use_mask = false;
  CORE_ADDR mask = 0;
};

/// Takes "thread N" and "mask VALUE", which come last in either order, off the end of TEXT.
watch_parameters take_trailing_parameters(std::string &text) {
  watch_parameters parameters;
  while (!text.empty()) {
    size_t end = text.size();
    while (end > 0 && is_blank_or_tab(text[end - 1])) --end;
    size_t value_start = end;
    while (value_start > 0 && !is_blank_or_tab(text[value_start - 1])) --value_start;
    size_t name_end = value_start;
    while (name_end > 0 && is_blank_or_tab(text[name_end - 1])) --name_end;
    size_t name_start = name_end;
    while (name_start > 0 && !is_blank_or_tab(text[name_start - 1])) --name_start;
    if (name_start == name_end || value_start == end) break;
    const std::string_view name(text.data() + name_start, name_end - name_start);
    const std::string value(text, value_start);
    if (name == "thread") {
      if (parameters.thread != -1) error("You can specify only one thread.");
      char *after = nullptr;
      const long number = std::strtol(value.c_str(), &after, 0);
      // A number past any thread's is no specification either: cut to an int, it would name another thread.
      if ((*after != '\0' && !is_blank_or_tab(*after)) || number < INT32_MIN || number > INT32_MAX)
        error("Invalid thread ID specification %s.", value);
      if (!valid_thread_id(int(number))) error("Unknown thread %d.", int(number));
      parameters.thread = int(number);
    } else if (name == "mask") {
      if (parameters.use_mask) error("You can specify only one mask.");
      parameters.use_mask = true;
      value_mark values;
      const char *cursor = value.c_str();
      expression_up parsed = parse_exp_1(&cursor, 0, nullptr, true);
      value_ref_ptr v = evaluate_expression(*parsed);
      parameters.mask = value_as_address(*v);
    } else {
      break;
    }
    text.resize(name_start);
  }
  return parameters;
}

/// The expression a watch command names, as its user wrote it, and the innermost block it needs.
struct watched_expression {
  expression_up exp;
  std::string text;
  /// Where the parser stopped in the command's text.
  const char *end;
  const struct block *valid_block;
};

watched_expression parse_watched_expression(const std::string &text) {
  pstate().innermost_block = nullptr;
  const char *cursor = text.c_str();
  const char *exp_start = cursor;
  expression_up exp = parse_exp_1(&cursor, 0, nullptr, false);
  const char *exp_end = cursor;
  while (exp_end > exp_start && is_blank_or_tab(exp_end[-1])) --exp_end;
  return {std::move(exp), std::string(exp_start, exp_end), cursor, pstate().innermost_block};
}

/// The value a watchpoint starts from, or with `just_location` the address it watches, which no block limits.
struct watched_start {
  value_ref_ptr val, address_value;
};

watched_start fetch_watched_start(watched_expression &watched, bool just_location, const watch_parameters &parameters) {
  watched_start start;
  value_mark values;
  int pc = 0;
  fetched_subexp fetched = fetch_subexp_value(*watched.exp, &pc, just_location);
  if (just_location) {
    if (!fetched.result) error("Cannot take the address of `%s'.", watched.text);
    watched.valid_block = nullptr;
    start.address_value = value_addr(*fetched.result);
    if (parameters.use_mask) {
      const int answer = target_masked_watch_num_registers(value_as_address(*start.address_value), parameters.mask);
      if (answer == -1) error("This target does not support masked watchpoints.");
      if (answer == -2) error("Invalid mask or memory region.");
    }
  } else {
    start.val = fetched.value;
  }
  return start;
}

/// A watchpoint's condition, as written, and the innermost block it needs.
struct watch_condition {
  std::string text;
  const struct block *valid_block = nullptr;
};

/// "if" (or "i") starts a condition that runs to where the expression parser stops; anything else after the
/// expression is junk.
watch_condition parse_watch_condition(const char *cursor) {
  const char *word = cursor;
  while (is_blank_or_tab(*word)) ++word;
  const char *word_end = word;
  while (*word_end != '\0' && !is_blank_or_tab(*word_end)) ++word_end;
  const size_t word_length = size_t(word_end - word);
  watch_condition condition;
  const char *rest = word;
  if (word_length >= 1 && word_length <= 2 && std::strncmp(word, "if", word_length) == 0) {
    // The condition starts after the blank that ends the word; a word at the very end leaves it empty.
    const char *cond_start = *word_end != '\0' ? word_end + 1 : word_end;
    pstate().innermost_block = nullptr;
    const char *cond_cursor = cond_start;
    (void)parse_exp_1(&cond_cursor, 0, nullptr, false);
    condition.valid_block = pstate().innermost_block;
    // Without the blanks that stood before a parameter pair cut off the end.
    const char *cond_end = cond_cursor;
    while (cond_end > cond_start && is_blank_or_tab(cond_end[-1])) --cond_end;
    condition.text.assign(cond_start, cond_end);
    rest = cond_cursor;
  }
  if (*rest != '\0') error("Junk at end of command.");
  return condition;
}

/// The breakpoint at the caller of FRAME that ends a local watchpoint's scope; null when there is no such caller.
breakpoint *make_scope_breakpoint(const struct block *exp_valid_block, frame_info *frame) {
  if (exp_valid_block == nullptr || frame == nullptr || !frame_id_p(frame_unwind_caller_id(frame))) return nullptr;
  veskarch *caller_arch = frame_unwind_caller_arch(frame);
  const CORE_ADDR caller_pc = frame_unwind_caller_pc(frame);
  breakpoint *scope = create_internal_breakpoint(caller_arch, caller_pc, bp_watchpoint_scope, momentary_breakpoint_ops);
  scope->enable = bp_enabled;
  scope->disposition = disp_del;
  scope->frame = frame_unwind_caller_id(frame);
  bp_location &location = *scope->loc.front();
  location.arch = caller_arch;
  location.requested_address = caller_pc;
  location.address = adjust_breakpoint_address(caller_arch, caller_pc, scope->type);
  return scope;
}

void watch_command_1(const char *arg, target_hw_bp_type access, int from_tty, bool just_location, int internal) {
  (void)from_tty;
  std::string text = arg != nullptr ? arg : "";
  const watch_parameters parameters = take_trailing_parameters(text);
  if (parameters.use_mask) just_location = true;

  watched_expression watched = parse_watched_expression(text);
  if (watchpoint_exp_is_const(*watched.exp)) error("Cannot watch constant value `%s'.", watched.text);
  const watched_start start = fetch_watched_start(watched, just_location, parameters);
  const watch_condition condition = parse_watch_condition(watched.end);

  const bptype kind = access == hw_read     ? bp_read_watchpoint
                      : access == hw_access ? bp_access_watchpoint
                                            : bp_hardware_watchpoint;

  frame_info *frame = watched.valid_block != nullptr ? block_innermost_frame(watched.valid_block) : nullptr;
  // The scope breakpoint comes first in the chain, so that leaving the frame is seen before the watchpoint.
  breakpoint *scope = make_scope_breakpoint(watched.valid_block, frame);

  // Nothing of a watchpoint that cannot be made is left behind, its scope breakpoint included.
  std::unique_ptr<breakpoint> made;
  try {
    made = parameters.use_mask ? masked_watchpoint_breakpoint_ops() : watchpoint_breakpoint_ops();
    watchpoint &w = static_cast<watchpoint &>(*made);
    init_raw_breakpoint_without_location(w, nullptr, kind);
    w.thread = parameters.thread;
    w.disposition = disp_donttouch;
    w.pspace = current_program_space();
    w.exp = std::move(watched.exp);
    w.exp_valid_block = watched.valid_block;
    w.cond_exp_valid_block = condition.valid_block;
    if (just_location) {
      w.exp_string_reparse = watched_location_text(*w.exp, 0, *start.address_value);
      w.exp_string = "-location " + watched.text;
      // The re-parse text is C.
      w.language = language_c;
    } else {
      w.exp_string = watched.text;
    }
    if (parameters.use_mask) {
      w.hw_wp_mask = parameters.mask;
    } else {
      w.val = start.val;
      w.val_valid = true;
    }
    w.cond_string = condition.text;
    if (frame != nullptr) {
      w.watchpoint_frame = get_frame_id(frame);
      w.watchpoint_thread = inferior_ptid();
    }
    if (scope != nullptr) {
      w.related_breakpoint = scope;
      scope->related_breakpoint = &w;
    }
    update_watchpoint(w, true);
  } catch (const vesk_exception &) {
    if (scope != nullptr) delete_breakpoint(scope);
    throw;
  }
  install_breakpoint(internal != 0, std::move(made), true);
}

/// "-location" or "-l", as the first word followed by a blank or the end.
bool take_location_flag(const char *&arg) {
  if (arg == nullptr) return false;
  for (const char *flag : {"-location", "-l"}) {
    const size_t length = std::strlen(flag);
    if (std::strncmp(arg, flag, length) == 0 && (arg[length] == '\0' || is_blank_or_tab(arg[length]))) {
      arg += length;
      while (is_blank_or_tab(*arg)) ++arg;
      return true;
    }
  }
  return false;
}

void watch_maybe_just_location(const char *arg, target_hw_bp_type access, int from_tty) {
  const bool just_location = take_location_flag(arg);
  watch_command_1(arg, access, from_tty, just_location, 0);
}

/// Memory the user wrote is no change of the watched value: its old value is read again.
void invalidate_bp_value_on_memory_change(inferior *, CORE_ADDR address, std::span<const uint8_t> bytes) {
  for (const auto &b : all_breakpoints()) {
    if (b->type != bp_hardware_watchpoint || !breakpoint_enabled(*b)) continue;
    watchpoint &w = static_cast<watchpoint &>(*b);
    if (!w.val_valid || !w.val) continue;
    for (const auto &location : w.loc)
      if (location->loc_type == bp_loc_hardware_watchpoint &&
          location->address + CORE_ADDR(location->length) > address && location->address < address + bytes.size()) {
        w.val = {};
        w.val_valid = false;
        break;
      }
  }
}

} // namespace

bool watchpoint_exp_is_const(const expression &exp) {
  const exp_descriptor &descriptor = exp.language_defn->la_exp_desc();
  for (int i = exp.nelts() - 1; i >= 0; --i) {
    const exp_opcode op = exp.opcode(i);
    int length = 0, args = 0;
    descriptor.operator_length(exp, i + 1, &length, &args);
    i -= length - 1;
    if (op >= BINOP_ADD && op <= BINOP_REPEAT) continue;
    switch (op) {
    case BINOP_COMMA:
    case BINOP_EXP:
    case BINOP_MIN:
    case BINOP_MAX:
    case BINOP_INTDIV:
    case BINOP_CONCAT:
    case BINOP_IN:
    case BINOP_RANGE:
    case TERNOP_COND:
    case TERNOP_SLICE:
    case OP_LONG:
    case OP_DOUBLE:
    case OP_DECFLOAT:
    case OP_LAST:
    case OP_COMPLEX:
    case OP_STRING:
    case OP_ARRAY:
    case OP_TYPE:
    case OP_TYPEOF:
    case OP_DECLTYPE:
    case OP_TYPEID:
    case OP_NAME:
    case OP_OBJC_NSSTRING:
    case UNOP_NEG:
    case UNOP_LOGICAL_NOT:
    case UNOP_COMPLEMENT:
    case UNOP_ADDR:
    case UNOP_HIGH:
    case UNOP_CAST:
    case UNOP_CAST_TYPE:
    case UNOP_REINTERPRET_CAST:
    case UNOP_DYNAMIC_CAST: break;
    case OP_VAR_VALUE: {
      // The block holds the variable's symbol just before the closing opcode.
      const symbol *s = exp.elts[size_t(i + 2)].symbol;
      if (s->aclass() != LOC_BLOCK && s->aclass() != LOC_CONST && s->aclass() != LOC_CONST_BYTES) return false;
      break;
    }
    default: return false;
    }
  }
  return true;
}

namespace {

/// Parses a watchpoint's expression and its condition again.
void reparse_watchpoint(watchpoint &b) {
  // The old expression may name symbols of a file that is gone: nothing of it outlives a failed parse.
  b.exp.reset();
  b.val = {};
  b.val_valid = false;
  b.cond_exp.reset();
  const char *text = b.exp_string_reparse.empty() ? b.exp_string.c_str() : b.exp_string_reparse.c_str();
  b.exp = parse_exp_1(&text, 0, b.exp_valid_block, false);
  if (!b.cond_string.empty()) {
    text = b.cond_string.c_str();
    b.cond_exp = parse_exp_1(&text, 0, b.cond_exp_valid_block, false);
  }
}

/// A location for each piece of memory in the value chain that the watched value was read from: lazy values after
/// the first were never read, and an aggregate other than the result itself is left out.
void add_watch_locations(watchpoint &b, const fetched_subexp &fetched, program_space *pspace) {
  const target_hw_bp_type watch_type = b.type == bp_read_watchpoint     ? hw_read
                                       : b.type == bp_access_watchpoint ? hw_access
                                                                        : hw_write;
  for (size_t i = 0; i < fetched.chain.size(); ++i) {
    value &v = *fetched.chain[i];
    if (v.lval != lval_memory || (i != 0 && v.lazy)) continue;
    if (fetched.chain[i].get() != fetched.result.get() && aggregate_type(v.type)) continue;
    std::shared_ptr<bp_location> location = b.allocate_location();
    location->arch = get_type_arch(v.type);
    location->pspace = pspace;
    location->address = value_address(v);
    location->requested_address = location->address;
    location->length = int(check_typedef(v.type)->length);
    location->watchpoint_type = watch_type;
    b.loc.push_back(std::move(location));
  }
}

/// Chooses between debug registers and single-stepping for the watchpoint's locations, and marks them so.
void choose_watch_method(watchpoint &b, const std::vector<value_ref_ptr> &chain) {
  const int registers = hardware_registers_for(chain);
  if (registers != 0) {
    b.exact = watch_state().exact_watchpoints && registers == 1;
    const bptype tried = b.type == bp_watchpoint ? bp_hardware_watchpoint : b.type;
    bool other_used = false;
    int total = hardware_used_by_others(b, tried, other_used);
    if (breakpoint_enabled(b))
      for (const auto &location : b.loc) total += b.resources_needed(*location);
    const int answer = target_can_use_hw_breakpoint(tried, total, other_used ? 1 : 0);
    if (answer > 0) {
      b.type = tried;
    } else {
      if (!b.works_in_software_mode()) {
        if (answer == 0) error("Target does not support this type of hardware watchpoint.");
        error("There are not enough available hardware resources for this watchpoint.");
      }
      b.type = bp_watchpoint;
    }
  } else if (!b.works_in_software_mode()) {
    if (breakpoint_options().can_use_hw_watchpoints == 0)
      error("Can't set read/access watchpoint when hardware watchpoints are disabled.");
    error("Expression cannot be implemented with read/access watchpoint.");
  } else {
    b.type = bp_watchpoint;
  }
  const bp_loc_type location_type = b.type == bp_watchpoint ? bp_loc_other : bp_loc_hardware_watchpoint;
  for (const auto &location : b.loc) location->loc_type = location_type;
}

} // namespace

void update_watchpoint(watchpoint &b, bool reparse) {
  if (!watchpoint_in_thread_scope(b) || b.disposition == disp_del_at_next_stop) return;
  // A record without an expression text has nothing to rebuild its locations from: it keeps those it was given.
  if (b.exp_string.empty()) return;

  bool in_scope = true;
  std::optional<frame_id> saved_frame;
  if (b.exp_valid_block != nullptr) {
    if (in_epilogue_of_current_frame()) return;
    saved_frame = get_frame_id(get_selected_frame(nullptr));
    frame_info *frame = frame_find_by_id(b.watchpoint_frame);
    in_scope = frame != nullptr;
    if (in_scope) select_frame(frame);
  }
  struct restore_frame {
    std::optional<frame_id> &id;
    ~restore_frame() {
      if (id)
        if (frame_info *frame = frame_find_by_id(*id)) select_frame(frame);
    }
  } restore{saved_frame};

  // The old locations stay with the global list until it is rebuilt.
  b.loc.clear();

  if (in_scope && reparse) reparse_watchpoint(b);

  if (!target_has_execution_current()) {
    // Without a program the locations wait for the re-set that starting it brings.
    if (breakpoint_options().can_use_hw_watchpoints == 0) {
      if (!b.works_in_software_mode())
        error("Can't set read/access watchpoint when hardware watchpoints are disabled.");
      b.type = bp_watchpoint;
    }
    return;
  }

  if (in_scope && b.exp) {
    program_space *frame_pspace = get_frame_program_space(get_selected_frame(nullptr));
    int pc = 0;
    fetched_subexp fetched = fetch_subexp_value(*b.exp, &pc, false);
    if (!b.val_valid && !is_masked(b)) {
      b.val = fetched.value;
      b.val_valid = true;
    }
    add_watch_locations(b, fetched, frame_pspace);
    if (reparse) choose_watch_method(b, fetched.chain);
    if (b.type == bp_watchpoint && b.loc.empty()) add_dummy_location(b, frame_pspace);
  } else if (!in_scope) {
    printf_filtered("Watchpoint %d deleted because the program has left the block\n"
                    "in which its expression is valid.\n",
                    b.number);
    watchpoint_del_at_next_stop(b);
  }
}

void watchpoint::re_set() {
  // A watchpoint whose expression cannot be read yet (a library not loaded) keeps its text and waits.
  update_watchpoint(*this, true);
}

int watchpoint::insert_location(bp_location &location) {
  const int length = exact ? 1 : location.length;
  return target_insert_watchpoint(location.address, length, location.watchpoint_type, cond_exp.get());
}

int watchpoint::remove_location(bp_location &location) {
  const int length = exact ? 1 : location.length;
  return target_remove_watchpoint(location.address, length, location.watchpoint_type, cond_exp.get());
}

bool watchpoint::breakpoint_hit(const bp_location &, address_space *, CORE_ADDR, const target_waitstatus &) {
  // A software watchpoint is checked after every step; a hardware one when the target may have meant it.
  if (is_hardware_watchpoint(*this) && watchpoint_triggered == watch_triggered_no) return false;
  return true;
}

void watchpoint::check_status(bpstat_entry &entry) {
  if (!entry.bp_location_at) internal_error(__FILE__, __LINE__, "%s", "bl != NULL");
  const bool must_check = type == bp_watchpoint || watchpoint_triggered == watch_triggered_yes ||
                          (watchpoint_triggered == watch_triggered_unknown && type == bp_hardware_watchpoint);
  if (!must_check) {
    entry.print_it = print_it_noop;
    entry.stop = false;
    return;
  }

  const int result = catch_errors([&] { return int(watchpoint_check(entry)); },
                                  format("Error evaluating expression for watchpoint %d\n", number), RETURN_MASK_ALL);
  switch (result) {
  case WP_DELETED: entry.print_it = print_it_done; break;
  case WP_IGNORE:
    entry.print_it = print_it_noop;
    entry.stop = false;
    break;
  case WP_VALUE_CHANGED:
    if (type == bp_read_watchpoint) {
      // A target that reports reads and writes alike: a change is a write, which a read watchpoint ignores.
      bool other_write = false;
      if (entry.bp_location_at->watchpoint_type == hw_read)
        for (const auto &other : all_breakpoints())
          if ((other->type == bp_hardware_watchpoint || other->type == bp_access_watchpoint) &&
              static_cast<watchpoint &>(*other).watchpoint_triggered == watch_triggered_yes) {
            other_write = true;
            break;
          }
      if (other_write || entry.bp_location_at->watchpoint_type == hw_access) {
        entry.print_it = print_it_noop;
        entry.stop = false;
      }
    }
    break;
  case WP_VALUE_NOT_CHANGED:
    if (type == bp_hardware_watchpoint || type == bp_watchpoint) {
      entry.print_it = print_it_noop;
      entry.stop = false;
    }
    break;
  default:
    printf_filtered("Watchpoint %d deleted.\n", number);
    watchpoint_del_at_next_stop(*this);
    entry.print_it = print_it_done;
    break;
  }
}

int watchpoint::resources_needed(const bp_location &location) {
  return target_region_ok_for_hw_watchpoint(location.address, exact ? 1 : location.length);
}

bool watchpoint::works_in_software_mode() const { return type == bp_watchpoint || type == bp_hardware_watchpoint; }

print_stop_action watchpoint::print_it(bpstat_entry &entry) {
  if (!entry.bp_location_at) internal_error(__FILE__, __LINE__, "%s", "bs->bp_location_at != NULL");
  ui_out &out = *current_uiout();
  const bool mi = out.is_mi_like_p();
  switch (type) {
  case bp_watchpoint:
  case bp_hardware_watchpoint: {
    annotate_watchpoint(number);
    if (mi) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_WATCHPOINT_TRIGGER));
    mention(*this);
    ui_out_emit_tuple value(out, "value");
    out.text("\nOld value = ");
    print_value_field(out, "old", entry.old_val.get());
    out.text("\nNew value = ");
    print_value_field(out, "new", val.get());
    out.text("\n");
    break;
  }
  case bp_read_watchpoint: {
    if (mi) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_READ_WATCHPOINT_TRIGGER));
    mention(*this);
    ui_out_emit_tuple value(out, "value");
    out.text("\nValue = ");
    print_value_field(out, "value", val.get());
    out.text("\n");
    break;
  }
  case bp_access_watchpoint: {
    // The new value belongs in the same tuple as the old one.
    std::optional<ui_out_emit_tuple> value;
    if (entry.old_val) {
      annotate_watchpoint(number);
      if (mi) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_ACCESS_WATCHPOINT_TRIGGER));
      mention(*this);
      value.emplace(out, "value");
      out.text("\nOld value = ");
      print_value_field(out, "old", entry.old_val.get());
      out.text("\nNew value = ");
    } else {
      mention(*this);
      if (mi) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_ACCESS_WATCHPOINT_TRIGGER));
      value.emplace(out, "value");
      out.text("\nValue = ");
    }
    print_value_field(out, "new", val.get());
    out.text("\n");
    break;
  }
  default: return PRINT_UNKNOWN;
  }
  return PRINT_UNKNOWN;
}

void watchpoint::print_mention() {
  print_watchpoint_mention(*this, {"Watchpoint ", "Hardware watchpoint ", "Hardware read watchpoint ",
                                   "Hardware access (read/write) watchpoint "});
}

void watchpoint::print_recreate(ui_file &stream) {
  switch (type) {
  case bp_watchpoint:
  case bp_hardware_watchpoint: fprintf_unfiltered(stream, "watch"); break;
  case bp_read_watchpoint: fprintf_unfiltered(stream, "rwatch"); break;
  case bp_access_watchpoint: fprintf_unfiltered(stream, "awatch"); break;
  default: internal_error(__FILE__, __LINE__, "Invalid watchpoint type.");
  }
  fprintf_unfiltered(stream, " %s", exp_string);
  print_recreate_thread(*this, stream);
}

bool watchpoint::explains_signal(vesk_signal signal) {
  // A software watchpoint stops only through the trap of a step.
  return type != bp_watchpoint || signal == VESK_SIGNAL_TRAP;
}

int masked_watchpoint::insert_location(bp_location &location) {
  return target_insert_mask_watchpoint(location.address, hw_wp_mask, location.watchpoint_type);
}

int masked_watchpoint::remove_location(bp_location &location) {
  return target_remove_mask_watchpoint(location.address, hw_wp_mask, location.watchpoint_type);
}

int masked_watchpoint::resources_needed(const bp_location &location) {
  return target_masked_watch_num_registers(location.address, hw_wp_mask);
}

print_stop_action masked_watchpoint::print_it(bpstat_entry &) {
  if (loc.size() != 1) internal_error(__FILE__, __LINE__, "%s", "b->loc && b->loc->next == NULL");
  ui_out &out = *current_uiout();
  const bool mi = out.is_mi_like_p();
  switch (type) {
  case bp_hardware_watchpoint:
    annotate_watchpoint(number);
    if (mi) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_WATCHPOINT_TRIGGER));
    break;
  case bp_read_watchpoint:
    if (mi) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_READ_WATCHPOINT_TRIGGER));
    break;
  case bp_access_watchpoint:
    if (mi) out.field_string("reason", async_reason_lookup(EXEC_ASYNC_ACCESS_WATCHPOINT_TRIGGER));
    break;
  default: internal_error(__FILE__, __LINE__, "Invalid hardware watchpoint type.");
  }
  mention(*this);
  out.text("\nCheck the underlying instruction at PC for the memory\naddress and value which triggered this "
           "watchpoint.\n");
  out.text("\n");
  return PRINT_UNKNOWN;
}

void masked_watchpoint::print_one_detail(ui_out &out) const {
  if (loc.size() != 1) internal_error(__FILE__, __LINE__, "%s", "b->loc && b->loc->next == NULL");
  out.text("\tmask ");
  out.field_core_addr("mask", loc.front()->arch, hw_wp_mask);
  out.text("\n");
}

void masked_watchpoint::print_mention() {
  // Masked watchpoints are never stepped.
  print_watchpoint_mention(*this, {nullptr, "Masked hardware watchpoint ", "Masked hardware read watchpoint ",
                                   "Masked hardware access (read/write) watchpoint "});
}

void masked_watchpoint::print_recreate(ui_file &stream) {
  switch (type) {
  case bp_hardware_watchpoint: fprintf_unfiltered(stream, "watch"); break;
  case bp_read_watchpoint: fprintf_unfiltered(stream, "rwatch"); break;
  case bp_access_watchpoint: fprintf_unfiltered(stream, "awatch"); break;
  default: internal_error(__FILE__, __LINE__, "Invalid hardware watchpoint type.");
  }
  fprintf_unfiltered(stream, " %s mask 0x%s", exp_string, phex(hw_wp_mask, 8));
  print_recreate_thread(*this, stream);
}

void watch_command_wrapper(const char *arg, int from_tty, int internal) {
  watch_command_1(arg, hw_write, from_tty, false, internal);
}
void rwatch_command_wrapper(const char *arg, int from_tty, int internal) {
  watch_command_1(arg, hw_read, from_tty, false, internal);
}
void awatch_command_wrapper(const char *arg, int from_tty, int internal) {
  watch_command_1(arg, hw_access, from_tty, false, internal);
}

void watchpoint_value_print(const value *v, ui_file &stream) {
  if (v == nullptr) {
    fprintf_unfiltered(stream, "<unreadable>");
    return;
  }
  value_print(const_cast<value *>(v), stream, get_user_print_options());
}

void watchpoint_del_at_next_stop(watchpoint &w) {
  if (w.related_breakpoint != &w) {
    breakpoint &scope = *w.related_breakpoint;
    if (scope.type != bp_watchpoint_scope)
      internal_error(__FILE__, __LINE__, "%s", "b->related_breakpoint->type == bp_watchpoint_scope");
    if (scope.related_breakpoint != &w)
      internal_error(__FILE__, __LINE__, "%s", "b->related_breakpoint->related_breakpoint == b");
    scope.disposition = disp_del_at_next_stop;
    scope.related_breakpoint = &scope;
    w.related_breakpoint = &w;
  }
  w.disposition = disp_del_at_next_stop;
}

void disable_watchpoints_before_interactive_call_start() {
  for (const auto &b : all_breakpoints())
    if (is_watchpoint(*b) && breakpoint_enabled(*b)) {
      b->enable = bp_call_disabled;
      update_global_location_list(false);
    }
}

void enable_watchpoints_after_interactive_call_stop() {
  for (const auto &b : all_breakpoints())
    if (is_watchpoint(*b) && b->enable == bp_call_disabled) {
      b->enable = bp_enabled;
      update_global_location_list(true);
    }
}

bool watchpoint_locations_match(const bp_location &loc1, const bp_location &loc2) {
  if (loc1.owner == nullptr || !is_watchpoint(*loc1.owner)) internal_error(__FILE__, __LINE__, "%s", "w1 != NULL");
  if (loc2.owner == nullptr || !is_watchpoint(*loc2.owner)) internal_error(__FILE__, __LINE__, "%s", "w2 != NULL");
  const watchpoint &w1 = static_cast<const watchpoint &>(*loc1.owner);
  const watchpoint &w2 = static_cast<const watchpoint &>(*loc2.owner);
  // A condition that the target evaluates belongs to one watchpoint: such locations are planted apart.
  if ((w1.cond_exp &&
       target_can_accel_watchpoint_condition(loc1.address, loc1.length, loc1.watchpoint_type, w1.cond_exp.get())) ||
      (w2.cond_exp &&
       target_can_accel_watchpoint_condition(loc2.address, loc2.length, loc2.watchpoint_type, w2.cond_exp.get())))
    return false;
  return w1.type == w2.type &&
         breakpoint_address_match(loc1.pspace->aspace, loc1.address, loc2.pspace->aspace, loc2.address) &&
         loc1.length == loc2.length;
}

bool watchpoints_triggered(const target_waitstatus &) {
  const bool stopped_by_watchpoint = target_stopped_by_watchpoint() != 0;
  if (!stopped_by_watchpoint) {
    for (const auto &b : all_breakpoints())
      if (is_hardware_watchpoint(*b)) static_cast<watchpoint &>(*b).watchpoint_triggered = watch_triggered_no;
    return false;
  }
  CORE_ADDR address = 0;
  if (!target_stopped_data_address(address)) {
    // The target says a watchpoint triggered but not which: every hardware watchpoint must be checked.
    for (const auto &b : all_breakpoints())
      if (is_hardware_watchpoint(*b)) static_cast<watchpoint &>(*b).watchpoint_triggered = watch_triggered_unknown;
    return true;
  }
  for (const auto &b : all_breakpoints()) {
    if (!is_hardware_watchpoint(*b)) continue;
    watchpoint &w = static_cast<watchpoint &>(*b);
    w.watchpoint_triggered = watch_triggered_no;
    for (const auto &location : w.loc) {
      const bool covers = is_masked(w)
                              ? ((address ^ location->address) & w.hw_wp_mask) == 0
                              : target_watchpoint_addr_within_range(address, location->address, location->length) != 0;
      if (covers) {
        w.watchpoint_triggered = watch_triggered_yes;
        break;
      }
    }
  }
  return true;
}

void _initialize_watchpoints() {
  observers().memory_changed.attach(invalidate_bp_value_on_memory_change);

  cmd_list_element *c = add_com(
      "watch", class_breakpoint,
      [](command_args arg, int from_tty) { watch_maybe_just_location(arg, hw_write, from_tty); },
      "Set a watchpoint for an expression.\nUsage: watch [-l|-location] EXPRESSION\nA watchpoint stops execution of "
      "your program whenever the value of\nan expression changes.\nIf -l or -location is given, this evaluates "
      "EXPRESSION and watches\nthe memory to which it refers.");
  set_cmd_completer(c, expression_completer);
  c = add_com(
      "rwatch", class_breakpoint,
      [](command_args arg, int from_tty) { watch_maybe_just_location(arg, hw_read, from_tty); },
      "Set a read watchpoint for an expression.\nUsage: rwatch [-l|-location] EXPRESSION\nA watchpoint stops "
      "execution of your program whenever the value of\nan expression is read.\nIf -l or -location is given, this "
      "evaluates EXPRESSION and watches\nthe memory to which it refers.");
  set_cmd_completer(c, expression_completer);
  c = add_com(
      "awatch", class_breakpoint,
      [](command_args arg, int from_tty) { watch_maybe_just_location(arg, hw_access, from_tty); },
      "Set a watchpoint for an expression.\nUsage: awatch [-l|-location] EXPRESSION\nA watchpoint stops execution of "
      "your program whenever the value of\nan expression is either read or written.\nIf -l or -location is given, "
      "this evaluates EXPRESSION and watches\nthe memory to which it refers.");
  set_cmd_completer(c, expression_completer);
}

} // namespace vesk
