#include "vesk/sparc/sparc_calls.h"

#include "vesk/arch/regcache.h"
#include "vesk/arch/struct_return.h"
#include "vesk/frames/frame.h"
#include "vesk/languages/type_printing.h"
#include "vesk/sparc/sparc_tdep.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/casts.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"
#include "vesk/values/value.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vesk {
namespace {

/// The register window save area that every frame keeps at its stack pointer: 16 words.
constexpr CORE_ADDR window_save_area = 16 * 4;
/// The out registers that carry the first six parameter words.
constexpr int register_parameter_words = 6;
/// The most parameter words a call has: the offset of the last from the stack pointer, past the register window's
/// save area and the struct-return word, is one that a frame offset holds. A type whose length gives more (a
/// damaged one) puts its parameter beyond any frame.
constexpr int64_t max_parameter_words = INT32_MAX / 4 - 16 - 1;

bool length_in(const type *t, std::initializer_list<unsigned> lengths) {
  return std::find(lengths.begin(), lengths.end(), unsigned(t->length)) != lengths.end();
}

/// A pointer to a member function: its two words are an aggregate to the convention, passed and returned through
/// memory as a structure of two words is.
bool method_pointer_p(const type *t) { return t->code() == TYPE_CODE_METHODPTR; }

type *resolved(type *t) { return check_typedef(t); }

/// A vector travels as its elements would one after the other, each as a scalar argument of its type: a word for
/// an element of up to four bytes (even a char), two for one of eight, in the out registers and the parameter
/// words. That is how the compiler passes it; it returns one so too, in the registers that its elements would be
/// returned in when they fit, else through memory as a structure.
bool vector_p(const type *t) { return t->code() == TYPE_CODE_ARRAY && t->main_type->flag_vector; }

type *vector_element(const type *t) { return resolved(t->target()); }

/// Whether each element is a scalar the convention passes in words; a vector of others (long doubles, or one whose
/// length is no multiple of its element's) is passed in no way.
bool vector_of_scalars_p(const type *t) {
  if (!vector_p(t) || t->target() == nullptr) return false;
  const type *element = vector_element(t);
  if (element->length == 0 || t->length % element->length != 0) return false;
  return sparc_integral_or_pointer_p(element) || (sparc_floating_p(element) && element->length <= 8);
}

unsigned vector_count(const type *t) { return t->length / vector_element(t)->length; }

/// The words a vector's elements fill as arguments, counted wide enough for any length.
uint64_t vector_words(const type *t) {
  return uint64_t(vector_count(t)) * ((std::max<uint64_t>(vector_element(t)->length, 4) + 3) / 4);
}

/// A vector whose elements the registers of a returned value hold: up to four words of integers in %o0 to %o3,
/// up to four words of floating-point numbers in %f0 to %f3.
bool vector_returned_in_registers_p(const type *t) { return vector_of_scalars_p(t) && vector_words(t) <= 4; }

/// Arguments the callee receives by address: the caller passes a pointer to a copy.
bool passed_by_address_p(const type *t) {
  if (vector_p(t)) return false;
  return sparc_structure_or_union_p(t) || method_pointer_p(t) || (sparc_floating_p(t) && t->length == 16) ||
         sparc_complex_floating_p(t);
}

/// The parameter words that an argument of the type fills, as passed: a word for one passed by address; nothing
/// when they would reach beyond any frame.
std::optional<int> parameter_words(const type *t) {
  const uint64_t words = vector_of_scalars_p(t)   ? vector_words(t)
                         : passed_by_address_p(t) ? 1
                                                  : (std::max<uint64_t>(t->length, 4) + 3) / 4;
  if (words > max_parameter_words) return std::nullopt;
  return int(words);
}

/// The enable-traps bit of the PSR. While it is clear, a trap (the window overflow of a save, the underflow of a
/// restore) puts the processor in error mode, from which only a reset brings it back.
constexpr ULONGEST psr_enable_traps = 0x20;

void require_traps_enabled(regcache &cache) {
  ULONGEST psr = 0;
  if (regcache_cooked_read_unsigned(cache, SPARC32_PSR_REGNUM, &psr) == REG_VALID && (psr & psr_enable_traps) == 0)
    error("Cannot call functions while the processor's traps are disabled (the ET bit of the PSR is clear).");
}

} // namespace

