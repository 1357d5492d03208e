/*
 * Creates values, reads their bytes when first needed, tracks which of those bytes can be used,
 * and keeps temporary values alive. A lazy value records just its type and location; the accessors
 * send it through value_fetch_lazy, which reads from memory, a register, a parent value or a
 * computed location. Missing data is recorded in two ways: the optimized_out flag, and a sorted
 * list of unavailable bit ranges that copying carries along and comparing respects. The checked
 * accessors throw on either, while the raw and printing ones leave the check to the caller. At the
 * end, a process-wide chain holds references to temporary values, which value_mark objects release
 * by position.
 */
#include "vesk/values/value.h"

#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/sanitizers.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value_format.h"
#include "vesk/values/value_services.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if VESK_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace vesk {
namespace {

// Blocks from this size on are pages of their own.
constexpr size_t mapped_block = size_t{1} << 20;

// The system is asked once and the answer kept, since the page size does not change while the
// process runs.
size_t page_size() {
  static const size_t size = size_t(::sysconf(_SC_PAGESIZE));
  return size;
}

// The pages of a block of SIZE bytes, without the inaccessible one on either side.
size_t pages_for(size_t size) { return (size + page_size() - 1) / page_size() * page_size(); }

#if VESK_ADDRESS_SANITIZER
// The last few blocks given back stay mapped and inaccessible, their pages dropped, so that a use after release is
// caught, as the sanitizer catches it in the blocks of its own allocator, rather than reading whatever is mapped there
// next.
void keep_inaccessible(uint8_t *whole, size_t length) {
  struct released {
    uint8_t *whole = nullptr;
    size_t length = 0;
  };
  static std::array<released, 8> kept;
  static size_t next = 0;
  // NEXT always points at the slot filled longest ago, so a ninth block pushes out the first,
  // whose range is unmapped here.
  released &oldest = kept[next];
  next = (next + 1) % kept.size();
  if (oldest.whole != nullptr) ::munmap(oldest.whole, oldest.length);
  // Emptied before the new mapping is tried: if that fails, a later pass must not unmap the old
  // range a second time.
  oldest = {};
  // MAP_FIXED replaces the block's pages in place, which frees their memory but keeps the
  // addresses occupied.
  if (::mmap(whole, length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0) == MAP_FAILED) {
    ::munmap(whole, length);
    return;
  }
  oldest = {whole, length};
}
#endif

void fetch_register(value &v);

bool is_internalvar_kind(lval_type kind) { return kind == lval_internalvar || kind == lval_internalvar_component; }

// The contents cover the enclosing type, which can be larger than the value's own type;
// embedded_offset says where the latter begins.
size_t enclosing_length(const value &v) { return v.enclosing_type ? check_typedef(v.enclosing_type)->length : 0; }

void allocate_value_contents(value &v) {
  if (v.contents.empty()) v.contents.assign_zeros(enclosing_length(v));
}

/// The first range whose offset is not below OFFSET.
std::vector<bit_range>::const_iterator lower_range(const std::vector<bit_range> &ranges, int offset) {
  // The binary search needs the ranges sorted by offset, as mark_value_bits_unavailable keeps
  // them.
  return std::lower_bound(ranges.begin(), ranges.end(), offset, [](const bit_range &r, int o) { return r.offset < o; });
}

// The ranges are half-open, so 0 to 8 and 8 to 16 merely touch and do not overlap, and an empty
// range overlaps nothing.
bool overlaps(int offset1, int length1, int offset2, int length2) {
  return std::max(offset1, offset2) < std::min(offset1 + length1, offset2 + length2);
}

void require_fetched(const value &v, const char *what) {
  if (v.lazy) internal_error(__FILE__, __LINE__, "%s of a lazy value", what);
}

// One unavailable range anywhere is enough to throw, even if the caller wants other bytes.
// Optimized-out is tested first, with its own message for registers.
void check_contents(const value &v) {
  if (v.optimized_out) {
    if (v.lval == lval_register) error("register has not been saved in frame");
    error_value_optimized_out();
  }
  if (!v.unavailable.empty()) throw_error(NOT_AVAILABLE_ERROR, "value is not available");
}

/// Compares LENGTH bits of two buffers from bit offsets that sit at the same place within a byte; bits are numbered
/// from the most significant bit of each byte.
bool bits_equal(const uint8_t *a, int a_offset, const uint8_t *b, int b_offset, int length) {
  if (a_offset % 8 != b_offset % 8) internal_error(__FILE__, __LINE__, "bit offsets differ within a byte");
  a += a_offset / 8, b += b_offset / 8;
  if (const int lead = a_offset % 8; lead != 0 && length > 0) {
    const int bits = std::min(8 - lead, length);
    // For a lead of 2 and a length of 3 the mask is 0x3f & (0xff << 3), that is 0x38: the third to
    // fifth bits from the top. The shift matters when the whole span ends within this first byte.
    const uint8_t mask = uint8_t((0xff >> lead) & (0xff << (8 - lead - bits)));
    if ((*a++ & mask) != (*b++ & mask)) return false;
    length -= bits;
  }
  if (std::memcmp(a, b, size_t(length / 8)) != 0) return false;
  if (const int trail = length % 8; trail != 0) {
    // The remaining bits are the high ones of the last byte, so 5 of them give the mask 0xf8.
    const uint8_t mask = uint8_t(0xff << (8 - trail));
    if ((a[length / 8] & mask) != (b[length / 8] & mask)) return false;
  }
  return true;
}

// Reads a bit-field out of its parent, which must be set, and widens it to a full integer of the
// field's type. With offset 4 and bitpos 3, the validity check starts at bit 35 of the parent.
// Bits that are optimized out or unavailable in the parent mark this value likewise instead of
// throwing.
void fetch_bitfield(value &v) {
  value &parent = *v.parent;
  if (parent.lazy) value_fetch_lazy(parent);
  if (!value_bits_valid(parent, 8 * v.offset + v.bitpos, v.bitsize)) {
    v.optimized_out = true;
    return;
  }
  // The whole parent was read at once, so a volatile location is not read again for each of its bit-fields.
  const std::optional<int64_t> number =
      unpack_value_bits_as_long(v.type, parent.contents.data(), v.offset, v.bitpos, v.bitsize, &parent);
  const size_t length = check_typedef(v.type)->length;
  if (!number)
    mark_value_bytes_unavailable(v, v.embedded_offset, int(length));
  else
    store_signed_integer(v.contents.data() + v.embedded_offset, length, type_byte_order(v.type), *number);
}

bool same_frame_id(const frame_id &a, const frame_id &b) {
  return a.stack_addr == b.stack_addr && a.code_addr == b.code_addr && a.special_addr == b.special_addr &&
         a.stack_status == b.stack_status && a.code_addr_p == b.code_addr_p && a.special_addr_p == b.special_addr_p &&
         a.artificial_depth == b.artificial_depth;
}

/// The frame trace's line for a register value V fetched as FOUND.
void trace_register_fetch(const value &v, value &found, bool optimized_out) {
  value_frame_services &frames = frame_services();
  frame_info *frame = frames.frame_find_by_id(v.frame_id_of_register);
  if (frame == nullptr) internal_error(__FILE__, __LINE__, "frame != NULL");
  ui_file &log = *vesk_stdlog();
  fprintf_unfiltered(log, "{ value_fetch_lazy (frame=%d,regnum=%d(%s),...) ", frames.frame_relative_level(frame),
                     v.regnum, frames.register_name(frame, v.regnum));
  log.puts("->");
  if (optimized_out) {
    log.puts(" ");
    val_print_optimized_out(&found, log);
  } else {
    veskarch *arch = frames.frame_arch(frame);
    if (found.lval == lval_register)
      fprintf_unfiltered(log, " register=%d", found.regnum);
    else if (found.lval == lval_memory)
      fprintf_unfiltered(log, " address=%s", paddress(arch, value_address(found)));
    else
      log.puts(" computed");
    log.puts(" bytes=[");
    const auto bytes = value_contents_all(found);
    // A negative register size becomes 0 first; converted directly to size_t it would be a huge
    // number and no limit at all.
    const size_t size = std::min(bytes.size(), size_t(std::max(frames.register_size(arch, v.regnum), 0)));
    for (size_t i = 0; i < size; ++i) fprintf_unfiltered(log, "%02x", bytes[i]);
    log.puts("]");
  }
  log.puts(" }\n");
}

/// A register of a frame: the frames are asked, one unwinding step at a time, until a value that is no longer a
/// lazy register (a register of the innermost frame, or one saved in memory).
void fetch_register(value &v) {
  // A register value stands for the whole register, so an offset into it is not supported here.
  if (v.offset != 0) internal_error(__FILE__, __LINE__, "value_offset (val) == 0");
  value_ref_ptr current(&v);
  while (current->lval == lval_register && current->lazy) {
    frame_info *frame = frame_services().frame_find_by_id(current->frame_id_of_register);
    if (frame == nullptr) internal_error(__FILE__, __LINE__, "frame != NULL");
    value_ref_ptr next = frame_services().frame_register_value(frame, current->regnum);
    if (!next) internal_error(__FILE__, __LINE__, "frame != NULL");
    // Getting the same register of the same frame back means the step made no progress, and the
    // loop would never end.
    if (next->lval == lval_register && next->lazy &&
        same_frame_id(next->frame_id_of_register, current->frame_id_of_register) && next->regnum == current->regnum)
      internal_error(__FILE__, __LINE__, "infinite loop while fetching a register");
    current = next;
  }
  // The loop also stops at a value that is not a register, such as a lazy memory value for a saved
  // register, which still has to be read.
  if (current->lazy) value_fetch_lazy(*current);
  const bool optimized_out = current->optimized_out || value_entirely_optimized_out(*current);
  if (frame_services().frame_debug_level() != 0) trace_register_fetch(v, *current, optimized_out);
  // Recorded on V and returned early, because copying from an optimized-out source would throw.
  if (optimized_out) {
    v.optimized_out = true;
    return;
  }
  // Cleared before the copy, since value_contents_copy_raw refuses a lazy destination.
  v.lazy = false;
  value_contents_copy(v, v.embedded_offset, *current, current->embedded_offset, int(check_typedef(v.type)->length));
}

} // namespace

