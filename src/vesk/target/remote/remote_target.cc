/*
 * Connects the debugger to a stub over a serial line, as a plain or an extended remote target, and
 * carries out the process-wide requests: open, attach, run, detach, kill and symbol look-up.
 * open_1 opens the line, pushes the target, resets what was learned from an earlier stub and runs
 * remote_start_remote, whose failure unwinds the connection. All of it works on one shared
 * remote_state, whose buffer holds the last reply and is overwritten by the next exchange, so
 * replies needed later are copied first. A stop reply already read goes back into that buffer with
 * cached_wait_status set. Register, memory, breakpoint and file requests are passed to other
 * modules.
 */
#include "vesk/target/remote/remote_target.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/commands/argument_parsing.h"
#include "vesk/commands/attach_argument.h"
#include "vesk/commands/common_settings.h"
#include "vesk/commands/settings.h"
#include "vesk/readers/program_download.h"
#include "vesk/readers/shared_libraries.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/run_settings.h"
#include "vesk/run/signals.h"
#include "vesk/run/target_description_selection.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/queries.h"
#include "vesk/support/scoped_restore.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/target/btrace_data.h"
#include "vesk/target/memory_regions.h"
#include "vesk/target/remote/remote_breakpoints.h"
#include "vesk/target/remote/remote_features.h"
#include "vesk/target/remote/remote_fileio.h"
#include "vesk/target/remote/remote_hostio.h"
#include "vesk/target/remote/remote_memory.h"
#include "vesk/target/remote/remote_misc.h"
#include "vesk/target/remote/remote_notifications.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/remote/remote_registers.h"
#include "vesk/target/remote/remote_threads.h"
#include "vesk/target/remote/remote_tracepoints.h"
#include "vesk/target/serial/serial.h"

#include "libquarn/response_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vesk {
namespace {

/// The executable's name, or null without one.
const char *exec_file_name() {
  // The pointer borrows the program space's own string, so it is good only while that name stays
  // unchanged. The callers here print it at once and don't keep it.
  program_space *space = current_program_space();
  return space != nullptr && !space->pspace_exec_filename.empty() ? space->pspace_exec_filename.c_str() : nullptr;
}

// What lives beside remote_state. There is one record for the whole debugger, not one per
// connection: the two targets, the UDP flag and the exec-file setting outlast any connection,
// while notif exists only from open_1 to close.
struct connection_state {
  remote_target remote;
  extended_remote_target extended;
  // Null while no connection is open. Whoever takes it through remote_notif() outside a connection
  // has to check for that, as the notification handler does.
  std::unique_ptr<remote_notif_state> notif;
  bool udp_warning = false;
  std::string exec_file;
  /// What a stub that traces already held when the connection opened, for the tracing floor to merge.
  std::vector<std::string> uploaded_variables, uploaded_tracepoints;
};

// Allocated at first use and never freed. The target stack and the "exec-file" setting hold
// addresses inside this record, so it must not be destroyed or moved while the debugger runs, not
// even during the destruction of statics at exit.
connection_state &state() {
  static auto *s = new connection_state;
  return *s;
}

// The descriptor is the one mark of an open connection. The code that closes the line therefore
// sets it back to null straight away.
bool connected() { return get_remote_state_raw().remote_desc != nullptr; }

// Both are needed: a stub that can name several processes still counts as a single-process one on
// a connection opened as plain remote.
bool remote_multi_process_p(const remote_state &rs) { return rs.extended && rs.multi_process_aware; }

/// The value of the first field of a "T" reply whose name begins "thread", or nothing.
std::optional<ptid_t> thread_of_stop_reply(std::string_view reply) {
  // A "T" reply is the letter, two signal digits and then "name:value;" fields, so three
  // characters or fewer hold no field. For "T0506:abcd;thread:7;" the first pass sees the name
  // "06" and skips "abcd", and the second pass finds "thread" with the value "7".
  if (reply.size() <= 3 || reply[0] != 'T') return std::nullopt;
  std::string_view fields = reply.substr(3);
  while (!fields.empty()) {
    const size_t colon = fields.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view name = fields.substr(0, colon);
    std::string_view value = fields.substr(colon + 1);
    // A field without its closing semicolon ends the search with nothing, even if it is the thread
    // field. The callers then ask the stub with "qC".
    const size_t semicolon = value.find(';');
    if (semicolon == std::string_view::npos) return std::nullopt;
    // The test runs from "thread" to the name, so shortened names such as "thr" match and
    // "threads" does not. An empty name is ruled out first because every string starts with the
    // empty one.
    if (!name.empty() && std::string_view("thread").starts_with(name)) {
      // A thread that cannot be read is quoted without the fields after it.
      std::string_view thread = value.substr(0, semicolon);
      const ptid_t ptid = read_ptid(thread);
      // A process of 0 or -1 is no process: the thread is asked for instead.
      return ptid.pid > 0 ? std::optional<ptid_t>(ptid) : std::nullopt;
    }
    fields = value.substr(semicolon + 1);
  }
  return std::nullopt;
}

// Sends the permissions as one packet in which each flag is 1 or 0, for example
// "QAllow:WriteReg:1;WriteMem:0;...". Any reply but "OK" only gives a warning, so a refusal does
// not end the connection.
void send_permissions_now() {
  const target_permissions &p = permissions();
  std::string &reply = remote_exchange(
      ::format("QAllow:WriteReg:%x;WriteMem:%x;InsertBreak:%x;InsertTrace:%x;InsertFastTrace:%x;Stop:%x",
               unsigned(p.may_write_registers), unsigned(p.may_write_memory), unsigned(p.may_insert_breakpoints),
               unsigned(p.may_insert_tracepoints), unsigned(p.may_insert_fast_tracepoints), unsigned(p.may_stop)));
  if (reply != "OK") warning("Remote refused setting permissions with: %s", peer_text(reply));
}

/// The non-stop part of the start-up dialogue, after the "?" reply.
void start_non_stop(remote_target &target, std::string_view reply, bool extended_p) {
  // Here an "OK" reply to "?" means that no thread has a stop to report. Any other reply is the
  // first of the stops, which is stored as the pending event before the remaining ones are
  // collected.
  remote_state &rs = get_remote_state_raw();
  init_wait_for_inferior();
  if (reply != "OK") {
    remote_notif_state &notif = *remote_notif();
    notif.pending_event[REMOTE_NOTIF_STOP] = notif_client_stop().parse(reply);
    remote_notif_get_pending_events(notif, notif_client_stop());
    for (const auto &thread : thread_list())
      if (peek_stop_reply(thread->ptid)) set_stop_requested(thread->ptid, true);
  }
  if (target.can_async_p()) target.async(true);
  // remote_threads_info has already listed the stub's threads, so an empty list means that no
  // program runs. Clearing starting_up is also the signal to remote_start_remote that the dialogue
  // ends here.
  if (thread_list().empty()) {
    if (!extended_p) error("The target is not running (try extended-remote?)");
    rs.starting_up = false;
    return;
  }
  set_general_thread(null_ptid);
  std::string &current = remote_exchange("qC");
  if (!current.starts_with("QC")) error("remote didn't report the current thread in non-stop mode");
  // Skips the two letters of "QC". The view points into the reply buffer, so the thread has to be
  // read from it before the next exchange.
  std::string_view id = std::string_view(current).substr(2);
  const ptid_t reported = read_ptid(id);
  if (reported.pid <= 0) error("remote didn't report the current thread in non-stop mode");
  inferior_ptid() = reported;
  get_offsets();
  if (packet_support_of(PACKET_QPassSignals) != PACKET_DISABLE) remote_exchange("QPassSignals:");
}

/// The start-up dialogue of a new connection.
/// Takes the stub's trace state variables and tracepoints as the debugger's own. A definition the debugger cannot
/// read is reported, and the connection goes on without it.
void merge_uploaded_definitions(const std::vector<std::string> &variables,
                                const std::vector<std::string> &tracepoints) {
  // Each list is parsed to its end before it is merged, so an error at one definition leaves none
  // of that list merged. Only errors are caught: a quit by the user passes through and ends the
  // dialogue.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] {
        uploaded_tsv_list tsvs;
        for (const std::string &definition : variables) parse_tsv_definition(definition, tsvs);
        if (!variables.empty()) merge_uploaded_trace_state_variables(tsvs);
        uploaded_tp_list tps;
        for (const std::string &definition : tracepoints) parse_tracepoint_definition(definition, tps);
        if (!tracepoints.empty()) merge_uploaded_tracepoints(tps);
      }))
    exception_print(*vesk_stderr(), *caught);
}

