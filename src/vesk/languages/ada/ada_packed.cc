// Packed Ada arrays and bit fields: an array type named with "___XP" and its element size in bits is decoded through
// its unpacked shadow type into an ordinary array whose field 0 bit size records the packed size; any bit field is
// extracted into a value of its own with sign extension in the target's bit order; bits are copied between buffers.
#include "vesk/arch/veskarch.h"
#include "vesk/languages/ada/ada_language.h"
#include "vesk/languages/ada/ada_types.h"
#include "vesk/languages/ada/ada_values.h"
#include "vesk/support/errors.h"
#include "vesk/target/target.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/scalar_conversion.h"

#include <cstring>
#include <string>

namespace vesk {

namespace {

type *typedef_target(type *t) {
  while (t != nullptr && t->code() == TYPE_CODE_TYPEDEF) t = t->target();
  return t;
}

/// The name that carries the packing: the type's own, else its descriptor base's.
std::string_view packed_name(type *t) {
  std::string_view name = ada_type_name(ada_check_typedef(t));
  if (name.find("___XP") == std::string_view::npos) {
    const std::string_view base_name = ada_type_name(desc_base_type(t));
    if (!base_name.empty()) name = base_name;
  }
  return name;
}

bool bits_big_endian(type *t) {
  veskarch *arch = get_type_arch(t);
  return arch == nullptr || veskarch_bits_big_endian(arch) != 0;
}

bool has_negatives(type *t) {
  switch (t->code()) {
  case TYPE_CODE_INT: return !t->is_unsigned();
  case TYPE_CODE_RANGE: return t->main_type->bounds()->low < 0;
  default: return false;
  }
}

type *packed_level(type *t, long &elt_bits, int depth) {
  t = ada_check_typedef(t);
  if (t == nullptr || t->code() != TYPE_CODE_ARRAY) return t;
  if (depth > 100) error("can't unpack array");
  type *index_type = t->fields()[0].type;
  type *index_desc = ada_find_parallel_type(t, "___XA");
  if (index_desc != nullptr && !index_desc->fields().empty()) {
    ada_fixup_array_indexes_type(index_desc);
    if (!index_desc->fields()[0].type->name().empty())
      index_type = to_fixed_range_type(index_desc->fields()[0].type, nullptr);
  }
  type *new_type = alloc_type_copy(t);
  type *new_elt_type = packed_level(ada_check_typedef(t->target()), elt_bits, depth + 1);
  create_array_type(new_type, new_elt_type, index_type);
  new_type->main_type->fields[0].bitsize = uint32_t(elt_bits);
  new_type->main_type->name = type_owned_text(new_type, ada_type_name(t));
  int64_t low, high;
  if (get_discrete_bounds(index_type, low, high) < 0) low = high = 0;
  if (high < low) {
    elt_bits = 0;
    new_type->length = 0;
  } else {
    // The bounds come from the debugging information or the program: a size no object can have is refused.
    const uint64_t count = uint64_t(high) - uint64_t(low) + 1;
    const uint64_t bits = uint64_t(elt_bits);
    if (count != 0 && bits > (8 * uint64_t(UINT32_MAX)) / count) error("object size is larger than varsize-limit");
    elt_bits = long(bits * count);
    new_type->length = uint32_t((bits * count + 7) / 8);
  }
  new_type->main_type->flag_fixed_instance = true;
  return new_type;
}

} // namespace

bool ada_is_packed_array_type(type *t) {
  if (t == nullptr) return false;
  t = ada_check_typedef(desc_base_type(t));
  return ada_type_name(t).find("___XP") != std::string_view::npos;
}

bool ada_is_constrained_packed_array_type(type *t) {
  return ada_is_packed_array_type(t) && !ada_is_array_descriptor_type(t);
}

bool ada_is_unconstrained_packed_array_type(type *t) {
  return ada_is_packed_array_type(t) && ada_is_array_descriptor_type(t);
}

long decode_packed_array_bitsize(type *t) {
  // An access to a packed array is a typedef of the descriptor, whose name holds the size.
  if (t->code() == TYPE_CODE_TYPEDEF) t = typedef_target(t);
  const std::string_view name = packed_name(t);
  if (name.empty()) return 0;
  const size_t tail = name.find("___XP");
  vesk_assert_as(tail != std::string_view::npos, "decode_packed_array_bitsize", "tail != NULL");
  const std::string digits(name.substr(tail + 5));
  long bits = 0;
  if (std::sscanf(digits.c_str(), "%ld", &bits) != 1 || bits <= 0) {
    lim_warning("could not understand bit size information on packed array");
    return 0;
  }
  return bits;
}

type *constrained_packed_array_type(type *t, long &elt_bits) { return packed_level(t, elt_bits, 0); }

type *decode_constrained_packed_array_type(type *t) {
  const std::string_view raw_name = packed_name(t);
  if (raw_name.empty()) return nullptr;
  const size_t tail = raw_name.find("___XP");
  if (tail == std::string_view::npos) return nullptr;
  type *base = desc_base_type(t);
  type *shadow = ada_find_parallel_type_with_name(base, raw_name.substr(0, tail));
  if (shadow == nullptr) {
    lim_warning("could not find bounds information on packed array");
    return nullptr;
  }
  shadow = check_typedef(shadow);
  if (shadow->code() != TYPE_CODE_ARRAY) {
    lim_warning("could not understand bounds information on packed array");
    return nullptr;
  }
  long bits = decode_packed_array_bitsize(base);
  return constrained_packed_array_type(shadow, bits);
}

value_ref_ptr decode_constrained_packed_array(value &arr0) {
  value_ref_ptr arr = ada_coerce_ref(arr0);
  // The plain dereference: fixing the target would decode the array before this does.
  if (ada_check_typedef(arr->type)->code() == TYPE_CODE_PTR) arr = value_ind(*arr);
  type *decoded = decode_constrained_packed_array_type(arr->type);
  if (decoded == nullptr) error("can't unpack array");
  if (bits_big_endian(arr->type) && ada_is_modular_type(arr->type)) {
    // A packed array without a wrapper is a modular integer, right-justified; the decoded type reads it from the
    // left.
    uint64_t mod = ada_modulus(arr->type) - 1;
    int bit_size = 0;
    for (; mod > 0; mod >>= 1) ++bit_size;
    const int bit_pos = 8 * int(check_typedef(arr->type)->length) - bit_size;
    if (bit_pos >= 0) arr = ada_value_primitive_packed_val(arr.get(), {}, bit_pos / 8, bit_pos % 8, bit_size, decoded);
  }
  return coerce_unspec_val_to_type(*arr, decoded);
}

value_ref_ptr ada_value_primitive_packed_val(value *obj, std::span<const uint8_t> contents, long offset, int bit_offset,
                                             int bit_size, type *t) {
  const bool big = bits_big_endian(t);
  t = ada_check_typedef(t);
  if (bit_offset < 0 || bit_size < 0 || offset < 0) error("bit field lies outside its object");
  const size_t len = (size_t(bit_size) + size_t(bit_offset) + 7) / 8;
  value_ref_ptr v;
  std::vector<uint8_t> read;
  std::span<const uint8_t> bytes;
  if (obj == nullptr) {
    v = allocate_value(t);
    v->bitsize = bit_size;
    if (contents.data() == nullptr || size_t(offset) > contents.size() || contents.size() - size_t(offset) < len)
      error("bit field lies outside its object");
    bytes = contents.subspan(size_t(offset), len);
  } else if (obj->lval == lval_memory && obj->lazy) {
    v = value_at(t, value_address(*obj));
    read.resize(len);
    read_memory(value_address(*v) + CORE_ADDR(offset), read.data(), len);
    bytes = read;
  } else {
    v = allocate_value(t);
    const std::span<const uint8_t> source = value_contents(*obj);
    if (size_t(offset) > source.size() || source.size() - size_t(offset) < len)
      error("bit field lies outside its object");
    bytes = source.subspan(size_t(offset), len);
  }
  if (obj != nullptr) {
    long new_offset = offset;
    set_value_component_location(*v, *obj);
    v->bitpos = bit_offset + obj->bitpos;
    v->bitsize = bit_size;
    if (v->bitpos >= 8) {
      ++new_offset;
      v->bitpos -= 8;
    }
    v->offset = int(new_offset);
    // The parent is where an assignment writes the field back.
    v->parent = value_ref_ptr(obj);
  }
  v->lazy = false;
  const std::span<uint8_t> unpacked = value_contents_raw(*v);
  const int length = int(unpacked.size());
  if (bit_size == 0) {
    std::memset(unpacked.data(), 0, unpacked.size());
    return v;
  }
  // Source bytes are taken least significant first and accumulated into target bytes, sign bits filling above.
  int src, targ, ntarg = length, unused_ls, accum_size;
  const int delta = big ? -1 : 1;
  uint8_t sign = 0;
  if (big) {
    src = int(len) - 1;
    if (has_negatives(t) && ((bytes[0] << bit_offset) & 0x80)) sign = 0xff;
    unused_ls = (8 - (bit_size + bit_offset) % 8) % 8;
    switch (t->code()) {
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_UNION:
    case TYPE_CODE_STRUCT:
      // Aggregates are byte aligned, in the first bytes of the result.
      accum_size = (8 - bit_size % 8) % 8;
      targ = (bit_size + 7) / 8 - 1;
      ntarg = targ + 1;
      break;
    default:
      accum_size = 0;
      targ = length - 1;
      break;
    }
  } else {
    const int sign_bit_offset = (bit_size + bit_offset - 1) % 8;
    src = targ = 0;
    unused_ls = bit_offset;
    accum_size = 0;
    if (has_negatives(t) && (bytes[len - 1] & (1 << sign_bit_offset))) sign = 0xff;
  }
  // A field wider than its type keeps only the bytes the type has.
  auto store = [&](unsigned byte) {
    if (targ >= 0 && targ < length && ntarg > 0) unpacked[size_t(targ)] = uint8_t(byte);
  };
  uint64_t accum = 0;
  int src_bits_left = bit_size;
  for (size_t nsrc = len; nsrc > 0; --nsrc) {
    const unsigned unused_ms_mask = (1u << (src_bits_left >= 8 ? 8 : src_bits_left)) - 1;
    const unsigned sign_mask = sign & ~unused_ms_mask;
    accum |= uint64_t(((unsigned(bytes[size_t(src)]) >> unused_ls) & unused_ms_mask) | sign_mask) << accum_size;
    accum_size += 8 - unused_ls;
    if (accum_size >= 8) {
      store(unsigned(accum & 0xff));
      accum_size -= 8;
      accum >>= 8;
      --ntarg;
      targ += delta;
    }
    src_bits_left -= 8 - unused_ls;
    unused_ls = 0;
    src += delta;
  }
  for (; ntarg > 0; --ntarg) {
    accum |= uint64_t(sign) << accum_size;
    store(unsigned(accum & 0xff));
    accum_size = accum_size >= 8 ? accum_size - 8 : 0;
    accum >>= 8;
    targ += delta;
  }
  return v;
}

value_ref_ptr ada_value_primitive_field(value &arg1, int offset, int fieldno, type *arg_type) {
  arg_type = ada_check_typedef(arg_type);
  const field &f = arg_type->fields()[size_t(fieldno)];
  if (f.bitsize != 0)
    return ada_value_primitive_packed_val(&arg1, {}, offset + f.loc.bitpos / 8, f.loc.bitpos % 8, int(f.bitsize),
                                          f.type);
  return value_primitive_field(arg1, offset, fieldno, arg_type);
}

void move_bits(std::span<uint8_t> target, int targ_offset, std::span<const uint8_t> source, int src_offset, int n,
               bool bits_big_endian) {
  if (n <= 0) return;
  vesk_assert((size_t(targ_offset) + size_t(n) + 7) / 8 <= target.size());
  vesk_assert((size_t(src_offset) + size_t(n) + 7) / 8 <= source.size());
  // Bit by bit: only the bytes that hold bits to move are read, and only those that receive bits are written.
  for (int i = 0; i < n; ++i) {
    const size_t s = size_t(src_offset + i), d = size_t(targ_offset + i);
    const int s_shift = bits_big_endian ? 7 - int(s % 8) : int(s % 8);
    const int d_shift = bits_big_endian ? 7 - int(d % 8) : int(d % 8);
    const unsigned bit = (source[s / 8] >> s_shift) & 1u;
    target[d / 8] = uint8_t((target[d / 8] & ~(1u << d_shift)) | (bit << d_shift));
  }
}

} // namespace vesk
