// Values: what every expression, variable, register and memory read computes with. A value knows its type, where it
// lives (memory, a register of a frame, a convenience variable, or a place only a table of operations understands)
// and its bytes, which are fetched only when first needed.
#pragma once

#include "vesk/frames/frame_id.h"
#include "vesk/support/core_addr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace vesk {

/// Zeroed storage for `zeroed_bytes`. A large block is pages of its own, mapped for it: they cost nothing until
/// written, and giving them back costs nothing either, where the allocator's bookkeeping of a block (the sanitizers'
/// above all) costs as much as writing it. A page that refuses access lies before and after such a block, and the
/// bytes between its end and the next page are marked as beyond it for the address sanitizer, so that reading past
/// either end is still caught. Null when there is no room.
uint8_t *allocate_zeros(size_t size);
void release_zeros(uint8_t *bytes, size_t size);

/// Bytes that start as zeros, which cost nothing until written: an array of a quarter of a gigabyte that only its
/// type is asked of is neither cleared a page at a time nor swept when it goes.
class zeroed_bytes {
public:
  zeroed_bytes() = default;
  zeroed_bytes(const zeroed_bytes &other) { *this = other; }
  zeroed_bytes &operator=(const zeroed_bytes &other) {
    if (this != &other) {
      zeroed_bytes copy(other.size_);
      if (!other.known_zeros_) std::copy_n(other.bytes_, other.size_, copy.bytes_);
      copy.known_zeros_ = other.known_zeros_;
      *this = std::move(copy);
    }
    return *this;
  }
  zeroed_bytes(zeroed_bytes &&other) noexcept
      : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)),
        known_zeros_(std::exchange(other.known_zeros_, true)) {}
  zeroed_bytes &operator=(zeroed_bytes &&other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(size_, other.size_);
    std::swap(known_zeros_, other.known_zeros_);
    return *this;
  }
  ~zeroed_bytes() {
    if (bytes_ != nullptr) release_zeros(bytes_, size_);
  }

  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] size_t size() const { return size_; }
  /// Whether the bytes are still the zeros they were made as: true until a writable view of them is first taken.
  /// Those who only read them (the printers' search for repeated elements) may then skip comparing them.
  [[nodiscard]] bool known_zeros() const { return known_zeros_; }
  uint8_t *data() { return writable(); }
  const uint8_t *data() const { return bytes_; }
  uint8_t *begin() { return writable(); }
  uint8_t *end() { return writable() + size_; }
  const uint8_t *begin() const { return bytes_; }
  const uint8_t *end() const { return bytes_ + size_; }

  /// SIZE zeros in place of what was held.
  void assign_zeros(size_t size) { *this = zeroed_bytes(size); }
  /// As long as SIZE, keeping what was held and adding zeros.
  void grow_to(size_t size) {
    if (size <= size_) return;
    zeroed_bytes longer(size);
    if (!known_zeros_) std::copy_n(bytes_, size_, longer.bytes_);
    longer.known_zeros_ = known_zeros_;
    *this = std::move(longer);
  }

private:
  uint8_t *writable() {
    known_zeros_ = false;
    return bytes_;
  }

  explicit zeroed_bytes(size_t size) : size_(size) {
    if (size == 0) return;
    bytes_ = allocate_zeros(size);
    if (bytes_ == nullptr) throw std::bad_alloc();
  }

  uint8_t *bytes_ = nullptr;
  size_t size_ = 0;
  bool known_zeros_ = true;
};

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
  /// Empty until storage is first needed, then exactly as long as `enclosing_type`; zeroed when made or grown, so
  /// nothing shows bytes that no one wrote.
  zeroed_bytes contents;
  /// Sorted by offset; no two touch.
  std::vector<bit_range> unavailable;
};

inline value_ref_ptr::value_ref_ptr(value *v) : v_(v) {
  if (v_) ++v_->reference_count;
}
inline value_ref_ptr::~value_ref_ptr() {
  if (v_ && --v_->reference_count == 0) delete v_;
}