// Holds the dialogue in the order that the protocol needs: features first, since later steps test
// what the stub offered, then acknowledgements, description, run mode, trace state, and only then
// the stop itself. It raises on failure and leaves the clean-up to open_1.
void remote_start_remote(remote_target &target, int from_tty, bool extended_p) {
  remote_state &rs = get_remote_state_raw();
  // The user may interrupt the dialogue at any point: a wait for the stub ends at once with a quit, which gives up
  // the connection.
  const scoped_immediate_quit immediate;
  quit_if_interrupted();
  if (remote_interrupt_on_connect()) send_interrupt_sequence();
  // Acknowledges anything the stub sent before the debugger was listening.
  serial_write(*rs.remote_desc, "+");
  // Stays set for the whole dialogue and keeps the new_objfile observer from starting a symbol
  // exchange in the middle of it. Each successful way out has to clear it, or later object files
  // would never lead to a symbol look-up.
  rs.starting_up = true;
  // Must come before the tests of packet support and of non_stop_aware and multi_process_aware
  // below, because open_1 has just reset all of them.
  remote_query_supported();
  if (packet_support_of(PACKET_QAllow) != PACKET_DISABLE) send_permissions_now();

  packet_config &noack = remote_protocol_packet(PACKET_QStartNoAckMode);
  // Most packets here are tried unless they are known to be unsupported. This one is sent only
  // when the user forced it on, or when the setting is automatic and the stub announced it, so an
  // undecided stub keeps its acknowledgements.
  if (noack.detect == AUTO_BOOLEAN_TRUE || (noack.detect == AUTO_BOOLEAN_AUTO && noack.support == PACKET_ENABLE)) {
    std::string &reply = remote_exchange("QStartNoAckMode");
    // The flag changes only after the exchange has ended, so the "OK" itself still travels under
    // the old rule and is acknowledged. Setting it earlier would leave the stub waiting for that
    // acknowledgement.
    if (packet_ok(reply, noack) == PACKET_OK) rs.noack_mode = true;
  }
  if (extended_p) remote_exchange("!");
  update_signals_program_target();

  target_find_description();

  const bool non_stop = run_control_settings().non_stop;
  if (non_stop) {
    if (!rs.non_stop_aware) error("Non-stop mode requested, but remote does not support non-stop");
    std::string &reply = remote_exchange("QNonStop:1");
    if (reply != "OK") error("Remote refused setting non-stop mode with: %s", peer_text(reply));
    // Fills the list that open_1 emptied. start_non_stop takes an empty list to mean that there is
    // no program, so this has to run before it.
    remote_threads_info();
  } else if (rs.non_stop_aware) {
    // A stub that knows both modes is told the mode explicitly, so that it does not stay in a
    // non-stop mode chosen on an earlier connection.
    std::string &reply = remote_exchange("QNonStop:0");
    if (reply != "OK") error("Remote refused setting all-stop mode with: %s", peer_text(reply));
  }

  connection_state &s = state();
  // These lists outlive a connection. Without the clearing, a stub that does not trace would seem
  // to hold the definitions of the one before it.
  s.uploaded_variables.clear();
  s.uploaded_tracepoints.clear();
  const std::optional<std::string> trace_status = remote_get_trace_status();
  // Without a trace status both uploads are skipped. With one, the variables are taken over now,
  // while the tracepoints wait until the program, its offsets and its symbols are settled further
  // down.
  if (trace_status) {
    s.uploaded_variables = remote_upload_trace_state_variables();
    merge_uploaded_definitions(s.uploaded_variables, {});
  }

  putpkt("?");
  const bool answered = getpkt_sane(rs.buf, false) >= 0;
  std::string &reply = rs.buf;
  if (!non_stop) {
    // An exit reply means that there is no program to debug. A plain remote connection fails with
    // that, while an extended one is complete at this point and can still run or attach to a
    // program.
    if (reply.starts_with('W') || reply.starts_with('X')) {
      if (!extended_p) error("The target is not running (try extended-remote?)");
      rs.starting_up = false;
      return;
    }
    // Run control starts by waiting for this stop: without one it would wait for a reply that never comes.
    if (!answered) error("Remote sent no reply to \"?\".");
    if (!reply.starts_with('T') && !reply.starts_with('S')) error("Invalid remote reply: %s", peer_text(reply));
    // Has to be a copy: reply refers to the shared buffer, and the exchanges below for the thread,
    // the attach state and the offsets overwrite it.
    const std::string wait_status = reply;
    set_continue_thread(minus_one_ptid);
    add_current_inferior_and_thread(wait_status);
    init_wait_for_inferior();
    get_offsets();
    veskarch *arch = target_veskarch();
    if (arch != nullptr && remote_register_g_packet_guesses_p(*arch) && veskarch_target_desc(arch) == nullptr) {
      // A description chosen by the size of the register block needs a thread to read the block from.
      target_clear_description();
      target_find_description();
    }
    // Puts the stop back where a wait looks for it. The flag makes the next wait take the buffer
    // instead of reading from the stub, which has nothing more to send until the program is
    // resumed.
    rs.buf = wait_status;
    rs.cached_wait_status = true;
    start_remote(from_tty);
  } else {
    start_non_stop(target, reply, extended_p);
    // start_non_stop has no return value. It clears the flag when an extended connection has no
    // program, and then there are no symbols or tracepoints to deal with.
    if (!rs.starting_up) return;
  }

  // Makes up for the look-ups that the observer skipped while starting_up was set, once for all
  // the files loaded so far.
  if (target_has_execution_current() && current_program_space()->symfile_object_file != nullptr) remote_check_symbols();
  if (trace_status) {
    if (trace_status->starts_with('1')) fputs_filtered("Trace is already running on the target.\n", *vesk_stdout());
    s.uploaded_tracepoints = remote_upload_tracepoints();
    merge_uploaded_definitions({}, s.uploaded_tracepoints);
  }
  // No SPARC target keeps its breakpoints global to all its programs, so none are inserted here.
  rs.starting_up = false;
}

