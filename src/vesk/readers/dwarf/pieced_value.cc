#include "vesk/readers/dwarf/pieced_value.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/bit_copy.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/objfile.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/register_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <functional>

namespace vesk {
namespace {

/// The pieces of one pieced value, copied with the value.
class piece_closure final : public lval_closure {
public:
  piece_closure(dwarf2_per_cu_data &per_cu, std::vector<dwarf_expr_piece> pieces, int addr_size)
      : per_cu(&per_cu), pieces(std::move(pieces)), addr_size(addr_size) {}
  std::unique_ptr<lval_closure> copy() const override { return std::make_unique<piece_closure>(*this); }

  dwarf2_per_cu_data *per_cu;
  std::vector<dwarf_expr_piece> pieces;
  int addr_size;
};

const piece_closure &closure_of(const value &v) { return static_cast<const piece_closure &>(*v.computed_closure); }

/// One piece's share of a transfer: `bits` bits from `piece_bit` of the piece to `value_bit` of the value.
struct piece_part {
  const dwarf_expr_piece &piece;
  uint64_t piece_bit, value_bit, bits;
};

/// Walks the pieces over the value's bits [skip, skip + length), calling `each` for each part; stops when it
/// returns false.
void walk_pieces(const std::vector<dwarf_expr_piece> &pieces, uint64_t skip, uint64_t length,
                 const std::function<bool(const piece_part &)> &each) {
  uint64_t offset = 0;
  for (const dwarf_expr_piece &piece : pieces) {
    if (offset >= length) break;
    uint64_t size = piece.size;
    if (skip >= size) {
      skip -= size;
      continue;
    }
    const uint64_t piece_bit = skip;
    size -= skip;
    skip = 0;
    size = std::min(size, length - offset);
    if (!each({piece, piece_bit, offset, size})) return;
    offset += size;
  }
}

/// The bits to skip and the bits to move for a value: its own offset, and for a bit-field its position and size.
std::pair<uint64_t, uint64_t> extent_of(const value &v) {
  uint64_t skip = 8 * uint64_t(v.offset), length = 8 * uint64_t(check_typedef(v.type)->length);
  if (v.bitsize) {
    skip += uint64_t(v.bitpos);
    length = uint64_t(v.bitsize);
  }
  return {skip, length};
}

orx_endian veskarch_byte_order_of(const value &v) {
  veskarch *arch = get_type_arch(v.type);
  return arch ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG;
}

bool bits_big_endian(const value &v) {
  veskarch *arch = get_type_arch(v.type);
  return arch ? veskarch_bits_big_endian(arch) != 0 : true;
}

struct register_place {
  int regnum;
  uint64_t byte, bit;
  size_t bytes;
};

/// Where part of a register piece lies in its register.
register_place register_place_of(frame_info *frame, const piece_part &part, const char *what) {
  veskarch *arch = get_frame_arch(frame);
  int regnum = veskarch_dwarf2_reg_to_regnum(arch, part.piece.regno);
  if (regnum < 0 || regnum >= veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch))
    error("%s %s", what, paddress(arch, CORE_ADDR(part.piece.regno)));
  // The register where a piece placed in `regnum` lives at the frame's pc, as for a variable in one register: a
  // function without a register window of its own keeps what the information places in an in register in the out
  // register of that number.
  if (const value_ref_ptr in_place = value_from_register(register_type(arch, regnum), regnum, frame);
      in_place->lval == lval_register && in_place->regnum >= 0)
    regnum = in_place->regnum;
  const size_t register_bytes = size_t(register_size(arch, regnum));
  const uint64_t first = register_piece_bit_offset(part.piece.size, part.piece.offset, register_bytes,
                                                   veskarch_byte_order(arch) == ORX_ENDIAN_BIG) +
                         part.piece_bit;
  return {regnum, first / 8, first % 8, size_t((first % 8 + part.bits + 7) / 8)};
}

struct memory_place {
  CORE_ADDR address;
  uint64_t bit;
  size_t bytes;
};

/// Where part of a memory piece lies: a bit piece of memory starts its own offset into the bytes at its address.
memory_place memory_place_of(const piece_part &part) {
  const uint64_t first = part.piece.offset + part.piece_bit;
  return {part.piece.mem.addr + first / 8, first % 8, size_t((first % 8 + part.bits + 7) / 8)};
}

class pieced_value_funcs final : public lval_funcs {
public:
  void read(value &v) const override;
  void write(value &target, const value &source) const override;
  bool check_validity(const value &v, int bit_offset, int bit_length) const override {
    return check(
        v, bit_offset, bit_length,
        [](const dwarf_expr_piece &p) {
          return p.location == DWARF_VALUE_OPTIMIZED_OUT || p.location == DWARF_VALUE_IMPLICIT_POINTER;
        },
        true);
  }
  bool check_any_valid(const value &v) const override {
    return !check(
        v, 0, int(8 * check_typedef(v.type)->length),
        [](const dwarf_expr_piece &p) {
          return p.location != DWARF_VALUE_OPTIMIZED_OUT && p.location != DWARF_VALUE_IMPLICIT_POINTER;
        },
        true);
  }
  bool check_synthetic_pointer(const value &v, int bit_offset, int bit_length) const override {
    return check(
        v, bit_offset, bit_length, [](const dwarf_expr_piece &p) { return p.location != DWARF_VALUE_IMPLICIT_POINTER; },
        true);
  }
  value *indirect(value &pointer) const override;

private:
  /// The default answer, unless some overlapping piece is `decisive`, which gives the other one.
  static bool check(const value &v, int bit_offset, int bit_length,
                    const std::function<bool(const dwarf_expr_piece &)> &decisive, bool default_answer) {
    if (bit_length <= 0) return default_answer;
    uint64_t skip = 8 * uint64_t(v.offset) + uint64_t(bit_offset) + (v.bitsize ? uint64_t(v.bitpos) : 0);
    bool answer = default_answer;
    walk_pieces(closure_of(v).pieces, skip, uint64_t(bit_length), [&](const piece_part &part) {
      if (!decisive(part.piece)) return true;
      answer = !default_answer;
      return false;
    });
    return answer;
  }
};

void pieced_value_funcs::read(value &v) const {
  if (v.enclosing_type && v.enclosing_type != v.type)
    internal_error(__FILE__, __LINE__, "Should not be able to create a lazy value with an enclosing type");
  const piece_closure &c = closure_of(v);
  frame_info *frame = frame_find_by_id(v.frame_id_of_register);
  const bool big = bits_big_endian(v);
  uint8_t *contents = value_contents_raw(v).data();
  const auto [skip, length] = extent_of(v);
  std::vector<uint8_t> buffer;
  walk_pieces(c.pieces, skip, length, [&](const piece_part &part) {
    uint64_t source_bit = 0;
    uint64_t bits = part.bits;
    const dwarf_expr_piece &p = part.piece;
    switch (p.location) {
    case DWARF_VALUE_REGISTER: {
      if (frame == nullptr) {
        v.optimized_out = true;
        return true;
      }
      const register_place place = register_place_of(frame, part, "Unable to access DWARF register number");
      buffer.assign(place.bytes, 0);
      source_bit = place.bit;
      bool optimized = false, unavailable = false;
      if (!get_frame_register_bytes(frame, place.regnum, place.byte, buffer, optimized, unavailable)) {
        std::fill(buffer.begin(), buffer.end(), 0);
        if (optimized) v.optimized_out = true;
        if (unavailable) mark_value_bits_unavailable(v, int(part.value_bit), int(part.bits));
      }
      break;
    }
    case DWARF_VALUE_MEMORY: {
      const memory_place place = memory_place_of(part);
      buffer.assign(place.bytes, 0);
      source_bit = place.bit;
      read_memory(place.address, buffer.data(), place.bytes);
      break;
    }
    case DWARF_VALUE_STACK:
    case DWARF_VALUE_LITERAL: {
      // Only the bytes the stack value or the block holds; the rest of the piece reads as zeros. A piece smaller
      // than its stack value is, like one of a register, the value's low-order part.
      std::span<const uint8_t> source = p.literal;
      uint64_t first_bit = part.piece_bit;
      if (p.location == DWARF_VALUE_STACK) {
        source = value_contents_all(*p.value);
        first_bit +=
            register_piece_bit_offset(p.size, p.offset, source.size(), veskarch_byte_order_of(v) == ORX_ENDIAN_BIG);
      } else {
        first_bit += p.offset;
      }
      const uint64_t start = first_bit / 8;
      source_bit = first_bit % 8;
      if (start >= source.size()) return true;
      const size_t wanted = size_t((source_bit + part.bits + 7) / 8);
      const size_t available = std::min(wanted, size_t(source.size() - start));
      buffer.assign(wanted, 0);
      std::copy_n(source.begin() + ptrdiff_t(start), available, buffer.begin());
      bits = std::min<uint64_t>(bits, 8 * available - source_bit);
      break;
    }
    case DWARF_VALUE_IMPLICIT_POINTER: return true;
    case DWARF_VALUE_OPTIMIZED_OUT: v.optimized_out = true; return true;
    default: internal_error(__FILE__, __LINE__, "invalid location type");
    }
    copy_bitwise(contents, size_t(part.value_bit), buffer.data(), size_t(source_bit), size_t(bits), big);
    return true;
  });
}

void pieced_value_funcs::write(value &target, const value &source) const {
  frame_info *frame = frame_find_by_id(target.frame_id_of_register);
  if (frame == nullptr) {
    target.optimized_out = true;
    return;
  }
  const piece_closure &c = closure_of(target);
  const bool big = bits_big_endian(target);
  const uint8_t *from = value_contents_for_printing_const(source).data();
  const auto [skip, length] = extent_of(target);
  // A part that the program computes or holds as a constant has no storage to write to; such an assignment is
  // refused before anything is written, so that the object is not left half assigned.
  walk_pieces(c.pieces, skip, length, [](const piece_part &part) {
    const dwarf_value_location where = part.piece.location;
    if (where == DWARF_VALUE_STACK || where == DWARF_VALUE_LITERAL || where == DWARF_VALUE_IMPLICIT_POINTER)
      error("Left operand of assignment is not a modifiable lvalue.");
    return true;
  });
  std::vector<uint8_t> buffer;
  walk_pieces(c.pieces, skip, length, [&](const piece_part &part) {
    const dwarf_expr_piece &p = part.piece;
    switch (p.location) {
    case DWARF_VALUE_REGISTER: {
      const register_place place = register_place_of(frame, part, "Unable to write to DWARF register number");
      buffer.assign(place.bytes, 0);
      if (place.bit != 0 || part.value_bit % 8 != 0 || part.bits % 8 != 0) {
        bool optimized = false, unavailable = false;
        if (!get_frame_register_bytes(frame, place.regnum, place.byte, buffer, optimized, unavailable)) {
          if (optimized)
            throw_error(OPTIMIZED_OUT_ERROR,
                        "Can't do read-modify-write to update bitfield; containing word has been optimized out");
          throw_error(NOT_AVAILABLE_ERROR,
                      "Can't do read-modify-write to update bitfield; containing word is unavailable");
        }
      }
      copy_bitwise(buffer.data(), size_t(place.bit), from, size_t(part.value_bit), size_t(part.bits), big);
      put_frame_register_bytes(frame, place.regnum, place.byte, buffer);
      break;
    }
    case DWARF_VALUE_MEMORY: {
      const auto [address, bit, bytes] = memory_place_of(part);
      buffer.assign(bytes, 0);
      if (bit != 0 || part.value_bit % 8 != 0 || part.bits % 8 != 0) {
        // Only the first and the last byte keep bits of their own; those between are wholly overwritten.
        read_memory(address, buffer.data(), 1);
        if (bytes > 1) read_memory(address + bytes - 1, buffer.data() + bytes - 1, 1);
      }
      copy_bitwise(buffer.data(), size_t(bit), from, size_t(part.value_bit), size_t(part.bits), big);
      if (!target_write_memory(address, buffer.data(), bytes))
        throw_error(MEMORY_ERROR, "Cannot access memory at address %s", paddress(get_frame_arch(frame), address));
      break;
    }
    default: target.optimized_out = true; break;
    }
    return true;
  });
}

value *pieced_value_funcs::indirect(value &pointer) const {
  type *t = check_typedef(pointer.type);
  if (t->code() != TYPE_CODE_PTR) return nullptr;
  const piece_closure &c = closure_of(pointer);
  const auto [skip, length] = extent_of(pointer);
  const dwarf_expr_piece *found = nullptr;
  bool covers = false;
  walk_pieces(c.pieces, skip, length, [&](const piece_part &part) {
    found = &part.piece;
    covers = part.bits == length;
    return false;
  });
  if (found == nullptr || found->location != DWARF_VALUE_IMPLICIT_POINTER) return nullptr;
  if (!covers) error("Invalid use of DW_OP_GNU_implicit_pointer");
  frame_info *frame = get_selected_frame("No frame selected.");

  // Arithmetic on a synthetic pointer moves the offset into the object it points to.
  const size_t width = t->length;
  int64_t offset =
      int64_t(extract_unsigned_integer(value_contents_for_printing(pointer).data(), width, type_byte_order(t)));
  if (width < 8 && (uint64_t(offset) >> (8 * width - 1)) & 1) offset |= int64_t(~uint64_t(0) << (8 * width));
  offset += found->ptr.offset;

  type *target = t->target();
  dwarf2_per_cu_data &per_cu = *c.per_cu;
  const dwarf2_locexpr_baton location =
      dwarf2_fetch_die_loc_sect_off(found->ptr.die, per_cu, [&] { return get_frame_address_in_block(frame); });
  value_ref_ptr result;
  if (!location.data.empty()) {
    result = dwarf2_evaluate_loc_desc_full(target, frame, location.data, *location.per_cu, offset);
  } else {
    objalloc scratch;
    const auto bytes = dwarf2_fetch_constant_bytes(found->ptr.die, per_cu, scratch);
    if (bytes.data() == nullptr) {
      result = allocate_optimized_out_value(target);
    } else {
      const size_t target_length = check_typedef(target)->length;
      if (offset < 0 || size_t(offset) + target_length > bytes.size())
        error("access outside bounds of object referenced via synthetic pointer");
      result = value_from_contents(target, bytes.data() + offset);
    }
  }
  value *raw = result.get();
  ++raw->reference_count;
  result = value_ref_ptr();
  --raw->reference_count;
  return raw;
}

const pieced_value_funcs &pieced_funcs() {
  static const pieced_value_funcs funcs;
  return funcs;
}

} // namespace

size_t register_piece_bit_offset(size_t piece_bits, size_t piece_offset, size_t register_bytes, bool big_endian) {
  // The offset of a bit piece counts from the register's least significant bit.
  if (!big_endian) return piece_offset;
  const size_t register_bits = 8 * register_bytes;
  if (piece_bits + piece_offset >= register_bits) return 0;
  return register_bits - piece_bits - piece_offset;
}

value_ref_ptr make_pieced_value(struct type *t, frame_info *frame, dwarf2_per_cu_data &per_cu,
                                std::vector<dwarf_expr_piece> pieces, int addr_size, LONGEST byte_offset) {
  value_ref_ptr v = allocate_computed_value(t, &pieced_funcs(),
                                            std::make_unique<piece_closure>(per_cu, std::move(pieces), addr_size));
  v->frame_id_of_register = frame ? get_frame_id(frame) : null_frame_id;
  v->offset = int(byte_offset);
  return v;
}

} // namespace vesk
