// Ada tasks: the Ada run time keeps the control blocks of the program's tasks in a table or a chain in the program's
// memory. They are read afresh into a numbered list of the inferior whenever someone asks, shown by "info tasks", and
// "task N" switches to the thread of a task.

#include "vesk/run/ada_tasks.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/commands/command.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/stack.h"
#include "vesk/languages/ada/ada_exceptions.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/run/inferior.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/evaluate.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/user_operators.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace vesk {
namespace {

// The short text goes into the state column of the table, the long one into the details of a
// single task.
struct task_state_text {
  const char *short_text, *long_text;
};

// Indexed by the state number read from the program, so the order is fixed and the empty pairs
// hold the places of numbers without a text: "Asynchronous Hold" has to stay at 14, "Activating"
// at 16 and "Selective Wait" at 17.
constexpr std::array<task_state_text, 18> task_states_texts{{
    {"Unactivated", "Unactivated"},
    {"Runnable", "Runnable"},
    {"Terminated", "Terminated"},
    {"Child Activation Wait", "Waiting for child activation"},
    {"Accept or Select Term", "Blocked in accept or select with terminate"},
    {"Waiting on entry call", "Waiting on entry call"},
    {"Async Select Wait", "Asynchronous Selective Wait"},
    {"Delay Sleep", "Delay Sleep"},
    {"Child Termination Wait", "Waiting for children termination"},
    {"Wait Child in Term Alt", "Waiting for children in terminate alternative"},
    {"", ""},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Asynchronous Hold", "Asynchronous Hold"},
    {"", ""},
    {"Activating", "Activating"},
    {"Selective Wait", "Blocked in selective wait statement"},
}};

/// The most tasks one list holds: a run time's table has a thousand slots, and a chain that reaches further than
/// this is taken to be damaged.
constexpr size_t max_known_tasks = 10000;

/// Field numbers in the run time's types; -1 for an optional field that is missing.
struct atcb_fieldnos {
  // Each number belongs to one type: common, entry_calls and atc_nesting_level to the control
  // block, state through ll to its common part, ll_thread and ll_lwp to the private data,
  // call_self to the entry call record.
  int common = -1, entry_calls = -1, atc_nesting_level = -1, state = -1, parent = -1, priority = -1, image = -1,
      image_len = -1, activation_link = -1, call = -1, ll = -1, ll_thread = -1, ll_lwp = -1, call_self = -1;
};

/// The run time's types, found once per program space.
struct ada_tasks_pspace_data {
  // While false, the next reading of a task looks the types up again. It is cleared whenever new
  // symbols come in, as the pointers below may then be out of date.
  bool initialized_p = false;
  type *atcb_type = nullptr, *atcb_common_type = nullptr, *atcb_ll_type = nullptr, *atcb_call_type = nullptr;
  atcb_fieldnos atcb_fieldno;
};

// ADA_TASKS_UNKNOWN means not looked for yet, ADA_TASKS_NOT_FOUND looked for without success. The
// second keeps a program without tasks from being searched again at each request.
enum ada_known_tasks_kind : int { ADA_TASKS_UNKNOWN, ADA_TASKS_NOT_FOUND, ADA_TASKS_ARRAY, ADA_TASKS_LIST };

struct ada_tasks_inferior_data {
  ada_known_tasks_kind known_tasks_kind = ADA_TASKS_UNKNOWN;
  CORE_ADDR known_tasks_addr = 0;
  type *known_tasks_element = nullptr;
  unsigned known_tasks_length = 0;
  // A task's number is its position here plus one. The list is emptied and refilled by each build,
  // so pointers and references into it last only until the next one.
  std::vector<ada_task_info> task_list;
};

/// The field numbers inside the thick pointer of a task image, found once.
struct task_image_fieldnos {
  bool known = false;
  // P_ARRAY leads to the characters, P_BOUNDS to the bounds, and UB0 is the upper bound within
  // those.
  int p_array = -1, p_bounds = -1, ub0 = -1;
};

struct ada_tasks_state {
  task_image_fieldnos image_fields;
};

ada_tasks_state &state() {
  static ada_tasks_state s;
  return s;
}

// Made with the program, before any program space or inferior exists.
const registry_key<program_space, ada_tasks_pspace_data> pspace_data_key;
const registry_key<inferior, ada_tasks_inferior_data> inferior_data_key;

const registry_key<program_space, ada_tasks_pspace_data> &pspace_key() { return pspace_data_key; }
const registry_key<inferior, ada_tasks_inferior_data> &inferior_key() { return inferior_data_key; }

// Callers count on getting the same entry at each call, since the types found once are kept in it;
// the same holds for the inferior's entry below.
ada_tasks_pspace_data &get_ada_tasks_pspace_data(program_space *space) {
  return space->registry_data.emplace(pspace_key());
}

ada_tasks_inferior_data &get_ada_tasks_inferior_data(inferior *inf) {
  return inf->registry_data.emplace(inferior_key());
}

/// A type of the run time, as C names it: a structure tag, else a typedef.
type *lookup_runtime_type(const char *name) {
  // The tag is tried first, so it wins over a typedef of the same name. The test for LOC_TYPEDEF
  // turns away a variable or function that happens to bear the name.
  for (domain_enum domain : {STRUCT_DOMAIN, VAR_DOMAIN}) {
    const symbol *sym = lookup_symbol_in_language(name, nullptr, domain, language_c, nullptr);
    if (sym != nullptr && sym->aclass() == LOC_TYPEDEF) return sym->type;
  }
  return nullptr;
}

/// Finds the run time's types and their fields; everything is stored only once every lookup succeeded.
void ada_tasks_inferior_data_sniffer_types(ada_tasks_pspace_data &pspace_data) {
  type *atcb = nullptr;
  // `___XVE` is GNAT's mark for a type that describes a record with variable-sized parts. It is
  // turned into a fixed record without contents or address at hand, and the result then serves for
  // each task's block. Without such a type the plain name is used.
  if (type *templ = lookup_runtime_type("system__tasking__ada_task_control_block___XVE"))
    atcb = ada_template_to_fixed_record_type_1(templ, {}, 0, nullptr, false);
  else
    atcb = lookup_runtime_type("system__tasking__ada_task_control_block");
  if (atcb == nullptr) error("Cannot find Ada_Task_Control_Block type. Aborting");
  type *common = lookup_runtime_type("system__tasking__common_atcb");
  if (common == nullptr) error("Cannot find Common_ATCB type. Aborting");
  type *ll = lookup_runtime_type("system__task_primitives__private_data");
  if (ll == nullptr) error("Cannot find Private_Data type. Aborting");
  type *call = lookup_runtime_type("system__tasking__entry_call_record");
  if (call == nullptr) error("Cannot find Entry_Call_Record type. Aborting");
  // Resolved before the fields are looked up: the field numbers below hold for these resolved
  // types, which is why types and numbers are stored together.
  atcb = ada_check_typedef(atcb), common = ada_check_typedef(common), ll = ada_check_typedef(ll);
  call = ada_check_typedef(call);

  // The last argument tells whether a field may be missing: with true the number becomes -1 and
  // the readers do without the field, with false the lookup ends in an error.
  atcb_fieldnos f;
  f.common = ada_get_field_index(atcb, "common", false);
  f.entry_calls = ada_get_field_index(atcb, "entry_calls", true);
  f.atc_nesting_level = ada_get_field_index(atcb, "atc_nesting_level", true);
  f.state = ada_get_field_index(common, "state", false);
  f.parent = ada_get_field_index(common, "parent", true);
  f.priority = ada_get_field_index(common, "base_priority", false);
  f.image = ada_get_field_index(common, "task_image", true);
  f.image_len = ada_get_field_index(common, "task_image_len", true);
  f.activation_link = ada_get_field_index(common, "activation_link", true);
  f.call = ada_get_field_index(common, "call", true);
  f.ll = ada_get_field_index(common, "ll", false);
  f.ll_thread = ada_get_field_index(ll, "thread", false);
  f.ll_lwp = ada_get_field_index(ll, "lwp", true);
  // The second name under which the run time may keep this field. If neither exists the number
  // stays -1 and add_ada_task uses 0 for the LWP.
  if (f.ll_lwp < 0) f.ll_lwp = ada_get_field_index(ll, "thread_id", true);
  f.call_self = ada_get_field_index(call, "self", false);

  pspace_data.atcb_type = atcb;
  pspace_data.atcb_common_type = common;
  pspace_data.atcb_ll_type = ll;
  pspace_data.atcb_call_type = call;
  pspace_data.atcb_fieldno = f;
  pspace_data.initialized_p = true;
}

/// Copies at most 256 characters of TEXT into the task's name, which stays terminated.
void set_task_name(ada_task_info &task, const uint8_t *text, size_t length) {
  // One byte is held back for the terminator, so a longer name is cut, not refused.
  length = std::min(length, sizeof task.name - 1);
  std::memcpy(task.name, text, length);
  task.name[length] = '\0';
}

/// The name held in a task image of the older form: a thick pointer to a string whose lower bound is 1.
void read_fat_string_name(value &image, ada_task_info &task) {
  task_image_fieldnos &f = state().image_fields;
  type *image_type = ada_check_typedef(image.type);
  // The field numbers are worked out from the first image that is read and used for the ones after
  // it.
  if (!f.known) {
    f.p_array = ada_get_field_index(image_type, "P_ARRAY", false);
    f.p_bounds = ada_get_field_index(image_type, "P_BOUNDS", false);
    type *bounds_type = ada_check_typedef(image_type->main_type->fields[size_t(f.p_bounds)].type);
    // The bounds may be a structure or a pointer to one. Both forms are accepted here for the type
    // and again below for the value.
    if (bounds_type->code() == TYPE_CODE_PTR) bounds_type = ada_check_typedef(bounds_type->target());
    if (bounds_type->code() != TYPE_CODE_STRUCT) error("Unknown task name format. Aborting");
    f.ub0 = ada_get_field_index(bounds_type, "UB0", false);
    f.known = true;
  }
  value_ref_ptr bounds = value_field(image, f.p_bounds);
  if (check_typedef(bounds->type)->code() == TYPE_CODE_PTR) bounds = value_ind(*bounds);
  // As the lower bound is 1, the upper bound is also the length: UB0 = 5 means five characters.
  // Zero or less is an empty name.
  const int64_t upper = value_as_long(*value_field(*bounds, f.ub0));
  if (upper <= 0) return set_task_name(task, nullptr, 0);
  // Limited before memory is read, because text has room for no more. An upper bound of 1000000
  // from a damaged block still reads 256 bytes. The comparison is made in 64 bits, so a large
  // bound is not cut down to a small one first.
  const size_t length = size_t(std::min<int64_t>(upper, int64_t(sizeof task.name - 1)));
  uint8_t text[sizeof task.name] = {};
  read_memory(value_as_address(*value_field(image, f.p_array)), text, length);
  set_task_name(task, text, length);
}

// The fields that exist decide where the name comes from: with a length field the characters lie
// in the block itself, with an image field alone they are reached through a thick pointer, and
// with neither the name is taken from the symbol at the block's address.
void read_task_name(value &common, const ada_tasks_pspace_data &pspace_data, CORE_ADDR task_id, ada_task_info &task) {
  const atcb_fieldnos &f = pspace_data.atcb_fieldno;
  if (f.image_len >= 0) {
    const int64_t length = value_as_long(*value_field(common, f.image_len));
    value_ref_ptr image = value_field(common, f.image);
    const std::span<const uint8_t> bytes = value_contents(*image);
    // Never past the image's own bytes, whatever the length says.
    const size_t kept = length <= 0 ? 0 : std::min(size_t(length), bytes.size());
    set_task_name(task, bytes.data(), kept);
    return;
  }
  if (f.image >= 0) {
    value_ref_ptr image = value_field(common, f.image);
    read_fat_string_name(*image, task);
    return;
  }
  // A Ravenscar run time keeps no names: the task's control block is named after its declaration.
  const bound_minimal_symbol msym = lookup_minimal_symbol_by_pc(task_id);
  if (msym) {
    const std::string_view name = msym.minsym->linkage_name();
    // Keeps what follows the last double underscore: in `pack__my_task` it is found at 4, and the
    // text from 6 on is `my_task`. A name without one is shown whole.
    const size_t separator = name.rfind("__");
    const std::string_view shown = separator == std::string_view::npos ? name : name.substr(separator + 2);
    set_task_name(task, reinterpret_cast<const uint8_t *>(shown.data()), shown.size());
    return;
  }
  const std::string_view fallback = "Ravenscar task";
  set_task_name(task, reinterpret_cast<const uint8_t *>(fallback.data()), fallback.size());
}

// Reads one control block and appends it to the inferior's list, which gives the task its number.
// The append comes last, so an error on the way leaves this task out, ends the build and keeps the
// tasks read before it.
void add_ada_task(CORE_ADDR task_id, inferior *inf) {
  ada_tasks_pspace_data &pspace_data = get_ada_tasks_pspace_data(inf->pspace);
  if (!pspace_data.initialized_p) ada_tasks_inferior_data_sniffer_types(pspace_data);
  const atcb_fieldnos &f = pspace_data.atcb_fieldno;

  ada_task_info task;
  task.task_id = task_id;
  // Lazy: the value stands for the block at that address, and memory is fetched when a field is
  // needed.
  value_ref_ptr atcb = value_at_lazy(pspace_data.atcb_type, task_id);
  value_ref_ptr common = value_field(*atcb, f.common);
  read_task_name(*common, pspace_data, task_id, task);
  task.state = int(value_as_long(*value_field(*common, f.state)));
  task.priority = int(value_as_long(*value_field(*common, f.priority)));
  if (f.parent >= 0) task.parent = value_as_address(*value_field(*common, f.parent));
  if (f.atc_nesting_level > 0 && f.entry_calls > 0) {
    value_ref_ptr calls = value_field(*atcb, f.entry_calls);
    // The table of calls may come in one of Ada's array forms that carry their bounds apart. It is
    // made a plain array first, so that the bounds and the subscript below apply to it.
    calls = ada_coerce_to_simple_array(*calls);
    // The nesting level serves as the index of the call in progress: level 2 in a table with
    // bounds 1 to 19 picks the second record, and its called_task is the task being waited for.
    const int64_t level = value_as_long(*value_field(*atcb, f.atc_nesting_level));
    // A level outside the table, read from a damaged block, names no call.
    int64_t low = 0, high = -1;
    if (get_array_bounds(check_typedef(calls->type), &low, &high) && level >= low && level <= high) {
      value_ref_ptr call = value_subscript(*calls, level);
      // Looked up in the element's own type, not taken from the cached numbers, which hold for the
      // separately found entry call record.
      task.called_task = value_as_address(*value_field(*call, ada_get_field_index(call->type, "called_task", false)));
    }
  }
  if (f.call >= 0) {
    const CORE_ADDR call = value_as_address(*value_field(*common, f.call));
    // Zero means that no call is being served. Otherwise the record's self field is the task that
    // made the call, so this task is the one accepting it.
    if (call != 0) {
      value_ref_ptr record = value_at_lazy(pspace_data.atcb_call_type, call);
      task.caller_task = value_as_address(*value_field(*record, f.call_self));
    }
  }
  // A thread can be named only while the program runs and the task has not terminated. For a core
  // file or a finished task ptid keeps its initial value, which is why the code that uses it tests
  // for null_ptid.
  if (target_has_execution_current() && ada_task_is_alive(task)) {
    value_ref_ptr ll = value_field(*common, f.ll);
    const long lwp = f.ll_lwp >= 0 ? long(value_as_address(*value_field(*ll, f.ll_lwp))) : 0;
    const long thread = long(value_as_address(*value_field(*ll, f.ll_thread)));
    task.ptid = target_get_ada_task_ptid(lwp, thread);
  }
  get_ada_tasks_inferior_data(inf).task_list.push_back(task);
}

void read_known_tasks_array(ada_tasks_inferior_data &data, inferior *inf) {
  const unsigned element_size = check_typedef(data.known_tasks_element)->length;
  // Without a size there is nothing to step by or to unpack, so the list stays empty.
  if (element_size == 0) return;
  const size_t length = std::min<size_t>(data.known_tasks_length, max_known_tasks);
  std::vector<uint8_t> bytes(length * element_size);
  // The whole table is fetched with one read instead of one for each slot, as most requests to the
  // target cost more than the bytes they carry.
  read_memory(data.known_tasks_addr, bytes.data(), bytes.size());
  for (size_t i = 0; i < length; ++i) {
    const CORE_ADDR task_id = CORE_ADDR(unpack_long(data.known_tasks_element, bytes.data() + i * element_size));
    // Empty slots are skipped and get no number: slots holding A, 0, B give A the number 1 and B
    // the number 2.
    if (task_id != 0) add_ada_task(task_id, inf);
  }
}

void read_known_tasks_list(ada_tasks_inferior_data &data, inferior *inf) {
  ada_tasks_pspace_data &pspace_data = get_ada_tasks_pspace_data(inf->pspace);
  // The types are needed before the first task is added, because the link field decides whether
  // the chain can be followed at all.
  if (!pspace_data.initialized_p) ada_tasks_inferior_data_sniffer_types(pspace_data);
  const atcb_fieldnos &f = pspace_data.atcb_fieldno;
  if (f.activation_link < 0) return;
  const unsigned element_size = check_typedef(data.known_tasks_element)->length;
  std::vector<uint8_t> bytes(element_size);
  // The symbol is a variable that points to the first block, so one pointer is read from it before
  // the chain itself begins.
  read_memory(data.known_tasks_addr, bytes.data(), bytes.size());
  CORE_ADDR task_id = CORE_ADDR(unpack_long(data.known_tasks_element, bytes.data()));
  // A chain that comes back to a block already read is damaged: it ends there.
  std::unordered_set<CORE_ADDR> seen;
  // Ends at a null link, at a block already seen, or at the limit. The insertion comes before the
  // size test, so 10000 tasks are added and the next one, which makes the set 10001, stops the
  // loop.
  while (task_id != 0 && seen.insert(task_id).second && seen.size() <= max_known_tasks) {
    // Following a long chain over a slow connection can take a while; this lets the user break it
    // off.
    quit_if_interrupted();
    add_ada_task(task_id, inf);
    value_ref_ptr atcb = value_at_lazy(pspace_data.atcb_type, task_id);
    value_ref_ptr common = value_field(*atcb, f.common);
    task_id = value_as_address(*value_field(*common, f.activation_link));
  }
}

/// Finds where the run time keeps its tasks.
void ada_tasks_inferior_data_sniffer(ada_tasks_inferior_data &data) {
  veskarch *arch = get_current_arch();
  type *data_ptr = get_builtin_type(arch).builtin_data_ptr;
  // The table is tried before the chain, so a program that has both symbols is read through the
  // table.
  if (const bound_minimal_symbol msym = lookup_minimal_symbol("system__tasking__debug__known_tasks")) {
    data.known_tasks_kind = ADA_TASKS_ARRAY;
    data.known_tasks_addr = msym.address();
    data.known_tasks_element = data_ptr;
    // A thousand plain data pointers is what is assumed when there is no debug information. The
    // symbol's type, if it is an array of pointers with known bounds, replaces both the element
    // type and the length.
    data.known_tasks_length = 1000;
    const symbol *sym =
        lookup_symbol_in_language("system__tasking__debug__known_tasks", nullptr, VAR_DOMAIN, language_c, nullptr);
    if (sym != nullptr && sym->type != nullptr) {
      type *t = check_typedef(sym->type);
      if (t->code() == TYPE_CODE_ARRAY) {
        type *element = check_typedef(t->target());
        type *index = t->main_type->fields.empty() ? nullptr : check_typedef(t->main_type->fields[0].type);
        if (element->code() == TYPE_CODE_PTR && index != nullptr && index->main_type->bounds() != nullptr &&
            !index->main_type->bounds()->low_undefined && !index->main_type->bounds()->high_undefined) {
          const range_bounds &b = *index->main_type->bounds();
          data.known_tasks_element = t->target();
          // Bounds 0 to 999 give 999 - 0 + 1 = 1000 slots, and a high bound below the low one
          // gives none. The subtraction is unsigned, so far-apart bounds from bad debug
          // information cause no signed overflow.
          data.known_tasks_length =
              b.high < b.low ? 0
                             : unsigned(std::min<uint64_t>(uint64_t(b.high) - uint64_t(b.low) + 1, max_known_tasks));
        }
      }
    }
    return;
  }
  if (const bound_minimal_symbol msym = lookup_minimal_symbol("system__tasking__debug__first_task")) {
    data.known_tasks_kind = ADA_TASKS_LIST;
    data.known_tasks_addr = msym.address();
    data.known_tasks_length = 1;
    data.known_tasks_element = data_ptr;
    const symbol *sym =
        lookup_symbol_in_language("system__tasking__debug__first_task", nullptr, VAR_DOMAIN, language_c, nullptr);
    // The symbol's own type is taken only if the symbol has an address and is a pointer; otherwise
    // the plain data pointer set above stays.
    if (sym != nullptr && sym->type != nullptr && sym->ginfo.value.address != 0 &&
        check_typedef(sym->type)->code() == TYPE_CODE_PTR)
      data.known_tasks_element = sym->type;
    return;
  }
  // Remembered as an answer, so the search is not repeated until new symbols reset the kind to
  // ADA_TASKS_UNKNOWN.
  data.known_tasks_kind = ADA_TASKS_NOT_FOUND;
  data.known_tasks_addr = 0;
}

// Reads the tasks from the program anew and returns how many there are, 0 also when no run-time
// table was found. Without a stack it ends in an error before the old list is touched; after that
// the old list is gone, even if reading fails.
int ada_build_task_list_of(inferior *inf) {
  if (!target_has_stack()) error("Cannot inspect Ada tasks when program is not running");
  ada_tasks_inferior_data &data = get_ada_tasks_inferior_data(inf);
  data.task_list.clear();
  if (data.known_tasks_kind == ADA_TASKS_UNKNOWN) ada_tasks_inferior_data_sniffer(data);
  vesk_assert(data.known_tasks_kind != ADA_TASKS_UNKNOWN);
  switch (data.known_tasks_kind) {
  case ADA_TASKS_ARRAY: read_known_tasks_array(data, inf); break;
  case ADA_TASKS_LIST: read_known_tasks_list(data, inf); break;
  default: break;
  }
  return int(data.task_list.size());
}

const ada_task_info *task_at(ada_tasks_inferior_data &data, int number) {
  // Numbers start at 1, so 0, which the search functions return for "not found", yields null here.
  if (number < 1 || size_t(number) > data.task_list.size()) return nullptr;
  return &data.task_list[size_t(number) - 1];
}

/// The text of the state column.
std::string state_column(const ada_task_info &task, inferior *inf) {
  // A call being accepted is shown before the task's own state, and a call being waited for only
  // in the state Entry_Caller_Sleep. The number shown is 0 when the other task is not in the list.
  if (task.caller_task != 0) return format("Accepting RV with %-4d", get_task_number_from_id(task.caller_task, inf));
  if (task.state == Entry_Caller_Sleep && task.called_task != 0)
    return format("Waiting on RV with %-3d", get_task_number_from_id(task.called_task, inf));
  return std::string(ada_task_state_text(task.state));
}

void print_ada_task_row(ui_out &out, const ada_task_info &task, int number, inferior *inf) {
  const ui_out_emit_tuple row(out, {});
  // The test against null_ptid keeps tasks without a thread from being marked current when no
  // thread is selected either.
  if (task.ptid != null_ptid && task.ptid == inferior_ptid())
    out.field_string("current", "*");
  else
    out.field_skip("current");
  out.field_int("id", number);
  out.field_fmt("task-id", "%9lx", (unsigned long)task.task_id);
  // This column exists just for MI and has to match the header and the column count in
  // print_ada_task_info. A value that is not known is skipped with field_skip, which keeps the
  // later fields under their own headers.
  if (out.is_mi_like_p()) {
    const int thread = task.ptid != null_ptid ? pid_to_thread_id(task.ptid) : 0;
    if (thread > 0)
      out.field_int("thread-id", thread);
    else
      out.field_skip("thread-id");
  }
  // A parent that is not in the list gives 0 and is left blank, as for a task without a parent.
  const int parent = task.parent != 0 ? get_task_number_from_id(task.parent, inf) : 0;
  if (parent > 0)
    out.field_int("parent-id", parent);
  else
    out.field_skip("parent-id");
  out.field_int("priority", task.priority);
  out.field_string("state", state_column(task, inf));
  out.field_string("name", task.name[0] != '\0' ? std::string_view(task.name) : std::string_view("<no name>"));
  out.text("\n");
}

/// The details of one task.
void info_task(const char *arg, inferior *inf) {
  const int64_t number = parse_and_eval_long(arg);
  ada_tasks_inferior_data &data = get_ada_tasks_inferior_data(inf);
  if (ada_build_task_list_of(inf) == 0) {
    printf_unfiltered("Your application does not use any Ada tasks.\n");
    return;
  }
  // The range is checked in 64 bits before the conversion to int: 4294967297 would otherwise turn
  // into 1 and show the wrong task.
  const ada_task_info *task =
      number >= 1 && number <= int64_t(data.task_list.size()) ? task_at(data, int(number)) : nullptr;
  if (task == nullptr)
    error("Task ID %d not known.  Use the \"info tasks\" command to\nsee the IDs of currently known tasks",
          int(number));
  veskarch *arch = get_current_arch();
  printf_filtered("Ada Task: %s\n", paddress(arch, task->task_id));
  printf_filtered("Name: %s\n", task->name[0] != '\0' ? task->name : "<no name>");
  printf_filtered("Thread: %#lx\n", (unsigned long)task->ptid.tid);
  printf_filtered("LWP: %#lx\n", (unsigned long)task->ptid.lwp);
  // Gives " (name)" to put behind a number, or nothing if the task is not listed or has no name,
  // so the lines below need no second form.
  const auto name_of = [&](int other) -> std::string {
    const ada_task_info *t = task_at(data, other);
    return t != nullptr && t->name[0] != '\0' ? format(" (%s)", t->name) : std::string();
  };
  if (const int parent = task->parent != 0 ? get_task_number_from_id(task->parent, inf) : 0; parent > 0)
    printf_filtered("Parent: %d%s\n", parent, name_of(parent));
  else
    printf_filtered("No parent\n");
  printf_filtered("Base Priority: %d\n", task->priority);
  // The same order of cases as in state_column, so that the table and the details agree; a change
  // to one belongs in the other as well.
  if (task->caller_task != 0) {
    const int caller = get_task_number_from_id(task->caller_task, inf);
    printf_filtered("State: Accepting rendezvous with %d%s\n", caller, caller > 0 ? name_of(caller) : "");
  } else if (task->state == Entry_Caller_Sleep && task->called_task != 0) {
    const int called = get_task_number_from_id(task->called_task, inf);
    printf_filtered("State: Waiting on task %d's entry%s\n", called, called > 0 ? name_of(called) : "");
  } else {
    printf_filtered("State: %s\n", ada_task_long_state_text(task->state));
  }
}

void info_tasks_command(const char *arg, int) {
  if (arg == nullptr || *arg == '\0')
    print_ada_task_info(*current_uiout(), nullptr, current_inferior());
  else
    info_task(arg, current_inferior());
}

void display_current_task_id() {
  // Uses the list as it was last built, which task_command has just done.
  const int number = ada_get_task_number(inferior_ptid());
  if (number == 0)
    printf_filtered("[Current task is unknown]\n");
  else
    printf_filtered("[Current task is %d]\n", number);
}

// Expects a fresh list from task_command. The checks run from the cheap to the costly: execution,
// number, state, then the thread, and the switch is made only after all of them have passed.
void task_command_1(const char *arg, inferior *inf) {
  if (!target_has_execution_current())
    error("Task switching not supported when debugging from core files\n(use thread support instead)");
  const int64_t number = parse_and_eval_long(arg);
  ada_tasks_inferior_data &data = get_ada_tasks_inferior_data(inf);
  const ada_task_info *task =
      number >= 1 && number <= int64_t(data.task_list.size()) ? task_at(data, int(number)) : nullptr;
  if (task == nullptr)
    error("Task ID %d not known.  Use the \"info tasks\" command to\nsee the IDs of currently known tasks",
          int(number));
  if (!ada_task_is_alive(*task)) error("Cannot switch to task %d: Task is no longer running", int(number));
  // The thread of a task may not be in the thread list yet, so the list is brought up to date
  // before it is searched.
  target_find_new_threads();
  if (task->ptid == null_ptid || find_thread_ptid(task->ptid) == nullptr)
    error("Unable to compute thread ID for task %d.\nCannot switch to this task.", int(number));
  switch_to_thread(task->ptid);
  // This may select another frame, which is why the selected frame is fetched again for printing.
  ada_find_printable_frame(get_selected_frame(nullptr));
  printf_filtered("[Switching to task %d]\n", int(number));
  print_stack_frame(get_selected_frame(nullptr), true, SRC_AND_LOC);
}

void task_command(const char *arg, int) {
  inferior *inf = current_inferior();
  // Built before the argument is looked at, as both showing the current task and switching rely on
  // the numbers of the new list.
  if (ada_build_task_list_of(inf) == 0) {
    printf_unfiltered("Your application does not use any Ada tasks.\n");
    return;
  }
  if (arg == nullptr || *arg == '\0')
    display_current_task_id();
  else
    task_command_1(arg, inf);
}

// Clears just the flag. The old type pointers stay in place but are not used, since the code that
// reads them tests the flag and looks the types up first.
void ada_tasks_invalidate_pspace_data(program_space *space) { get_ada_tasks_pspace_data(space).initialized_p = false; }

void ada_tasks_invalidate_inferior_data(inferior *inf) {
  // The list itself is kept until the next build, so numbers already shown can still be looked up.
  get_ada_tasks_inferior_data(inf).known_tasks_kind = ADA_TASKS_UNKNOWN;
}

// With a record, only the inferiors in its program space are reset. Null stands for a change that
// may touch all symbols, so each inferior is.
void ada_new_objfile_observer(objfile *record) {
  for (const auto &inf : inferior_list()) {
    if (record != nullptr && inf->pspace != record->pspace) continue;
    if (inf->pspace != nullptr) ada_tasks_invalidate_pspace_data(inf->pspace);
    ada_tasks_invalidate_inferior_data(inf.get());
  }
}

} // namespace