/// "Text=...;Data=...;Bss=..." or "TextSeg=...[;DataSeg=...]".
struct reported_offsets {
  // Tells which fields count. When false, text, data and bss are distances to add to the addresses
  // in the symbol file; when true, segment_addresses holds the addresses where the segments were
  // loaded.
  bool segments = false;
  CORE_ADDR text = 0, data = 0, bss = 0;
  // Zero for the "Text=" form, otherwise 1 or 2, depending on whether a "DataSeg" followed.
  int num_segments = 0;
  CORE_ADDR segment_addresses[2] = {0, 0};
};

// Reads the reply from left to right, each number being taken off the front of the view.
// "Text=1000;Data=2000;Bss=2000" gives 0x1000, 0x2000 and 0x2000; "TextSeg=400000;DataSeg=600000"
// gives two segment addresses. The view shrinks as it goes, so messages quote buf, which stays
// whole.
reported_offsets parse_offsets(const std::string &buf) {
  reported_offsets result;
  std::string_view text = buf;
  auto malformed = [&] { error("Malformed response to offset query, %s", peer_text(buf)); };
  if (text.starts_with("Text=")) {
    text.remove_prefix(5);
    result.text = unpack_varlen_hex(text);
    if (!text.starts_with(";Data=")) malformed();
    // The number removed is the length of the literal just tested, here six for ";Data=". The two
    // have to be changed together.
    text.remove_prefix(6);
    result.data = unpack_varlen_hex(text);
    if (!text.starts_with(";Bss=")) malformed();
    text.remove_prefix(5);
    result.bss = unpack_varlen_hex(text);
    // A differing bss is no error: the offsets are still used, and get_offsets moves the bss by
    // the data offset.
    if (result.bss != result.data) warning("Target reported unsupported offsets: %s", peer_text(buf));
  } else if (text.starts_with("TextSeg=")) {
    text.remove_prefix(8);
    result.segments = true;
    result.segment_addresses[0] = unpack_varlen_hex(text);
    result.num_segments = 1;
    if (text.starts_with(";DataSeg=")) {
      text.remove_prefix(9);
      result.segment_addresses[1] = unpack_varlen_hex(text);
      result.num_segments = 2;
    }
  } else {
    malformed();
  }
  // Text left over after a form that was understood only gives a warning, and the offsets read
  // before it are kept.
  if (!text.empty()) warning("Target reported unsupported offsets: %s", peer_text(buf));
  return result;
}

} // namespace

remote_notif_state *remote_notif() { return state().notif.get(); }

// Both lists stay readable after the connection closes, until the next start-up dialogue clears
// them. The references follow that change, so a caller that needs the old contents has to copy
// them.
const std::vector<std::string> &remote_uploaded_tracepoints() { return state().uploaded_tracepoints; }
const std::vector<std::string> &remote_uploaded_trace_state_variables() { return state().uploaded_variables; }

std::string_view remote_target::doc() const {
  return "Use a remote computer via a serial line, using a vesk-specific protocol.\nSpecify the serial device it is "
         "connected to\n(e.g. /dev/ttyS0, /dev/ttya, COM1, etc.).";
}

std::string_view extended_remote_target::doc() const {
  return "Use a remote computer via a serial line, using a vesk-specific protocol.\nSpecify the serial device it is "
         "connected to (e.g. /dev/ttya).";
}

void remote_target::open(const char *args, int from_tty) { open_1(args, from_tty, false); }
void extended_remote_target::open(const char *args, int from_tty) { open_1(args, from_tty, true); }

// Before push_target a failure has at most the open line to undo. After it, the target is on the
// stack and a failure is undone by popping it. The state is reset between those two stages and the
// dialogue, so nothing learned from an earlier stub influences this one.
void remote_target::open_1(const char *name, int from_tty, bool extended_p) {
  remote_state &rs = get_remote_state_raw();
  connection_state &s = state();
  if (name == nullptr || *name == '\0')
    error("To open a remote debug connection, you need to specify what\nserial device is attached to the remote "
          "system\n(e.g. /dev/ttyS0, /dev/ttya, COM1, etc.).");
  if (!target_async_permitted()) wait_forever_enabled_p() = 1;
  if (connected() && !have_inferiors() && from_tty) {
    if (!query("Already connected to a remote target.  Disconnect? ")) error("Still connected.");
  }
  target_preopen(from_tty);
  // These remember the signal lists last sent, which the previous stub heard and the new one did
  // not.
  rs.last_pass_packet.clear();
  rs.last_program_signals_packet.clear();
  remote_fileio_reset();
  download_hooks().reopen_exec_file();
  reread_symbols();

  // The flag is never cleared, so the warning appears once in a debugger session and not at every
  // connection.
  if (std::strncmp(name, "udp:", 4) == 0 && !s.udp_warning) {
    s.udp_warning = true;
    warning("The remote protocol may be unreliable over UDP.\nSome events may be lost, rendering further debugging "
            "impossible.");
  }
  rs.remote_desc = serial_open(name);
  if (rs.remote_desc == nullptr) perror_with_name(name);
  remote_bound_writes(*rs.remote_desc);
  // A rate of -1 means that none was chosen, and the line keeps its own speed.
  if (baud_rate() != -1 && serial_setbaudrate(*rs.remote_desc, baud_rate()) != 0) {
    // Closing the line may change errno, which perror_with_name needs for its message, so the
    // cause is kept across the close. The descriptor is set to null as well, or connected() would
    // go on reporting a connection.
    const int saved = errno;
    serial_close(*rs.remote_desc);
    rs.remote_desc = nullptr;
    errno = saved;
    perror_with_name(name);
  }
  serial_raw(*rs.remote_desc);
  // Drops bytes that arrived before the debugger was listening, which could otherwise be read as
  // the reply to its first packet.
  serial_flush_input(*rs.remote_desc);
  if (from_tty) {
    fputs_filtered("Remote debugging using ", *vesk_stdout());
    fputs_filtered(name, *vesk_stdout());
    fputs_filtered("\n", *vesk_stdout());
  }
  if (extended_p)
    push_target(s.extended);
  else
    push_target(s.remote);
  // Made before the handler below is installed and afresh for each connection, so that no pending
  // event is carried over from another stub.
  s.notif = std::make_unique<remote_notif_state>();
  rs.handle_notification = [](std::string_view text) {
    if (remote_notif() != nullptr) handle_notification(*remote_notif(), text);
  };
  // While an all-stop program runs asynchronously, the stub reads nothing but an interrupt: a request then would
  // wait behind the stop and hold up the interrupt.
  rs.is_async_non_stop_running = [] {
    remote_state &state = get_remote_state_raw();
    // Goes by the opposite of its name: it is true for all-stop, and only with asynchronous
    // execution permitted, an open line and a line able to work asynchronously.
    return !run_control_settings().non_stop && target_async_permitted() && state.remote_desc != nullptr &&
           serial_can_async_p(*state.remote_desc);
  };

  // From here to the thread queries, everything that was learned about a stub returns to its
  // starting value. A new field of that kind in remote_state belongs here too, or it leaks from
  // one connection into the next.
  init_all_packet_configs();
  rs.cached_wait_status = false;
  rs.explicit_packet_size = 0;
  rs.noack_mode = false;
  rs.multi_process_aware = false;
  rs.non_stop_aware = false;
  rs.waiting_for_stop_reply = false;
  rs.ctrlc_pending_p = false;
  rs.extended = extended_p;
  // This value differs from every real selection and says that the stub has not yet been told of a
  // thread, so the first selection cannot be mistaken for one already made.
  rs.general_thread = not_sent_ptid;
  rs.continue_thread = not_sent_ptid;
  rs.remote_traceframe_number = -1;
  rs.use_threadinfo_query = true;
  rs.use_threadextra_query = true;
  // With asynchronous execution permitted, waiting for ever is switched off for the dialogue, so
  // that a silent stub cannot hold up the connection. Both ways out below switch it on again.
  if (target_async_permitted()) wait_forever_enabled_p() = 0;
  remote_terminal_reset();

  no_shared_libraries(nullptr, 0);
  // The threads of an earlier connection have to go before the dialogue, which adds its own and
  // judges by an empty list whether a program runs.
  init_thread_list();

  target_ops &pushed = extended_p ? static_cast<target_ops &>(s.extended) : s.remote;
  // Catches quits as well as errors, since an interrupted dialogue leaves the stub half set up.
  // The exception is thrown on after the clean-up, so the user still sees the cause.
  if (auto caught = catch_exception(
          RETURN_MASK_ALL, [&] { remote_start_remote(static_cast<remote_target &>(pushed), from_tty, extended_p); })) {
    // The failure may itself have closed the connection, for example when the stub hung up, and
    // then nothing is left to pop.
    if (connected()) pop_all_targets_above(file_stratum);
    if (target_async_permitted()) wait_forever_enabled_p() = 1;
    throw_exception(std::move(*caught));
  }
  if (target_async_permitted()) wait_forever_enabled_p() = 1;
}

