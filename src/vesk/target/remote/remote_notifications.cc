/*
 * Takes in stop notifications from a non-stop stub and hands the parsed stops to the target's
 * wait. A first notification is parsed into the connection's pending slot and its client is
 * queued. Draining then acknowledges that event and reads further ones until the stub says "OK",
 * pushing each onto a single queue from which the waits take them. The pending slot and client
 * queue belong to a connection, while the stop queue, the debug flag and the wake-up hook are
 * shared by all connections.
 */
#include "vesk/target/remote/remote_notifications.h"

#include "vesk/commands/settings.h"
#include "vesk/run/inferior.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/observers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/target.h"

namespace vesk {
namespace {

struct notification_module {
  bool notif_debug = false;
  std::deque<stop_reply> stop_reply_queue;
  std::function<void()> mark_inferior_event;
};

// Built on first use, so it is ready whichever initializer or caller comes first.
notification_module &module() {
  static notification_module m;
  return m;
}

// Only the printing depends on the flag: the arguments are evaluated on every call, so they must
// be valid with debugging off too.
template <class... Args> void trace(format_string<Args...> text, const Args &...arguments) {
  if (module().notif_debug) fprintf_unfiltered(*vesk_stdlog(), text, arguments...);
}

// The hook may still be unset, and calling an empty std::function would throw.
void mark_event() {
  if (module().mark_inferior_event) module().mark_inferior_event();
}

/// Whether a stop of thread EVENT is one that PTID asks for.
bool matches(ptid_t event, ptid_t ptid) {
  // From widest to narrowest: everything, a whole process, one thread. A PTID with pid 42 and
  // neither lwp nor tid takes a stop of any thread of process 42; with an lwp or tid set, all
  // parts must be equal.
  if (ptid == minus_one_ptid) return true;
  if (ptid.lwp == 0 && ptid.tid == 0) return event.pid == ptid.pid;
  return event == ptid;
}

class stop_client : public notif_client {
public:
  std::string_view name() const override { return "Stop"; }
  std::string_view ack_command() const override { return "vStopped"; }
  stop_reply parse(std::string_view text) const override { return remote_parse_stop_reply(text); }

  // The acknowledgement goes out before the event is looked at, so the stub moves on to its next
  // event even when this one is rejected with an error. That next reply is left for the caller to
  // read.
  void ack(stop_reply event) const override {
    putpkt(ack_command());
    if (event.ws.kind == TARGET_WAITKIND_IGNORE) error("Unknown stop reply");
    push_stop_reply(std::move(event));
  }

  /// Stops are never drained from the event loop's processing: the non-stop wait drains them itself, so that the
  /// stub is not asked for more than the wait can take.
  bool can_get_pending_events() const override {
    mark_event();
    return false;
  }

