// Breakpoints: every stopping point that the debugger plants in the program, whether the user asked for it or run
// control needs it. The kinds are a class hierarchy; each overrides the operations its kind does differently.
#pragma once

#include "vesk/breakpoints/agent_expr.h"
#include "vesk/frames/frame_id.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/support/core_addr.h"
#include "vesk/support/ptid.h"
#include "vesk/support/signals.h"
#include "vesk/symbols/symbol.h"
#include "vesk/values/expression.h"
#include "vesk/values/value.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vesk {

class address_space;
class breakpoint_object;
class objfile;
class program_space;
class thread_info;
class ui_file;
class ui_out;
class veskarch;
struct command_line;
using command_lines = std::vector<command_line>;
struct linespec_result;
struct block;
struct obj_section;
struct probe;
struct target_waitstatus;
enum auto_boolean : int;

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
/// How a stop-status entry announces the stop: ask the kind, print nothing, or already printed.
enum bp_print_how : int { print_it_normal, print_it_noop, print_it_done };
/// What run control must do after a stop, weakest first: `bpstat_what` answers the strongest of the entries.
enum bpstat_what_main_action : int {
  BPSTAT_WHAT_KEEP_CHECKING,
  BPSTAT_WHAT_SINGLE,
  BPSTAT_WHAT_SET_LONGJMP_RESUME,
  BPSTAT_WHAT_CLEAR_LONGJMP_RESUME,
  BPSTAT_WHAT_STEP_RESUME,
  BPSTAT_WHAT_STOP_SILENT,
  BPSTAT_WHAT_STOP_NOISY,
  BPSTAT_WHAT_HP_STEP_RESUME,
};
enum stop_stack_kind : int { STOP_NONE, STOP_STACK_DUMMY, STOP_STD_TERMINATE };
enum breakpoint_here : int { no_breakpoint_here, ordinary_breakpoint_here, permanent_breakpoint_here };
/// What a location's inserted flag becomes after it was lifted.
enum insertion_state_t : int { mark_inserted, mark_uninserted };
/// The program event that `breakpoint_init_inferior` follows.
enum inf_context : int { inf_starting, inf_running, inf_exited, inf_execd };

/// The description of a kind, as listings and the pending query show it ("breakpoint", "hw watchpoint", ...).
const char *bptype_string(bptype kind);
/// "del", "dstp", "dis" or "keep".
const char *bpdisp_text(bpdisp disposition);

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
  /// The conditions and commands that the target evaluates itself; the locations at this address own them.
  std::vector<agent_expr *> conditions, tcommands;
  bool persist = false;
};

/// A command list shared between a breakpoint and the stop records that copied it.
using counted_command_line = std::shared_ptr<const command_lines>;

struct breakpoint;
struct bpstat_entry;

/// One code or data location of a breakpoint. Stop records and the list of retired locations may hold one after its
/// owner let go, so locations are shared.
struct bp_location {
  virtual ~bp_location() = default;

  bp_loc_type loc_type = bp_loc_software_breakpoint;
  /// Null once the owner dropped the location.
  breakpoint *owner = nullptr;
  std::unique_ptr<expression> cond;
  std::unique_ptr<agent_expr> cond_bytecode;
  condition_status condition_changed = condition_unchanged;
  std::unique_ptr<agent_expr> cmd_bytecode;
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
  /// Where nonzero, the later line that a stop here shows (`symtab_and_line::shown_line`); `line_number` stays the
  /// line asked for.
  int shown_line = 0;
  struct symtab *symtab = nullptr;
  /// The function whose frame a stop here shows: the one the breakpoint names, which may be inlined here.
  struct symbol *named_function = nullptr;
  /// Where the location is a conditional branch into the code asked for, the way of it on which a stop counts.
  transfer_way counts_when = transfer_way::either;
  /// The addresses of other locations of the breakpoint where passes begin that run on to this one: a stop here
  /// counts only for the threads that trapped at none of them since (`continuing`).
  std::vector<CORE_ADDR> continues_from;
  std::vector<ptid_t> continuing;
  /// Where a stop here counts only for a pass that its own way marks (`symtab_and_line::marked_at`): the traps on
  /// that way, which never stop and are no location of the breakpoint's own list, and the passes they marked since,
  /// each a thread and its frame's stack pointer. Such a stop counts where it finds its pass marked, once.
  std::vector<std::shared_ptr<bp_location>> marks;
  std::vector<std::pair<ptid_t, CORE_ADDR>> marked;
  /// Made for an address the user gave: a stop there is before its instruction runs, also at a transfer.
  bool at_address = false;
  /// Where the location is another copy's last statement, which falls into the copy that the location is for, the
  /// copy's first address: a stop here is at that copy's call, with frames as they are where the copy begins.
  std::optional<CORE_ADDR> call_entered_at;
  /// Where the location is the caller's statement that falls into a copy that is all loop from its entry, and the
  /// location is for the copy, a line of it or the line that calls it (not the statement's own line): the copy's first
  /// address. The stop waits for the statement to run and is decided there, in the copy, once a call.
  std::optional<CORE_ADDR> stops_past_statement;
  /// Whether `stops_past_statement` is where the line's pass begins past the last work of the line before, which runs
  /// straight on there (`symtab_and_line::decided_at`): another line's pass may begin there too.
  bool decided_past_work = false;
  /// Where that work goes on two ways (`symtab_and_line::also_decided_at`), the other places where the stop is
  /// decided, as at `stops_past_statement`.
  std::vector<CORE_ADDR> also_stops_past;
};