// Undoes what open_1 set up. A second call finds the descriptor null and does nothing. The
// terminal and the watchdog are dealt with while the line is still open, and the notification
// handler is removed before the state that it works on.
void remote_target::close() {
  remote_state &rs = get_remote_state_raw();
  if (rs.remote_desc == nullptr) return;
  terminal_ours();
  remote_watchdog_disarm();
  serial_close(*rs.remote_desc);
  rs.remote_desc = nullptr;
  inferior_ptid() = null_ptid;
  discard_all_inferiors();
  discard_pending_stop_replies_in_queue();
  rs.handle_notification = {};
  state().notif.reset();
  rs.cached_wait_status = false;
  rs.waiting_for_stop_reply = false;
  // The stub's trace frames went with the connection.
  trace_reset_local_state();
}

// A plain remote connection lasts no longer than its program, so the target goes first and the
// general clean-up follows. The extended target overrides this and stays connected.
void remote_target::mourn_inferior() {
  unpush_target(*this);
  generic_mourn_inferior();
}

// Unlike detach, it neither stops a running program nor sends "D". An empty argument is accepted
// like a missing one.
void remote_target::disconnect(const char *args, int from_tty) {
  if (args != nullptr && *args != '\0') error("Argument given to \"disconnect\" when remotely debugging.");
  // The stub is told nothing: the program stays as it is.
  unpush_target(*this);
  generic_mourn_inferior();
  if (from_tty) fputs_filtered("Ending remote debugging.\n", *vesk_stdout());
}

namespace {

/// What became of a running program told to stop.
enum class stop_outcome { stopped, ended, unanswered };

/// Interrupts an all-stop program that runs and takes its stop reply, showing its console output on the way. A stub
/// that does not answer within the reply timeout is not heard from again: a quit or a detach must not wait for it
/// for ever, neither when it is silent nor when it sends on without a stop reply.
stop_outcome stop_running_program() {
  // The stop reply is used up here: callers learn only the outcome, and run control never sees the
  // stop. So this suits only callers that are about to end their hold on the program.
  remote_state &rs = get_remote_state_raw();
  // With a stop already waiting in the buffer the program is not running, and an interrupt would
  // reach a stub that expects a request. The loop then takes that buffer in its first round
  // without reading.
  if (!rs.cached_wait_status) send_interrupt_sequence();
  // Each read is given what is left of the time, so that a stub that trickles a frame cannot stretch it.
  scoped_restore<std::optional<std::chrono::steady_clock::time_point>> bounded(
      rs.read_deadline, std::chrono::steady_clock::now() + std::chrono::seconds(std::max(common().remote_timeout, 1)));
  for (;;) {
    if (rs.cached_wait_status) {
      rs.cached_wait_status = false;
    } else if (getpkt_sane(rs.buf, false) < 0) {
      // Given up for good: with the flag cleared, a later detach or kill does not try to stop the
      // program a second time.
      rs.waiting_for_stop_reply = false;
      return stop_outcome::unanswered;
    }
    // Cleared for every packet and set again by those that are not a stop: console output, file
    // requests and unknown or empty packets. The deadline covers all rounds together, so a timeout
    // of 0 gives one second in total, not one per packet.
    rs.waiting_for_stop_reply = false;
    switch (rs.buf.empty() ? '\0' : rs.buf[0]) {
    case 'O':
      remote_console_output(std::string_view(rs.buf).substr(1));
      rs.waiting_for_stop_reply = true;
      break;
    case 'F':
      remote_fileio_request(rs.buf, true);
      rs.waiting_for_stop_reply = true;
      break;
    case 'W':
    case 'X': return stop_outcome::ended;
    case 'T':
    case 'S':
    // An error reply counts as stopped too: the stub has answered and is listening again, which is
    // all that a detach or a kill needs.
    case 'E': return stop_outcome::stopped;
    default: rs.waiting_for_stop_reply = true; break;
    }
  }
}

} // namespace

