/*
 * Walks DWARF location lists to answer three questions: which expression applies at a pc, which
 * ranges the list covers, and where the next range begins after a pc. Each public search is a
 * visitor run by one walker, which picks the decoder for the list's form, keeps the running base
 * address and takes the length and expression that follow a range. The decoders read addresses
 * alone and report damage as a kind, which the walker turns into an error. Expressions are handed
 * out as subspans of the caller's list, so its bytes must outlive them.
 */
#include "vesk/readers/dwarf/location_list.h"

#include "vesk/readers/dwarf/expression.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/values/target_integer.h"

#include <optional>

namespace vesk {
namespace {

/// The address whose low `addr_size` bytes are all ones.
uint64_t address_mask(int addr_size) { return addr_size >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * addr_size)) - 1; }

uint64_t read_address(std::span<const uint8_t> list, size_t position, const location_list_form &form) {
  const size_t size = size_t(form.addr_size);
  return form.sign_extend ? uint64_t(extract_signed_integer(list.data() + position, size, form.byte_order))
                          : extract_unsigned_integer(list.data() + position, size, form.byte_order);
}

[[noreturn]] void corrupted() { error("dwarf2_find_location_expression: Corrupted DWARF expression."); }

} // namespace

debug_loc_entry decode_debug_loc_addresses(std::span<const uint8_t> list, size_t position,
                                           const location_list_form &form) {
  const size_t size = size_t(form.addr_size);
  // The position is compared first because the subtraction is unsigned: past the end it would wrap
  // to a huge count and let the read through.
  if (position > list.size() || list.size() - position < 2 * size) return {DEBUG_LOC_BUFFER_OVERFLOW};
  const uint64_t low = read_address(list, position, form), high = read_address(list, position + size, form);
  const size_t next = position + 2 * size;
  const uint64_t mask = address_mask(form.addr_size);
  // Masking makes the marker match whether or not addresses are sign-extended: with 4-byte
  // addresses, 0xffffffff and 0xffffffffffffffff both give 0xffffffff. The new base is then in
  // `high`.
  if ((low & mask) == mask) return {DEBUG_LOC_BASE_ADDRESS, low, high, next};
  if (low == 0 && high == 0) return {DEBUG_LOC_END_OF_LIST, 0, 0, next};
  return {DEBUG_LOC_START_END, low, high, next};
}

debug_loc_entry decode_debug_loc_dwo_addresses(std::span<const uint8_t> list, size_t position,
                                               const location_list_form &form) {
  if (position >= list.size()) return {DEBUG_LOC_BUFFER_OVERFLOW};
  const uint8_t kind = list[position++];
  debug_loc_entry entry{DEBUG_LOC_BUFFER_OVERFLOW};
  // Reads one ULEB128 and advances `position`, or gives nothing when the read fails. Without an
  // `addr_index` callback the number itself serves as the address. The callback runs outside the
  // catch, so its own errors reach the caller.
  auto index = [&]() -> std::optional<CORE_ADDR> {
    std::optional<CORE_ADDR> address;
    if (!catch_exception(RETURN_MASK_ERROR, [&] {
          const auto read = safe_read_uleb128(list, position);
          position = read.next;
          address = read.value;
        }))
      return form.addr_index ? form.addr_index(*address) : *address;
    return std::nullopt;
  };
  switch (kind) {
  case 0: return {DEBUG_LOC_END_OF_LIST, 0, 0, position};
  case 1: {
    const auto base = index();
    if (!base) return entry;
    return {DEBUG_LOC_BASE_ADDRESS, 0, *base, position};
  }
  case 2: {
    const auto low = index();
    // Both reads move `position`, so the second is tried only once the first has succeeded.
    const auto high = low ? index() : std::nullopt;
    if (!high) return entry;
    return {DEBUG_LOC_START_END, *low, *high, position};
  }
  case 3: {
    const auto low = index();
    if (!low || list.size() - position < 4) return entry;
    const uint64_t length = extract_unsigned_integer(list.data() + position, 4, form.byte_order);
    // The length becomes an exclusive end: start 0x1000 with length 0x20 gives [0x1000, 0x1020),
    // so the walker can treat this kind like a start and end pair.
    return {DEBUG_LOC_START_LENGTH, *low, *low + length, position + 4};
  }
  default: return {DEBUG_LOC_INVALID_ENTRY};
  }
}

