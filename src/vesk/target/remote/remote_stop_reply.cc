#include "vesk/target/remote/remote_stop_reply.h"

#include "vesk/target/remote/remote_target.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/run/inferior.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_threads.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace vesk {
namespace {

/// Signals past the last that the protocol numbers are unknown ones.
vesk_signal stop_signal(ULONGEST number) {
  return number <= 150 ? static_cast<vesk_signal>(number) : VESK_SIGNAL_UNKNOWN;
}

/// Whether NAME is an initial part of WORD.
bool names(std::string_view name, std::string_view word) { return !name.empty() && word.starts_with(name); }

/// The debugger's register whose remote number is PNUM in the layout STATE, or -1. A stop may carry any register
/// the stub numbers, also one that a short "g" reply left out of the block.
int register_of_pnum(const remote_arch_state &state, ULONGEST pnum) {
  if (!state.regnum_of_pnum.empty() || state.regs.empty())
    return pnum < state.regnum_of_pnum.size() ? state.regnum_of_pnum[pnum] : -1;
  for (const packet_reg &reg : state.regs)
    if (reg.pnum >= 0 && static_cast<ULONGEST>(reg.pnum) == pnum) return static_cast<int>(reg.regnum);
  return -1;
}

/// The fields of a "T" reply after its signal.
void parse_fields(std::string_view packet, std::string_view fields, stop_reply &event) {
  // One warning for the reply, however many of its registers are short.
  bool warned_short = false;
  // The architecture and its layout are the same for all of a reply's registers: looked up at the first of them.
  std::optional<veskarch *> arch;
  const remote_arch_state *layout = nullptr;
  // Room for as many registers as a reply of this length holds of the shortest ("n:xx;"), without counting them.
  event.regcache.reserve(fields.size() / 5);
  while (!fields.empty()) {
    size_t field_end = fields.find(';');
    if (field_end == std::string_view::npos)
      error("Remote register badly formatted: %s\nhere: %s", peer_text(packet), peer_text(fields));
    std::string_view field = fields.substr(0, field_end);
    std::string_view rest = fields.substr(field_end + 1);

    const auto digit_at = [&](size_t at) { return hex_digit_values[static_cast<unsigned char>(field[at])]; };
    const char first = field.empty() ? '\0' : field[0];
    const bool register_field = !field.empty() && digit_at(0) >= 0 && !(first == 'a' && field.starts_with("awatch")) &&
                                !(first == 'c' && field.starts_with("core"));
    if (!register_field) {
      const size_t colon = field.find(':');
      if (colon == std::string_view::npos)
        error("Malformed packet(a) (missing colon): %s\nPacket: '%s'\n", peer_text(fields), peer_text(packet));
      std::string_view name = field.substr(0, colon), value = field.substr(colon + 1);
      if (names(name, "thread")) {
        std::string_view text = value;
        event.ptid = read_ptid(text);
        // A stop is always of one process: 0 and -1 name none, and no program record could be found for them.
        if (event.ptid.pid <= 0) error("invalid remote ptid: %s", peer_text(value.substr(0, value.find(';'))));
      } else if (names(name, "watch") || names(name, "rwatch") || names(name, "awatch")) {
        event.stopped_by_watchpoint_p = true;
        std::string_view text = value;
        event.watch_data_address = static_cast<CORE_ADDR>(unpack_varlen_hex(text));
      } else if (names(name, "library")) {
        event.ws.kind = TARGET_WAITKIND_LOADED;
      } else if (names(name, "replaylog")) {
        event.ws.kind = TARGET_WAITKIND_NO_HISTORY;
      } else if (names(name, "core")) {
        std::string_view text = value;
        event.core = static_cast<int>(unpack_varlen_hex(text));
      }
      fields = rest;
      continue;
    }
    // A register, the commonest field by far: its number, a colon and the digits of its bytes, read in one pass.
    ULONGEST number = 0;
    size_t colon = 0;
    for (int digit; colon < field.size() && (digit = digit_at(colon)) >= 0; ++colon)
      number = number << 4 | static_cast<ULONGEST>(digit);
    if (colon == field.size() || field[colon] != ':')
      error("Malformed packet(b) (missing colon): %s\nPacket: '%s'\n", peer_text(fields), peer_text(packet));
    if (!arch) {
      arch = target_veskarch();
      if (*arch) layout = &get_remote_arch_state(**arch);
    }
    int regnum = layout ? register_of_pnum(*layout, number) : -1;
    if (regnum < 0)
      error("Remote sent bad register number %s: %s\nPacket: '%s'\n", hexnumstr(number), peer_text(fields),
            peer_text(packet));
    cached_reg &reg = event.regcache.emplace_back();
    reg.num = regnum;
    size_t size = std::min<size_t>(static_cast<size_t>(layout->regs[size_t(regnum)].size), reg.data.size());
    const std::string_view value = field.substr(colon + 1);
    const size_t pairs = std::min(size, value.size() / 2);
    size_t made = 0;
    for (int high, low;
         made < pairs && ((high = digit_at(colon + 1 + 2 * made)) | (low = digit_at(colon + 2 + 2 * made))) >= 0;
         ++made)
      reg.data[made] = static_cast<uint8_t>(high << 4 | low);
    // A character that is no digit is taken, or reported, as any reply's digits are.
    if (made < pairs) made = hex2bin(value, std::span(reg.data.data(), size));
    if (made < size && !std::exchange(warned_short, true)) warning("Remote reply is too short: %s", peer_text(packet));
    fields = rest;
  }
}

/// The rest of a "W" or "X" reply after its number: nothing, or the process.
ptid_t exited_process(std::string_view packet, std::string_view rest) {
  if (rest.empty()) return ptid_t{inferior_ptid().pid, 0, 0};
  if (rest.starts_with(";process:")) {
    rest.remove_prefix(std::string_view(";process:").size());
    ULONGEST pid = unpack_varlen_hex(rest);
    // The end of a process that is not debugged is no end of the program: the board still holds it.
    if (rest.empty() && pid > 0 && pid <= ULONGEST(std::numeric_limits<int>::max()) &&
        find_inferior_pid(static_cast<int>(pid)) != nullptr)
      return ptid_t{static_cast<int>(pid), 0, 0};
  }
  error("unknown stop reply packet: %s", peer_text(packet));
}

} // namespace