// Shared by both targets. The extended flag only suppresses the closing message; whether the
// connection survives is decided by the mourn_inferior of the target on the stack.
void remote_target::detach_1(const char *args, int from_tty, bool extended) {
  remote_state &rs = get_remote_state_raw();
  if (args != nullptr && *args != '\0') error("Argument given to \"detach\" when remotely debugging.");
  if (!target_has_execution_current()) error("No process to detach from.");
  // A running all-stop program's stub reads nothing but an interrupt until the program stops: the program is stopped
  // first, so that the stub hears the detach and lets it run on. One that ended meanwhile has nothing to detach.
  if (!run_control_settings().non_stop && rs.waiting_for_stop_reply) {
    const stop_outcome outcome = stop_running_program();
    if (outcome == stop_outcome::unanswered) error("Can't detach process.");
    if (outcome == stop_outcome::ended) {
      target_mourn_inferior();
      return;
    }
  }
  // Taken before the mourning, which forgets the current process.
  const int pid = ptid_get_pid(inferior_ptid());
  if (from_tty) {
    const char *exec_file = exec_file_name();
    printf_unfiltered("Detaching from program: %s, %s\n", exec_file != nullptr ? exec_file : "",
                      target_pid_to_str(pid_to_ptid(pid)));
    vesk_flush(*vesk_stdout());
  }
  // Process 42 is detached with "D;2a" by a stub that knows several processes. Any other stub has
  // one program, and the process number may be one the debugger made up, so it is not sent.
  if (rs.multi_process_aware)
    remote_exchange(::format("D;%x", unsigned(pid)));
  else
    remote_exchange("D");
  // The branch is empty because success continues below. An empty reply is the protocol's way of
  // saying that the packet is unknown, which is why it gets a message of its own.
  if (rs.buf.starts_with("OK")) {
  } else if (rs.buf.empty()) {
    error("Remote doesn't know how to detach");
  } else {
    error("Can't detach process.");
  }
  if (from_tty && !extended) fputs_filtered("Ending remote debugging.\n", *vesk_stdout());
  target_mourn_inferior();
}

void remote_target::detach(const char *args, int from_tty) { detach_1(args, from_tty, false); }
void extended_remote_target::detach(const char *args, int from_tty) { detach_1(args, from_tty, true); }

void remote_target::kill() {
  // As for a detach, a running all-stop program is stopped first so that its stub hears the request.
  remote_state &rs = get_remote_state_raw();
  // A stub that does not answer the interrupt would not hear the kill either.
  if (!run_control_settings().non_stop && rs.waiting_for_stop_reply &&
      stop_running_program() != stop_outcome::stopped) {
    // Reached both when the program ended and when the stub stayed silent. Either way the debugger
    // lets go of the program without sending "k".
    target_mourn_inferior();
    return;
  }
  // "k" has no reply to wait for, so only the sending can fail.
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { putpkt("k"); });
  if (caught) {
    // The stub hung up as it was told to end: the connection is gone, and so is the program.
    if (caught->error == TARGET_CLOSE_ERROR) return;
    throw_exception(std::move(*caught));
  }
  target_mourn_inferior();
}

void remote_target::files_info() { fputs_filtered("Debugging a target over a serial line.\n", *vesk_stdout()); }

void remote_target::set_permissions() { send_permissions_now(); }

int remote_target::supports_multi_process() { return remote_multi_process_p(get_remote_state_raw()); }

// Returns oldpid when the stub does not answer with "QC" or names no real process. A caller that
// passes null_ptid can therefore tell that there was no answer, and one that passes a usable value
// keeps it.
ptid_t remote_current_thread(ptid_t oldpid) {
  std::string &reply = remote_exchange("qC");
  if (!reply.starts_with("QC")) return oldpid;
  std::string_view id = std::string_view(reply).substr(2);
  const ptid_t ptid = read_ptid(id);
  return ptid.pid > 0 ? ptid : oldpid;
}

// Finds or makes the record for a process and marks it as current knowledge. attached is 1 or 0
// when the caller knows, and -1 to ask the stub. fake_pid_p says that the number was not given by
// the stub, which later allows such a record to be replaced.
inferior *remote_add_inferior(bool fake_pid_p, int pid, int attached) {
  remote_state &rs = get_remote_state_raw();
  if (attached == -1) {
    // The assumption when the stub does not support the question or answers it with an error: the
    // program counts as started by the stub, not attached to.
    attached = 0;
    if (packet_support_of(PACKET_qAttached) != PACKET_DISABLE) {
      std::string &reply =
          remote_exchange(rs.multi_process_aware ? ::format("qAttached:%x", unsigned(pid)) : std::string("qAttached"));
      switch (packet_ok(reply, PACKET_qAttached)) {
      case PACKET_OK: attached = reply == "1" ? 1 : 0; break;
      case PACKET_ERROR: warning("Remote failure reply: %s", peer_text(reply)); break;
      case PACKET_UNKNOWN: break;
      }
    }
  }
  inferior *inf = current_inferior();
  veskarch *arch = target_veskarch();
  // Where all processes share one list of libraries, each gets a record of its own and the
  // replacement rules below do not apply.
  if (arch != nullptr && veskarch_has_global_solist(arch)) {
    inf = add_inferior(pid);
  } else {
    if (inf->pid != 0 && inf->pid != pid && inf->fake_pid_p && !rs.multi_process_aware) {
      // A stub of one process has only the one named now: the stand-in of the process it started by itself (after
      // a kill or a detach, or before the connection) has gone, and its record, with the program, takes this one.
      exit_inferior_silent(inf->pid);
    } else if (inf->pid != 0 && inf->pid != pid && any_thread_of_process(inf->pid) != nullptr) {
      // A record that follows a process with threads keeps it: a process not seen before takes a free record, or
      // one of its own, so that no thread is left whose process has no record.
      const auto &list = inferior_list();
      const auto free = std::ranges::find_if(list, [](const auto &each) { return each->pid == 0; });
      inf = free != list.end() ? free->get() : add_inferior_with_spaces();
    }
    inferior_appeared(*inf, pid);
  }
  inf->attach_flag = attached != 0;
  inf->fake_pid_p = fake_pid_p;
  return inf;
}

// Chooses the current thread from the best source there is: the stop reply, then "qC", then a
// made-up thread. An empty wait_status is allowed and goes straight to "qC". The thread becomes
// current before its process and itself are recorded.
void add_current_inferior_and_thread(std::string_view wait_status) {
  remote_state &rs = get_remote_state_raw();
  inferior_ptid() = null_ptid;
  std::optional<ptid_t> ptid = thread_of_stop_reply(wait_status);
  if (!ptid) {
    ptid_t current = remote_current_thread(null_ptid);
    if (current != null_ptid) ptid = current;
  }
  bool fake_pid_p = false;
  if (!ptid) {
    ptid = magic_null_ptid;
    fake_pid_p = true;
  } else {
    // A stub that does not know several processes names only threads, so the process number beside
    // the thread is the debugger's own.
    fake_pid_p = !rs.multi_process_aware;
  }
  inferior_ptid() = *ptid;
  remote_add_inferior(fake_pid_p, ptid_get_pid(*ptid), -1);
  add_thread_silent(*ptid);
}