/// Whether the stop of `location` that waits past a statement is decided at `pc`: `stops_past_statement`, or where the
/// statement goes on two ways, one of the others.
bool stop_decided_at(const bp_location &location, CORE_ADDR pc);

/// The scope in which the location's condition is read: that of its named function at its address, without the
/// functions inlined into it there.
const block *location_scope(const bp_location &location);
/// The function that a location made for `sal` at `address` names, and the scope of its condition there.
struct symbol *position_function(const symtab_and_line &sal, CORE_ADDR address);
const block *function_scope_at(CORE_ADDR address, const struct symbol *function);
/// The scope of a position's own code, that of the function a stop there shows: where its condition is read.
const block *position_scope(const symtab_and_line &sal);

/// A kind as creation names it: it makes an empty record of the kind, whose operations then decode the location
/// text and make the breakpoints. Kinds compare by identity.
using breakpoint_ops = std::unique_ptr<breakpoint> (*)();
template <class Kind> std::unique_ptr<breakpoint> make_breakpoint_of_kind() { return std::make_unique<Kind>(); }

/// One breakpoint. The operations are those of its kind; each default is that of the base kind.
struct breakpoint {
  breakpoint() = default;
  breakpoint(const breakpoint &) = delete;
  breakpoint &operator=(const breakpoint &) = delete;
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
  /// May clear the entry's stop and print flags after a hit.
  virtual void check_status(bpstat_entry & /*entry*/) {}
  virtual int resources_needed(const bp_location &location);
  virtual bool works_in_software_mode() const;
  virtual print_stop_action print_it(bpstat_entry &entry);
  /// Its own row of the listing; false for the generic row.
  virtual bool print_one(bp_location **last_location);
  virtual void print_one_detail(ui_out & /*out*/) const {}
  virtual void print_mention();
  /// Writes the command that makes the breakpoint again.
  virtual void print_recreate(ui_file &stream);
  /// Decodes the location text of a new breakpoint; TEXT is moved past it, and COPY receives the text decoded.
  virtual void create_sals_from_address(const char **text, linespec_result &canonical, bptype type,
                                        const char *addr_start, std::string &copy);
  /// Makes and installs the breakpoints of the decoded locations, one per set, each a record of KIND.
  virtual void create_breakpoints_sal(veskarch *arch, linespec_result &canonical, std::string cond_string,
                                      std::string extra_string, bptype type, bpdisp disposition, int thread, int task,
                                      int ignore_count, breakpoint_ops kind, int from_tty, int enabled, int internal,
                                      unsigned flags);
  /// Decodes the location text again during a re-set.
  virtual void decode_linespec(const char **text, symtabs_and_lines &sals);
  virtual bool explains_signal(vesk_signal /*signal*/) { return true; }
  virtual void after_condition_true(bpstat_entry & /*entry*/) {}

  bptype type = bp_none;
  enable_state enable = bp_enabled;
  bpdisp disposition = disp_del;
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

/// Code breakpoints: an instruction planted at each location.
struct bkpt_base_breakpoint : breakpoint {
  void re_set() override;
  int insert_location(bp_location &location) override;
  int remove_location(bp_location &location) override;
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  void create_sals_from_address(const char **text, linespec_result &canonical, bptype type, const char *addr_start,
                                std::string &copy) override;
  void create_breakpoints_sal(veskarch *arch, linespec_result &canonical, std::string cond_string,
                              std::string extra_string, bptype type, bpdisp disposition, int thread, int task,
                              int ignore_count, breakpoint_ops kind, int from_tty, int enabled, int internal,
                              unsigned flags) override;
  void decode_linespec(const char **text, symtabs_and_lines &sals) override;
};

/// The user's code breakpoints: `break`, `tbreak`, `hbreak`, `thbreak`, and those that scripts make.
struct bkpt_breakpoint : bkpt_base_breakpoint {
  int resources_needed(const bp_location &location) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;
};
/// The heading of a code breakpoint's stop report: TEXT, or TEMPORARY_TEXT for a temporary one, the machine
/// interface's reason and disposition, the number and ", ".
print_stop_action print_breakpoint_hit_heading(const breakpoint &b, const char *text, const char *temporary_text);

/// A code breakpoint on a static probe, which also sets and clears the probe's semaphore.
struct bkpt_probe_breakpoint : bkpt_breakpoint {
  int insert_location(bp_location &location) override;
  int remove_location(bp_location &location) override;
  void create_sals_from_address(const char **text, linespec_result &canonical, bptype type, const char *addr_start,
                                std::string &copy) override;
  void decode_linespec(const char **text, symtabs_and_lines &sals) override;
};

/// The debugger's own event breakpoints: shared libraries, threads, overlays, JIT, and the masters.
struct internal_breakpoint : bkpt_base_breakpoint {
  void re_set() override;
  void check_status(bpstat_entry &entry) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  void print_mention() override {}
};

/// The breakpoints of one run-control operation: until, finish, step-resume, call-dummy and the like.
struct momentary_breakpoint : bkpt_base_breakpoint {
  void re_set() override {}
  void check_status(bpstat_entry & /*entry*/) override {}
  print_stop_action print_it(bpstat_entry &entry) override;
  void print_mention() override {}
};

/// The longjmp and exception breakpoints cloned from their masters; ending one clears its thread's initiating frame.
struct longjmp_breakpoint : momentary_breakpoint {
  ~longjmp_breakpoint() override;
};

/// Whether the target reported a data access that a hardware watchpoint covers, as seen at the last stop.
enum watchpoint_triggered : int { watch_triggered_no, watch_triggered_unknown, watch_triggered_yes };

/// A watchpoint: stops when an expression's value changes ("watch"), is read ("rwatch"), or either ("awatch").
/// Hardware kinds watch their locations in debug registers; a software watchpoint steps the program and compares.
struct watchpoint : breakpoint {
  void re_set() override;
  int insert_location(bp_location &location) override;
  int remove_location(bp_location &location) override;
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  void check_status(bpstat_entry &entry) override;
  int resources_needed(const bp_location &location) override;
  bool works_in_software_mode() const override;
  print_stop_action print_it(bpstat_entry &entry) override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;
  bool explains_signal(vesk_signal signal) override;

