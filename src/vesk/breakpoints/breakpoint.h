// Breakpoints: every stopping point that the debugger plants in the program, whether the user asked for it or run
// control needs it. The kinds are a class hierarchy; each overrides the operations its kind does differently.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"
#include "vesk/values/expression.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace vesk {

class address_space;
class breakpoint_object;
class program_space;
class ui_file;
class ui_out;
class veskarch;
struct agent_expr;
struct bpstats;
struct command_line;
using command_lines = std::vector<command_line>;
struct linespec_result;
struct obj_section;
struct probe;
struct target_waitstatus;

enum bptype : int {
  bp_none,
  bp_breakpoint,
  bp_hardware_breakpoint,
  bp_until,
  bp_finish,
  bp_watchpoint,
  bp_hardware_watchpoint,
  bp_read_watchpoint,
  bp_access_watchpoint,
  bp_longjmp,
  bp_longjmp_resume,
  bp_longjmp_call_dummy,
  bp_exception,
  bp_exception_resume,
  bp_step_resume,
  bp_hp_step_resume,
  bp_watchpoint_scope,
  bp_call_dummy,
  bp_std_terminate,
  bp_shlib_event,
  bp_thread_event,
  bp_overlay_event,
  bp_longjmp_master,
  bp_std_terminate_master,
  bp_exception_master,
  bp_catchpoint,
  bp_tracepoint,
  bp_fast_tracepoint,
  bp_static_tracepoint,
  bp_dprintf,
  bp_jit_event,
  bp_gnu_ifunc_resolver,
  bp_gnu_ifunc_resolver_return,
};

enum bpdisp : int { disp_del, disp_del_at_next_stop, disp_disable, disp_donttouch };
enum enable_state : int { bp_disabled, bp_enabled, bp_call_disabled, bp_permanent };
enum bp_loc_type : int {
  bp_loc_software_breakpoint,
  bp_loc_hardware_breakpoint,
  bp_loc_hardware_watchpoint,
  bp_loc_other
};
enum condition_status : int { condition_unchanged, condition_modified, condition_updated };
enum target_hw_bp_type : int { hw_write, hw_read, hw_access, hw_execute };
enum print_stop_action : int { PRINT_UNKNOWN = -1, PRINT_SRC_AND_LOC, PRINT_SRC_ONLY, PRINT_NOTHING };
/// Why a stop ended a call into the program: not at all, at its return, or at std::terminate.
enum stop_stack_kind : int { STOP_NONE, STOP_STACK_DUMMY, STOP_STD_TERMINATE };

/// The target's view of one inserted breakpoint.
struct bp_target_info {
  address_space *placed_address_space = nullptr;
  /// The address actually used, which the architecture may have moved.
  CORE_ADDR placed_address = 0;
  int length = 0;
  /// The memory that a software breakpoint instruction replaced.
  std::array<uint8_t, 16> shadow_contents{};
  int shadow_len = 0;
  int placed_size = 0;
  /// The conditions and commands that the target evaluates itself.
  std::vector<agent_expr *> conditions, tcommands;
  bool persist = false;
};

/// A command list shared between a breakpoint and the stop records that copied it.
using counted_command_line = std::shared_ptr<const command_lines>;

struct breakpoint;

/// One code or data location of a breakpoint. Stop records and the list of retired locations may hold one after its
/// owner let go, so locations are shared.
struct bp_location {
  virtual ~bp_location() = default;

  bp_loc_type loc_type = bp_loc_software_breakpoint;
  /// Null once the owner dropped the location.
  breakpoint *owner = nullptr;
  std::unique_ptr<expression> cond;
  agent_expr *cond_bytecode = nullptr;
  condition_status condition_changed = condition_unchanged;
  agent_expr *cmd_bytecode = nullptr;
  bool needs_update = false;
  bool shlib_disabled = false;
  bool enabled = true;
  bool inserted = false;
  bool duplicate = false;
  veskarch *arch = nullptr;
  program_space *pspace = nullptr;
  /// After the architecture's adjustment; and as asked for.
  CORE_ADDR address = 0;
  CORE_ADDR requested_address = 0;
  CORE_ADDR related_address = 0;
  int length = 0;
  target_hw_bp_type watchpoint_type = hw_write;
  obj_section *section = nullptr;
  struct probe *probe = nullptr;
  std::string function_name;
  bp_target_info target_info, overlay_target_info;
  int events_till_retirement = 0;
  int line_number = 0;
  struct symtab *symtab = nullptr;
};

/// One breakpoint. The operations are those of its kind; each default is that of the base kind.
struct breakpoint {
  virtual ~breakpoint() = default;

  virtual std::shared_ptr<bp_location> allocate_location();
  /// Recomputes the locations after symbols changed.
  virtual void re_set() {}
  /// 0 on success.
  virtual int insert_location(bp_location &location);
  virtual int remove_location(bp_location &location);
  /// Whether this location explains the stop.
  virtual bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                              const target_waitstatus &status);
  virtual void check_status(bpstats & /*stop*/) {}
  virtual int resources_needed(const bp_location &location);
  virtual bool works_in_software_mode() const;
  virtual print_stop_action print_it(bpstats &stop);
  /// Its own row of the listing; false for the generic row.
  virtual bool print_one(bp_location **last_location);
  virtual void print_one_detail(ui_out & /*out*/) const {}
  virtual void print_mention();
  /// Writes the command that makes the breakpoint again.
  virtual void print_recreate(ui_file &stream);
  virtual void decode_linespec(const char **text, symtabs_and_lines &sals);
  virtual bool explains_signal(int /*signal*/) { return true; }
  virtual void after_condition_true(bpstats & /*stop*/) {}

  bptype type = bp_none;
  enable_state enable = bp_enabled;
  bpdisp disposition = disp_donttouch;
  /// Positive for the user's, negative for internal ones, 0 for momentary ones.
  int number = 0;
  /// In ascending address order.
  std::vector<std::shared_ptr<bp_location>> loc;
  bool silent = false;
  bool display_canonical = false;
  int ignore_count = 0;
  int enable_count = 0;
  counted_command_line commands;
  /// When valid, the breakpoint stops only while this frame is the current stack frame.
  frame_id frame = null_frame_id;
  program_space *pspace = nullptr;
  std::string addr_string, filter, addr_string_range_end;
  veskarch *arch = nullptr;
  enum language language = language_unknown;
  int input_radix = 10;
  std::string cond_string, extra_string;
  /// The ring of breakpoints that belong together; itself when alone.
  breakpoint *related_breakpoint = this;
  int thread = -1;
  int task = 0;
  int hit_count = 0;
  /// While pending: the condition, thread and task are still inside `addr_string`.
  bool condition_not_parsed = false;
  /// The scripting layer's object for this breakpoint, when it made one.
  breakpoint_object *py_bp_object = nullptr;
};

/// Every breakpoint, in the order they were made.
std::vector<std::unique_ptr<breakpoint>> &all_breakpoints();

} // namespace vesk