// Moves the symbol file to where the program was loaded. With segment bases 0x400000 and 0x600000,
// "Text=1000;Data=2000" gives the bases 0x401000 and 0x602000. A "TextSeg" reply already holds the
// final bases. If the segments cannot be used, the offsets are applied to the text, data and bss
// sections directly.
void get_offsets() {
  program_space *space = current_program_space();
  objfile *symfile = space != nullptr ? space->symfile_object_file : nullptr;
  if (symfile == nullptr) return;
  std::string reply = remote_exchange("qOffsets");
  if (reply.empty()) return;
  if (reply[0] == 'E') {
    warning("Remote failure reply: %s", peer_text(reply));
    return;
  }
  const reported_offsets reported = parse_offsets(reply);
  // A working copy: the symbol file changes only at objfile_relocate, so an error on the way
  // leaves its present offsets as they were.
  std::vector<CORE_ADDR> offsets = symfile->section_offsets;
  std::unique_ptr<symfile_segment_data> data;
  if (symfile->oorx != nullptr) data = get_symfile_segment_data(*symfile->oorx);
  std::vector<CORE_ADDR> bases;
  if (reported.segments) {
    bases.assign(reported.segment_addresses, reported.segment_addresses + reported.num_segments);
  } else if (data != nullptr && data->segment_bases.size() == 2) {
    bases = {data->segment_bases[0] + reported.text, data->segment_bases[1] + reported.data};
  } else if (data != nullptr && data->segment_bases.size() == 1) {
    bases = {data->segment_bases[0] + reported.text};
  }
  // Section offsets can stand in only for the "Text=" form. Segment addresses are no distances, so
  // adding them to sections would put symbols in the wrong place.
  bool do_sections = !reported.segments;
  if (data != nullptr && !bases.empty()) {
    const bool mapped = symfile_map_offsets_to_segments(*symfile->oorx, *data, offsets, bases);
    if (!mapped && reported.segments) error("Can not handle qOffsets TextSeg response with this symbol file");
    if (mapped) do_sections = false;
  }
  if (do_sections) {
    if (symfile->sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
    if (symfile->sect_index_data < 0) internal_error(__FILE__, __LINE__, "sect_index_data not initialized");
    offsets.at(size_t(symfile->sect_index_text)) = reported.text;
    offsets.at(size_t(symfile->sect_index_data)) = reported.data;
    // The bss moves with the data, whatever the stub said of it.
    if (symfile->sect_index_bss >= 0) offsets.at(size_t(symfile->sect_index_bss)) = reported.data;
  }
  objfile_relocate(*symfile, offsets);
}

// Lets the stub ask for symbol addresses. "qSymbol::" opens the exchange and each request is
// answered until the stub sends something else. A request "qSymbol:6d61696e" asks for main; found
// at 0x1000, it is answered with "qSymbol:1000:6d61696e", and when not found with
// "qSymbol::6d61696e".
void remote_check_symbols() {
  if (!target_has_execution_current()) return;
  if (packet_support_of(PACKET_qSymbol) == PACKET_DISABLE) return;
  set_general_process();
  std::string reply = remote_exchange("qSymbol::");
  // Called for its effect on the packet's record, not its result: a stub that does not know the
  // packet is not asked again.
  packet_ok(reply, PACKET_qSymbol);
  const size_t room = size_t(get_remote_packet_size());
  // The stub asks for as long as it likes; only the user can end a stub that never stops asking.
  while (reply.starts_with("qSymbol:")) {
    quit_if_interrupted();
    const std::string_view encoded = std::string_view(reply).substr(8);
    // Two hex digits make one byte, so half the length is the most that can result. The name is
    // then cut to the number of bytes really converted.
    std::string name(encoded.size() / 2, '\0');
    name.resize(hex2bin(encoded, std::span(reinterpret_cast<uint8_t *>(name.data()), name.size())));
    std::string answer;
    if (bound_minimal_symbol found = lookup_minimal_symbol(name)) {
      // On some architectures a function's symbol names a descriptor and not the code, and the
      // stub needs the address of the code.
      CORE_ADDR address = found.address();
      if (veskarch *arch = target_veskarch())
        address = veskarch_convert_from_func_ptr_addr(arch, address, &current_target());
      answer = ::format("qSymbol:%s:%s", hexnumstr(address), encoded);
    }
    // An address that does not fit beside the name is not sent; a name that cannot even be sent back is refused.
    if (answer.empty() || answer.size() >= room) answer = ::format("qSymbol::%s", encoded);
    if (answer.size() >= room) error("Symbol name too long for qSymbol reply packet");
    // encoded is a view into reply, so the answer has to be complete before this assignment
    // replaces the text behind it.
    reply = remote_exchange(answer);
  }
}

// What the remote vector hands to the modules of each packet family.
void remote_target::fetch_registers(regcache &cache, int regno) { remote_fetch_registers(cache, regno); }
void remote_target::store_registers(regcache &cache, int regno) { remote_store_registers(cache, regno); }
void remote_target::prepare_to_store(regcache &cache) { remote_prepare_to_store(cache); }
int remote_target::insert_breakpoint(veskarch &arch, bp_target_info &info) {
  return remote_insert_breakpoint(*this, arch, info);
}
int remote_target::remove_breakpoint(veskarch &arch, bp_target_info &info) {
  return remote_remove_breakpoint(*this, arch, info);
}
int remote_target::can_use_hw_breakpoint(int type, int count, int other_type) {
  return remote_check_watch_resources(type, count, other_type);
}
int remote_target::insert_hw_breakpoint(veskarch &arch, bp_target_info &info) {
  return remote_insert_hw_breakpoint(arch, info);
}
int remote_target::remove_hw_breakpoint(veskarch &arch, bp_target_info &info) {
  return remote_remove_hw_breakpoint(arch, info);
}
int remote_target::remove_watchpoint(CORE_ADDR address, int length, int type, expression *) {
  return remote_remove_watchpoint(address, length, type);
}
int remote_target::insert_watchpoint(CORE_ADDR address, int length, int type, expression *) {
  return remote_insert_watchpoint(address, length, type);
}
int remote_target::stopped_by_watchpoint() { return remote_stopped_by_watchpoint(); }
int remote_target::stopped_data_address(CORE_ADDR &address) { return remote_stopped_data_address(address); }
int remote_target::watchpoint_addr_within_range(CORE_ADDR address, CORE_ADDR start, int length) {
  return remote_watchpoint_addr_within_range(address, start, length);
}
int remote_target::region_ok_for_hw_watchpoint(CORE_ADDR address, int length) {
  return remote_region_ok_for_hw_watchpoint(address, length);
}
void remote_target::load(const char *args, int from_tty) { generic_load(args, from_tty); }
void remote_target::pass_signals(std::span<const unsigned char> signals) { remote_pass_signals(signals); }
void remote_target::program_signals(std::span<const unsigned char> signals) { remote_program_signals(signals); }
int remote_target::thread_alive(ptid_t ptid) { return remote_thread_alive(ptid); }
void remote_target::find_new_threads() { remote_threads_info(); }
std::string remote_target::pid_to_str(ptid_t ptid) { return remote_pid_to_str(ptid); }
std::optional<std::string> remote_target::extra_thread_info(thread_info &thread) {
  return remote_threads_extra_info(thread);
}
void remote_target::rcmd(const char *command, ui_file &output) { remote_rcmd(command, output); }
void remote_target::log_command(std::string_view command) { serial_log_command(command); }
CORE_ADDR remote_target::get_thread_local_address(ptid_t ptid, CORE_ADDR load_module, CORE_ADDR offset) {
  return remote_get_thread_local_address(ptid, load_module, offset);
}
int64_t remote_target::xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                                    ULONGEST offset, ULONGEST length) {
  return remote_xfer_partial(object, annex, readbuf, writebuf, offset, length);
}
// A map that cannot be read and one that cannot be parsed both give an empty list, so callers
// can't tell them from a stub that describes no regions.
std::vector<mem_region> remote_target::memory_map() {
  std::optional<std::string> text = target_read_stralloc(current_target(), TARGET_OBJECT_MEMORY_MAP, nullptr);
  if (!text) return {};
  return parse_memory_map(*text).value_or(std::vector<mem_region>{});
}
void remote_target::flash_erase(ULONGEST address, LONGEST length) { remote_flash_erase(address, length); }
void remote_target::flash_done() { remote_flash_done(); }
// A description worked out from the stub's registers takes precedence, and only without one is the
// general method used.
const target_desc *remote_target::read_description() {
  if (const target_desc *guessed = remote_read_description()) return guessed;
  return target_ops::read_description();
}
ptid_t remote_target::get_ada_task_ptid(long lwp, long thread) { return remote_get_ada_task_ptid(lwp, thread); }
int remote_target::search_memory(CORE_ADDR start, ULONGEST length, const uint8_t *pattern, ULONGEST pattern_length,
                                 CORE_ADDR &found) {
  return remote_search_memory(start, length, pattern, pattern_length, found);
}
int remote_target::supports_enable_disable_tracepoint() { return get_remote_state_raw().enable_disable_tracepoints; }
int remote_target::supports_string_tracing() { return get_remote_state_raw().string_tracing; }
// What the stub offered in its "qSupported" reply: the flags, not the packets' records, which that reply leaves alone.
int remote_target::supports_evaluation_of_breakpoint_conditions() { return get_remote_state_raw().cond_breakpoints; }
int extended_remote_target::can_run() {
  // A connection made as a plain remote one starts nothing, and attaches to nothing.
  const remote_state &rs = get_remote_state_raw();
  return rs.remote_desc != nullptr && rs.extended ? 1 : 0;
}