  /// As the user typed it; "-location EXPR" for a location watchpoint, whose re-parse text is
  /// `exp_string_reparse` ("* (TYPE *) ADDRESS"), empty otherwise.
  std::string exp_string, exp_string_reparse;
  expression_up exp;
  /// The innermost block of the expression; null for a global expression and every location watchpoint.
  const struct block *exp_valid_block = nullptr;
  /// The condition, kept here rather than in the locations, and the block it must be evaluated in.
  expression_up cond_exp;
  const struct block *cond_exp_valid_block = nullptr;
  /// The value last shown to the user; null when it could not be read.
  value_ref_ptr val;
  bool val_valid = false;
  /// Where and in which thread a local expression is valid; null ids for a global one.
  frame_id watchpoint_frame = null_frame_id;
  ptid_t watchpoint_thread = null_ptid;
  enum watchpoint_triggered watchpoint_triggered = watch_triggered_no;
  /// One debug register covers the watched memory exactly: the target is given length 1.
  bool exact = false;
  CORE_ADDR hw_wp_mask = 0;
};

/// A watchpoint on a region given by an address and a mask; always in hardware, with one location.
struct masked_watchpoint : watchpoint {
  int insert_location(bp_location &location) override;
  int remove_location(bp_location &location) override;
  int resources_needed(const bp_location &location) override;
  bool works_in_software_mode() const override { return false; }
  print_stop_action print_it(bpstat_entry &entry) override;
  void print_one_detail(ui_out &out) const override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;
};

/// "break-range": one hardware location whose length covers every instruction of the range.
struct ranged_breakpoint : bkpt_breakpoint {
  bool breakpoint_hit(const bp_location &location, address_space *aspace, CORE_ADDR stop_address,
                      const target_waitstatus &status) override;
  int resources_needed(const bp_location &location) override;
  print_stop_action print_it(bpstat_entry &entry) override;
  bool print_one(bp_location **last_location) override;
  void print_one_detail(ui_out &out) const override;
  void print_mention() override;
  void print_recreate(ui_file &stream) override;
};

/// "dprintf": a code breakpoint that prints through a generated command list and lets the program go on. It reports
/// and counts as an ordinary code breakpoint does.
struct dprintf_breakpoint : bkpt_breakpoint {
  void re_set() override;
  void print_recreate(ui_file &stream) override;
  void after_condition_true(bpstat_entry &entry) override;
};

inline constexpr breakpoint_ops bkpt_breakpoint_ops = &make_breakpoint_of_kind<bkpt_breakpoint>;
inline constexpr breakpoint_ops bkpt_probe_breakpoint_ops = &make_breakpoint_of_kind<bkpt_probe_breakpoint>;
inline constexpr breakpoint_ops internal_breakpoint_ops = &make_breakpoint_of_kind<internal_breakpoint>;
inline constexpr breakpoint_ops momentary_breakpoint_ops = &make_breakpoint_of_kind<momentary_breakpoint>;
inline constexpr breakpoint_ops longjmp_breakpoint_ops = &make_breakpoint_of_kind<longjmp_breakpoint>;
inline constexpr breakpoint_ops watchpoint_breakpoint_ops = &make_breakpoint_of_kind<watchpoint>;
inline constexpr breakpoint_ops masked_watchpoint_breakpoint_ops = &make_breakpoint_of_kind<masked_watchpoint>;
inline constexpr breakpoint_ops ranged_breakpoint_ops = &make_breakpoint_of_kind<ranged_breakpoint>;
inline constexpr breakpoint_ops dprintf_breakpoint_ops = &make_breakpoint_of_kind<dprintf_breakpoint>;

/// One entry of a stop's chain: a location that explains the stop.
struct bpstat_entry {
  /// The entry keeps the location alive.
  std::shared_ptr<bp_location> bp_location_at;
  /// Its owner at the stop; null for a retired location or once the breakpoint was deleted.
  breakpoint *breakpoint_at = nullptr;
  /// The commands still to run; empty once taken.
  counted_command_line commands;
  /// The old value of a watched expression.
  value_ref_ptr old_val;
  bool print = false;
  bool stop = false;
  bp_print_how print_it = print_it_normal;
};

/// The chain of one stop: the locations that explain it, in the order they were checked.
struct bpstats {
  std::vector<bpstat_entry> entries;
};
/// A stop's chain as run control keeps it; null when nothing explains the stop.
using bpstat = std::shared_ptr<bpstats>;

/// What run control must do next, folded from a stop's chain.
struct bpstat_what {
  bpstat_what_main_action main_action = BPSTAT_WHAT_KEEP_CHECKING;
  stop_stack_kind call_dummy = STOP_NONE;
  /// The longjmp rather than the exception variant.
  bool is_longjmp = false;
};

/// The state of the breakpoints: every breakpoint, every location by address, and the settings they follow.
struct breakpoint_globals {
  /// Every breakpoint, in the order they were made.
  std::vector<std::unique_ptr<breakpoint>> chain;
  /// The last user number given, and its value before the last user breakpoint was numbered.
  int breakpoint_count = 0, prev_breakpoint_count = 0;
  /// The breakpoint count when "rbreak" began, so that "commands" afterwards names all it made.
  int rbreak_start_breakpoint_count = 0;
  int tracepoint_count = 0;
  int internal_breakpoint_number = -1;
  /// The locations of every breakpoint, sorted by address (then program space, permanence, owner's number).
  std::vector<std::shared_ptr<bp_location>> locations;
  /// Over the inserted software locations with a shadow: the largest distance from a placed address forward to its
  /// location's address, and from a location's address to the end of its shadow.
  CORE_ADDR placed_address_before_address_max = 0, shadow_len_after_address_max = 0;
  /// Locations whose owner was deleted while they were planted in non-stop mode, kept to explain late traps.
  std::vector<std::shared_ptr<bp_location>> moribund_locations;
  /// Set while command lists run; set when the program was resumed meanwhile.
  bool executing_breakpoint_commands = false;
  bool breakpoint_proceeded = false;
  /// Set while a dynamic printf makes its message, which may call into the program and meet one again.
  bool printing_dynamic_printf = false;
  /// The stops whose conditions are being tested: a breakpoint of theirs deleted meanwhile goes at the next stop.
  std::vector<const bpstats *> deciding;
  /// The later stops of one place that stops for the breakpoints of several lines (`bpstat_stop_status`): the
  /// thread, where it stands, and each later line's locations, in the order unoptimised code reaches the lines.
  /// The line whose stop the thread stands at is kept with them, and whether the lines there are ordered, so that
  /// a breakpoint set later on a line that comes after it is held too.
  struct held_stops {
    ptid_t ptid;
    CORE_ADDR pc = 0;
    std::vector<std::vector<std::shared_ptr<bp_location>>> lines;
    std::shared_ptr<bp_location> stopped;
    bool ordered = false;
  };
  std::optional<held_stops> held;
  /// "set breakpoint always-inserted", "auto-hw", "pending" and "condition-evaluation".
  auto_boolean always_inserted_mode{2};
  bool automatic_hardware_breakpoints = true;
  auto_boolean pending_break_support{2};
  std::string condition_evaluation_mode = "auto";
  /// The note about read-only memory was given in this run of the debugger.
  bool said_using_hardware_breakpoints = false;
  bool overlay_events_enabled = false;
  /// The software single-step breakpoints: raw target breakpoints outside the chain.
  std::array<std::unique_ptr<bp_target_info>, 2> single_step_breakpoints;
  std::array<veskarch *, 2> single_step_veskarch{};
  /// A slot whose place another breakpoint's planted instruction serves: nothing of its own went in, and nothing
  /// comes out with it.
  std::array<bool, 2> single_step_shared{};
  /// While `insert_breakpoints_stepping_past` plants: the place a thread steps off, whose code breakpoints stay out.
  std::optional<std::pair<address_space *, CORE_ADDR>> stepping_past;
};
breakpoint_globals &breakpoint_state();

/// Every breakpoint, in the order they were made.
std::vector<std::unique_ptr<breakpoint>> &all_breakpoints();

// The model.
bool is_breakpoint(const breakpoint &b);
bool is_tracepoint(const breakpoint &b);
bool is_watchpoint(const breakpoint &b);
bool is_hardware_watchpoint(const breakpoint &b);
bool is_catchpoint(const breakpoint &b);
bool user_breakpoint_p(const breakpoint &b);
/// False for software watchpoints and catchpoints, whose addresses mean nothing.
bool breakpoint_address_is_meaningful(const breakpoint &b);
/// The state is exactly `bp_enabled`.
bool breakpoint_enabled(const breakpoint &b);
/// Clears B and gives it the kind, the architecture and the current language and radix.
void init_raw_breakpoint_without_location(breakpoint &b, veskarch *arch, bptype type);
/// A record of KIND with one location at SAL, bound to its program space as the kind asks, appended to the chain.
breakpoint *set_raw_breakpoint(veskarch *arch, const symtab_and_line &sal, bptype type, breakpoint_ops kind);
/// A new location for SAL, placed in address order among B's.
bp_location &add_location_to_breakpoint(breakpoint &b, const symtab_and_line &sal);
void set_breakpoint_location_function(bp_location &location, bool explicit_loc);
CORE_ADDR adjust_breakpoint_address(veskarch *arch, CORE_ADDR address, bptype type);
veskarch *get_sal_arch(const symtab_and_line &sal);
breakpoint *get_breakpoint(int number);
/// The first breakpoint for which CALLBACK answers true; CALLBACK may delete the breakpoint it is given.
breakpoint *iterate_over_breakpoints(const std::function<bool(breakpoint &)> &callback);
const command_lines *breakpoint_commands(const breakpoint &b);
void clear_breakpoint_hit_counts();
/// By number, then by record.
bool compare_breakpoints(const breakpoint *a, const breakpoint *b);
/// A user breakpoint takes the next number (and sets `$bpnum`), an internal one the next negative number.
void set_breakpoint_number(bool internal, breakpoint &b);
void set_breakpoint_count(int count);
void breakpoint_set_silent(breakpoint &b, bool silent);
void breakpoint_set_thread(breakpoint &b, int thread);
void breakpoint_set_task(breakpoint &b, int task);
void breakpoint_set_commands(breakpoint &b, command_lines commands);
void set_breakpoint_condition(breakpoint &b, const char *text, int from_tty);
/// The location named "N.M".
bp_location &find_location_by_number(const char *text);
int hw_breakpoint_used_count();

// The location list, insertion and removal.
bool breakpoints_always_inserted_mode();
/// Rebuilds the sorted list after a change to any breakpoint; plants what must be planted when SHOULD_INSERT.
void update_global_location_list(bool should_insert);
void update_global_location_list_nothrow(bool should_insert);
/// Run control calls this before resuming.
void insert_breakpoints();
/// The same for a thread that steps off the breakpoints at PC: those come out, and the rest, watchpoints too, stay
/// planted, so that the stepped instruction's writes and the other breakpoints are seen.
void insert_breakpoints_stepping_past(address_space *aspace, CORE_ADDR pc);
void insert_breakpoint_locations();
int remove_breakpoints();
int remove_breakpoints_pid(int pid);
int remove_breakpoint(bp_location &location, insertion_state_t state);
/// Forgets that anything is inserted in the current program space, without touching the target.
void mark_breakpoints_out();
int detach_breakpoints(ptid_t ptid);
int reattach_breakpoints(int pid);
bool should_be_inserted(const bp_location &location);
bool breakpoint_address_match(address_space *aspace1, CORE_ADDR addr1, address_space *aspace2, CORE_ADDR addr2);
bool breakpoint_location_address_match(const bp_location &location, address_space *aspace, CORE_ADDR address);
bool breakpoint_locations_match(const bp_location &loc1, const bp_location &loc2);
breakpoint_here breakpoint_here_p(address_space *aspace, CORE_ADDR pc);
bool moribund_breakpoint_here_p(address_space *aspace, CORE_ADDR pc);
bool regular_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc);
/// A code breakpoint is planted at PC whose every trap the target reports, with no condition or commands of its own.
bool unconditional_breakpoint_planted_here_p(address_space *aspace, CORE_ADDR pc);
bool breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc);
bool software_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc);
bool hardware_watchpoint_inserted_in_range(address_space *aspace, CORE_ADDR address, ULONGEST length);
bool breakpoint_thread_match(address_space *aspace, CORE_ADDR pc, ptid_t ptid);
void iterate_over_bp_locations(const std::function<void(bp_location &)> &callback);
/// A raw target breakpoint, outside the chain; null when it could not be planted.
std::unique_ptr<bp_target_info> deprecated_insert_raw_breakpoint(veskarch *arch, address_space *aspace, CORE_ADDR pc);
int deprecated_remove_raw_breakpoint(veskarch *arch, std::unique_ptr<bp_target_info> info);