stop_reply remote_parse_stop_reply(std::string_view text) {
  stop_reply event;
  if (text.empty()) error("unknown stop reply packet: %s", peer_text(text));
  switch (text[0]) {
  case 'T':
  case 'S': {
    if (text.size() < 3) error("unknown stop reply packet: %s", peer_text(text));
    ULONGEST number = stub_unpack_int(text.substr(1), 2);
    if (text[0] == 'T') parse_fields(text, text.substr(3), event);
    if (event.ws.kind == TARGET_WAITKIND_IGNORE) {
      event.ws.kind = TARGET_WAITKIND_STOPPED;
      event.ws.sig = stop_signal(number);
    }
    break;
  }
  case 'W':
  case 'X': {
    std::string_view rest = text.substr(1);
    ULONGEST number = unpack_varlen_hex(rest);
    // The code or signal is what the reply is for: without one it reports no end of the program.
    if (rest.size() + 1 == text.size()) error("unknown stop reply packet: %s", peer_text(text));
    if (text[0] == 'W') {
      event.ws.kind = TARGET_WAITKIND_EXITED;
      event.ws.integer = static_cast<int>(number);
    } else {
      event.ws.kind = TARGET_WAITKIND_SIGNALLED;
      event.ws.sig = stop_signal(number);
    }
    event.ptid = exited_process(text, rest);
    break;
  }
  default: error("unknown stop reply packet: %s", peer_text(text));
  }
  if (inferior_events().non_stop && event.ptid == null_ptid)
    error("No process or thread specified in stop reply: %s", peer_text(text));
  return event;
}

void remote_notice_new_inferior(ptid_t currthread, bool running) {
  if (thread_info *known = find_thread_ptid(currthread)) {
    // A thread that exited and whose number the stub now uses again.
    if (known->state == THREAD_EXITED) add_thread(currthread);
    return;
  }
  ptid_t current = inferior_ptid();
  if (current.lwp == 0 && current.tid == 0 && current.pid == currthread.pid) {
    // The first thread seen after an attach that did not ask which thread is current.
    if (in_thread_list(current))
      thread_change_ptid(current, currthread);
    else {
      add_thread(currthread);
      inferior_ptid() = currthread;
    }
    return;
  }
  if (current == magic_null_ptid) {
    thread_change_ptid(current, currthread);
    return;
  }
  // A process not seen before becomes a program record as a connection's first one does, with its address space.
  inferior *found = nullptr;
  if (std::none_of(inferior_list().begin(), inferior_list().end(),
                   [&](const auto &inf) { return inf->pid == currthread.pid; }))
    found = remote_add_inferior(!get_remote_state_raw().multi_process_aware, currthread.pid, -1);
  remote_add_thread(currthread, running);
  // Run control takes a new process up as it takes up one it attached to: its libraries, its breakpoints, its stop.
  if (found != nullptr) notice_new_inferior(currthread, running, 0);
}

ptid_t process_stop_reply(stop_reply &&reply, target_waitstatus &status) {
  status = reply.ws;
  ptid_t ptid = reply.ptid == null_ptid ? inferior_ptid() : reply.ptid;
  const bool ended = status.kind == TARGET_WAITKIND_EXITED || status.kind == TARGET_WAITKIND_SIGNALLED;
  // A stub of one process may number it as it likes in an exit; the debugger knows that process by its own number.
  if (ended && !get_remote_state_raw().multi_process_aware) ptid = ptid_t{inferior_ptid().pid, 0, 0};
  if (!ended) {
    // The thread, and its process, are known before its registers are kept: a register cache needs the address
    // space of the thread's program.
    remote_notice_new_inferior(ptid, false);
    if (!reply.regcache.empty()) {
      veskarch *arch = target_veskarch();
      regcache &cache = get_thread_arch_regcache(arch, ptid);
      for (const cached_reg &reg : reply.regcache) regcache_raw_supply(cache, reg.num, reg.data);
    }
    remote_state &rs = get_remote_state_raw();
    rs.remote_stopped_by_watchpoint_p = reply.stopped_by_watchpoint_p;
    rs.remote_watch_data_address = reply.watch_data_address;
    if (find_thread_ptid(ptid) != nullptr) demand_private_info(ptid).core = reply.core;
  }
  return ptid;
}

} // namespace vesk
