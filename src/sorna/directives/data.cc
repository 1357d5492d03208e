#include "sorna/directives/data.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/debug/frame_optimizer.h"
#include "sorna/directives/directive_state.h"
#include "sorna/expr/float_literal.h"
#include "sorna/expr/numbers.h"
#include "sorna/expr/parser.h"
#include "sorna/listing/listing.h"
#include "sorna/source/operands.h"
#include "sorna/sparc/encoder.h"

namespace sorna {
namespace {

constexpr unsigned constant_size = sizeof(int64_t);
constexpr int zero_terminated = 1;

// ---- Integers.

/// Puts a constant in place of what cannot be stored as a number.
void replace_non_number(assembly &as, expression &value) {
  if (value.X_op == O_absent || value.X_op == O_illegal) {
    as_warn(as, "zero assumed for missing expression");
    value = expression::constant(0);
  } else if (value.is_float()) {
    as_bad(as, "floating point number invalid");
    value = expression::constant(0);
  } else if (value.X_op == O_register) {
    as_warn(as, "register value used as expression");
    value.X_op = O_constant;
  }
}

void store_constant(assembly &as, byte_span field, int64_t value) {
  store_unsigned(field, static_cast<uint64_t>(value));
  if (field.size() == constant_size) return;
  const uint64_t kept = load_unsigned(field);
  if (kept != static_cast<uint64_t>(value) && sign_extend(kept, 8 * field.size()) != value)
    as_warn(as, "value 0x%lx truncated to 0x%lx", value, kept);
}

void store_bignum(byte_span field, const bignum &number) {
  for (size_t i = 0; i < field.size(); ++i)
    field[field.size() - 1 - i] = static_cast<uint8_t>(number[i / 2] >> (i % 2 * 8));
}

/// Whether all that lies beyond `size` bytes only repeats the sign.
bool bignum_fits(const bignum &number, size_t count, unsigned size) {
  const size_t kept = size / 2;
  if (kept == 0) return false;
  if (count <= kept) return true;
  const uint16_t sign = number[kept - 1] & 0x8000 ? 0xffff : 0;
  return std::all_of(number.begin() + kept, number.end(), [&](uint16_t littlenum) { return littlenum == sign; });
}

void emit_expr_fix(assembly &as, const expression &value, unsigned size, data_form form) {
  if (size > constant_size) return as_bad(as, "a symbol cannot be stored in a field of %u bytes", size);
  as.sparc->cons_fix_new_sparc(as.sections.last_bytes(size), size, value, form);
}

void s_rva(assembly &as, int) {
  if (!is_it_end_of_statement(as.in)) {
    if (read_expression(as, as.in).X_op != O_symbol) as_fatal(as, "rva without symbol");
    as_bad(as, "image-relative addresses are not supported for this target");
  }
  ignore_rest_of_line(as);
}

// ---- LEB128.

void emit_big_leb128(assembly &as, const bignum &number, bool is_signed) {
  constexpr size_t all_bits = 16 * std::tuple_size_v<bignum>, group_bits = 7;
  const bool negative = is_signed && number.back() & 0x8000;
  const auto bit = [&](size_t at) { return at < all_bits ? (number[at / 16] >> (at % 16) & 1) != 0 : negative; };
  size_t needed = all_bits;
  while (needed > 0 && bit(needed - 1) == negative) --needed;
  needed = std::max<size_t>(needed + is_signed, 1);

  for (size_t low = 0; low < needed; low += group_bits) {
    unsigned byte = low + group_bits < needed ? 0x80 : 0;
    for (size_t i = 0; i < group_bits; ++i) byte |= unsigned{bit(low + i)} << i;
    as.sections.frag_append_1_char(static_cast<uint8_t>(byte));
  }
}

void s_leb128(assembly &as, int is_signed) {
  do emit_leb128_expr(as, read_expression(as, as.in), is_signed);
  while (as.in.accept(','));
  demand_empty_rest_of_line(as);
}

// ---- Floating point.

std::optional<byte_vector> hex_float(assembly &as, char kind) {
  byte_vector bytes(kind == 'f' ? 4 : kind == 'd' ? 8 : 12);
  size_t digits = 0;
  for (const char c : as.in.take_while([](char c) { return ascii::is_xdigit(c) || c == '_'; })) {
    if (c == '_') continue;
    if (digits == 2 * bytes.size()) {
      as_warn(as, "floating point constant too large");
      ignore_rest_of_line(as);
      return std::nullopt;
    }
    bytes[digits / 2] |= ascii::hex_value(c) << (digits % 2 == 0 ? 4 : 0);
    ++digits;
  }
  return bytes;
}

void float_cons(assembly &as, int kind) {
  if (!is_it_end_of_statement(as.in)) {
    do {
      const auto bytes = read_float(as, static_cast<char>(kind));
      if (!bytes) return;
      as.sections.append(*bytes);
    } while (accept_comma(as.in));
  }
  demand_empty_rest_of_line(as);
}

// ---- Strings.

void append_string(assembly &as, unsigned width, bool terminated) {
  const char *start = as.in.position();
  for (;;) {
    if (width == 1) as.sections.append(as.in.take_while([](char c) { return c != '"' && c != '\\' && c != '\n'; }));
    const char *end = as.in.position();
    const auto c = next_char_of_string(as);
    if (!c) {
      if (as.options.listing) as.listing->note_string({start, end});
      break;
    }
    as.sections.append_number(*c, width);
  }
  if (terminated) as.sections.frag_more(width);
}

constexpr pseudo_op rows[] = {
    {"byte", cons, 1},
    {"hword", cons, 2},
    {"short", cons, 2},
    {"int", cons, 4},
    {"long", cons, 4},
    {"quad", cons, 8},
    {"octa", cons, 16},
    {"dc", cons, 2},
    {"dc.b", cons, 1},
    {"dc.w", cons, 2},
    {"dc.l", cons, 4},
    {"dc.a", cons, 4},
    {"rva", s_rva},
    {"float", float_cons, 'f'},
    {"single", float_cons, 'f'},
    {"dc.s", float_cons, 'f'},
    {"double", float_cons, 'd'},
    {"dc.d", float_cons, 'd'},
    {"dc.x", float_cons, 'x'},
    {"ascii", stringer, 8},
    {"asciz", stringer, 8 | zero_terminated},
    {"string", stringer, 8 | zero_terminated},
    {"string8", stringer, 8 | zero_terminated},
    {"string16", stringer, 16 | zero_terminated},
    {"string32", stringer, 32 | zero_terminated},
    {"string64", stringer, 64 | zero_terminated},
    {"uleb128", s_leb128, false},
    {"sleb128", s_leb128, true},
};

} // namespace

pseudo_table data_directives() { return rows; }

void cons(assembly &as, int size) {
  if (is_it_end_of_statement(as.in)) return demand_empty_rest_of_line(as);
  as.sparc->sparc_cons_align(size);
  size_t count = 0;
  do {
    if (as.in.peek() == '"') return refuse_statement(as, "unexpected `\"' in expression");
    const auto [value, form] = as.sparc->sparc_cons(size);
    emit_expr(as, value, size, form);
    ++count;
  } while (as.in.accept(','));
  if (as.options.flag_mri && size == 1 && count % 2 != 0) as.state->mri_pending_align = true;
  demand_empty_rest_of_line(as);
}

void emit_expr(assembly &as, expression value, unsigned size, data_form form) {
  if (as.options.listing) as.listing->note_datum(value, size);
  size = as.frame_watch->check_eh_frame(value, size);
  if (size == 0) return;
  if (as.sections.now_seg().is_absolute()) {
    if (!value.is_constant() || value.X_add_number != 0) as_bad(as, "attempt to store value in absolute section");
    as.sections.abs_section_offset += size;
    return;
  }

  replace_non_number(as, value);
  const byte_span field = as.sections.frag_more(size);
  if (form != data_form::plain || (!value.is_constant() && !value.is_bignum())) {
    emit_expr_fix(as, value, size, form);
  } else if (value.is_bignum()) {
    if (!bignum_fits(as.generic_bignum, value.X_add_number, size)) as_warn(as, "bignum truncated to %d bytes", size);
    store_bignum(field, as.generic_bignum);
  } else if (size > constant_size) {
    store_bignum(field, convert_to_bignum(value));
  } else {
    store_constant(as, field, value.X_add_number);
  }
}

void emit_leb128_expr(assembly &as, expression value, bool is_signed) {
  constexpr size_t max_size = 10;
  replace_non_number(as, value);
  as.frame_watch->note_leb128(value);
  if (value.is_bignum())
    emit_big_leb128(as, as.generic_bignum, is_signed);
  else if (!value.is_constant())
    as.sections.frag_var(max_size,
                         {.fr_type = rs_leb128, .fr_subtype = is_signed, .fr_symbol = &make_expr_symbol(as, value)});
  else if (!is_signed)
    as.sections.append_uleb128(static_cast<uint64_t>(value.X_add_number));
  else if ((value.X_add_number < 0) == value.X_extrabit)
    as.sections.append_sleb128(value.X_add_number);
  else
    emit_big_leb128(as, convert_to_bignum(value), true);
}

std::optional<byte_vector> read_float(assembly &as, char kind) {
  as.in.skip_blank();
  if (as.in.peek() == '0' && ascii::is_alpha(as.in.peek(1))) as.in.advance(2);
  return as.in.accept(':') ? hex_float(as, kind) : md_atof(as, as.in, kind);
}

void stringer(assembly &as, int format) {
  if (as.sections.now_seg().is_absolute()) return refuse_statement(as, "strings must be placed into a section");
  const unsigned width = format / 8;
  for (cursor &in = as.in;;) {
    in.skip_blank();
    if (in.accept('"')) {
      append_string(as, width, format & zero_terminated);
    } else if (in.accept('<')) {
      as.sections.append_number(static_cast<uint8_t>(get_single_number(as, in)), width);
      if (!in.accept('>')) as_bad(as, "expected <nn>");
    } else if (!in.accept(',')) {
      return demand_empty_rest_of_line(as);
    }
  }
}

} // namespace sorna
