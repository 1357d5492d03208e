// Resuming, stopping and waiting for the remote program.

#include "vesk/arch/veskarch.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/settings.h"
#include "vesk/run/inferior_events.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/signals.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/event_loop.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/scope_exit.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_fileio.h"
#include "vesk/target/remote/remote_notifications.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_registers.h"
#include "vesk/target/remote/remote_stop_reply.h"
#include "vesk/target/remote/remote_target.h"
#include "vesk/target/serial/serial.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace vesk {
namespace {

struct execution_state {
  int wait_forever_enabled_p = 1;
  /// The debugger, not the program, has the terminal while the target runs asynchronously.
  bool remote_async_terminal_ours_p = true;
  bool use_range_stepping = true;
  /// The reading of commands, out of the event loop while the program has the terminal.
  file_handler_func stdin_handler;
  /// The interrupt handler that was in place before the program took the terminal.
  struct sigaction normal_sigint{};
  /// Marked by the first and the second interrupt key while the program runs asynchronously.
  async_signal_handler *async_sigint_remote_token = nullptr;
  async_signal_handler *async_sigint_remote_twice_token = nullptr;
  /// While the program runs in the background, the event loop's timer that ends the wait for its stop when the
  /// stub sends nothing for as long as the watchdog says; 0 when none is set.
  int watchdog_timer = 0;
  /// The timer went off, and the wait that it calls ends unless something came meanwhile.
  bool watchdog_fired = false;
};

execution_state &state() {
  static auto *s = new execution_state;
  return *s;
}

void trace(std::string_view text) {
  if (common().remote_debug) fputs_unfiltered(text, *vesk_stdlog());
}

bool multi_process(const remote_state &rs) { return rs.extended && rs.multi_process_aware; }

/// Whether FILTER (all threads, a whole process, or one thread) takes PTID in.
bool resumed_by(ptid_t ptid, ptid_t filter) {
  if (filter == minus_one_ptid) return true;
  if (filter.is_pid()) return ptid.pid == filter.pid;
  return ptid == filter;
}

/// One resumption item of a "vCont" packet.
std::string resumption(ptid_t ptid, bool step, vesk_signal siggnal) {
  remote_state &rs = get_remote_state_raw();
  const bool whole_process =
      multi_process(rs) && ptid.lwp == 0 && ptid.tid == 0 && ptid != minus_one_ptid && ptid != magic_null_ptid;
  std::string item;
  thread_info *thread = nullptr;
  if (step && siggnal == VESK_SIGNAL_0 && state().use_range_stepping && rs.supports_vCont.r && !whole_process) {
    thread = find_thread_ptid(ptid == minus_one_ptid ? magic_null_ptid : ptid);
    if (thread == nullptr && ptid == minus_one_ptid) thread = find_thread_ptid(inferior_ptid());
    if (thread == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "append_resumption", "tp");
  }
  if (step && siggnal != VESK_SIGNAL_0)
    item = ::format(";S%s", hexnumnstr(unsigned(siggnal), 2));
  else if (siggnal != VESK_SIGNAL_0)
    item = ::format(";C%s", hexnumnstr(unsigned(siggnal), 2));
  else if (thread != nullptr && thread->control.may_range_step)
    item = ::format(";r%s,%s", hexnumstr(thread->control.step_range_start), hexnumstr(thread->control.step_range_end));
  else
    item = step ? ";s" : ";c";
  if (whole_process)
    item += ":" + write_ptid(ptid_t{ptid.pid, -1, 0});
  else if (ptid != minus_one_ptid && ptid != magic_null_ptid)
    item += ":" + write_ptid(ptid);
  return item;
}

void install_sigint(void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void handle_remote_sigint_twice(int);

/// The interrupt key while the program runs asynchronously: the first press asks the program to stop, the next one
/// asks whether to give up.
/// Each press is counted too, so that a write that the stub does not take ends and the loop can act on it.
void handle_remote_sigint(int) {
  install_sigint(handle_remote_sigint_twice);
  count_interrupt();
  mark_async_signal_handler(state().async_sigint_remote_token);
}

void handle_remote_sigint_twice(int) {
  install_sigint(handle_remote_sigint);
  count_interrupt();
  mark_async_signal_handler(state().async_sigint_remote_twice_token);
}

void restore_normal_sigint() {
  sigaction(SIGINT, &state().normal_sigint, nullptr);
  set_presses_acted_on(std::nullopt);
}

void async_remote_interrupt() {
  trace("async_remote_interrupt called\n");
  // The press is acted on: the writes that follow wait for room again, until the next press.
  if (!state().remote_async_terminal_ours_p)
    set_presses_acted_on(std::min(presses_to_count_from() + 1, counted_interrupts()));
  target_stop(inferior_ptid());
}

void async_remote_interrupt_twice() {
  trace("async_remote_interrupt_twice called\n");
  target_terminal_ours();
  if (target_is_async_p()) quit();
  if (query("Interrupted while waiting for the program.\nGive up (and stop debugging it)? ")) {
    pop_all_targets_above(file_stratum);
    quit();
  }
  target_terminal_inferior();
}

/// Resumes with "vCont"; false when the stub does not take it.
bool resume_with_vcont(ptid_t ptid, int step, vesk_signal siggnal) {
  remote_state &rs = get_remote_state_raw();
  if (packet_support_of(PACKET_vCont) == PACKET_SUPPORT_UNKNOWN) remote_vcont_probe();
  if (packet_support_of(PACKET_vCont) == PACKET_DISABLE) return false;
  std::string packet = "vCont";
  if (ptid == magic_null_ptid) {
    packet += resumption(minus_one_ptid, step != 0, siggnal);
  } else if (ptid == minus_one_ptid || (ptid.lwp == 0 && ptid.tid == 0)) {
    if (step != 0 || siggnal != VESK_SIGNAL_0) packet += resumption(inferior_ptid(), step != 0, siggnal);
    for (const auto &thread : thread_list()) {
      if (thread->ptid == inferior_ptid() || !resumed_by(thread->ptid, ptid)) continue;
      if (thread->stop_signal != VESK_SIGNAL_0 && signal_pass_state(thread->stop_signal)) {
        packet += resumption(thread->ptid, false, vesk_signal(thread->stop_signal));
        thread->stop_signal = VESK_SIGNAL_0;
      }
    }
    packet += resumption(ptid, false, VESK_SIGNAL_0);
  } else {
    packet += resumption(ptid, step != 0, siggnal);
  }
  if (long(packet.size()) >= get_remote_packet_size())
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", "remote_vcont_resume",
                   "strlen (rs->buf) < get_remote_packet_size ()");
  putpkt(packet);
  if (run_control_settings().non_stop) {
    getpkt(rs.buf, false);
    if (rs.buf != "OK") error("Unexpected vCont reply in non-stop mode: %s", peer_text(rs.buf));
  }
  return true;
}

/// The interrupt key while the debugger waits without the event loop. The handler only counts; the wait acts on
/// the count between its looks at the connection: the first press stops the program, the second asks whether to
/// give up, and after a no the next press is a first one again.
void sync_interrupt_handler(int) { count_interrupt(); }

/// Installs the handler for one wait.
class sync_interrupt_scope {
public:
  sync_interrupt_scope() {
    set_counted_interrupts(check_quit_flag() ? 1 : 0);
    set_presses_acted_on(0);
    struct sigaction action{};
    action.sa_handler = sync_interrupt_handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &saved_);
  }
  ~sync_interrupt_scope() {
    sigaction(SIGINT, &saved_, nullptr);
    set_presses_acted_on(std::nullopt);
  }
  sync_interrupt_scope(const sync_interrupt_scope &) = delete;
  sync_interrupt_scope &operator=(const sync_interrupt_scope &) = delete;

private:
  struct sigaction saved_{};
};