bool sparc_integral_or_pointer_p(const type *t) {
  switch (t->code()) {
  case TYPE_CODE_INT:
  case TYPE_CODE_BOOL:
  case TYPE_CODE_CHAR:
  case TYPE_CODE_ENUM:
  case TYPE_CODE_RANGE: return length_in(t, {1, 2, 4, 8});
  case TYPE_CODE_PTR:
  case TYPE_CODE_REF:
  // A pointer to a data member is the member's offset, a word.
  case TYPE_CODE_MEMBERPTR: return length_in(t, {4, 8});
  default: return false;
  }
}

bool sparc_floating_p(const type *t) { return t->code() == TYPE_CODE_FLT && length_in(t, {4, 8, 16}); }

bool sparc_complex_floating_p(const type *t) { return t->code() == TYPE_CODE_COMPLEX && length_in(t, {8, 16, 32}); }

bool sparc32_return_in_memory_p(const type *t) {
  if (vector_p(t)) return !vector_returned_in_registers_p(t);
  return sparc_structure_or_union_p(t) || method_pointer_p(t) || (sparc_floating_p(t) && t->length == 16);
}

bool sparc32_returns_past_unimp_p(const type *t) {
  // The compiler's functions that return a vector through memory take the object's address from the struct-return
  // word but return to the word after the call's delay slot, as other functions do.
  return sparc32_return_in_memory_p(t) && !vector_p(t);
}

CORE_ADDR sparc32_frame_align(veskarch *, CORE_ADDR address) { return address & ~CORE_ADDR(7); }

namespace {

/// Whether a function returning through memory a value of the type returns past an unimp word; one whose type is
/// not known is taken to.
bool returns_past_unimp_p(type *value_type) {
  return value_type == nullptr || sparc32_returns_past_unimp_p(resolved(value_type));
}

/// The type that the function called returns; null when it is not known.
type *returned_type(value *function) {
  if (function == nullptr) return nullptr;
  type *t = resolved(function->type);
  if (t->code() == TYPE_CODE_PTR) t = resolved(t->target());
  if (t->code() != TYPE_CODE_FUNC && t->code() != TYPE_CODE_METHOD) return nullptr;
  return t->target();
}

} // namespace

CORE_ADDR sparc32_push_dummy_code(veskarch *arch, CORE_ADDR sp, CORE_ADDR funcaddr, value **, int, type *value_type,
                                  CORE_ADDR *real_pc, CORE_ADDR *bp_addr, regcache *cache) {
  // The function called runs with the program's traps: without them its first trap would end the program.
  require_traps_enabled(*cache);
  *bp_addr = sp - 4;
  *real_pc = funcaddr;
  if (!using_struct_return(arch, nullptr, value_type) || !returns_past_unimp_p(value_type)) return sp - 4;
  // The caller of a function returning through memory follows its call with an unimp word that carries the size
  // of the object; the function returns past it.
  uint8_t unimp[4];
  store_unsigned_integer(unimp, 4, veskarch_byte_order(arch), resolved(value_type)->length & 0x1fff);
  write_memory(sp - 8, unimp, 4);
  return sp - 8;
}

