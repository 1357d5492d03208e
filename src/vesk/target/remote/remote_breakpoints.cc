/*
 * Plants and removes breakpoints and watchpoints by exchanging packets with the stub. Each request
 * looks up the support state of its packet type, builds the text, sends it and turns the reply
 * into a return code; a missing reply counts as failure. Software breakpoints alone have a second
 * way, through the target's memory. Insertion leaves the address and size in the bp_target_info,
 * and removal builds its packet from them, so they must be kept in between. The user's hardware
 * limits are consulted only by the resource checks, not by insertion itself.
 */
#include "vesk/target/remote/remote_breakpoints.h"

#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/agent_expr.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/settings.h"
#include "vesk/support/errors.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_memory.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_registers.h"
#include "vesk/target/target.h"

#include "libquarn/format.h"

namespace vesk {
namespace {

// The values serve twice, as the digit in the packet and as the offset from PACKET_Z0, so their
// order is fixed: Z_PACKET_ACCESS_WP is 4 and is sent as "Z4".
enum Z_packet_type : int {
  Z_PACKET_SOFTWARE_BP,
  Z_PACKET_HARDWARE_BP,
  Z_PACKET_WRITE_WP,
  Z_PACKET_READ_WP,
  Z_PACKET_ACCESS_WP
};

// In each field a negative number means no limit, 0 means that there is no such hardware, and a
// positive number is the largest allowed.
struct breakpoint_settings {
  int hw_watchpoint_limit = -1;
  int hw_watchpoint_length_limit = -1;
  int hw_breakpoint_limit = -1;
};

// The setting commands hold pointers to the fields, so the object has to live for the whole run.
breakpoint_settings &settings() {
  static breakpoint_settings s;
  return s;
}

// Relies on the packets for the five types standing in a row from PACKET_Z0 on, in the order of
// Z_packet_type.
packet_config &z_config(int type) { return remote_protocol_packet(static_cast<remote_packet>(PACKET_Z0 + type)); }

/// Every insert and remove addresses the current process, unless breakpoints are the same for all.
void select_process(veskarch &arch) {
  if (!veskarch_has_global_breakpoints(&arch)) set_general_process();
}

/// The conditions and commands that the stub evaluates itself, after the address and kind.
std::string conditions_and_commands(const bp_target_info &bp) {
  remote_state &rs = get_remote_state_raw();
  std::string text;
  // One semicolon opens the list and each condition brings its length in hex: bytecodes 22 27 and
  // 27 give ";X2,2227X1,27". Nothing is added unless the stub evaluates conditions.
  if (rs.cond_breakpoints && !bp.conditions.empty()) {
    text += ";";
    for (const agent_expr *condition : bp.conditions)
      text += "X" + hexnumstr(condition->buf.size()) + "," + bin2hex(condition->buf);
  }
  if (rs.breakpoint_commands && !bp.tcommands.empty()) {
    text += ";cmds:" + hexnumstr(bp.persist ? 1 : 0) + ",";
    for (const agent_expr *command : bp.tcommands)
      text += "X" + hexnumstr(command->buf.size()) + "," + bin2hex(command->buf);
  }
  return text;
}

/// The bytecode goes with the breakpoint or not at all: a packet it would overflow is refused before it is sent.
void check_fits(const std::string &packet) {
  if (static_cast<long>(packet.size()) > get_remote_packet_size()) error("Packet too long for target.");
}

// Turns 0, 1 and 2 into packet types 2, 3 and 4. Another value is an error in the caller, not in
// the stub.
int watchpoint_z_type(int type) {
  switch (type) {
  case 0: return Z_PACKET_WRITE_WP;
  case 1: return Z_PACKET_READ_WP;
  case 2: return Z_PACKET_ACCESS_WP;
  default: internal_error(__FILE__, __LINE__, "hw_bp_to_z: bad watchpoint type %d", type);
  }
}

} // namespace

int remote_insert_breakpoint(target_ops &, veskarch &arch, bp_target_info &bp) {
  packet_config &config = z_config(Z_PACKET_SOFTWARE_BP);
  // A stub whose support is still unknown is tried as well; packet_ok then judges its answer.
  if (config.support != PACKET_DISABLE) {
    select_process(arch);
    // The address and kind are worked out in copies and stored only once the stub has accepted
    // them, so the way through memory starts from an unchanged bp.
    CORE_ADDR address = bp.placed_address;
    int kind = 0;
    veskarch_remote_breakpoint_from_pc(&arch, &address, &kind);
    address = remote_address_masked(address);
    std::string packet = "Z0," + hexnumstr(address) + "," + std::to_string(kind) + conditions_and_commands(bp);
    check_fits(packet);
    // A lost reply plants nothing as far as anyone knows, and teaches nothing of what the stub supports.
    std::string *reply = remote_exchange_sane(packet);
    if (reply == nullptr) return -1;
    switch (packet_ok(*reply, config)) {
    case PACKET_ERROR: return -1;
    case PACKET_OK:
      bp.placed_address = address;
      bp.placed_size = kind;
      return 0;
    // Leaves the switch for the memory insertion below.
    case PACKET_UNKNOWN: break;
    }
  }
  // A stub that plants nothing itself has the breakpoint instruction written into its memory; the layers beneath,
  // the executable's sections, would take the call and plant nothing.
  return target_ctx().memory_insert_breakpoint(arch, bp);
}

int remote_remove_breakpoint(target_ops &, veskarch &arch, bp_target_info &bp) {
  // The counterpart of insertion's way through memory, for when the packet is disabled.
  if (z_config(Z_PACKET_SOFTWARE_BP).support == PACKET_DISABLE) return target_ctx().memory_remove_breakpoint(arch, bp);
  select_process(arch);
  std::string *reply = remote_exchange_sane("z0," + hexnumstr(remote_address_masked(bp.placed_address)) + "," +
                                            std::to_string(bp.placed_size));
  // A reply that never came leaves the breakpoint planted as far as anyone knows: that is a failure too.
  return reply == nullptr || reply->starts_with('E') ? 1 : 0;
}

int remote_insert_hw_breakpoint(veskarch &arch, bp_target_info &bp) {
  CORE_ADDR address = bp.placed_address;
  int size = 0;
  veskarch_remote_breakpoint_from_pc(&arch, &address, &size);
  // Stored before the support check and the exchange, so bp changes even when the insertion fails.
  // The address is masked only in the packet, here and on removal.
  bp.placed_address = address;
  bp.placed_size = size;
  packet_config &config = z_config(Z_PACKET_HARDWARE_BP);
  if (config.support == PACKET_DISABLE) return -1;
  select_process(arch);
  std::string packet =
      "Z1," + hexnumstr(remote_address_masked(address)) + "," + hexnumstr(unsigned(size)) + conditions_and_commands(bp);
  check_fits(packet);
  std::string *answer = remote_exchange_sane(packet);
  if (answer == nullptr) return -1;
  const std::string &reply = *answer;
  switch (packet_ok(reply, config)) {
  case PACKET_OK: return 0;
  case PACKET_UNKNOWN: return -1;
  case PACKET_ERROR:
    // The search for the second dot starts after "E.": the reply "E.fatal.no slots" reports "no
    // slots". A reply without that dot just gives -1.
    if (reply.starts_with("E.")) {
      size_t second = reply.find('.', 2);
      if (second != std::string::npos) error("Remote failure reply: %s", peer_text(reply.substr(second + 1)));
    }
    return -1;
  }
  return -1;
}

int remote_remove_hw_breakpoint(veskarch &arch, bp_target_info &bp) {
  packet_config &config = z_config(Z_PACKET_HARDWARE_BP);
  if (config.support == PACKET_DISABLE) return -1;
  select_process(arch);
  std::string *reply = remote_exchange_sane("z1," + hexnumstr(remote_address_masked(bp.placed_address)) + "," +
                                            hexnumstr(unsigned(bp.placed_size)));
  // A lost reply, an error and an unknown packet all come out as -1.
  return reply != nullptr && packet_ok(*reply, config) == PACKET_OK ? 0 : -1;
}

int remote_insert_watchpoint(CORE_ADDR address, int length, int type) {
  int z = watchpoint_z_type(type);
  packet_config &config = z_config(z);
  if (config.support == PACKET_DISABLE) return 1;
  // There is no architecture at hand to ask about global breakpoints, so the process is selected
  // unconditionally.
  set_general_process();
  // A write watchpoint on 8 bytes at 0x1000 is sent as "Z2,1000,8".
  std::string *reply = remote_exchange_sane(format("Z%x,", z) + hexnumstr(remote_address_masked(address)) +
                                            format(",%x", unsigned(length)));
  if (reply == nullptr) return -1;
  switch (packet_ok(*reply, config)) {
  case PACKET_ERROR: return -1;
  case PACKET_UNKNOWN: return 1;
  case PACKET_OK: return 0;
  }
  return -1;
}

int remote_remove_watchpoint(CORE_ADDR address, int length, int type) {
  int z = watchpoint_z_type(type);
  packet_config &config = z_config(z);
  // A disabled packet is a failure here, unlike on insertion, where it gives 1.
  if (config.support == PACKET_DISABLE) return -1;
  set_general_process();
  std::string *reply = remote_exchange_sane(format("z%x,", z) + hexnumstr(remote_address_masked(address)) +
                                            format(",%x", unsigned(length)));
  return reply != nullptr && packet_ok(*reply, config) == PACKET_OK ? 0 : -1;
}

// Compares the wanted count with the user's limit and does not ask the stub. With a limit of 4, a
// count of 4 gives 1 and a count of 5 gives -1.
int remote_check_watch_resources(int type, int count, int other_type) {
  const breakpoint_settings &s = settings();
  if (type == bp_hardware_breakpoint) {
    if (s.hw_breakpoint_limit == 0) return 0;
    if (s.hw_breakpoint_limit < 0) return 1;
    return count <= s.hw_breakpoint_limit ? 1 : -1;
  }
  if (s.hw_watchpoint_limit == 0) return 0;
  if (s.hw_watchpoint_limit < 0) return 1;
  // Under a positive limit, watchpoints mixed with another type are refused whatever the count;
  // without a limit the mix is not looked at.
  if (other_type) return -1;
  return count <= s.hw_watchpoint_limit ? 1 : -1;
}

// Only the length matters, the address is ignored: with a limit of 8, 8 bytes pass and 9 do not.
int remote_region_ok_for_hw_watchpoint(CORE_ADDR, int length) {
  int limit = settings().hw_watchpoint_length_limit;
  if (limit == 0) return 0;
  if (limit < 0) return 1;
  return length <= limit ? 1 : 0;
}

bool remote_stopped_by_watchpoint() { return get_remote_state_raw().remote_stopped_by_watchpoint_p; }

bool remote_stopped_data_address(CORE_ADDR &address) {
  remote_state &rs = get_remote_state_raw();
  // The address is left untouched when the last stop was not for a watchpoint.
  if (!rs.remote_stopped_by_watchpoint_p) return false;
  address = rs.remote_watch_data_address;
  return true;
}

bool remote_watchpoint_addr_within_range(CORE_ADDR address, CORE_ADDR start, int length) {
  // The unsigned subtraction checks both ends at once. For 4 bytes from 0x1000, address 0x1003
  // gives 3 and is inside, 0x1004 gives 4 and is not, and 0xfff wraps to a huge number. A length
  // of 0 contains nothing.
  return remote_address_masked(address - start) < static_cast<CORE_ADDR>(length);
}

void _initialize_remote_breakpoints() {
  // The commands write straight into these fields, so a new limit holds from the next check on;
  // breakpoints already planted are not looked at again.
  breakpoint_settings &s = settings();
  add_setshow_zinteger_cmd("hardware-watchpoint-limit", no_class, &s.hw_watchpoint_limit,
                           "Set the maximum number of target hardware watchpoints.",
                           "Show the maximum number of target hardware watchpoints.",
                           "Specify a negative limit for unlimited.", {}, {}, remote_set_cmdlist(),
                           remote_show_cmdlist());
  add_setshow_zinteger_cmd("hardware-watchpoint-length-limit", no_class, &s.hw_watchpoint_length_limit,
                           "Set the maximum length (in bytes) of a target hardware watchpoint.",
                           "Show the maximum length (in bytes) of a target hardware watchpoint.",
                           "Specify a negative limit for unlimited.", {}, {}, remote_set_cmdlist(),
                           remote_show_cmdlist());
  add_setshow_zinteger_cmd("hardware-breakpoint-limit", no_class, &s.hw_breakpoint_limit,
                           "Set the maximum number of target hardware breakpoints.",
                           "Show the maximum number of target hardware breakpoints.",
                           "Specify a negative limit for unlimited.", {}, {}, remote_set_cmdlist(),
                           remote_show_cmdlist());
}

} // namespace vesk