/// Waits until the connection has a byte to read, stopping the program at the first interrupt and asking at the
/// second whether to give up: yes drops the connection and quits the command. A termination request quits at once.
/// Without `forever` the wait ends after the reply timeout, for the packet layer to count as a lost reply.
/// `stop_sent` lasts the whole wait for a stop, across the packets that are none (the program's console output):
/// the program is asked to stop once for each first press, not again after each of them.
void wait_for_input_interruptibly(serial &scb, bool forever, bool &stop_sent) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::seconds(std::max(common().remote_timeout, 0));
  // A wait without limit lasts as long as the watchdog, when it is set.
  const int watchdog = forever ? remote_watchdog() : 0;
  const auto watchdog_end = clock::now() + std::chrono::seconds(watchdog);
  for (;;) {
    // Looked at before what the stub sent: a stub that sends without end must not hide the keys pressed meanwhile.
    if (termination_requested()) quit();
    // The second press is looked at first: the stop that the first asks for may wait for a stub that takes
    // nothing, and two presses seen at once ask at once.
    if (counted_interrupts() > 1) {
      target_terminal_ours();
      if (query("Interrupted while waiting for the program.\nGive up (and stop debugging it)? ")) {
        pop_all_targets_above(file_stratum);
        quit();
      }
      target_terminal_inferior();
      // Waiting on as before the first press: the next one interrupts the program again.
      set_counted_interrupts(0);
      set_presses_acted_on(0);
      stop_sent = false;
    }
    if (counted_interrupts() > 0 && !stop_sent) {
      stop_sent = true;
      set_presses_acted_on(1);
      trace("remote_interrupt called\n");
      target_stop(inferior_ptid());
    }
    if (scb.bufcnt != 0) return;
    if (!forever && clock::now() >= deadline) return;
    if (watchdog > 0 && clock::now() >= watchdog_end) remote_watchdog_expired();
    // What the far side writes on its error channel meanwhile (a board's console) is shown as it comes.
    pollfd ready[2] = {{scb.fd, POLLIN, 0}, {scb.error_fd, POLLIN, 0}};
    const nfds_t watched = scb.error_fd >= 0 ? 2 : 1;
    const int woken = ::poll(ready, watched, 100);
    if (woken > 0 && watched == 2 && ready[1].revents != 0) scb.error_output_ready = true;
    if (woken > 0 && ready[0].revents != 0) {
      // The read that follows takes what came without waiting for it again.
      scb.input_ready = true;
      return;
    }
    serial_base::copy_ready_error_output(scb);
  }
}

