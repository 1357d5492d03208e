#include "orx/link/elf/complex_relocation.h"

#include <bit>
#include <charconv>

#include "orx/core/error.h"
#include "orx/link/elf/input.h"
#include "orx/link/generic/link_info.h"

namespace {

/// This also bounds the depth of an expression.
constexpr size_t max_expression_length = 4096;
constexpr unsigned value_bits = 64;

/// The operands of an operator; a unary one has only `x`.
struct operands {
  orx_vma x = 0, y = 0;
  bool is_signed = false;

  int64_t signed_x() const { return static_cast<int64_t>(x); }
  int64_t signed_y() const { return static_cast<int64_t>(y); }
  std::strong_ordering compare() const { return is_signed ? signed_x() <=> signed_y() : x <=> y; }

  orx_vma shift_right() const {
    if (is_signed) return signed_x() >> std::min<orx_vma>(y, value_bits - 1);
    return y < value_bits ? x >> y : 0;
  }

  /// The lowest value divided by -1 wraps.
  orx_vma quotient() const { return !is_signed ? x / y : signed_y() == -1 ? 0 - x : signed_x() / signed_y(); }
};

struct complex_operator {
  std::string_view text;
  unsigned arity;
  orx_vma (*apply)(operands);
};

/// An operator comes before those that it begins with.
constexpr complex_operator operators[] = {
    {"0-", 1, [](operands o) -> orx_vma { return 0 - o.x; }},
    {"<<", 2, [](operands o) -> orx_vma { return o.y < value_bits ? o.x << o.y : 0; }},
    {">>", 2, [](operands o) -> orx_vma { return o.shift_right(); }},
    {"==", 2, [](operands o) -> orx_vma { return o.x == o.y; }},
    {"!=", 2, [](operands o) -> orx_vma { return o.x != o.y; }},
    {"<=", 2, [](operands o) -> orx_vma { return o.compare() <= 0; }},
    {">=", 2, [](operands o) -> orx_vma { return o.compare() >= 0; }},
    {"&&", 2, [](operands o) -> orx_vma { return o.x != 0 && o.y != 0; }},
    {"||", 2, [](operands o) -> orx_vma { return o.x != 0 || o.y != 0; }},
    {"~", 1, [](operands o) -> orx_vma { return ~o.x; }},
    {"!", 1, [](operands o) -> orx_vma { return o.x == 0; }},
    {"*", 2, [](operands o) -> orx_vma { return o.x * o.y; }},
    {"/", 2, [](operands o) -> orx_vma { return o.quotient(); }},
    {"%", 2, [](operands o) -> orx_vma { return o.x - o.quotient() * o.y; }},
    {"^", 2, [](operands o) -> orx_vma { return o.x ^ o.y; }},
    {"|", 2, [](operands o) -> orx_vma { return o.x | o.y; }},
    {"&", 2, [](operands o) -> orx_vma { return o.x & o.y; }},
    {"+", 2, [](operands o) -> orx_vma { return o.x + o.y; }},
    {"-", 2, [](operands o) -> orx_vma { return o.x - o.y; }},
    {"<", 2, [](operands o) -> orx_vma { return o.compare() < 0; }},
    {">", 2, [](operands o) -> orx_vma { return o.compare() > 0; }},
};

/// Reads an expression in prefix notation.
struct complex_expression {
  orx_link_info &info;
  const elf_relocation_job &job;
  std::string_view rest;
  orx_vma dot;
  bool is_signed;

  std::optional<orx_vma> evaluate() {
    if (rest.empty()) return orx_fail(orx_error_invalid_operation);
    if (accept(".")) return dot;
    if (accept("#")) return number(16);
    if (accept("s")) return reference(false);
    if (accept("S")) return reference(true);
    for (const complex_operator &candidate : operators)
      if (accept(candidate.text)) return operation(candidate);
    orx_error_handler("unknown operator '%c' in complex symbol", rest[0]);
    return orx_fail(orx_error_invalid_operation);
  }

  bool accept(std::string_view text) {
    const bool found = rest.starts_with(text);
    if (found) rest.remove_prefix(text.size());
    return found;
  }

  void skip_separator() { rest.remove_prefix(rest.empty() ? 0 : 1); }

  orx_vma number(int base) {
    orx_vma value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, base);
    rest.remove_prefix(end - rest.data());
    return error == std::errc::result_out_of_range ? UINT64_MAX : value;
  }