// Any state but Terminated counts as alive, a task not yet activated included.
bool ada_task_is_alive(const ada_task_info &task) { return task.state != Terminated; }

std::string_view ada_task_state_text(int state) {
  // The number comes from the program's memory and may be anything: 18 or -1 gives "Unknown",
  // while an unused number inside the table, such as 12, gives an empty text.
  if (state < 0 || size_t(state) >= task_states_texts.size()) return "Unknown";
  return task_states_texts[size_t(state)].short_text;
}

std::string_view ada_task_long_state_text(int state) {
  if (state < 0 || size_t(state) >= task_states_texts.size()) return "Unknown";
  return task_states_texts[size_t(state)].long_text;
}

int ada_build_task_list() { return ada_build_task_list_of(current_inferior()); }

// Builds the list anew for each question, so pointers into the earlier list must not be kept
// across this call.
bool valid_task_id(int task_num) {
  const int count = ada_build_task_list();
  return task_num >= 1 && task_num <= count;
}

// The callback gets a reference into the list while the loop runs over it. It must not cause a
// rebuild, for instance through valid_task_id, as that would empty the vector under the loop.
void iterate_over_live_ada_tasks(const std::function<void(ada_task_info &)> &f) {
  ada_build_task_list();
  for (ada_task_info &task : get_ada_tasks_inferior_data(current_inferior()).task_list)
    if (ada_task_is_alive(task)) f(task);
}