/// Whether the connection has a byte to read now.
bool input_waiting(serial &scb) {
  if (scb.bufcnt != 0) return true;
  pollfd ready{scb.fd, POLLIN, 0};
  return ::poll(&ready, 1, 0) > 0 && ready.revents != 0;
}

void arm_watchdog();

/// What the stub sent while the program runs in the background, or the watchdog's end of the wait: run control
/// waits for the stop, and the watchdog counts again from here while the stop is still to come.
void handle_remote_event() {
  remote_watchdog_disarm();
  inferior_event_handler(INF_REG_EVENT);
  state().watchdog_fired = false;
  arm_watchdog();
}

void watchdog_went_off() {
  state().watchdog_timer = 0;
  const remote_state &rs = get_remote_state_raw();
  if (rs.remote_desc == nullptr || !rs.waiting_for_stop_reply) return;
  state().watchdog_fired = true;
  handle_remote_event();
}

/// Sets the watchdog's timer while the program runs in the background and its stop is to come.
void arm_watchdog() {
  remote_watchdog_disarm();
  const remote_state &rs = get_remote_state_raw();
  if (remote_watchdog() <= 0 || rs.remote_desc == nullptr || !rs.waiting_for_stop_reply ||
      !serial_is_async_p(*rs.remote_desc))
    return;
  state().watchdog_timer = create_timer(remote_watchdog() * 1000, watchdog_went_off);
}

/// The program stopped with a reply that tells nothing of the stop: no thread runs any more, and the connection
/// is no longer waited on for a stop, as after one that was read.
void stopped_without_report() {
  set_executing(minus_one_ptid, false);
  finish_thread_state(minus_one_ptid);
  if (target_is_async_p()) current_target().async(false);
}

