// Observers: a module announces an event, and every module that attached to it is told. The kinds of event are the
// members of `observer_kinds` in vesk/support/observers.h.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string_view>
#include <utility>

namespace vesk {

/// When non-zero, every notification first writes "observer_notify_NAME() called" to the log stream.
unsigned &observer_debug();

/// Writes that line for the kind `name`, when observer debugging is on.
void log_observer_notification(std::string_view name);

/// Warns "Failed to detach observer".
void warn_failed_detach();

/// A number no observer of any kind has had: a token names one observer, so that a kind never takes the token of
/// another kind for one of its own.
uint64_t next_observer_id();

/// One kind of event, with the arguments its observers receive. The observer attached last is told first, so that a
/// module attached late (the text windows' hooks) hears of an event before those attached at start-up.
template <class... Args> class observable {
public:
  /// Names an attached observer, so that it can be detached again.
  class token {
  public:
    token() = default;

  private:
    friend class observable;
    explicit token(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
  };

  explicit observable(std::string_view name) : name_(name) {}
  observable(const observable &) = delete;
  observable &operator=(const observable &) = delete;

  token attach(std::function<void(Args...)> callback) {
    const uint64_t id = next_observer_id();
    observers_.push_front({id, std::move(callback)});
    return token(id);
  }

  /// Takes the observer away. A token that names no observer of this kind warns "Failed to detach observer" and
  /// changes nothing; the result says which happened.
  bool detach(token t) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it)
      if (it->id == t.id_) {
        observers_.erase(it);
        return true;
      }
    warn_failed_detach();
    return false;
  }

  /// Tells every observer, the one attached last first. One attached while the kind is being told is not told this
  /// time; one that detaches itself while it is told is safe. An observer that throws ends the notification.
  void notify(Args... arguments) const {
    log_observer_notification(name_);
    for (auto it = observers_.begin(); it != observers_.end();) {
      auto current = it++;
      current->callback(arguments...);
    }
  }

  std::string_view name() const { return name_; }
  bool empty() const { return observers_.empty(); }

private:
  struct entry {
    uint64_t id;
    std::function<void(Args...)> callback;
  };
  std::string_view name_;
  std::list<entry> observers_;
};

} // namespace vesk