// Shadow contents and memory breakpoints.
/// Puts the program's own bytes over planted breakpoints in a read; keeps a write's bytes in the shadows.
void breakpoint_xfer_memory(uint8_t *readbuf, uint8_t *writebuf, const uint8_t *writebuf_org, CORE_ADDR memaddr,
                            ULONGEST len);
/// Whether the program itself holds a breakpoint instruction at the location: its own bytes, not one we planted.
bool bp_loc_is_permanent(bp_location &location);
/// Lets the architectures plant software breakpoints by writing their instruction into memory.
void install_memory_breakpoints();

// Target-side conditions.
void mark_breakpoint_modified(breakpoint &b);
void mark_breakpoint_location_modified(bp_location &location);
/// The conditions at the location's address must be sent again.
void force_breakpoint_reinsertion(bp_location &location);
/// Fill the location's `target_info` with the conditions and commands the target evaluates.
void build_target_condition_list(bp_location &location);
void build_target_command_list(bp_location &location);
/// "host", "target", "host or target", or null for kinds without conditions.
const char *bp_condition_evaluator(const breakpoint *b);
std::unique_ptr<agent_expr> parse_cond_to_aexpr(CORE_ADDR scope, const expression *cond);
std::unique_ptr<agent_expr> parse_cmd_to_aexpr(CORE_ADDR scope, const char *command);