ptid_t remote_wait_as(ptid_t ptid, target_waitstatus &status, int options) {
  remote_state &rs = get_remote_state_raw();
  // One handler for the whole wait, so that the presses are counted across the replies that are no stop.
  std::optional<sync_interrupt_scope> interrupts;
  if (!target_is_async_p()) interrupts.emplace();
  bool stop_sent = false;
  for (;;) {
    status = {};
    status.kind = TARGET_WAITKIND_IGNORE;
    if (std::optional<stop_reply> queued = queued_stop_reply(ptid))
      return process_stop_reply(std::move(*queued), status);

    if (rs.cached_wait_status) {
      rs.cached_wait_status = false;
    } else {
      bool is_notif = false;
      int length;
      if (!target_is_async_p()) {
        // Also while the connection is made, when a reply that never comes only times out: an interrupt or a
        // termination request must end a wait on a stub that keeps sending what is no stop reply.
        wait_for_input_interruptibly(*rs.remote_desc, state().wait_forever_enabled_p != 0, stop_sent);
        length = getpkt_or_notif_sane(rs.buf, state().wait_forever_enabled_p != 0, &is_notif);
      } else {
        if (std::exchange(state().watchdog_fired, false) && !input_waiting(*rs.remote_desc)) remote_watchdog_expired();
        length = getpkt_or_notif_sane(rs.buf, state().wait_forever_enabled_p != 0, &is_notif);
      }
      (void)length;
      if (is_notif) return minus_one_ptid;
    }
    std::string &buf = rs.buf;
    rs.remote_stopped_by_watchpoint_p = false;
    rs.waiting_for_stop_reply = false;
    if (!buf.starts_with('F') && !buf.starts_with('O')) rs.ctrlc_pending_p = false;

    const char first = buf.empty() ? '\0' : buf[0];
    switch (first) {
    case 'E':
      warning("Remote failure reply: %s", peer_text(buf));
      status.kind = TARGET_WAITKIND_STOPPED;
      status.sig = VESK_SIGNAL_0;
      break;
    case 'F':
      remote_fileio_request(buf, rs.ctrlc_pending_p);
      rs.ctrlc_pending_p = false;
      break;
    case 'T':
    case 'S':
    case 'W':
    case 'X': {
      // However unreadable, the reply is the stub's word that the program stopped: the threads are then stopped
      // for the user to look at and resume, not left running with no stop to come.
      bool read = false;
      scope_exit stopped_unread([&] {
        if (!read) stopped_without_report();
      });
      stop_reply reply = remote_parse_stop_reply(buf);
      const ptid_t event_ptid = process_stop_reply(std::move(reply), status);
      read = true;
      if (status.kind != TARGET_WAITKIND_EXITED && status.kind != TARGET_WAITKIND_SIGNALLED) {
        if (event_ptid != null_ptid) rs.general_thread = event_ptid;
      } else {
        rs.general_thread = minus_one_ptid;
      }
      return event_ptid != null_ptid ? event_ptid : inferior_ptid();
    }
    case 'O':
      remote_console_output(std::string_view(buf).substr(1));
      rs.waiting_for_stop_reply = true;
      break;
    case '\0':
      if (rs.last_sent_signal != VESK_SIGNAL_0) {
        target_terminal_ours_for_output();
        printf_filtered("Can't send signals to this remote system.  %s not sent.\n",
                        vesk_signal_to_name(rs.last_sent_signal));
        rs.last_sent_signal = VESK_SIGNAL_0;
        target_terminal_inferior();
        putpkt(rs.last_sent_step ? "s" : "c");
        rs.waiting_for_stop_reply = true;
        break;
      }
      [[fallthrough]];
    default: {
      // The warning takes the terminal, and the wait goes on: it goes back to the program, so that no command is
      // read and no interrupt quits before the stop comes.
      const bool programs_terminal = !state().remote_async_terminal_ours_p;
      warning("Invalid remote reply: %s", peer_text(buf));
      if (programs_terminal) target_terminal_inferior();
      rs.waiting_for_stop_reply = true;
      break;
    }
    }
    if (status.kind == TARGET_WAITKIND_IGNORE) {
      if (options & TARGET_WNOHANG) return minus_one_ptid;
      continue;
    }
    return inferior_ptid();
  }
}

ptid_t remote_wait_ns(ptid_t ptid, target_waitstatus &status, int options) {
  remote_state &rs = get_remote_state_raw();
  bool is_notif = false;
  int length = getpkt_or_notif_sane(rs.buf, false, &is_notif);
  for (;;) {
    if (length != -1 && !is_notif) {
      if (rs.buf.starts_with('E'))
        warning("Remote failure reply: %s", peer_text(rs.buf));
      else if (rs.buf.starts_with('O'))
        remote_console_output(std::string_view(rs.buf).substr(1));
      else
        warning("Invalid remote reply: %s", peer_text(rs.buf));
    }
    if (remote_notif_state *notif = remote_notif();
        notif != nullptr && notif->pending_event[REMOTE_NOTIF_STOP].has_value())
      remote_notif_get_pending_events(*notif, notif_client_stop());
    if (std::optional<stop_reply> queued = queued_stop_reply(ptid))
      return process_stop_reply(std::move(*queued), status);
    if (options & TARGET_WNOHANG) {
      status = {};
      status.kind = TARGET_WAITKIND_IGNORE;
      return minus_one_ptid;
    }
    length = getpkt_or_notif_sane(rs.buf, true, &is_notif);
  }
}

} // namespace