// Searches the list as last built, without reading the program; callers that need the present
// state build it first. The process must belong to a known inferior. 0 can stand for "not found"
// because numbers start at 1.
int ada_get_task_number(ptid_t ptid) {
  inferior *inf = find_inferior_pid(ptid.pid);
  vesk_assert(inf != nullptr);
  const std::vector<ada_task_info> &tasks = get_ada_tasks_inferior_data(inf).task_list;
  for (size_t i = 0; i < tasks.size(); ++i)
    if (tasks[i].ptid == ptid) return int(i + 1);
  return 0;
}

// Also works on the list as last built, so it can be called while rows are printed without
// disturbing the list being walked.
int get_task_number_from_id(CORE_ADDR task_id, inferior *inf) {
  const std::vector<ada_task_info> &tasks = get_ada_tasks_inferior_data(inf).task_list;
  for (size_t i = 0; i < tasks.size(); ++i)
    if (tasks[i].task_id == task_id) return int(i + 1);
  return 0;
}

// Null for a number outside the list as last built; the pointer lasts until the next build.
const ada_task_info *ada_get_task_info_from_number(int task_num, inferior *inf) {
  return task_at(get_ada_tasks_inferior_data(inf), task_num);
}

void print_ada_task_info(ui_out &out, const char *arg, inferior *inf) {
  if (ada_build_task_list_of(inf) == 0) {
    out.message("Your application does not use any Ada tasks.\n");
    return;
  }
  // 0 stands for all tasks, so an argument that evaluates to 0 shows the full table too.
  const int64_t wanted = arg != nullptr && *arg != '\0' ? parse_and_eval_long(arg) : 0;
  // The thread-id column, shown for MI alone, looks threads up in the thread list, which therefore
  // has to be current.
  if (out.is_mi_like_p()) target_find_new_threads();
  ada_tasks_inferior_data &data = get_ada_tasks_inferior_data(inf);
  const int count = int(data.task_list.size());
  // The table is told its number of rows in advance: with five tasks, no argument gives 5, task 3
  // gives 1 and task 9 gives 0, in which case the loop below prints no row.
  const int rows = wanted == 0 ? count : (wanted >= 1 && wanted <= count ? 1 : 0);
  // The column count has to equal the number of table_header calls that follow: seven, and
  // thread-id as the eighth for MI.
  const ui_out_emit_table table(out, out.is_mi_like_p() ? 8 : 7, rows, "tasks");
  out.table_header(1, ui_left, "current", "");
  out.table_header(3, ui_right, "id", "ID");
  out.table_header(9, ui_right, "task-id", "TID");
  if (out.is_mi_like_p()) out.table_header(4, ui_right, "thread-id", "");
  out.table_header(4, ui_right, "parent-id", "P-ID");
  out.table_header(3, ui_right, "priority", "Pri");
  out.table_header(22, ui_left, "state", "State");
  out.table_header(1, ui_noalign, "name", "Name");
  out.table_body();
  for (int number = 1; number <= count; ++number) {
    if (wanted != 0 && wanted != number) continue;
    print_ada_task_row(out, data.task_list[size_t(number) - 1], number, inf);
  }
}

void _initialize_tasks() {
  // Without this the types and the table's address found for old symbols would go on being used
  // after new ones are loaded.
  observers().new_objfile.attach(ada_new_objfile_observer);
  add_info("tasks", info_tasks_command, "Provide information about all known Ada tasks");
  add_com("task", class_run, task_command,
          "Use this command to switch between Ada tasks.\nWithout argument, this command simply prints the current "
          "task ID");
}

} // namespace vesk