int remote_target::can_run_breakpoint_commands() { return get_remote_state_raw().breakpoint_commands; }
int remote_target::fileio_open(const char *filename, int flags, int mode, int &target_errno) {
  return remote_hostio_open(filename, flags, mode, target_errno);
}
int remote_target::fileio_pwrite(int fd, const uint8_t *buffer, int length, ULONGEST offset, int &target_errno) {
  // The length is converted to an unsigned size, so callers must not pass a negative one, which
  // would become an enormous span.
  return remote_hostio_pwrite(fd, std::span(buffer, size_t(length)), offset, target_errno);
}
int remote_target::fileio_pread(int fd, uint8_t *buffer, int length, ULONGEST offset, int &target_errno) {
  return remote_hostio_pread(fd, std::span(buffer, size_t(length)), offset, target_errno);
}
int remote_target::fileio_close(int fd, int &target_errno) { return remote_hostio_close(fd, target_errno); }
int remote_target::fileio_unlink(const char *filename, int &target_errno) {
  return remote_hostio_unlink(filename, target_errno);
}
std::optional<std::string> remote_target::fileio_readlink(const char *filename, int &target_errno) {
  return remote_hostio_readlink(filename, target_errno);
}
int remote_target::core_of_thread(ptid_t ptid) { return remote_core_of_thread(ptid); }
int remote_target::verify_memory(const uint8_t *data, CORE_ADDR address, ULONGEST size) {
  return remote_verify_memory(data, address, size);
}
int remote_target::get_tib_address(ptid_t ptid, CORE_ADDR &address) { return remote_get_tib_address(ptid, &address); }
int remote_target::use_agent(int use) { return remote_use_agent(use != 0); }
int remote_target::can_use_agent() { return remote_can_use_agent(); }
int remote_target::augmented_libraries_svr4_read() { return get_remote_state_raw().augmented_libraries_svr4_read; }

// Branch tracing: the handle that the recording keeps is the stub's record of the traced thread.
int remote_target::supports_btrace() { return remote_supports_btrace() ? 1 : 0; }
// Ownership leaves with the raw pointer. It has to come back exactly once, through disable_btrace
// or teardown_btrace, each of which takes it over and frees it.
btrace_target_info *remote_target::enable_btrace(ptid_t ptid) { return remote_enable_btrace(ptid).release(); }
void remote_target::disable_btrace(btrace_target_info *info) {
  remote_disable_btrace(std::unique_ptr<btrace_target_info>(info));
}
void remote_target::teardown_btrace(btrace_target_info *info) {
  remote_teardown_btrace(std::unique_ptr<btrace_target_info>(info));
}
// Returns 0 with the new blocks, or -1 with the caller's blocks left as they were. info is
// dereferenced and must not be null.
int remote_target::read_btrace(std::vector<btrace_block> &blocks, btrace_target_info *info, int type) {
  std::optional<std::vector<btrace_block>> trace = remote_read_btrace(*this, *info, type);
  if (!trace) return -1;
  blocks = std::move(*trace);
  return 0;
}

// Extended remote.

int extended_remote_target::supports_disable_randomization() {
  // Asks for support already confirmed. A stub that has not said so counts as unable, unlike for
  // packets that are simply tried.
  return packet_support_of(PACKET_QDisableRandomization) == PACKET_ENABLE;
}

// Starts a program through "vRun", or through "R0" when the stub lacks that. The local file name
// and the environment are ignored: the program is the one given by "set remote exec-file", and an
// empty setting leaves the choice to the stub.
void extended_remote_target::create_inferior(const char *, const std::string &args, const std::vector<std::string> &,
                                             int) {
  remote_state &rs = get_remote_state_raw();
  const std::string &exec_file = state().exec_file;
  if (can_async_p()) async(true);
  if (packet_support_of(PACKET_QDisableRandomization) == PACKET_ENABLE) {
    std::string &reply =
        remote_exchange(::format("QDisableRandomization:%x", unsigned(run_control_settings().disable_randomization)));
    if (reply.empty()) error("Target does not support QDisableRandomization.");
    if (reply != "OK") error("Bogus QDisableRandomization reply from target: %s", peer_text(reply));
  }
  bool ran = false;
  if (packet_support_of(PACKET_vRun) != PACKET_DISABLE) {
    const size_t room = size_t(get_remote_packet_size());
    // For "a.out" with the argument "-v" this becomes "vRun;612e6f7574;2d76". The hex form keeps
    // spaces and semicolons in a word from being taken for separators. Without a file name the
    // field is empty: "vRun;;2d76".
    std::string packet = "vRun;";
    const std::string name = bin2hex(std::string_view(exec_file));
    if (packet.size() + name.size() >= room) error("Remote file name too long for run packet");
    packet += name;
    if (!args.empty()) {
      for (const std::string &word : buildargv(args)) {
        const std::string encoded = bin2hex(std::string_view(word));
        // The 1 is the semicolon before the word. Checking before each append means that an
        // overlong command is refused whole and never sent cut short.
        if (packet.size() + 1 + encoded.size() >= room) error("Argument list too long for run packet");
        packet += ";" + encoded;
      }
    }
    std::string &reply = remote_exchange(packet);
    if (packet_ok(reply, PACKET_vRun) == PACKET_OK) {
      // packet_ok marks the packet as disabled when the stub does not know it. Still not disabled
      // here means that the stub knows "vRun" and failed to start the program; otherwise the older
      // way is tried below.
      ran = true;
    } else if (packet_support_of(PACKET_vRun) != PACKET_DISABLE) {
      if (!exec_file.empty()) error("Running \"%s\" on the remote target failed", exec_file);
      error("Running the default executable on the remote target failed; try \"set remote exec-file\"?");
    }
  }
  if (!ran) {
    // "R0" carries neither a file name nor arguments. Going on would start a program other than
    // the one asked for, so the request is refused instead.
    if (!exec_file.empty()) error("Remote target does not support \"set remote exec-file\"");
    if (!args.empty()) error("Remote target does not support \"set args\" or run <ARGS>");
    putpkt("R0");
    remote_fileio_reset();
    // "R0" has no reply, and what the buffer still holds answers an earlier packet.
    rs.buf.clear();
  }
  if (!have_inferiors()) {
    init_thread_list();
    init_wait_for_inferior();
  }
  // The reply to "vRun" is the new program's stop at its start, which names its thread; run control resumes the
  // program from there, so the stop is not reported again.
  const std::string wait_status = ran ? rs.buf : std::string();
  add_current_inferior_and_thread(wait_status);
  get_offsets();
}