namespace {

/// Lowers SP below copies of the arguments passed by address and widens short integers; the arguments as they are
/// passed, each 4 or 8 bytes long, and the number of parameter words they fill.
struct passed_arguments {
  std::vector<value_ref_ptr> values;
  int words = 0;
};

/// The type's own name where it has one (a register's type is named by the architecture), else its text.
std::string name_for_message(type *t) {
  if (!t->name().empty()) return std::string(t->name());
  return type_to_string(t).value_or("<unknown type>");
}

/// Refuses, before anything of the call is written, an argument of a type that the convention has no place for:
/// a register of flags, a set, a number whose size is none of the machine's; or one whose copy or parameter words
/// would not fit between the address space's start and SP, as a damaged type's length can make them.
void check_passable(std::span<value *const> args, CORE_ADDR sp) {
  CORE_ADDR copies_end = sp; // the lowest copy of an argument passed by address so far
  uint64_t words = 0;
  for (value *arg : args) {
    const type *t = resolved(arg->type);
    const bool passable =
        passed_by_address_p(t) || sparc_integral_or_pointer_p(t) || sparc_floating_p(t) || vector_of_scalars_p(t);
    const std::optional<int> count = passable ? parameter_words(t) : std::nullopt;
    bool fits = count.has_value();
    if (fits && passed_by_address_p(t)) {
      fits = t->length <= copies_end;
      if (fits) copies_end = (copies_end - t->length) & ~CORE_ADDR(7);
    }
    if (fits) {
      // The parameter words, the struct-return word and the register window's save area, as the call lays them out.
      words += uint64_t(*count);
      fits = 4 * std::max<uint64_t>(register_parameter_words, words) + 4 + window_save_area <= copies_end;
    }
    if (!fits) error("Cannot pass an argument of type %s to a function", name_for_message(arg->type));
  }
}

/// A scalar argument as it is passed: an integer shorter than a word widened to one.
value_ref_ptr scalar_as_passed(veskarch *arch, value &arg) {
  const type *t = resolved(arg.type);
  if (sparc_integral_or_pointer_p(t) && t->length < 4) return value_cast(get_builtin_type(arch).builtin_int32, arg);
  return value_ref_ptr(&arg);
}

/// The arguments are those that `check_passable` let through.
passed_arguments prepare_arguments(veskarch *arch, std::span<value *const> args, CORE_ADDR &sp) {
  passed_arguments passed;
  for (value *arg : args) {
    type *t = resolved(arg->type);
    const unsigned length = unsigned(t->length);
    passed.words += *parameter_words(t);
    if (vector_p(t)) {
      type *element = t->target();
      const unsigned element_length = unsigned(vector_element(t)->length);
      const std::span<const uint8_t> bytes = value_contents(*arg);
      for (unsigned i = 0; i < vector_count(t); ++i) {
        value_ref_ptr one = value_from_contents(element, bytes.data() + i * element_length);
        passed.values.push_back(scalar_as_passed(arch, *one));
      }
    } else if (passed_by_address_p(t)) {
      sp = (sp - length) & ~CORE_ADDR(7);
      write_memory(sp, value_contents(*arg).data(), length);
      passed.values.push_back(value_from_pointer(lookup_pointer_type(arg->type), sp));
    } else {
      passed.values.push_back(scalar_as_passed(arch, *arg));
    }
  }
  return passed;
}

/// Writes each argument to its parameter words at BASE + 4 and to the out registers that the first six words take.
void store_arguments(regcache &cache, const passed_arguments &passed, CORE_ADDR base) {
  int element = 0;
  for (const value_ref_ptr &arg : passed.values) {
    const std::span<const uint8_t> bytes = value_contents(*arg);
    const int length = int(resolved(arg->type)->length);
    if (element < register_parameter_words) {
      regcache_cooked_write(cache, SPARC_O0_REGNUM + element, bytes.data());
      if (length > 4 && element < register_parameter_words - 1)
        regcache_cooked_write(cache, SPARC_O0_REGNUM + element + 1, bytes.data() + 4);
    }
    write_memory(base + 4 + CORE_ADDR(element) * 4, bytes.data(), size_t(length));
    element += length / 4;
  }
  if (element != passed.words)
    internal_error(__FILE__, __LINE__, "%d parameter words stored where %d were counted", element, passed.words);
}

} // namespace

CORE_ADDR sparc32_push_dummy_call(veskarch *arch, value *function, regcache *cache, CORE_ADDR bp_addr, int nargs,
                                  value **args, CORE_ADDR sp, int struct_return, CORE_ADDR struct_addr) {
  const std::span<value *const> arguments(args, size_t(nargs));
  check_passable(arguments, sp);
  // The callee returns to %o7 + 8, or past the unimp word after a call that returns through memory.
  const bool past_unimp = struct_return && returns_past_unimp_p(returned_type(function));
  regcache_cooked_write_unsigned(*cache, SPARC_O7_REGNUM, past_unimp ? bp_addr - 12 : bp_addr - 8);
  const passed_arguments passed = prepare_arguments(arch, arguments, sp);
  const CORE_ADDR base = (sp - CORE_ADDR(std::max(register_parameter_words, passed.words)) * 4 - 4) & ~CORE_ADDR(7);
  store_arguments(*cache, passed, base);
  if (struct_return) {
    uint8_t word[4];
    store_unsigned_integer(word, 4, veskarch_byte_order(arch), struct_addr);
    write_memory(base, word, 4);
  }
  const CORE_ADDR new_sp = base - window_save_area;
  regcache_cooked_write_unsigned(*cache, SPARC_SP_REGNUM, new_sp);
  return new_sp;
}

