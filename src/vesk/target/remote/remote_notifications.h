// Notifications: frames that the stub sends unasked ("%" instead of "$"), even in the middle of another exchange.
// The only kind is "Stop", which a non-stop stub sends when a thread stops: the first is kept as pending, the rest
// are drained with "vStopped", and the parsed stops wait in one queue for the target's wait to take them.
#pragma once

#include "vesk/support/ptid.h"
#include "vesk/target/remote/remote_stop_reply.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vesk {

class inferior;

enum REMOTE_NOTIF_ID : int { REMOTE_NOTIF_STOP, REMOTE_NOTIF_LAST };

/// One kind of notification.
class notif_client {
public:
  virtual ~notif_client() = default;
  /// Its name on the wire, and the packet that acknowledges one event and asks for the next.
  virtual std::string_view name() const = 0;
  virtual std::string_view ack_command() const = 0;
  virtual stop_reply parse(std::string_view text) const = 0;
  /// Acknowledges the event and takes it.
  virtual void ack(stop_reply event) const = 0;
  virtual bool can_get_pending_events() const = 0;
  virtual REMOTE_NOTIF_ID id() const = 0;
};

/// The one client: Stop.
const notif_client &notif_client_stop();

/// The notifications of one connection.
struct remote_notif_state {
  /// Clients with a pending event to drain, in the order their notifications came.
  std::deque<const notif_client *> notif_queue;
  std::array<std::optional<stop_reply>, REMOTE_NOTIF_LAST> pending_event;
  /// Tells the event loop that the non-stop wait has events to drain; set by the execution layer.
  std::function<void()> mark_get_pending_events;
};

/// Records a notification that arrived; it only parses and records, and sends nothing.
void handle_notification(remote_notif_state &state, std::string_view text);
/// Acknowledges the pending event and drains the rest.
void remote_notif_get_pending_events(remote_notif_state &state, const notif_client &client);
/// Drains every queued client but EXCEPT, which must not be among them.
void remote_notif_process(remote_notif_state &state, const notif_client *except);

// The stops that the waits take, across connections.
void push_stop_reply(stop_reply event);
/// The first queued stop of a thread that PTID matches (all threads, a process's, or one).
std::optional<stop_reply> queued_stop_reply(ptid_t ptid);
/// Whether a "stopped" event of exactly that thread is queued.
bool peek_stop_reply(ptid_t ptid);
void discard_pending_stop_replies(remote_notif_state *state, const inferior &inf);
void discard_pending_stop_replies_in_queue();
size_t stop_reply_queue_length();
/// Called when the queue holds events for the target's wait: the execution layer marks its event handler.
std::function<void()> &mark_inferior_event();

void _initialize_notif();

} // namespace vesk