// Small blocks come from calloc. A large one is mapped with an inaccessible page on either side,
// so running off its pages faults at once. With 4096-byte pages, 1 MiB plus one byte rounds up to
// 257 usable pages, 259 with the guards. Fresh anonymous pages read as zero, so nothing is cleared
// by hand. Failure gives null.
uint8_t *allocate_zeros(size_t size) {
  if (size < mapped_block) return static_cast<uint8_t *>(std::calloc(size, 1));
  const size_t page = page_size();
  // Rounding up adds less than one page and the guards add two, so this keeps the sums below from
  // wrapping around.
  if (size > SIZE_MAX - 3 * page) return nullptr;
  const size_t inner = pages_for(size);
  void *whole = ::mmap(nullptr, inner + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (whole == MAP_FAILED) return nullptr;
  uint8_t *bytes = static_cast<uint8_t *>(whole) + page;
  if (::mprotect(bytes, inner, PROT_READ | PROT_WRITE) != 0) {
    ::munmap(whole, inner + 2 * page);
    return nullptr;
  }
#if VESK_ADDRESS_SANITIZER
  // Page protection cannot cover the gap between SIZE and the end of the last page, so the
  // sanitizer is told to guard it.
  __asan_poison_memory_region(bytes + size, inner - size);
#endif
  return bytes;
}

// SIZE must be the size given to allocate_zeros: it decides between free and unmapping, and the
// mapping's full length is worked out from it again.
void release_zeros(uint8_t *bytes, size_t size) {
  if (size < mapped_block) {
    std::free(bytes);
    return;
  }
  const size_t page = page_size(), inner = pages_for(size);
#if VESK_ADDRESS_SANITIZER
  // The marks stay with the addresses, which a later mapping may be given.
  __asan_unpoison_memory_region(bytes + size, inner - size);
  keep_inaccessible(bytes - page, inner + 2 * page);
#else
  ::munmap(bytes - page, inner + 2 * page);
#endif
}

// An operation that a computed location leaves out answers as an ordinary value that is wholly optimized out would.
bool lval_funcs::check_validity(const value &, int, int) const { return false; }
bool lval_funcs::check_any_valid(const value &) const { return false; }
value *lval_funcs::indirect(value &) const { return nullptr; }
value *lval_funcs::coerce_ref(const value &) const { return nullptr; }
bool lval_funcs::check_synthetic_pointer(const value &, int, int) const { return false; }

value_ref_ptr allocate_value_lazy(struct type *t) {
  check_typedef(t);
  value_ref_ptr v(new value);
  v->type = v->enclosing_type = t;
  return v;
}

// The contents are zeros and count as fetched, so the caller can fill them in without causing a
// read.
value_ref_ptr allocate_value(struct type *t) {
  value_ref_ptr v = allocate_value_lazy(t);
  allocate_value_contents(*v);
  v->lazy = false;
  return v;
}

// The value owns the closure but merely points at FUNCS, which therefore must outlive it. Nothing
// is computed until the first fetch calls FUNCS' read.
value_ref_ptr allocate_computed_value(struct type *t, const lval_funcs *funcs, std::unique_ptr<lval_closure> closure) {
  value_ref_ptr v = allocate_value_lazy(t);
  v->lval = lval_computed;
  v->computed_funcs = funcs;
  v->computed_closure = std::move(closure);
  return v;
}

// No contents are allocated, so unchecked accessors may return an empty span for such a value.
value_ref_ptr allocate_optimized_out_value(struct type *t) {
  value_ref_ptr v = allocate_value_lazy(t);
  v->optimized_out = true;
  v->lazy = false;
  return v;
}

// A value with a parent is placed relative to it, and its own address field is ignored. A parent
// at 0x1000 with offset 8 and a child offset of 4 give 0x100c. Convenience variables have no
// target address and give 0.
CORE_ADDR value_address(const value &v) {
  if (is_internalvar_kind(v.lval)) return 0;
  if (v.parent) return value_address(*v.parent) + CORE_ADDR(int64_t(v.offset));
  return v.address + CORE_ADDR(int64_t(v.offset));
}

// Unlike value_address, this leaves out the offset and the parent.
CORE_ADDR value_raw_address(const value &v) { return is_internalvar_kind(v.lval) ? 0 : v.address; }

void set_value_address(value &v, CORE_ADDR address) {
  if (is_internalvar_kind(v.lval)) internal_error(__FILE__, __LINE__, "set_value_address of a convenience variable");
  v.address = address;
}

void set_value_enclosing_type(value &v, struct type *t) {
  const size_t length = check_typedef(t)->length;
  // Contents are extended but never cut down. A lazy value without contents is left alone, as its
  // fetch will allocate them at the new length.
  if (!v.contents.empty() && length > v.contents.size())
    v.contents.grow_to(length);
  else if (v.contents.empty() && !v.lazy)
    v.contents.assign_zeros(length);
  v.enclosing_type = t;
}

const lval_funcs *value_computed_funcs(const value &v) {
  if (v.lval != lval_computed) internal_error(__FILE__, __LINE__, "value_computed_funcs of a value not computed");
  return v.computed_funcs;
}

lval_closure *value_computed_closure(const value &v) {
  if (v.lval != lval_computed) internal_error(__FILE__, __LINE__, "value_computed_closure of a value not computed");
  return v.computed_closure.get();
}

// Does not fetch and does not check, so for a lazy value these are not yet the target's bytes. It
// suits code that is about to fill them in.
std::span<uint8_t> value_contents_all_raw(value &v) {
  allocate_value_contents(v);
  return v.contents;
}

std::span<uint8_t> value_contents_raw(value &v) { return value_contents_all_raw(v).subspan(size_t(v.embedded_offset)); }

// Fetches first, so that writing some of the bytes leaves the others as they were read. Validity
// is not checked.
std::span<uint8_t> value_contents_writeable(value &v) {
  if (v.lazy) value_fetch_lazy(v);
  return value_contents_raw(v);
}

std::span<const uint8_t> value_contents_all(value &v) {
  if (v.lazy) value_fetch_lazy(v);
  allocate_value_contents(v);
  check_contents(v);
  return std::as_const(v.contents);
}

std::span<const uint8_t> value_contents(value &v) { return value_contents_all(v).subspan(size_t(v.embedded_offset)); }

// Does not throw for optimized-out or unavailable data; the caller must ask about each part before
// showing it.
std::span<const uint8_t> value_contents_for_printing(value &v) {
  if (v.lazy) value_fetch_lazy(v);
  return std::as_const(v.contents);
}

std::span<const uint8_t> value_contents_for_printing_const(const value &v) {
  require_fetched(v, "value_contents_for_printing_const");
  return v.contents;
}

void error_value_optimized_out() { error("value has been optimized out"); }

// Must be called on a lazy value only. Space is allocated up front because the readers below write
// straight into the contents.
void value_fetch_lazy(value &v) {
  if (!v.lazy) internal_error(__FILE__, __LINE__, "value_lazy (val)");
  allocate_value_contents(v);
  // Tested before the location: a bit-field may carry its parent's kind of location, but must be
  // read through the parent.
  if (v.bitsize != 0) {
    fetch_bitfield(v);
  } else if (v.lval == lval_memory) {
    // The read covers the whole enclosing type; an empty type touches no memory.
    if (const size_t length = enclosing_length(v); length != 0)
      read_value_memory(v, 0, v.stack, value_address(v), v.contents.data(), length);
  } else if (v.lval == lval_register) {
    fetch_register(v);
  } else if (v.lval == lval_computed && v.computed_funcs != nullptr) {
    v.computed_funcs->read(v);
  } else if (!v.optimized_out) {
    internal_error(__FILE__, __LINE__, "Unexpected lazy value type.");
  }
  // Cleared after the read, so a memory read that throws leaves the value lazy and the next access
  // tries again.
  v.lazy = false;
}

bool value_bits_available(const value &v, int offset, int length) {
  require_fetched(v, "value_bits_available");
  if (length == 0) return true;
  const auto at = lower_range(v.unavailable, offset);
  // As the ranges are sorted and disjoint, looking at two neighbours is enough. With ranges 0-8
  // and 32-40 and a query for 4-12, the search lands on 32-40, and the range before it is the one
  // that overlaps.
  if (at != v.unavailable.begin() && overlaps(offset, length, (at - 1)->offset, (at - 1)->length)) return false;
  return at == v.unavailable.end() || !overlaps(offset, length, at->offset, at->length);
}

bool value_bytes_available(const value &v, int offset, int length) {
  return value_bits_available(v, 8 * offset, 8 * length);
}

// Keeps the ranges sorted, disjoint and merged where they touch; the lookups depend on that. With
// 0-8 and 16-24 present, marking 8-16 first widens the first range to 0-16, then swallows the
// second and leaves 0-24.
void mark_value_bits_unavailable(value &v, int offset, int length) {
  if (length <= 0) return;
  auto &ranges = v.unavailable;
  auto at = ranges.begin() + (lower_range(ranges, offset) - ranges.cbegin());
  if (at != ranges.begin() && (at - 1)->offset + (at - 1)->length >= offset) {
    // Overlapping or touching the range before: widen it.
    --at;
    const int end = std::max(at->offset + at->length, offset + length);
    at->length = end - at->offset;
  } else {
    // The insertion may move the vector's storage, so the iterator is taken anew from its result.
    at = ranges.insert(at, bit_range{offset, length});
  }
  int end = at->offset + at->length;
  auto next = at + 1;
  while (next != ranges.end() && next->offset <= end) end = std::max(end, next->offset + next->length), ++next;
  at->length = end - at->offset;
  // Everything after the widened range up to NEXT now lies within it.
  ranges.erase(at + 1, next);
}

void mark_value_bytes_unavailable(value &v, int offset, int length) {
  mark_value_bits_unavailable(v, 8 * offset, 8 * length);
}

bool value_entirely_available(value &v) {
  if (v.lazy) value_fetch_lazy(v);
  return v.unavailable.empty();
}

bool value_entirely_unavailable(value &v) {
  if (v.lazy) value_fetch_lazy(v);
  // One range is enough to look for, since touching ranges are merged. A value of length zero is
  // therefore not entirely unavailable.
  return v.unavailable.size() == 1 && v.unavailable[0].offset == 0 &&
         size_t(v.unavailable[0].length) == 8 * enclosing_length(v);
}

// Compares LENGTH bytes, treating unavailable bits as equal when both sides lack the same ones. If
// both spans lack bits 8-16 of 32, bits 0-8 are compared, 16 bits are skipped and the last 16 are
// compared in the next round. Both values must have been fetched.
bool value_available_contents_eq(const value &a, int a_offset, const value &b, int b_offset, int length) {
  require_fetched(a, "value_available_contents_eq");
  require_fetched(b, "value_available_contents_eq");
  // Spans already known to be zeros need no walk through their bytes.
  if (value_bytes_known_zeros(a, a_offset, length) && value_bytes_known_zeros(b, b_offset, length)) return true;
  int offset1 = 8 * a_offset, offset2 = 8 * b_offset, bits = 8 * length;
  // The first unavailable range of each that overlaps what is left of the span, clipped to it and relative to it.
  auto first_overlap = [](const value &v, int offset, int bits) -> std::optional<bit_range> {
    for (const bit_range &r : v.unavailable)
      if (overlaps(offset, bits, r.offset, r.length)) {
        const int start = std::max(r.offset, offset), end = std::min(r.offset + r.length, offset + bits);
        return bit_range{start - offset, end - start};
      }
    return std::nullopt;
  };
  while (bits > 0) {
    const std::optional<bit_range> r1 = first_overlap(a, offset1, bits), r2 = first_overlap(b, offset2, bits);
    if (!r1 && !r2) return bits_equal(a.contents.data(), offset1, b.contents.data(), offset2, bits);
    // A gap on one side alone, or gaps of different place or size, make the spans unequal whatever
    // the bytes hold.
    if (!r1 || !r2 || r1->offset != r2->offset || r1->length != r2->length) return false;
    if (!bits_equal(a.contents.data(), offset1, b.contents.data(), offset2, r1->offset)) return false;
    const int skip = r1->offset + r1->length;
    offset1 += skip, offset2 += skip, bits -= skip;
  }
  return true;
}

// False means just that zeros are not certain. The sign tests come before the conversion to
// unsigned, where a negative offset would turn into a huge one.
bool value_bytes_known_zeros(const value &v, int64_t offset, int64_t length) {
  return !v.lazy && v.contents.known_zeros() && v.unavailable.empty() && offset >= 0 && length >= 0 &&
         uint64_t(offset) + uint64_t(length) <= v.contents.size();
}

// The flag normally covers the whole value, so the position matters just for computed values,
// which can be optimized out in part.
bool value_bits_valid(const value &v, int offset, int length) {
  if (!v.optimized_out) return true;
  if (v.lval == lval_computed && v.computed_funcs) return v.computed_funcs->check_validity(v, offset, length);
  return false;
}

bool value_entirely_optimized_out(const value &v) {
  if (!v.optimized_out) return false;
  if (v.lval == lval_computed && v.computed_funcs) return !v.computed_funcs->check_any_valid(v);
  return true;
}

// A lazy value may turn out to be optimized out only when fetched, so it is fetched before
// answering.
bool value_optimized_out(value &v) {
  if (v.lazy && !v.optimized_out) value_fetch_lazy(v);
  return v.optimized_out;
}

bool value_bits_synthetic_pointer(const value &v, int offset, int length) {
  return v.lval == lval_computed && v.computed_funcs && v.computed_funcs->check_synthetic_pointer(v, offset, length);
}

void value_contents_copy_raw(value &dst, int dst_offset, const value &src, int src_offset, int length) {
  require_fetched(dst, "value_contents_copy_raw");
  require_fetched(src, "value_contents_copy_raw");
  // The copy adds unavailable marks to the destination but removes none, so a mark already there
  // would wrongly cover the new bytes.
  if (!value_bytes_available(dst, dst_offset, length))
    internal_error(__FILE__, __LINE__, "value_bytes_available (dst, dst_offset, length)");
  allocate_value_contents(dst);
  if (length <= 0) return;
  // A damaged type can place a part beyond the bytes of its whole: those bytes do not exist to be copied.
  if (src_offset < 0 || size_t(src_offset) + size_t(length) > src.contents.size())
    error("The type places %d bytes at offset %d, beyond the %d bytes of the value.", length, src_offset,
          src.contents.size());
  // Unlike a bad source range, which a type can cause, a bad destination range is the caller's
  // mistake and so an internal error.
  if (dst_offset < 0 || size_t(dst_offset) + size_t(length) > dst.contents.size())
    internal_error(__FILE__, __LINE__, "dst_offset + length <= dst length");
  std::memcpy(dst.contents.data() + dst_offset, src.contents.data() + src_offset, size_t(length));
  const int src_bits = 8 * src_offset, bits = 8 * length;
  for (const bit_range &r : src.unavailable)
    if (overlaps(src_bits, bits, r.offset, r.length)) {
      // Clips each source range to the copied span and moves it to the destination. Copying 4
      // bytes from offset 4 to offset 0 with source bits 40-48 unavailable marks destination bits
      // 8-16.
      const int start = std::max(r.offset, src_bits), end = std::min(r.offset + r.length, src_bits + bits);
      mark_value_bits_unavailable(dst, 8 * dst_offset + start - src_bits, end - start);
    }
}

// The fetching form of value_contents_copy_raw. A source already marked optimized out makes
// check_contents throw before anything is copied.
void value_contents_copy(value &dst, int dst_offset, value &src, int src_offset, int length) {
  if (src.optimized_out) check_contents(src);
  if (src.lazy) value_fetch_lazy(src);
  allocate_value_contents(src);
  value_contents_copy_raw(dst, dst_offset, src, src_offset, length);
}

// Compares the values' own types, not their enclosing ones. Different lengths answer false without
// a fetch; otherwise optimized-out or unavailable contents throw.
bool value_contents_equal(value &a, value &b) {
  const size_t length = check_typedef(a.type)->length;
  if (length != check_typedef(b.type)->length) return false;
  const auto ca = value_contents(a), cb = value_contents(b);
  return std::memcmp(ca.data(), cb.data(), length) == 0;
}

// A lazy value is copied without being read, and the copy then fetches for itself. The closure is
// duplicated through its own copy method, while the parent is shared.
value_ref_ptr value_copy(const value &v) {
  value_ref_ptr copy = allocate_value_lazy(v.enclosing_type);
  copy->type = v.type;
  copy->lval = v.lval;
  copy->address = v.address;
  copy->var = v.var;
  copy->computed_funcs = v.computed_funcs;
  if (v.computed_closure) copy->computed_closure = v.computed_closure->copy();
  copy->offset = v.offset;
  copy->bitpos = v.bitpos;
  copy->bitsize = v.bitsize;
  copy->frame_id_of_register = v.frame_id_of_register;
  copy->regnum = v.regnum;
  copy->lazy = v.lazy;
  copy->optimized_out = v.optimized_out;
  copy->modifiable = v.modifiable;
  copy->embedded_offset = v.embedded_offset;
  copy->pointed_to_offset = v.pointed_to_offset;
  copy->unavailable = v.unavailable;
  copy->parent = v.parent;
  if (!v.lazy) {
    copy->contents = v.contents;
    allocate_value_contents(*copy);
  }
  return copy;
}

// Returns V itself when it already has no location, so the result is not always a fresh object.
// Otherwise the bytes are fetched and checked, which may throw.
value_ref_ptr value_non_lval(value &v) {
  if (v.lval == not_lval) return value_ref_ptr(&v);
  value_ref_ptr result = allocate_value(v.enclosing_type);
  const auto all = value_contents_all(v);
  std::copy(all.begin(), all.end(), result->contents.begin());
  result->type = v.type;
  result->embedded_offset = v.embedded_offset;
  result->pointed_to_offset = v.pointed_to_offset;
  return result;
}

// Copies where the whole lives, marking a part of a convenience variable as a component. The
// component's offset and bit position are left untouched.
void set_value_component_location(value &component, const value &whole) {
  component.lval = whole.lval == lval_internalvar ? lval_internalvar_component : whole.lval;
  component.address = whole.address;
  component.var = whole.var;
  component.computed_funcs = whole.computed_funcs;
  component.computed_closure = whole.computed_closure ? whole.computed_closure->copy() : nullptr;
}

} // namespace vesk