namespace {

/// The floating-point registers a floating value of LENGTH bytes is returned in, from f0.
int float_return_registers(unsigned length) { return length > 16 ? 8 : length > 8 ? 4 : length > 4 ? 2 : 1; }

/// The registers that a vector returned in registers lies in, from the first: its floating-point elements fill
/// %f0 on as they lie in memory; an integer element takes the low-order end of one out register, or two for one
/// of eight bytes. The value is read into `readbuf` and written from `writebuf`, where each is not empty.
void transfer_returned_vector(const type *t, regcache &cache, std::span<uint8_t> readbuf,
                              std::span<const uint8_t> writebuf) {
  const type *element = vector_element(t);
  const unsigned element_length = unsigned(element->length), count = vector_count(t);
  if (sparc_floating_p(element)) {
    for (unsigned r = 0; r < t->length / 4; ++r) {
      if (!readbuf.empty()) regcache_cooked_read(cache, SPARC_F0_REGNUM + int(r), readbuf.subspan(4 * r, 4).data());
      if (!writebuf.empty()) regcache_cooked_write(cache, SPARC_F0_REGNUM + int(r), writebuf.subspan(4 * r, 4).data());
    }
    return;
  }
  int regnum = SPARC_O0_REGNUM;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned words = element_length > 4 ? 2 : 1;
    std::array<uint8_t, 8> word{};
    uint8_t *place = word.data() + 4 * words - element_length;
    if (!writebuf.empty()) {
      std::ranges::copy(writebuf.subspan(i * element_length, element_length), place);
      for (unsigned w = 0; w < words; ++w) regcache_cooked_write(cache, regnum + int(w), word.data() + 4 * w);
    }
    if (!readbuf.empty()) {
      for (unsigned w = 0; w < words; ++w) regcache_cooked_read(cache, regnum + int(w), word.data() + 4 * w);
      std::copy_n(place, element_length, readbuf.subspan(i * element_length, element_length).begin());
    }
    regnum += int(words);
  }
}

void extract_return_value(const type *t, regcache &cache, uint8_t *readbuf) {
  const unsigned length = unsigned(t->length);
  std::array<uint8_t, 32> buf{};
  if (vector_p(t)) {
    transfer_returned_vector(t, cache, {readbuf, length}, {});
  } else if (sparc_floating_p(t) || sparc_complex_floating_p(t)) {
    for (int r = 0; r < float_return_registers(length); ++r)
      regcache_cooked_read(cache, SPARC_F0_REGNUM + r, buf.data() + 4 * r);
    std::copy_n(buf.begin(), length, readbuf);
  } else if (sparc_integral_or_pointer_p(t)) {
    regcache_cooked_read(cache, SPARC_O0_REGNUM, buf.data());
    if (length > 4) {
      regcache_cooked_read(cache, SPARC_O0_REGNUM + 1, buf.data() + 4);
      std::copy_n(buf.begin(), length, readbuf);
    } else {
      // A short value lies in the low-order bytes of %o0.
      std::copy_n(buf.begin() + 4 - length, length, readbuf);
    }
  }
}

void store_return_value(const type *t, regcache &cache, const uint8_t *writebuf) {
  const unsigned length = unsigned(t->length);
  std::array<uint8_t, 32> buf{};
  if (vector_p(t)) {
    transfer_returned_vector(t, cache, {}, {writebuf, length});
  } else if (sparc_floating_p(t) || sparc_complex_floating_p(t)) {
    std::copy_n(writebuf, length, buf.begin());
    for (int r = 0; r < float_return_registers(length); ++r)
      regcache_cooked_write(cache, SPARC_F0_REGNUM + r, buf.data() + 4 * r);
  } else if (sparc_integral_or_pointer_p(t)) {
    if (length > 4) {
      std::copy_n(writebuf, length, buf.begin());
      regcache_cooked_write(cache, SPARC_O0_REGNUM, buf.data());
      regcache_cooked_write(cache, SPARC_O0_REGNUM + 1, buf.data() + 4);
    } else {
      // The caller takes the whole of %o0: a short value is widened by its sign, as the function itself widens it.
      const bool negative = !t->is_unsigned() && (writebuf[0] & 0x80) != 0;
      std::fill_n(buf.begin(), 4 - length, negative ? 0xff : 0);
      std::copy_n(writebuf, length, buf.begin() + 4 - length);
      regcache_cooked_write(cache, SPARC_O0_REGNUM, buf.data());
    }
  }
}

} // namespace

