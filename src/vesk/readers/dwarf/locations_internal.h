// What the files of the DWARF locations share: how a location list is written, where a variable's entry places it,
// the simple places an expression gives, and the rules that tell where a parameter is read before the function's
// body has moved it from where it arrived.
#pragma once

#include "vesk/readers/dwarf/location_list.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/support/byte_order.h"
#include "vesk/support/core_addr.h"
#include "vesk/symbols/symbol.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vesk {

class frame_info;

/// The byte order of the architecture of the unit's file; big-endian when it has none.
orx_endian objfile_byte_order(dwarf2_per_cu_data &per_cu);

/// How the list's unit writes it.
location_list_form list_form(const dwarf2_loclist_baton &baton);

/// The place that `expression` alone gives a variable of `function` at `pc`: a register, or memory at a register
/// plus an offset, the frame base counting as the register it names.
std::optional<dwarf_simple_location> simple_location(std::span<const uint8_t> expression, const symbol &function,
                                                     CORE_ADDR pc);

/// Where a variable's entry places it: by one expression for its whole scope, or by a list of expressions that each
/// hold over a range of addresses.
struct variable_location {
  const dwarf2_loclist_baton *list = nullptr;
  std::span<const uint8_t> everywhere;
  dwarf2_per_cu_data *per_cu = nullptr;

  /// The expression that applies at `pc`; empty where none does.
  std::span<const uint8_t> at(CORE_ADDR pc) const {
    return list != nullptr ? dwarf2_find_location_expression(*list, pc) : everywhere;
  }
};

// Where a parameter is read at a frame that stands before its function's body, and the places that may not yet, or
// no longer, hold what arrived.
value_ref_ptr parameter_before_body(const symbol &sym, const variable_location &where, frame_info *frame);
/// The copy that `v`, the value of the parameter `sym` as its location gives it in `frame`, stands for where that
/// location is the word of the caller's frame in which the parameter arrives as the address of a copy: a compiler
/// names that word for a structure passed there. Null for any other value.
value_ref_ptr copy_through_argument_word(const symbol &sym, frame_info *frame, const value &v);
bool register_narrower_than_value(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame);
std::vector<uint8_t> arrival_words_in_order(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame);
bool register_filled_before_body(std::span<const uint8_t> expression, frame_info *frame);
bool sum_before_body(std::span<const uint8_t> expression, frame_info *frame);
bool frame_word_before_body(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame);
/// Whether the parameter `sym`, which `where` places in one register for the whole of its function, is no longer
/// in that register at the frame's pc: the code names the register otherwise (a frameless function's in register
/// is its out register) and has written it on every way from the start of the body, where what arrived stood.
bool parameter_register_written_since_body(const symbol &sym, const variable_location &where,
                                           std::span<const uint8_t> expression, frame_info *frame);
/// Whether the caller of `frame` passed the parameter `sym`, which arrives in registers, no value: its code on the
/// way into the call leaves them as a call before it left them.
bool argument_left_unpassed(const symbol &sym, frame_info *frame);
bool listed_before_its_delay_slot(const variable_location &where, std::span<const uint8_t> expression,
                                  frame_info *frame, CORE_ADDR pc);
/// A parameter that `expression` places at `pc` in a frame word that the delay slot of the first transfer of control
/// from there (or `pc`, a slot) stores from a register, the whole value, and that the location names past the slot
/// too: read in that register, where it is until the slot runs, at whatever point of the function. Null otherwise.
value_ref_ptr parameter_stored_in_delay_slot(const symbol &sym, const variable_location &where,
                                             std::span<const uint8_t> expression, frame_info *frame, CORE_ADDR pc);

/// The expression of the list `where` that places an argument of an inlined copy where the list next begins past
/// `pc`, where control enters the copy and the list gives it no place: the compiler begins an argument's list now and
/// then one or two instructions into the copy, though the caller has put the value in place before. It holds at `pc`
/// where the straight code from there writes none of its registers. Empty otherwise.
std::span<const uint8_t> argument_listed_from_later(const variable_location &where, frame_info *frame, CORE_ADDR pc);
/// An argument of an inlined copy that `expression` places at `pc`, the frame's pc where control enters the copy,
/// in a register that only the delay slot of the first transfer of control from there fills, and that its location
/// names past the slot too: the compiler fills delay slots after it has placed its locations. Read as the slot's load
/// will give it (an argument loaded from the caller's array), else optimized out: the register still holds something
/// else. Null where the register holds the value already.
value_ref_ptr value_filled_in_delay_slot(const symbol &sym, const variable_location &where,
                                         std::span<const uint8_t> expression, frame_info *frame, CORE_ADDR pc);

} // namespace vesk