int &wait_forever_enabled_p() { return state().wait_forever_enabled_p; }
void remote_watchdog_disarm() {
  if (state().watchdog_timer != 0) delete_timer(std::exchange(state().watchdog_timer, 0));
}
bool &use_range_stepping() { return state().use_range_stepping; }
void remote_terminal_reset() {
  execution_state &s = state();
  if (!s.remote_async_terminal_ours_p) {
    restore_normal_sigint();
    if (s.stdin_handler) add_file_handler(STDIN_FILENO, std::exchange(s.stdin_handler, {}));
  }
  s.remote_async_terminal_ours_p = true;
}

void remote_vcont_probe() {
  remote_state &rs = get_remote_state_raw();
  std::string reply = remote_exchange("vCont?");
  if (reply.starts_with("vCont")) {
    bool s = false, S = false, c = false, C = false;
    rs.supports_vCont = {};
    std::string_view actions = std::string_view(reply).substr(5);
    if (!actions.starts_with(';')) {
      reply.clear();
    } else {
      while (actions.starts_with(';')) {
        actions.remove_prefix(1);
        const size_t end = actions.find(';');
        const std::string_view action = actions.substr(0, end);
        if (action == "s") s = true;
        if (action == "S") S = true;
        if (action == "c") c = true;
        if (action == "C") C = true;
        if (action == "t") rs.supports_vCont.t = true;
        if (action == "r") rs.supports_vCont.r = true;
        actions = end == std::string_view::npos ? std::string_view() : actions.substr(end);
      }
      if (!(s && S && c && C)) reply.clear();
    }
  }
  packet_ok(reply, PACKET_vCont);
}

void remote_target::resume(ptid_t ptid, int step, vesk_signal siggnal) {
  remote_state &rs = get_remote_state_raw();
  if (!run_control_settings().non_stop) {
    if (remote_notif_state *notif = remote_notif()) remote_notif_process(*notif, &notif_client_stop());
  }
  rs.last_sent_signal = siggnal;
  rs.last_sent_step = step != 0;
  const bool reverse = execution_direction() == EXEC_REVERSE;
  if (reverse || !resume_with_vcont(ptid, step, siggnal)) {
    set_continue_thread(ptid == minus_one_ptid ? any_thread_ptid : ptid);
    if (reverse) {
      if (siggnal != VESK_SIGNAL_0 && common().info_verbose)
        warning(" - Can't pass signal %d to target in reverse: ignored.", int(siggnal));
      if (step && packet_support_of(PACKET_bs) == PACKET_DISABLE) error("Remote reverse-step not supported.");
      if (!step && packet_support_of(PACKET_bc) == PACKET_DISABLE) error("Remote reverse-continue not supported.");
      putpkt(step ? "bs" : "bc");
    } else if (siggnal != VESK_SIGNAL_0) {
      putpkt(::format("%c%s", step ? 'S' : 'C', hexnumnstr(unsigned(siggnal), 2)));
    } else {
      putpkt(step ? "s" : "c");
    }
  }
  if (can_async_p()) async(true);
  if (!run_control_settings().non_stop) rs.waiting_for_stop_reply = true;
  arm_watchdog();
}

ptid_t remote_target::wait(ptid_t ptid, target_waitstatus &status, int options) {
  const ptid_t event_ptid =
      run_control_settings().non_stop ? remote_wait_ns(ptid, status, options) : remote_wait_as(ptid, status, options);
  if (can_async_p() && stop_reply_queue_length() > 0 && mark_inferior_event()) mark_inferior_event()();
  return event_ptid;
}