  REMOTE_NOTIF_ID id() const override { return REMOTE_NOTIF_STOP; }
};

stop_reply remote_notif_parse(const notif_client &client, std::string_view text) {
  trace("notif: parse '%s'\n", std::string(client.name()));
  return client.parse(text);
}

} // namespace

const notif_client &notif_client_stop() {
  static const stop_client client;
  return client;
}

void handle_notification(remote_notif_state &state, std::string_view text) {
  const notif_client &client = notif_client_stop();
  // Text with any other start is dropped without a trace or an error.
  if (!text.starts_with("Stop:")) return;
  std::optional<stop_reply> &pending = state.pending_event[client.id()];
  // There is one slot for each kind of notification, so a further "Stop" before the first is
  // drained counts as a repeat and is not parsed.
  if (pending) {
    trace("notif: ignoring resent notification\n");
    return;
  }
  // Skips the five characters of "Stop:". If parsing throws, neither the slot nor the queue has
  // changed.
  pending = remote_notif_parse(client, text.substr(5));
  state.notif_queue.push_back(&client);
  if (state.mark_get_pending_events) state.mark_get_pending_events();
  trace("notif: Notification '%s' captured\n", std::string(client.name()));
}

void remote_notif_get_pending_events(remote_notif_state &state, const notif_client &client) {
  std::optional<stop_reply> &pending = state.pending_event[client.id()];
  if (!pending) {
    trace("notif: process: '%s' no pending reply\n", std::string(client.name()));
    return;
  }
  trace("notif: process: '%s' ack pending event\n", std::string(client.name()));
  // The slot is emptied before the acknowledgement is sent, so that a notification handled from
  // then on is recorded as new instead of being ignored as a repeat.
  stop_reply event = std::move(*pending);
  pending.reset();
  client.ack(std::move(event));
  remote_state &rs = get_remote_state_raw();
  // Each pass reads the reply to the "vStopped" sent by the previous ack. With three stopped
  // threads, the first comes as the notification, two more as replies, and the third "vStopped"
  // gets the "OK" that ends the loop.
  for (;;) {
    // The stub decides how many events it has: an interrupt ends a stream that does not.
    quit_if_interrupted();
    getpkt(rs.buf, false);
    if (rs.buf == "OK") break;
    trace("notif: ack '%s'\n", std::string(client.ack_command()));
    client.ack(remote_notif_parse(client, rs.buf));
  }
}

void remote_notif_process(remote_notif_state &state, const notif_client *except) {
  while (!state.notif_queue.empty()) {
    const notif_client *client = state.notif_queue.front();
    // Removed before it is handled, so the loop always advances, even past a client whose events
    // are not drained here.
    state.notif_queue.pop_front();
    if (client == except) {
      // A stub that notifies of stops where it should reply with them breaks the protocol; its event is dropped
      // and the debugger goes on.
      state.pending_event[client->id()].reset();
      warning("Protocol error: %s notification received from the remote stub where none is expected; ignored.",
              std::string(client->name()));
      continue;
    }
    // For Stop this answers false but wakes the wait through the hook. The pending event stays in
    // its slot until the wait drains it.
    if (client->can_get_pending_events()) remote_notif_get_pending_events(state, *client);
  }
}

void push_stop_reply(stop_reply event) {
  notification_module &m = module();
  // The name is taken first because the event is moved from on the next line.
  std::string thread = target_pid_to_str(event.ptid);
  m.stop_reply_queue.push_back(std::move(event));
  trace("notif: push 'Stop' %s to queue %d\n", thread, static_cast<int>(m.stop_reply_queue.size()));
  mark_event();
}

// Takes the oldest match and leaves the order of the others intact. The result is empty when
// nothing matches.
std::optional<stop_reply> queued_stop_reply(ptid_t ptid) {
  notification_module &m = module();
  for (auto it = m.stop_reply_queue.begin(); it != m.stop_reply_queue.end(); ++it) {
    if (!matches(it->ptid, ptid)) continue;
    stop_reply event = std::move(*it);
    m.stop_reply_queue.erase(it);
    trace("notif: discard queued event: 'Stop' in %s\n", target_pid_to_str(ptid));
    // One wake-up may stand for several stops, so the hook is called again while others remain,
    // whether or not they match PTID.
    if (!m.stop_reply_queue.empty()) mark_event();
    return event;
  }
  return std::nullopt;
}

// Compares the whole ptid, with no wildcards for a process or for all threads, and leaves the
// event in the queue.
bool peek_stop_reply(ptid_t ptid) {
  for (const stop_reply &event : module().stop_reply_queue)
    if (event.ptid == ptid && event.ws.kind == TARGET_WAITKIND_STOPPED) return true;
  return false;
}

// A null STATE limits the work to the shared queue. A client whose pending event is dropped here
// may stay in notif_queue; a later drain finds the slot empty and returns without sending
// anything.
void discard_pending_stop_replies(remote_notif_state *state, const inferior &inf) {
  if (state != nullptr) {
    std::optional<stop_reply> &pending = state->pending_event[REMOTE_NOTIF_STOP];
    if (pending && pending->ptid.pid == inf.pid) pending.reset();
  }
  std::erase_if(module().stop_reply_queue, [&](const stop_reply &event) { return event.ptid.pid == inf.pid; });
}

// Drops the stops of all processes; pending slots of the connections are not touched.
void discard_pending_stop_replies_in_queue() { module().stop_reply_queue.clear(); }

size_t stop_reply_queue_length() { return module().stop_reply_queue.size(); }

// Returned by reference so that the hook can be assigned through it.
std::function<void()> &mark_inferior_event() { return module().mark_inferior_event; }

// The observer knows only the process, not a connection, hence the null state: a stop still
// pending in a connection's slot is not removed by it.
void _initialize_notif() {
  // The stops of a process that exited are of no use to anyone: those in the queue go with it.
  observers().inferior_exit.attach([](inferior *inf) { discard_pending_stop_replies(nullptr, *inf); });
  add_setshow_boolean_cmd("notification", no_class, &module().notif_debug,
                          "Set debugging of async remote notification.", "Show debugging of async remote notification.",
                          "When non-zero, debugging output about async remote notifications is enabled.", {}, {},
                          tables().setdebuglist, tables().showdebuglist);
}

} // namespace vesk