// Order matters: the process gets its record, then a current thread, then a description, and its
// stop is handed to run control last, when all that is needed to handle it exists.
void extended_remote_target::attach(const char *args, int from_tty) {
  remote_state &rs = get_remote_state_raw();
  const int pid = parse_pid_to_attach(args);
  if (packet_support_of(PACKET_vAttach) == PACKET_DISABLE) error("This target does not support attaching to a process");
  if (from_tty) {
    if (const char *exec_file = exec_file_name())
      printf_unfiltered("Attaching to program: %s, %s\n", exec_file, target_pid_to_str(pid_to_ptid(pid)));
    else
      printf_unfiltered("Attaching to %s\n", target_pid_to_str(pid_to_ptid(pid)));
    vesk_flush(*vesk_stdout());
  }
  std::string &reply = remote_exchange(::format("vAttach;%x", unsigned(pid)));
  std::string wait_status;
  if (packet_ok(reply, PACKET_vAttach) == PACKET_OK) {
    if (run_control_settings().non_stop) {
      // In non-stop the stub only confirms, and the stops come later as notifications. In all-stop
      // the reply is itself the stop, and it is copied because the exchanges below reuse the
      // buffer.
      if (reply != "OK")
        error("Attaching to %s failed with: %s", target_pid_to_str(pid_to_ptid(pid)), peer_text(reply));
    } else {
      wait_status = reply;
    }
  } else if (packet_support_of(PACKET_vAttach) != PACKET_DISABLE) {
    error("Attaching to %s failed", target_pid_to_str(pid_to_ptid(pid)));
  } else {
    error("This target does not support attaching to a process");
  }
  remote_add_inferior(false, pid, 1);
  // Names only the process until a thread is known. In all-stop it is also what remains current
  // when the stub does not answer "qC".
  inferior_ptid() = pid_to_ptid(pid);
  if (run_control_settings().non_stop) {
    remote_threads_info();
    if (thread_info *thread = first_thread_of_process(pid)) inferior_ptid() = thread->ptid;
    rs.general_thread = minus_one_ptid;
  } else {
    inferior_ptid() = remote_current_thread(inferior_ptid());
    add_thread_silent(inferior_ptid());
  }
  target_find_description();
  if (!run_control_settings().non_stop) {
    // The same stop takes one of two ways: into the queue when the target works asynchronously, or
    // back into the buffer for the next wait. Doing neither would leave run control waiting for a
    // stop that has already been read.
    if (is_async_p()) {
      push_stop_reply(remote_parse_stop_reply(wait_status));
      async(true);
    } else {
      rs.buf = wait_status;
      rs.cached_wait_status = true;
    }
  }
}

void extended_remote_target::kill() {
  remote_state &rs = get_remote_state_raw();
  if (!run_control_settings().non_stop && rs.waiting_for_stop_reply &&
      stop_running_program() != stop_outcome::stopped) {
    target_mourn_inferior();
    return;
  }
  // Read after the program was stopped and before any mourning, so that it names the process to be
  // killed.
  const int pid = ptid_get_pid(inferior_ptid());
  if (packet_support_of(PACKET_vKill) != PACKET_DISABLE) {
    std::string &reply = remote_exchange(::format("vKill;%x", unsigned(pid)));
    if (packet_ok(reply, PACKET_vKill) == PACKET_OK) {
      target_mourn_inferior();
      return;
    }
    // As with "vRun", a packet still not disabled after a bad reply means that the stub understood
    // and refused, so falling back to "k" would be wrong.
    if (packet_support_of(PACKET_vKill) != PACKET_DISABLE) error("Can't kill process");
  }
  // Without vKill a stub of several processes cannot be told which one to end.
  if (rs.multi_process_aware) error("Can't kill process");
  putpkt("k");
  target_mourn_inferior();
}

// Cleans up after one process and keeps the connection, so that another program can be run or
// attached to.
void extended_remote_target::mourn_inferior() {
  remote_state &rs = get_remote_state_raw();
  // The program that owed the stop is gone. Left set, the flag would make the next detach or kill
  // interrupt it and wait for an answer.
  rs.waiting_for_stop_reply = false;
  rs.general_thread = minus_one_ptid;
  generic_mourn_inferior();
  // Only a stub of one process is asked whether it has a program again, and only once the debugger
  // has none left.
  if (!have_inferiors() && !rs.multi_process_aware) {
    std::string &reply = remote_exchange("?");
    // The stub started its program again by itself: leave a thread to act on (to kill again, or run), listed with
    // its process as the connection's first one is, and current.
    if (reply.starts_with('S') || reply.starts_with('T')) {
      remote_add_inferior(true, magic_null_ptid.pid, -1);
      add_thread_silent(magic_null_ptid);
      inferior_ptid() = magic_null_ptid;
    }
  }
}

// Registers both targets and the setting, which writes straight into the shared record, so
// create_inferior sees a new value without any hook.
void _initialize_remote_target() {
  connection_state &s = state();
  add_target(s.remote);
  add_target(s.extended);
  add_setshow_string_noescape_cmd("exec-file", class_files, &s.exec_file, "Set the remote pathname for \"run\"",
                                  "Show the remote pathname for \"run\"", "", nullptr, nullptr, remote_set_cmdlist(),
                                  remote_show_cmdlist());
  // A newly loaded file may define names that the stub could not get before, so the symbol
  // exchange is offered again. Without a connection there is nobody to ask, and during start-up
  // the dialogue does it itself.
  observers().new_objfile.attach([](objfile *) {
    if (connected() && !get_remote_state_raw().starting_up) remote_check_symbols();
  });
}

} // namespace vesk
