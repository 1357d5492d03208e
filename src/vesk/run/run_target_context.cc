// What the target stack learns from run control: the current thread and its program, its address space and
// architecture, and how programs are disposed of when a new process layer is opened.

#include "vesk/run/run_target_context.h"

#include "orx/core/architecture.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/top_level.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/run/displaced_stepping.h"
#include "vesk/run/in_process_agent.h"
#include "vesk/run/infcall.h"
#include "vesk/run/inferior.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/target_description_selection.h"
#include "vesk/run/thread.h"
#include "vesk/support/hooks.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

// Answers the target stack from run control's own state, and holds no state itself. Many members
// share their name with a function of the namespace, which they hide inside the class; the
// `vesk::` in their bodies is what reaches that function, and without it such a member would call
// itself or fail to compile.
class run_target_context final : public target_context {
public:
  ptid_t inferior_ptid() override { return vesk::inferior_ptid(); }
  // The null thread is ruled out first, so that its pid is not looked up.
  bool have_program_record() override {
    const ptid_t ptid = vesk::inferior_ptid();
    return ptid != null_ptid && in_inferior_list(ptid.pid);
  }
  inferior *current_inferior() override { return vesk::current_inferior(); }
  address_space *current_address_space() override {
    program_space *space = current_program_space();
    return space ? space->aspace : nullptr;
  }
  // Pid 0 marks an inferior without a process, as dispose_inferiors also takes it, so it
  // identifies no process to look up.
  address_space *inferior_address_space(int pid) override {
    if (pid == 0) return nullptr;
    inferior *inf = find_inferior_pid(pid);
    return inf ? inf->aspace : nullptr;
  }
  // Null when there is no current inferior or it has no architecture yet. Members that read from
  // the result check for that; pointer size and byte order then fall back to the base class.
  veskarch *target_architecture() override {
    inferior *inf = vesk::current_inferior();
    return inf ? inf->arch : nullptr;
  }
  int address_bits() override { return hooks().address_bits(target_architecture()); }
  int pointer_bits() override {
    veskarch *arch = target_architecture();
    return arch ? veskarch_ptr_bit(arch) : target_context::pointer_bits();
  }
  bool big_endian() override {
    veskarch *arch = target_architecture();
    return arch ? arch->byte_order == ORX_ENDIAN_BIG : target_context::big_endian();
  }
  std::string architecture_name(veskarch &arch) override {
    return arch.arch_info ? std::string(arch.arch_info->printable_name) : std::string();
  }
  std::string register_name(regcache &cache, int regno) override {
    const char *name = veskarch_register_name(cache.descr.arch, regno);
    // A register may have no name, and a std::string must not be made from a null pointer.
    return name ? name : "";
  }
  // An empty result stands for a number out of range as well as for a register whose value is not
  // valid. The range is tested first, because the status lookup and the two descriptor tables
  // below are indexed by the number.
  std::vector<uint8_t> raw_register(regcache &cache, int regno) override {
    if (regno < 0 || regno >= cache.descr.nr_raw_registers || regcache_register_status(cache, regno) != REG_VALID)
      return {};
    const uint8_t *bytes = cache.registers.data() + cache.descr.register_offset[size_t(regno)];
    // Copies the register's slice out of the cache: a register at offset 16 with size 8 gives
    // bytes 16 to 23. The result therefore stays usable after the cache is dropped.
    return {bytes, bytes + cache.descr.sizeof_register[size_t(regno)]};
  }
  std::string objfile_name(const objfile &file) override { return std::string(vesk::objfile_name(file)); }
  int address_space_number(address_space &space) override { return address_space_num(space); }
  CORE_ADDR placed_address(bp_target_info &info) override { return info.placed_address; }
  std::string symbol_file_name() override {
    program_space *space = current_program_space();
    if (!space || !space->symfile_object_file) return {};
    return std::string(vesk::objfile_name(*space->symfile_object_file));
  }
  bool have_inferiors() override { return vesk::have_inferiors(); }
  void breakpoint_xfer_memory(uint8_t *readbuf, uint8_t *writebuf, const uint8_t *written, CORE_ADDR address,
                              ULONGEST length) override {
    vesk::breakpoint_xfer_memory(readbuf, writebuf, written, address, length);
  }
  int memory_insert_breakpoint(veskarch &arch, bp_target_info &info) override {
    return veskarch_memory_insert_breakpoint(&arch, info);
  }
  int memory_remove_breakpoint(veskarch &arch, bp_target_info &info) override {
    return veskarch_memory_remove_breakpoint(&arch, info);
  }
  // Clears what was learned from the previous program, namely its libraries, target description
  // and agent capabilities, before a new one takes its place.
  void pre_inferior() override {
    // Libraries of a global list outlive each program.
    veskarch *arch = target_architecture();
    // Without an architecture nothing says that the list is global, so it is cleared.
    if (!arch || !veskarch_has_global_solist(arch)) clear_solib();
    target_clear_description();
    agent_capability_invalidate();
  }
  bool have_live_inferiors() override { return vesk::have_live_inferiors(); }
  // Cached registers go stale as soon as the thread runs, so they are dropped along with its
  // inline frame state. Both thread states are set: executing and running are separate flags.
  void resumed(ptid_t ptid) override {
    registers_changed_ptid(ptid);
    set_executing(ptid, true);
    set_running(ptid, true);
    clear_inline_frame_state(ptid);
  }
  bool sync_execution() override { return top_level().sync_execution; }
  int trace_frame_number() override { return get_traceframe_number(); }
  void set_trace_frame_number(int number) override { set_traceframe_number(number); }
  std::optional<std::vector<std::pair<CORE_ADDR, int>>> traceframe_available_memory(CORE_ADDR address,
                                                                                    ULONGEST length) override {
    return vesk::traceframe_available_memory(address, length);
  }
  void permissions_changed() override { update_observer_mode(); }
  void before_detach() override {
    // The process leaves without the debugger's calls, breakpoints, and a step through the scratch area left half
    // done.
    pop_dummy_frames_of_process();
    veskarch *arch = target_architecture();
    // Where breakpoints are global they are not tied to one process, so all are removed; otherwise
    // just those of the process that leaves, and other processes keep theirs.
    if (arch != nullptr && veskarch_has_global_breakpoints(arch))
      remove_breakpoints();
    else
      remove_breakpoints_pid(vesk::inferior_ptid().pid);
    prepare_for_detach();
  }
  // Ends each inferior that has a process: one that executes is killed, one that does not, such as
  // a core file, is detached. Both calls act on the current thread, hence the switch to a thread
  // of that process first.
  void dispose_inferiors() override {
    // The loop changes the current thread; this puts the caller's selection back on the way out,
    // also when an error is thrown.
    scoped_restore_current_thread restore;
    for (const auto &inf : inferior_list()) {
      if (inf->pid == 0) continue;
      if (thread_info *thread = any_thread_of_process(inf->pid)) switch_to_thread(thread->ptid);
      if (target_has_execution(vesk::inferior_ptid()))
        target_kill();
      else
        target_detach(nullptr, 0);
    }
  }
};

} // namespace

void install_run_target_context() {
  // Static, because the target stack keeps using the object after this function has returned.
  static run_target_context context;
  install_target_context(&context);
  // The architecture floor asks the target stack for a thread's architecture and address space.
  arch_services &services = arch_hooks();
  services.thread_architecture = [](ptid_t ptid) { return target_thread_architecture(ptid); };
  services.thread_address_space = [](ptid_t ptid) { return target_thread_address_space(ptid); };
}

} // namespace vesk