void remote_target::stop(ptid_t ptid) {
  remote_state &rs = get_remote_state_raw();
  trace("remote_stop called\n");
  if (!run_control_settings().non_stop) {
    rs.ctrlc_pending_p = true;
    if (rs.cached_wait_status) return;
    send_interrupt_sequence();
    return;
  }
  if (packet_support_of(PACKET_vCont) == PACKET_SUPPORT_UNKNOWN) remote_vcont_probe();
  if (!rs.supports_vCont.t) error("Remote server does not support stopping threads");
  std::string packet;
  if (ptid == minus_one_ptid || (!multi_process(rs) && ptid.lwp == 0 && ptid.tid == 0)) {
    packet = "vCont;t";
  } else {
    if (ptid.lwp == 0 && ptid.tid == 0)
      packet = "vCont;t:" + write_ptid(ptid_t{ptid.pid, -1, 0});
    else if (peek_stop_reply(ptid))
      return;
    else
      packet = "vCont;t:" + write_ptid(ptid);
  }
  std::string &reply = remote_exchange(packet);
  if (reply != "OK") error("Stopping %s failed: %s", target_pid_to_str(ptid), peer_text(reply));
}

int remote_target::can_async_p() {
  remote_state &rs = get_remote_state_raw();
  return target_async_permitted() && rs.remote_desc != nullptr && serial_can_async_p(*rs.remote_desc);
}

int remote_target::is_async_p() {
  remote_state &rs = get_remote_state_raw();
  return target_async_permitted() && rs.remote_desc != nullptr && serial_is_async_p(*rs.remote_desc);
}

void remote_target::async(bool enable) {
  remote_state &rs = get_remote_state_raw();
  if (rs.remote_desc == nullptr) return;
  if (enable) {
    serial_async(*rs.remote_desc, [](serial &) { handle_remote_event(); });
  } else {
    remote_watchdog_disarm();
    serial_async(*rs.remote_desc, {});
  }
}

void remote_target::terminal_inferior() {
  if (!target_async_permitted()) return;
  execution_state &s = state();
  if (!s.remote_async_terminal_ours_p) return;
  // Commands are not read while the program runs: a command waiting for the stop is not followed by the next one.
  s.stdin_handler = take_file_handler(STDIN_FILENO);
  s.remote_async_terminal_ours_p = false;
  struct sigaction action{};
  action.sa_handler = handle_remote_sigint;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &s.normal_sigint);
  // Until the loop acts on a press, the writes to the stub, the acknowledgements of what it sends meanwhile among
  // them, give up at once: each would otherwise wait for room as long as the reply timeout before the press is heard.
  set_presses_acted_on(counted_interrupts());
  // A key pressed since the resume checked for one, while the normal handler was still in place, is the first
  // press of this run: left as a quit, it would end the command with the program running on.
  if (check_quit_flag()) handle_remote_sigint(SIGINT);
}

void remote_target::terminal_ours() {
  if (!target_async_permitted()) return;
  remote_terminal_reset();
}

int remote_target::can_execute_reverse() {
  return packet_support_of(PACKET_bs) == PACKET_ENABLE || packet_support_of(PACKET_bc) == PACKET_ENABLE;
}

void _initialize_remote_execution() {
  execution_state &s = state();
  s.async_sigint_remote_token = create_async_signal_handler(async_remote_interrupt);
  s.async_sigint_remote_twice_token = create_async_signal_handler(async_remote_interrupt_twice);
  add_setshow_boolean_cmd(
      "range-stepping", class_run, &state().use_range_stepping, "Enable or disable range stepping.",
      "Show whether target-assisted range stepping is enabled.",
      "If on, and the target supports it, when stepping a source line, VESK\ntells the target to step the "
      "corresponding range of addresses itself instead\nof issuing multiple single-steps.  This speeds up source "
      "level\nstepping.  If off, VESK always issues single-steps, even if range\nstepping is supported by the "
      "target.  The default is on.",
      [](command_args, int, cmd_list_element *) {
        if (!state().use_range_stepping) return;
        remote_state &rs = get_remote_state_raw();
        if (rs.remote_desc != nullptr && packet_support_of(PACKET_vCont) == PACKET_SUPPORT_UNKNOWN)
          remote_vcont_probe();
        if (rs.remote_desc == nullptr || packet_support_of(PACKET_vCont) != PACKET_ENABLE || !rs.supports_vCont.r)
          warning("Range stepping is not supported by the current target");
      },
      [](ui_file &stream, int, cmd_list_element *, std::string_view value) {
        fprintf_filtered(stream, "Debugger's willingness to use range stepping is %s.\n", value);
      },
      tables().setlist, tables().showlist);
}

} // namespace vesk
