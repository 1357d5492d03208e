// Observers: a module announces an event, and every module that attached to it is told, in the order of attaching.
// The kinds of event are the members of `observers` in vesk/support/observers.h.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string_view>
#include <utility>

namespace vesk {

/// Writes "observer_notify_NAME() called" to the log stream when observer debugging is on.
void log_observer_notification(std::string_view name);

/// One kind of event, with the arguments its observers receive.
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
    observers_.push_back({++last_id_, std::move(callback)});
    return token(last_id_);
  }

  /// False when the token names no observer of this kind; the caller warns "Failed to detach observer".
  [[nodiscard]] bool detach(token t) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it)
      if (it->id == t.id_) {
        observers_.erase(it);
        return true;
      }
    return false;
  }

  /// Tells every observer, in the order they attached. An observer that detaches itself while it is told is safe.
  void notify(Args... arguments) const {
    log_observer_notification(name_);
    for (auto it = observers_.begin(); it != observers_.end();) {
      auto current = it++;
      current->callback(arguments...);
    }
  }

  std::string_view name() const { return name_; }

private:
  struct entry {
    uint64_t id;
    std::function<void(Args...)> callback;
  };
  std::string_view name_;
  std::list<entry> observers_;
  uint64_t last_id_ = 0;
};

} // namespace vesk