  std::optional<orx_vma> operation(const complex_operator &what) {
    accept(":");
    const auto x = evaluate();
    if (!x) return std::nullopt;
    if (what.arity == 1) return what.apply({*x, 0, is_signed});
    skip_separator();
    const auto y = evaluate();
    if (!y) return std::nullopt;
    if (*y == 0 && (what.text == "/" || what.text == "%")) {
      orx_error_handler("division by zero in complex symbol");
      return orx_fail(orx_error_bad_value);
    }
    return what.apply({*x, *y, is_signed});
  }

  /// The assembler can only guess whether a name is a section's, so the other kind is tried as well.
  std::optional<orx_vma> reference(bool section_first) {
    const orx_vma length = number(10);
    skip_separator();
    if (length > rest.size()) return orx_fail(orx_error_invalid_operation);
    const std::string_view name = rest.substr(0, length);
    rest.remove_prefix(length);

    auto value = section_first ? resolve_section(name) : resolve_symbol(name);
    if (!value) value = section_first ? resolve_symbol(name) : resolve_section(name);
    if (!value)
      orx_error_handler("undefined %s reference in complex symbol: %s", section_first ? "section" : "symbol", name);
    return value;
  }

  std::optional<orx_vma> resolve_symbol(std::string_view name) const {
    // The values of the job's local symbols have been through the merging of sections already.
    for (size_t index = 0; index < job.local_syms.size(); ++index) {
      const elf_internal_sym &symbol = job.local_syms[index];
      const asection *const section = job.local_sections[index];
      if (symbol.binding() == STB_LOCAL && section && section->output_section && job.input.name(symbol) == name)
        return section->output_address() + symbol.st_value;
    }
    const orx_link_hash_entry *const entry = info.hash->lookup(name, {.follow = true});
    if (!entry || !entry->is_defined() || !entry->section->output_section) return std::nullopt;
    return entry->address();
  }

  /// "NAME.end" is the end of the output section NAME.
  std::optional<orx_vma> resolve_section(std::string_view name) const {
    for (const asection &section : info.output_orx->sections)
      if (section.name == name) return section.vma;
    for (const asection &section : info.output_orx->sections)
      if (name.starts_with(section.name) && name.substr(section.name.size()).starts_with(".end"))
        return section.vma + section.size;
    return std::nullopt;
  }
};

/// What the addend of a complex relocation says. The word is stored in chunks, the most significant first.
struct complex_field {
  explicit complex_field(uint64_t addend)
      : start(addend & 0x3f), len(addend >> 6 & 0x3f), wordsz(addend >> 18 & 0xf), chunksz(addend >> 22 & 0xf),
        lsb0_p(addend >> 27 & 1), signed_p(addend >> 28 & 1), trunc_p(addend >> 29 & 1) {
    if (len == 0) len = value_bits;
  }

  bool is_valid() const {
    return std::has_single_bit(chunksz) && chunksz <= wordsz && wordsz <= sizeof(orx_vma) && wordsz % chunksz == 0;
  }
  unsigned shift() const { return (lsb0_p ? start + 1 - len : 8 * wordsz - (start + len)) % value_bits; }
  orx_vma mask() const { return UINT64_MAX >> (value_bits - len) << shift(); }

  unsigned start; ///< The field's most significant bit.
  unsigned len;
  unsigned wordsz, chunksz; ///< In bytes.
  bool lsb0_p;              ///< Bits are numbered from the least significant one.
  bool signed_p, trunc_p;
};

} // namespace

std::optional<orx_vma> eval_symbol(orx_link_info &info, const elf_relocation_job &job, std::string_view expression,
                                   orx_vma dot, bool is_signed) {
  if (expression.size() > max_expression_length) return orx_fail(orx_error_invalid_operation);
  return complex_expression{info, job, expression, dot, is_signed}.evaluate();
}

orx_reloc_status_type orx_elf_perform_complex_relocation(byte_span contents, byte_order order,
                                                         const elf_internal_rela &reloc, orx_vma value) {
  const complex_field field(reloc.r_addend);
  if (!field.is_valid()) return orx_reloc_notsupported;
  if (!range_fits(reloc.r_offset, field.wordsz, contents.size())) return orx_reloc_outofrange;

  const orx_vma mask = field.mask(), bits = value << field.shift() & mask;
  for (unsigned offset = 0; offset < field.wordsz; offset += field.chunksz) {
    const byte_span chunk = contents.subspan(reloc.r_offset + offset, field.chunksz);
    const unsigned below = 8 * (field.wordsz - offset - field.chunksz);
    store_unsigned(chunk, (load_unsigned(chunk, order) & ~(mask >> below)) | bits >> below, order);
  }
  if (field.trunc_p) return orx_reloc_ok;
  return orx_check_overflow(field.signed_p ? complain_overflow_signed : complain_overflow_unsigned, field.len, 0,
                            8 * field.wordsz, value);
}
