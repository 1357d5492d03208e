// Values: what every expression, variable, register and memory read computes with. A value knows its type, where it
// lives (memory, a register of a frame, a convenience variable, or a place only a table of operations understands)
// and its bytes, which are fetched only when first needed.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vesk {

class internalvar;
class value;
struct type;

enum lval_type : uint8_t {
  not_lval,
  lval_memory,
  lval_register,
  lval_internalvar,
  lval_internalvar_component,
  lval_computed,
};

/// The operations of a computed lvalue; an operation a location does not have keeps its default.
class lval_funcs {
public:
  virtual ~lval_funcs() = default;
  /// Fills the contents of a lazy value.
  virtual void read(value &v) const = 0;
  virtual void write(value &target, const value &source) const = 0;
  virtual bool check_validity(const value &v, int bit_offset, int bit_length) const;
  virtual bool check_any_valid(const value &v) const;
  /// The object a pointer held in such a location points to, or null for the ordinary dereference.
  virtual value *indirect(value &pointer) const;
  virtual value *coerce_ref(const value &reference) const;
  virtual bool check_synthetic_pointer(const value &v, int bit_offset, int bit_length) const;
};

/// A value's closure for a computed location: copied with the value and released with it.
class lval_closure {
public:
  virtual ~lval_closure() = default;
  virtual std::unique_ptr<lval_closure> copy() const = 0;
};

/// A range of bits whose contents are not available (not collected, say).
struct bit_range {
  int offset, length;
};

/// Holds a value: the value lives while someone holds it. The values made by one command are released at its end
/// unless something (the value history, a variable, a parent) keeps them.
class value_ref_ptr {
public:
  value_ref_ptr() = default;
  explicit value_ref_ptr(value *v);
  value_ref_ptr(const value_ref_ptr &other) : value_ref_ptr(other.v_) {}
  value_ref_ptr(value_ref_ptr &&other) noexcept : v_(std::exchange(other.v_, nullptr)) {}
  value_ref_ptr &operator=(value_ref_ptr other) noexcept {
    std::swap(v_, other.v_);
    return *this;
  }
  ~value_ref_ptr();

  value *get() const { return v_; }
  value *operator->() const { return v_; }
  value &operator*() const { return *v_; }
  explicit operator bool() const { return v_ != nullptr; }

private:
  value *v_ = nullptr;
};

class value {
public:
  value() = default;
  value(const value &) = delete;
  value &operator=(const value &) = delete;

  /// The number of holders; a value made by a command is held by the command's mark until the command ends.
  int reference_count = 0;

  lval_type lval = not_lval;
  bool modifiable = true;
  /// The contents are not fetched yet.
  bool lazy = true;
  bool optimized_out = false;
  bool initialized = true;
  /// A memory value that is read through the stack cache.
  bool stack = false;

  /// Where the value lives, by `lval`.
  CORE_ADDR address = 0;
  internalvar *var = nullptr;
  const lval_funcs *computed_funcs = nullptr;
  std::unique_ptr<lval_closure> computed_closure;

  /// Bytes from the start of the location (or of the parent's).
  int offset = 0;
  /// For a bit-field: its width and its bit position within the bytes at `offset`; 0 for everything else.
  int bitsize = 0;
  int bitpos = 0;
  /// For a bit-field, the value it was taken from.
  value_ref_ptr parent;
  /// For a register value: whose register, and which.
  frame_id frame_id_of_register = null_frame_id;
  int16_t regnum = -1;
  /// The type the user sees, and the type of the whole object the contents hold.
  struct type *type = nullptr;
  struct type *enclosing_type = nullptr;
  int embedded_offset = 0;
  int pointed_to_offset = 0;
  /// Exactly as long as `enclosing_type`; zeroed when made, so nothing shows bytes that no one wrote.
  std::vector<uint8_t> contents;
  /// Sorted by offset; no two touch.
  std::vector<bit_range> unavailable;
};

inline value_ref_ptr::value_ref_ptr(value *v) : v_(v) {
  if (v_) ++v_->reference_count;
}
inline value_ref_ptr::~value_ref_ptr() {
  if (v_ && --v_->reference_count == 0) delete v_;
}

} // namespace vesk
