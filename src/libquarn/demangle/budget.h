// Bounds the stack, time and memory that one name can cost.
#pragma once

#include <algorithm>
#include <cstddef>

namespace demangling {

/// Back references let a short name stand for an enormous text, and any name can nest as deeply as it is long. Every
/// demangler therefore pays for each step it takes and each character it copies, and gives up once the budget is gone.
class budget {
public:
  /// One level of recursion, held for as long as the object lives. False when the name has become too costly.
  class [[nodiscard]] level {
  public:
    explicit level(budget &owner) : owner_(owner) {
      if (++owner_.depth_ > deepest_nesting) owner_.left_ = 0;
      owner_.spend();
    }
    level(const level &) = delete;
    level &operator=(const level &) = delete;
    ~level() { --owner_.depth_; }
    explicit operator bool() const { return !owner_.exhausted(); }

  private:
    budget &owner_;
  };

  /// The most that any name may cost.
  budget() = default;
  explicit budget(size_t name_length) : left_(std::min(least + name_length * for_each_character, most)) {}

  level descend() { return level(*this); }

  /// False from the moment nothing is left.
  bool spend(size_t amount = 1) {
    left_ -= std::min(left_, amount);
    return !exhausted();
  }
  bool exhausted() const { return left_ == 0; }

private:
  static constexpr int deepest_nesting = 800;
  static constexpr size_t least = size_t{64} * 1024;
  static constexpr size_t for_each_character = 1024;
  static constexpr size_t most = size_t{16} * 1024 * 1024;

  size_t left_ = most;
  int depth_ = 0;
};

} // namespace demangling