// Stop status.
/// The locations that explain a stop at BP_ADDR, checked; null when nothing does.
/// Where the place stops for the breakpoints of several lines that unoptimised code reaches one after the other (a
/// line whose own way marked its pass, and the lines that the other ways join it at), the stop is the first line's
/// that stops; the later lines' are held, each a stop that the thread comes to there without running
/// (`take_held_stop`).
/// Where `past_statement`, the thread has run the caller's statement at `bp_addr` that falls into an inlined copy,
/// and only the locations that stop past it (`bp_location::stops_past_statement`) are hit; otherwise those are not.
/// There, a location whose stop is decided further on keeps waiting where another's is decided at the thread's pc.
/// With `after`, a location whose stop was decided where the thread stands, the user's breakpoints there on lines
/// that unoptimised code reaches after its line are held for the stops that follow, unchecked.
bpstat bpstat_stop_status(address_space *aspace, CORE_ADDR bp_addr, ptid_t ptid, const target_waitstatus &ws,
                          bool past_statement = false, const bp_location *after = nullptr);
/// The location of a stopping breakpoint of `chain` on a line whose stop was decided at `pc`, past where it was hit.
const bp_location *decided_line_at(const bpstats *chain, CORE_ADDR pc);
/// The next of the stops held at the last stop of `ptid` (`bpstat_stop_status`), where the thread still stands at
/// `pc`: the first later line whose breakpoints stop, checked as at a trap; the lines before it are passed. With
/// `line`, that line's, which a step or `until` has come to there; null, and the held stops kept, where it has none.
/// With `in_function`, only lines of that function, up to the first of another. Null where nothing is held, or none
/// stops.
bpstat take_held_stop(ptid_t ptid, CORE_ADDR pc, const symtab_and_line *line = nullptr,
                      const symbol *in_function = nullptr);
