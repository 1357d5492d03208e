// The callables of a command: its handler, the printer of a setting's value and its completer. A start makes a
// thousand command records with four of them each, so each takes two words where std::function takes four: a plain
// function, and any callable of one word that copies as bytes (a lambda that captures a reference or a pointer), are
// kept in place; larger ones live on the heap.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace vesk {

template <class Signature> class command_function;

template <class R, class... Args> class command_function<R(Args...)> {
public:
  command_function() noexcept = default;
  command_function(std::nullptr_t) noexcept {}

  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, command_function> && std::is_invocable_r_v<R, std::decay_t<F> &, Args...>)
  command_function(F &&callable) {
    using T = std::decay_t<F>;
    // An empty function pointer or std::function makes an empty callable, as it makes an empty std::function.
    if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T>) {
      if (callable == nullptr) return;
    } else if constexpr (requires { typename T::result_type; } && std::is_constructible_v<bool, const T &>) {
      if (!static_cast<bool>(callable)) return;
    }
    if constexpr (in_place<T>)
      ::new (static_cast<void *>(storage_.bytes)) T(std::forward<F>(callable));
    else
      storage_.object = new T(std::forward<F>(callable));
    operations_ = &operations_of<T>;
  }

  command_function(const command_function &other) : operations_(other.operations_) {
    if (operations_ != nullptr) operations_->copy(other.storage_, storage_);
  }
  command_function(command_function &&other) noexcept
      : storage_(other.storage_), operations_(std::exchange(other.operations_, nullptr)) {}
  ~command_function() {
    if (operations_ != nullptr && operations_->destroy != nullptr) operations_->destroy(storage_);
  }

  command_function &operator=(command_function other) noexcept {
    swap(other);
    return *this;
  }
  command_function &operator=(std::nullptr_t) noexcept {
    command_function().swap(*this);
    return *this;
  }

  void swap(command_function &other) noexcept {
    std::swap(storage_, other.storage_);
    std::swap(operations_, other.operations_);
  }

  explicit operator bool() const noexcept { return operations_ != nullptr; }

  /// Calls the callable; like std::function, it throws std::bad_function_call when there is none.
  R operator()(Args... args) const {
    if (operations_ == nullptr) throw std::bad_function_call();
    return operations_->invoke(storage_, std::forward<Args>(args)...);
  }

  /// The callable, when it is of type T.
  template <class T> T *target() noexcept {
    if (operations_ != &operations_of<T>) return nullptr;
    return pointer<T>(storage_);
  }
  template <class T> const T *target() const noexcept {
    if (operations_ != &operations_of<T>) return nullptr;
    return pointer<T>(const_cast<storage &>(storage_));
  }

private:
  union storage {
    void *object;
    alignas(void *) unsigned char bytes[sizeof(void *)];
  };

  struct operations {
    R (*invoke)(const storage &, Args...);
    void (*copy)(const storage &from, storage &to);
    /// Null for a callable kept in place, which needs no destruction.
    void (*destroy)(storage &);
  };

  template <class T>
  static constexpr bool in_place =
      sizeof(T) <= sizeof(storage) && alignof(T) <= alignof(storage) && std::is_trivially_copyable_v<T>;

  template <class T> static T *pointer(storage &s) noexcept {
    if constexpr (in_place<T>)
      return std::launder(reinterpret_cast<T *>(s.bytes));
    else
      return static_cast<T *>(s.object);
  }

  template <class T> static R invoke(const storage &s, Args... args) {
    // As std::function does, the callable is called as not const, so that a mutable lambda may change its state.
    T &callable = *pointer<T>(const_cast<storage &>(s));
    if constexpr (std::is_void_v<R>)
      std::invoke(callable, std::forward<Args>(args)...);
    else
      return std::invoke(callable, std::forward<Args>(args)...);
  }

  template <class T> static void copy(const storage &from, storage &to) {
    if constexpr (in_place<T>)
      to = from;
    else
      to.object = new T(*static_cast<const T *>(from.object));
  }

  template <class T> static void destroy(storage &s) { delete static_cast<T *>(s.object); }

  template <class T>
  static constexpr operations operations_of = {&invoke<T>, &copy<T>, in_place<T> ? nullptr : &destroy<T>};

  storage storage_{};
  const operations *operations_ = nullptr;
};

} // namespace vesk