/// A lazy value of type T, not an lvalue. T is resolved once so that a stub type is completed.
value_ref_ptr allocate_value_lazy(struct type *t);
/// A value of type T whose contents are zeros.
value_ref_ptr allocate_value(struct type *t);
value_ref_ptr allocate_computed_value(struct type *t, const lval_funcs *funcs, std::unique_ptr<lval_closure> closure);
value_ref_ptr allocate_optimized_out_value(struct type *t);

/// Where the datum lives: 0 for a convenience variable, else the location (or the parent's address) plus `offset`.
CORE_ADDR value_address(const value &v);
CORE_ADDR value_raw_address(const value &v);
void set_value_address(value &v, CORE_ADDR address);
/// Replaces the enclosing type; storage grows, zero-filled, when the new type is longer.
void set_value_enclosing_type(value &v, struct type *t);
const lval_funcs *value_computed_funcs(const value &v);
lval_closure *value_computed_closure(const value &v);

/// The contents at the embedded offset (`raw`) or from the start (`all_raw`), allocated as zeros when missing;
/// neither fetches nor checks.
std::span<uint8_t> value_contents_raw(value &v);
std::span<uint8_t> value_contents_all_raw(value &v);
/// Fetches a lazy value first.
std::span<uint8_t> value_contents_writeable(value &v);
/// Fetches, then raises the optimized-out or unavailable error when any of the value is missing.
std::span<const uint8_t> value_contents(value &v);
std::span<const uint8_t> value_contents_all(value &v);
/// Fetches, but never raises for missing parts: printers show partial values.
std::span<const uint8_t> value_contents_for_printing(value &v);
std::span<const uint8_t> value_contents_for_printing_const(const value &v);

[[noreturn]] void error_value_optimized_out();

/// Fills a lazy value from where it lives.
void value_fetch_lazy(value &v);

/// Offsets and lengths in bits.
bool value_bits_available(const value &v, int offset, int length);
bool value_bytes_available(const value &v, int offset, int length);
void mark_value_bits_unavailable(value &v, int offset, int length);
void mark_value_bytes_unavailable(value &v, int offset, int length);
bool value_entirely_available(value &v);
bool value_entirely_unavailable(value &v);
/// Whether the available bytes agree and the unavailable ones sit at the same places.
bool value_available_contents_eq(const value &a, int a_offset, const value &b, int b_offset, int length);
/// Whether LENGTH bytes of the contents from byte OFFSET are all available and still the zeros they were made as, so
/// that they compare equal to any other such bytes without being read.
bool value_bytes_known_zeros(const value &v, int64_t offset, int64_t length);
bool value_bits_valid(const value &v, int offset, int length);
bool value_entirely_optimized_out(const value &v);
bool value_optimized_out(value &v);
bool value_bits_synthetic_pointer(const value &v, int offset, int length);

/// Byte offsets and length; carries the source's unavailable ranges.
void value_contents_copy_raw(value &dst, int dst_offset, const value &src, int src_offset, int length);
void value_contents_copy(value &dst, int dst_offset, value &src, int src_offset, int length);
/// Same length and the same bytes.
bool value_contents_equal(value &a, value &b);

/// An independent value at the same place, lazy when the source is.
value_ref_ptr value_copy(const value &v);
/// The value itself when not an lvalue, else a non-lvalue copy of its contents.
value_ref_ptr value_non_lval(value &v);
/// Gives a component (a field, an element, a bit-field) the location of the whole.
void set_value_component_location(value &component, const value &whole);

/// The values an evaluation made: while a mark is open the chain holds each value put on it until the mark ends or
/// releases them; with no mark open nothing is kept.
value *keep_on_chain(value_ref_ptr v);
/// Drops every value the chain holds.
void free_all_values();
class value_mark {
public:
  value_mark();
  value_mark(const value_mark &) = delete;
  value_mark &operator=(const value_mark &) = delete;
  ~value_mark();
  /// The values put on the chain since the mark, newest first, which the chain then no longer holds.
  std::vector<value_ref_ptr> release();
  /// Whether any value was put on the chain since the mark.
  bool any_since() const;

private:
  size_t at_;
};

/// An array of COUNT elements of T, not an lvalue; its contents are zeros.
value_ref_ptr allocate_repeat_value(struct type *t, int count);

} // namespace vesk