/// Forgets the held stops: the program runs on from where they were.
void forget_held_stops();
/// The thread `ptid`, about to run on from `pc`, where it has not yet run the instruction, passes the places there
/// that mark a pass for a breakpoint's stop further on (`bp_location::marks`), as a trap there would have marked it:
/// a breakpoint made since the thread stopped there, or one whose mark the trap did not see.
void mark_passes_run_from(ptid_t ptid, CORE_ADDR pc);
/// Where the current thread stands at the stop of a user's breakpoint on a line, and `b`, just made, has a location
/// there on a line that unoptimised code reaches after that one, holds it as if it had been there at the stop: the
/// next command that runs the thread on comes to its stop first, without running.
void hold_breakpoint_made_at_stop(const breakpoint &b);
struct bpstat_what bpstat_what(const bpstats *bs);
print_stop_action bpstat_print(bpstats *bs, int kind);
/// Runs the commands of the breakpoints the current thread stopped at.
void bpstat_do_actions();
void bpstat_clear(bpstat &bs);
bpstat bpstat_copy(const bpstat &bs);
bpstat_entry *bpstat_find_breakpoint(bpstats *bs, const breakpoint *b);
bool bpstat_explains_signal(const bpstats *bs, vesk_signal signal);
/// 0 at the end of the chain; else advances CURSOR and gives 1 with the number, or -1 for a deleted breakpoint.
int bpstat_num(const bpstats *bs, size_t &cursor, int &number);
void bpstat_clear_actions();
bool bpstat_should_step();
bool bpstat_causes_stop(const bpstats *bs);
void breakpoint_auto_delete(const bpstats *bs);
bool pc_at_non_inline_function(address_space *aspace, CORE_ADDR pc, const target_waitstatus &ws);
/// The functions that the enabled breakpoints of the user at `pc` name, whatever their conditions; and those of the
/// breakpoints in `chain` that stop the program. A stop there shows the innermost of them.
std::vector<symbol *> user_breakpoint_functions(address_space *aspace, CORE_ADDR pc, const target_waitstatus &ws,
                                                bool of_lines = false);
/// Whether a breakpoint that the trap at `pc` hits stops at the caller's transfer into an inlined copy whose delay
/// slot runs before the copy: its stop is decided and shown once the thread has run the transfer and its slot.
bool stop_waits_for_slot(address_space *aspace, CORE_ADDR pc, ptid_t ptid, const target_waitstatus &ws);
/// Whether a breakpoint has a location at `from` that stops past the caller's statement there, which falls into an
/// inlined copy at `to` (`bp_location::stops_past_statement`): its stop is decided and shown once the thread has run
/// the statement and stands at `to`.
bool stops_past_statement(address_space *aspace, CORE_ADDR from, CORE_ADDR to, ptid_t ptid,
                          const target_waitstatus &ws);