namespace {

/// Calls `visit(low, high, expression)` for each entry of the list in order, until it returns true.
template <typename Visitor>
void for_each_entry(std::span<const uint8_t> list, const location_list_form &form, Visitor visit) {
  // The base holds relocated addresses. With a unit base of 0x1000 and a text offset of 0x400, an
  // entry 0x10 to 0x20 covers [0x1410, 0x1420).
  CORE_ADDR base = form.base_address + form.text_offset;
  size_t position = 0;
  for (;;) {
    const debug_loc_entry entry = form.from_dwo ? decode_debug_loc_dwo_addresses(list, position, form)
                                                : decode_debug_loc_addresses(list, position, form);
    position = entry.next;
    switch (entry.kind) {
    case DEBUG_LOC_END_OF_LIST: return;
    // A base entry carries no length or expression, so the walk goes straight to the next entry.
    case DEBUG_LOC_BASE_ADDRESS: base = entry.high + form.text_offset; continue;
    case DEBUG_LOC_START_END:
    case DEBUG_LOC_START_LENGTH: break;
    case DEBUG_LOC_BUFFER_OVERFLOW:
    case DEBUG_LOC_INVALID_ENTRY: corrupted();
    default: internal_error(__FILE__, __LINE__, "bad debug_loc_kind");
    }
    CORE_ADDR low = entry.low, high = entry.high;
    // Split units take their addresses from `.debug_addr`, which holds them whole.
    if (!form.from_dwo) {
      low += base;
      high += base;
    }
    if (list.size() - position < 2) corrupted();
    const size_t length = size_t(extract_unsigned_integer(list.data() + position, 2, form.byte_order));
    position += 2;
    if (length > list.size() - position) {
      complaint(symfile_complaints(), "dwarf2_find_location_expression: Corrupted DWARF expression.");
      // Entries visited before the damaged one keep their effect, so a caller collecting ranges
      // still gets those.
      return;
    }
    if (visit(low, high, list.subspan(position, length))) return;
    position += length;
  }
}

} // namespace

std::span<const uint8_t> dwarf2_find_location_expression(std::span<const uint8_t> list, const location_list_form &form,
                                                         CORE_ADDR pc) {
  std::span<const uint8_t> found;
  for_each_entry(list, form, [&](CORE_ADDR low, CORE_ADDR high, std::span<const uint8_t> expression) {
    // An empty range at the function's entry is the function-entry record of the list.
    if (low == high && pc == low) {
      // Such a record is skipped unless the callback confirms the entry; with no callback set it
      // never matches.
      if (!form.is_function_entry || !form.is_function_entry(pc)) return false;
    } else if (!(low <= pc && pc < high)) {
      return false;
    }
    found = expression;
    return true;
  });
  return found;
}

std::vector<std::pair<CORE_ADDR, CORE_ADDR>> dwarf2_location_ranges(std::span<const uint8_t> list,
                                                                    const location_list_form &form) {
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> ranges;
  for_each_entry(list, form, [&](CORE_ADDR low, CORE_ADDR high, std::span<const uint8_t>) {
    // Returning false keeps the walk going to the end of the list.
    if (low < high) ranges.emplace_back(low, high);
    return false;
  });
  return ranges;
}

std::optional<CORE_ADDR> dwarf2_next_location_start(std::span<const uint8_t> list, const location_list_form &form,
                                                    CORE_ADDR pc) {
  std::optional<CORE_ADDR> next;
  for_each_entry(list, form, [&](CORE_ADDR low, CORE_ADDR high, std::span<const uint8_t>) {
    // The list need not be sorted, so the minimum is kept: for pc 0x105 and starts 0x120 then
    // 0x110, the answer moves from 0x120 to 0x110.
    if (low > pc && low < high && (!next || low < *next)) next = low;
    return false;
  });
  return next;
}

} // namespace vesk