return_value_convention sparc32_return_value(veskarch *arch, value *, type *valtype, regcache *cache, uint8_t *readbuf,
                                             const uint8_t *writebuf) {
  const type *t = resolved(valtype);
  if (sparc32_return_in_memory_p(t)) {
    if (readbuf || writebuf) {
      // The caller left the object's address in the struct-return word of its frame.
      ULONGEST sp = 0;
      regcache_cooked_read_unsigned(*cache, SPARC_SP_REGNUM, &sp);
      uint8_t word[4];
      read_memory(sp + 64, word, 4);
      const CORE_ADDR address = extract_unsigned_integer(word, 4, veskarch_byte_order(arch));
      if (readbuf) read_memory(address, readbuf, t->length);
      if (writebuf) write_memory(address, writebuf, t->length);
    }
    return RETURN_VALUE_ABI_PRESERVES_ADDRESS;
  }
  // A value that no register holds by the convention (a number whose size is none of the machine's) is refused when
  // the convention is first asked, before a call is made for it.
  if (!vector_p(t) && !sparc_floating_p(t) && !sparc_complex_floating_p(t) && !sparc_integral_or_pointer_p(t))
    error("Cannot return a value of type %s from a function", name_for_message(valtype));
  if (readbuf) extract_return_value(t, *cache, readbuf);
  if (writebuf) store_return_value(t, *cache, writebuf);
  return RETURN_VALUE_REGISTER_CONVENTION;
}

bool sparc32_struct_return_from_sym(const symbol &sym) {
  type *t = sym.type ? check_typedef(sym.type) : nullptr;
  if (t == nullptr || (t->code() != TYPE_CODE_FUNC && t->code() != TYPE_CODE_METHOD)) return false;
  type *result = t->main_type->target_type;
  return result != nullptr && sparc32_returns_past_unimp_p(check_typedef(result));
}

frame_id sparc_dummy_id(veskarch *, frame_info *this_frame) {
  CORE_ADDR sp = get_frame_register_unsigned(this_frame, SPARC_SP_REGNUM);
  // An odd stack pointer is the biased one of 64-bit code.
  if (sp & 1) sp += 2047;
  return frame_id_build(sp, get_frame_pc(this_frame));
}

int sparc32_stabs_argument_has_addr(veskarch *, type *t) { return passed_by_address_p(check_typedef(t)); }

std::optional<int> sparc32_parameter_words(type *t) { return t != nullptr ? parameter_words(resolved(t)) : 1; }

std::optional<parameter_arrival> sparc32_arrival_of_parameter(veskarch *, type *function_type, int index) {
  if (function_type == nullptr || index < 0) return std::nullopt;
  function_type = resolved(function_type);
  if (function_type->code() != TYPE_CODE_FUNC || size_t(index) >= function_type->fields().size()) return std::nullopt;
  // The words of the parameters up to this one's end, each checked to lie within a frame before the next is added.
  int words = 0;
  for (int k = 0; k < index; ++k) {
    type *before = function_type->fields()[k].type;
    const std::optional<int> count = before != nullptr ? parameter_words(resolved(before)) : std::nullopt;
    if (!count || *count > max_parameter_words - words) return std::nullopt;
    words += *count;
  }
  type *t = function_type->fields()[index].type != nullptr ? resolved(function_type->fields()[index].type) : nullptr;
  if (t == nullptr) return std::nullopt;
  const std::optional<int> words_of_this = parameter_words(t);
  if (!words_of_this || *words_of_this > max_parameter_words - words) return std::nullopt;
  parameter_arrival arrival;
  arrival.by_address = passed_by_address_p(t);
  const int count = *words_of_this, in_registers = std::clamp(register_parameter_words - words, 0, count);
  if (in_registers > 0) {
    arrival.first_register = SPARC_O0_REGNUM + words;
    arrival.body_register = SPARC_I0_REGNUM + words;
    arrival.register_bytes = 4 * in_registers;
  }
  if (in_registers < count) {
    // The words from the seventh on follow the 16 words of the register window's save area and the one of a
    // structure's return address; a value shorter than a word is in the word's low-order bytes. An eight-byte
    // value that begins in the last register goes on in the first of these words.
    const int offset = 4 * (16 + 1 + words + in_registers);
    arrival.stack_offset = !arrival.by_address && t->length < 4 ? offset + 4 - int(t->length) : offset;
  }
  return arrival;
}

int sparc32_register_parameter_words(type *function_type) {
  if (function_type == nullptr) return register_parameter_words;
  function_type = resolved(function_type);
  if (function_type->code() != TYPE_CODE_FUNC || function_type->main_type->flag_varargs)
    return register_parameter_words;
  int words = 0;
  for (const field &f : function_type->fields()) {
    // A parameter of no known type, or one whose words reach beyond any frame, takes whatever registers are left.
    const std::optional<int> count = f.type != nullptr ? parameter_words(resolved(f.type)) : std::nullopt;
    if (!count || *count >= register_parameter_words - words) return register_parameter_words;
    words += *count;
  }
  return words;
}

} // namespace vesk