/// Whether a breakpoint has a location at `from` whose stop is decided further on, where a tail that other ways
/// come to too has run (`function_entries::run_past_shared_tail`), and control at `pc` is on that way, short of where
/// the stop is decided: the thread steps on.
bool runs_on_to_decided_stop(address_space *aspace, CORE_ADDR from, CORE_ADDR pc, const target_waitstatus &ws);
std::vector<symbol *> stopping_breakpoint_functions(const bpstats *chain, bool of_lines = false);
/// The line that a breakpoint of `chain` that stops the program at `pc` names where the code there is an earlier
/// line's (`line_named_at_stop`), or code of no line where no line's pass begins.
std::optional<line_named_at_stop> stopping_breakpoint_line(const bpstats *chain, CORE_ADDR pc);
/// Where every breakpoint of `chain` that stops the program at `pc`, and names a function, is one at a copy's call
/// reached through another copy's last statement (`bp_location::call_entered_at`): the copy's first address, for
/// which the stop's frames stand, the copy yet to be entered.
std::optional<CORE_ADDR> stopping_breakpoint_call_entry(const bpstats *chain, CORE_ADDR pc);
/// Where a stopping breakpoint on a line of an inlined copy that the thread at `pc` has just left on its way out
/// stops: the place of the copy's code that the stop stands for (`copy_left_for_line_at`); none elsewhere.
std::optional<CORE_ADDR> stopping_breakpoint_left_copy(const bpstats *chain, CORE_ADDR pc);
/// The same for one location, where the thread stops for it at `pc`: the place of the copy's code that its frames
/// stand for, in which its condition is read and tested.
std::optional<CORE_ADDR> left_copy_stood_for(const bp_location &location, CORE_ADDR pc);

/// Moves the first of the stopping breakpoints that name `shown`, the function the stop shows, before the other
/// stopping breakpoints, so that the stop's heading names a breakpoint of the function it shows.
void put_shown_function_first(bpstats *chain, const symbol *shown);
void breakpoint_about_to_proceed();
/// Whether the current inferior has a system-call catchpoint inserted, and whether an enabled one catches NUMBER;
/// run control asks both at a system-call event.
bool catch_syscall_enabled();
bool catching_syscall_number(int number);

// Creating and re-setting.
/// True when breakpoints were made, pending ones included.
bool create_breakpoint(veskarch *arch, const char *text, const char *cond_string, int thread, const char *extra_string,
                       bool parse_condition_and_thread, bool temporary, bptype type, int ignore_count,
                       auto_boolean pending_break_support, breakpoint_ops kind, int from_tty, bool enabled,
                       bool internal, unsigned flags);
inline constexpr unsigned CREATE_BREAKPOINT_FLAGS_INSERTED = 1;
void parse_breakpoint_sals(const char **text, linespec_result &canonical);
/// Splits the clauses after a location: "if", "thread", "task", and whatever else follows.
/// A condition is read in the scope of the function that `sal` names.
void find_condition_and_thread(const char *text, const symtab_and_line &sal, std::string &cond_string, int &thread,
                               int &task, std::string &rest);
void create_breakpoints_sal(veskarch *arch, linespec_result &canonical, std::string cond_string,
                            std::string extra_string, bptype type, bpdisp disposition, int thread, int task,
                            int ignore_count, breakpoint_ops kind, int from_tty, int enabled, int internal,
                            unsigned flags);
void init_breakpoint_sal(breakpoint &b, veskarch *arch, const symtabs_and_lines &sals, std::string addr_string,
                         std::string filter, std::string cond_string, std::string extra_string, bptype type,
                         bpdisp disposition, int thread, int task, int ignore_count, int from_tty, int enabled,
                         int internal, unsigned flags, bool display_canonical);
/// Numbers B, announces it and appends it to the chain; rebuilds the location list when UPDATE_GLL.
breakpoint &install_breakpoint(bool internal, std::unique_ptr<breakpoint> b, bool update_gll);
void resolve_sal_pc(symtab_and_line &sal);
/// Re-sets every breakpoint after symbols changed.
void breakpoint_re_set();
void breakpoint_re_set_default(breakpoint &b);
symtabs_and_lines addr_string_to_sals(breakpoint &b, const char *text, bool &found);
void update_breakpoint_locations(breakpoint &b, const symtabs_and_lines &sals, const symtabs_and_lines &sals_end);

// Internal, momentary and single-step breakpoints.
breakpoint *create_internal_breakpoint(veskarch *arch, CORE_ADDR address, bptype type, breakpoint_ops kind);
breakpoint *create_solib_event_breakpoint(veskarch *arch, CORE_ADDR address);
breakpoint *create_jit_event_breakpoint(veskarch *arch, CORE_ADDR address);
breakpoint *create_thread_event_breakpoint(veskarch *arch, CORE_ADDR address);
void remove_solib_event_breakpoints();
void remove_jit_event_breakpoints();
void remove_thread_event_breakpoints();
void enable_overlay_breakpoints();
void disable_overlay_breakpoints();
void create_overlay_event_breakpoint();
void create_longjmp_master_breakpoint();
void create_std_terminate_master_breakpoint();
void create_exception_master_breakpoint();
/// A breakpoint that stops only in FRAME (when valid), for one run-control operation; number 0.
breakpoint *set_momentary_breakpoint(veskarch *arch, const symtab_and_line &sal, frame_id frame, bptype type);
breakpoint *set_momentary_breakpoint_at_pc(veskarch *arch, CORE_ADDR pc, bptype type);
breakpoint *clone_momentary_breakpoint(breakpoint *orig);
void set_longjmp_breakpoint(thread_info &thread, frame_id frame);
void delete_longjmp_breakpoint(int thread);
void delete_longjmp_breakpoint_at_next_stop(int thread);
breakpoint *set_longjmp_breakpoint_for_call_dummy();
void check_longjmp_breakpoint_for_call_dummy(int thread);
void set_std_terminate_breakpoint();
void delete_std_terminate_breakpoint();
void breakpoint_re_set_thread(breakpoint &b);
bp_target_info &insert_single_step_breakpoint(veskarch *arch, address_space *aspace, CORE_ADDR pc);
bool single_step_breakpoints_inserted();
void remove_single_step_breakpoints();
void cancel_single_step_breakpoints();
bool single_step_breakpoint_inserted_here_p(address_space *aspace, CORE_ADDR pc);