namespace vesk {
namespace {

std::vector<value_ref_ptr> &value_chain() {
  static std::vector<value_ref_ptr> chain;
  return chain;
}

/// Values are kept only while a mark is open: with none, nobody would release them.
int &open_marks() {
  static int count = 0;
  return count;
}

} // namespace

// The raw pointer does not own the value. With no mark open, the reference passed in is dropped on
// return, and the pointer is good only while another reference exists.
value *keep_on_chain(value_ref_ptr v) {
  value *raw = v.get();
  if (raw && open_marks() > 0) value_chain().push_back(std::move(v));
  return raw;
}

void free_all_values() { value_chain().clear(); }

// Remembers the chain's length, so values kept later belong to this mark. Marks nest and should
// end in reverse order of creation.
value_mark::value_mark() : at_(value_chain().size()) { ++open_marks(); }

value_mark::~value_mark() {
  --open_marks();
  // free_all_values may have emptied the chain in the meantime; without the test, resize would
  // then lengthen it with null entries.
  if (value_chain().size() > at_) value_chain().resize(at_);
}

// Hands over the values kept since the mark, newest first: a, b, c come back as c, b, a. The mark
// itself stays open until it is destroyed.
std::vector<value_ref_ptr> value_mark::release() {
  auto &chain = value_chain();
  std::vector<value_ref_ptr> released;
  for (size_t i = chain.size(); i > at_; --i) released.push_back(std::move(chain[i - 1]));
  chain.resize(std::min(chain.size(), at_));
  return released;
}

bool value_mark::any_since() const { return value_chain().size() > at_; }

} // namespace vesk