// The life cycle across program events.
void delete_breakpoint(breakpoint *b);
/// Run control calls this for every target event.
void breakpoint_retire_moribund();
void breakpoint_init_inferior(inf_context context);
void update_breakpoints_after_exec();
void breakpoint_program_space_exit(program_space *pspace);
void disable_breakpoints_in_shlibs();
void breakpoint_free_objfile(objfile &file);
void disable_breakpoints_before_startup();
void enable_breakpoints_after_startup();
void disable_breakpoint(breakpoint &b);
/// Forgets the passes that threads began at the breakpoint's locations (`bp_location::continuing`): where the user
/// enables or disables it, the next stop at each location counts.
void forget_passes(breakpoint &b);
void enable_breakpoint(breakpoint &b);

// The commands, listing and messages.
void set_ignore_count(int number, int count, int from_tty);
/// Whether a command list begins with "silent" ("Q" for XDB).
bool command_line_is_silent(const command_lines &lines);
/// Refuses the commands that only tracepoints take.
void check_no_tracepoint_commands(const command_lines &lines);
/// The report of a shared-library event: the libraries loaded and unloaded.
void print_solib_event(bool is_catchpoint);

// Watchpoints.
/// Rebuilds B's locations from its expression's value chain and, when REPARSE, parses the expression again and
/// chooses between hardware and software; raises the errors that make the watchpoint impossible.
void update_watchpoint(watchpoint &b, bool reparse);
/// A watchpoint of each kind from a whole argument text ("-location" is not looked for; "mask" still makes a
/// location watchpoint); INTERNAL gives it a negative number.
void watch_command_wrapper(const char *arg, int from_tty, int internal);
void rwatch_command_wrapper(const char *arg, int from_tty, int internal);
void awatch_command_wrapper(const char *arg, int from_tty, int internal);
/// Whether the expression reads nothing that can change: literals, functions, constants and what is made of them.
bool watchpoint_exp_is_const(const expression &exp);
/// The value with the user's print options, or "<unreadable>" when there is none.
void watchpoint_value_print(const value *v, ui_file &stream);
/// Marks the watchpoint, and its scope breakpoint, to be deleted at the next stop, and parts the two.
void watchpoint_del_at_next_stop(watchpoint &w);
/// Around a call of a function in the program, during which watchpoints sleep.
void disable_watchpoints_before_interactive_call_start();
void enable_watchpoints_after_interactive_call_stop();
/// The same watched range of the same kind in the same address space.
bool watchpoint_locations_match(const bp_location &loc1, const bp_location &loc2);
/// Sets each hardware watchpoint's triggered state from the target's report of the stop; true when the target says
/// a watchpoint triggered.
bool watchpoints_triggered(const target_waitstatus &ws);

// Dynamic printf.
/// Makes the command lists of every dynamic printf again, after a change of its style, function or channel.
void update_dprintf_commands();
/// Makes B's one-line command list from its format and arguments, in the style "dprintf-style" gives.
void update_dprintf_command_list(breakpoint &b);

// The trace frame under examination, kept by the trace-frame module; run control and the target stack ask for it.
/// The selected trace frame and the tracepoint that collected it, -1 for none.
int get_traceframe_number();
int get_tracepoint_number();
/// Sets the frame number alone, with no other effect, as the target does while it looks at another frame a moment.
void set_traceframe_number(int number);
/// The parts of [address, address + length) that the selected trace frame holds, as (start, length) pairs sorted
/// and merged; nothing when the target cannot tell.
std::optional<std::vector<std::pair<CORE_ADDR, int>>> traceframe_available_memory(CORE_ADDR address, ULONGEST length);
/// Before a detach, disconnect or quit typed at a terminal: asks whether to go on while a trace run is going on.
void query_if_trace_running(int from_tty);
/// Forgets the trace-frame selection when the debugger lets go of the target.
void disconnect_tracing();

void _initialize_watchpoints();
void _initialize_ranged_breakpoints();
void _initialize_dynamic_printf();

/// Plants software breakpoints in memory, and gives run control the breakpoints' side of a stop.
void _initialize_breakpoint_locations();
/// Runs until the location ARG: "until" with a location stops there only in the current frame, "advance"
/// (ANYWHERE) in any frame; both stop also when the current frame returns.
void until_break_command(const char *arg, int from_tty, bool anywhere);

} // namespace vesk
