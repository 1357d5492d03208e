/*
 * Turns directives that reserve, fill, align or move the location into fragments, or into plain
 * offset changes in the absolute section. A count that is known now is checked and sized at once;
 * one that depends on relaxation goes into a fragment as a symbol for the expression. The handlers
 * parse operands, then `reserve_bytes`, `repeat_datum`, `do_align` and `do_org` act on the current
 * section. `.incbin` instead finds a file and appends a slice of its bytes.
 */
#include "sorna/directives/space.h"

#include "libquarn/mapped_file.h"
#include "sorna/assembly.h"
#include "sorna/directives/data.h"
#include "sorna/directives/directive_state.h"
#include "sorna/expr/parser.h"
#include "sorna/expr/resolution.h"
#include "sorna/source/operands.h"

#include <cerrno>

namespace sorna {
namespace {

// ---- Space.

/// Whether `count` units, both positive, can be in one section; an error if not.
bool fits_in_section(assembly &as, int64_t count, uint64_t unit) {
  // Dividing the limit avoids overflow: 2^62 units of 8 bytes would multiply to 0 in 64 bits and
  // seem to fit.
  if (static_cast<uint64_t>(count) <= max_section_size / unit) return true;
  as_bad(as, "section %s is larger than 4 GiB", as.sections.now_seg().name);
  return false;
}

/// Adds `count` units of `unit` bytes, which repeat `pattern`. The count may be known only after relaxation.
void add_units(assembly &as, const expression &count, int64_t unit, byte_view pattern) {
  frag_variant fill{.fr_type = rs_fill, .fr_var = std::ssize(pattern)};
  if (count.is_constant()) {
    if (!fits_in_section(as, count.X_add_number, unit)) return;
    // Counts repeats of the pattern, not units: 10 units of 4 bytes are 40 repeats of a one-byte
    // pattern, but 10 of a four-byte one.
    fill.fr_offset = count.X_add_number * unit / fill.fr_var;
  } else {
    fill.fr_type = rs_space;
    // The count becomes a symbol, and for larger units a second symbol multiplies it by the unit
    // size, so that the result is in bytes.
    fill.fr_symbol = &make_expr_symbol(as, count);
    if (unit != 1)
      fill.fr_symbol = &make_expr_symbol(as, {.X_add_symbol = fill.fr_symbol,
                                              .X_op_symbol = &make_expr_symbol(as, expression::constant(unit)),
                                              .X_op = O_multiply});
  }
  std::ranges::copy(pattern, as.sections.frag_var(pattern.size(), fill).begin());
}

/// For a fill that is more than one byte repeated.
void repeat_datum(assembly &as, expression &count, const expression &value, int unit) {
  if (!resolve_expression(as, count) || !count.is_constant())
    return as_bad(as, "unsupported variable size or fill value");
  if (count.X_add_number <= 0 || !fits_in_section(as, count.X_add_number, unit)) return;
  // A known number is checked once, in the first unit, and then repeats as a fill; anything else needs each unit.
  if (value.is_constant() && unit <= 8 && !as.sections.now_seg().is_absolute()) {
    emit_expr(as, value, unit);
    // With one unit nothing is left to repeat, and `add_units` expects a positive count. For
    // `.dcb.w 5, 0x1234` the first unit is emitted above and the other 4 become one fill.
    if (count.X_add_number == 1) return;
    uint8_t bytes[8];
    const byte_span pattern = byte_span(bytes).first(unit);
    store_unsigned(pattern, static_cast<uint64_t>(value.X_add_number));
    add_units(as, expression::constant(count.X_add_number - 1), unit, pattern);
    return;
  }
  // Taken by values that aren't constant, by 12-byte units, which the 8-byte buffer can't hold,
  // and by the absolute section.
  for (int64_t done = 0; done < count.X_add_number; ++done) emit_expr(as, value, unit);
}

void reserve_bytes(assembly &as, expression &count, uint8_t fill, int unit) {
  section_table &sections = as.sections;
  const bool is_absolute = sections.now_seg().is_absolute();
  // Both places keep a running number instead of fragments, so the count has to be known at once.
  if (is_absolute || sections.mri_common_symbol) resolve_expression(as, count);

  if (!count.is_constant()) {
    if (is_absolute) {
      as_bad(as, "space allocation too complex in absolute section");
      // Leaving the absolute section lets the chain at the end add the space to text as a
      // fragment. Clearing the common symbol below has a like effect for a common block.
      sections.subseg_set(sections.text_section(), 0);
    }
    if (std::exchange(sections.mri_common_symbol, nullptr))
      as_bad(as, "space allocation too complex in common section");
  } else if (count.X_add_number <= 0) {
    if (!as.options.flag_mri) return as_warn(as, ".space repeat count is zero, ignored");
    if (count.X_add_number < 0) as_warn(as, ".space repeat count is negative, ignored");
    return;
  }

  // Matters only for the absolute section and common blocks, which the error paths above have left
  // if the count isn't constant. That is also why the current section is asked for again.
  const int64_t size = wrapping_multiply(count.X_add_number, unit);
  if (sections.now_seg().is_absolute())
    sections.abs_section_offset += size;
  else if (symbol *block = sections.mri_common_symbol)
    block->set_value(wrapping_add(block->value.X_add_number, size));
  else
    add_units(as, count, unit, {&fill, 1});
}

void s_fill(assembly &as, int) {
  constexpr int64_t max_size = 8, max_value_size = 4;
  const expression count = get_known_segmented_expression(as).value;
  int64_t size = 1, value = 0;
  if (as.in.accept(',')) {
    size = get_absolute_expression(as);
    if (as.in.accept(',')) value = get_absolute_expression(as);
  }
  if (size > max_size) {
    as_warn(as, ".fill size clamped to %d", max_size);
    size = max_size;
  }

  if (size < 0) {
    as_warn(as, "size negative; .fill ignored");
  } else if (count.is_constant() && count.X_add_number <= 0) {
    if (count.X_add_number < 0) as_warn(as, "repeat < 0; .fill ignored");
  } else if (size != 0) {
    std::array<uint8_t, max_size> unit = {};
    // At most the first 4 bytes of a unit come from the value, and the rest stay zero: `.fill 3,
    // 8, 1` gives three 8-byte units, each with a 4-byte 1 followed by 4 zero bytes.
    store_unsigned(byte_span(unit).first(std::min(size, max_value_size)), static_cast<uint64_t>(value));
    add_units(as, count, size, byte_view(unit).first(size));
  }
  demand_empty_rest_of_line(as);
}

void s_float_space(assembly &as, int kind) {
  const int64_t count = get_absolute_expression(as);
  if (!accept_comma(as.in)) return refuse_statement(as, "missing value");
  const auto bytes = read_float(as, static_cast<char>(kind));
  if (!bytes) return;
  if (count > 0 && fits_in_section(as, count, bytes->size()))
    for (int64_t done = 0; done < count; ++done) as.sections.append(*bytes);
  demand_empty_rest_of_line(as);
}

// ---- Alignment and location.

/// Reads on from the alignment, which is 2^`power`.
void s_align(assembly &as, uint64_t power, int fill_size) {
  const unsigned limited_power = limit_alignment(as, power);
  std::optional<int64_t> fill;
  uint64_t max = 0;
  if (accept_comma(as.in)) {
    // The fill may be left out while a limit is given: `.p2align 4,,15` has no fill and a limit of
    // 15.
    if (as.in.peek() != ',') fill = get_absolute_expression(as);
    if (accept_comma(as.in)) max = static_cast<uint64_t>(get_absolute_expression(as));
  }
  if (!fill && fill_size != 0) as_warn(as, "expected fill pattern missing");

  std::array<uint8_t, 4> bytes = {};
  const byte_span pattern = byte_span(bytes).first(fill ? std::max(fill_size, 1) : 0);
  store_unsigned(pattern, static_cast<uint64_t>(fill.value_or(0)));
  do_align(as, limited_power, pattern, static_cast<uint32_t>(std::min<uint64_t>(max, UINT32_MAX)));
  demand_empty_rest_of_line(as);
}

void s_align_ptwo(assembly &as, int fill_size) {
  // A negative power becomes a huge unsigned number, which `limit_alignment` turns into 31 with a
  // warning.
  s_align(as, static_cast<uint64_t>(get_absolute_expression(as)), fill_size);
}

void s_org(assembly &as, int) {
  const located_expression target = get_known_segmented_expression(as);
  do_org(as, target, as.in.accept(',') ? get_absolute_expression(as) : 0);
  demand_empty_rest_of_line(as);
}

// ---- Binary files.

std::optional<mapped_file> open_binary(assembly &as, const std::string &name) {
  // The name as given is tried before the include directories, whereas `.include` falls back to it
  // last.
  std::vector<std::string> paths{name};
  for (const std::string_view directory : as.options.include_dirs) paths.push_back(format("%s/%s", directory, name));
  for (const std::string &path : paths) {
    auto file = mapped_file::open(path);
    if (file) {
      as.output.protect_input(path, file->status());
      as.dependencies.register_dependency(path);
      return file;
    }
    // errno must still be that of the failed open here. A directory or a read error ends the
    // search; after other failures the next path is tried.
    if (errno == EISDIR || errno == EIO) {
      as_bad(as, "can't read from %s: %s", path, xstrerror(errno));
      return std::nullopt;
    }
  }
  as_bad(as, "file not found: %s", name);
  return std::nullopt;
}

void s_incbin(assembly &as, int) {
  const auto name = demand_copy_string(as);
  if (!name) return;
  int64_t skip = 0;
  std::optional<int64_t> wanted;
  if (accept_comma(as.in)) {
    skip = get_absolute_expression(as);
    if (accept_comma(as.in)) wanted = get_absolute_expression(as);
  }
  if (wanted == 0) as_warn(as, ".incbin count zero, ignoring `%s'", *name);
  demand_empty_rest_of_line(as);
  const auto file = wanted == 0 ? std::nullopt : open_binary(as, *name);
  if (!file) return;

  // Without a count the rest of the file is taken: 100 bytes with a skip of 16 leave 84. A skip of
  // 120 gives -20, which turns into a huge unsigned count and ends in the error below.
  const int64_t count = wanted.value_or(wrapping_subtract(std::ssize(file->bytes()), skip));
  if (const auto bytes = slice(file->bytes(), static_cast<uint64_t>(skip), static_cast<uint64_t>(count)))
    as.sections.append(*bytes);
  else
    as_bad(as, "skip (%ld) or count (%ld) invalid for file size (%ld)", skip, count, file->size());
}

constexpr pseudo_op rows[] = {
    {"space", s_space},
    {"zero", s_space},
    {"ds", s_space, 2},
    {"ds.b", s_space, 1},
    {"ds.w", s_space, 2},
    {"ds.l", s_space, 4},
    {"ds.s", s_space, 4},
    {"ds.d", s_space, 8},
    {"ds.x", s_space, 12},
    {"ds.p", s_space, 12},
    {"dcb", s_space, 2},
    {"dcb.b", s_space, 1},
    {"dcb.w", s_space, 2},
    {"dcb.l", s_space, 4},
    {"dcb.s", s_float_space, 'f'},
    {"dcb.d", s_float_space, 'd'},
    {"dcb.x", s_float_space, 'x'},
    {"fill", s_fill},
    {"p2align", s_align_ptwo},
    {"p2alignw", s_align_ptwo, 2},
    {"p2alignl", s_align_ptwo, 4},
    {"balign", s_align_bytes},
    {"balignw", s_align_bytes, 2},
    {"balignl", s_align_bytes, 4},
    {"org", s_org},
    {"incbin", s_incbin},
};

} // namespace

pseudo_table space_directives() { return rows; }

void s_space(assembly &as, int unit) {
  unit = std::max(unit, 1);
  expression count = read_expression(as, as.in);
  if (count.X_op == O_absent) count = expression::constant(0);
  const expression fill = accept_comma(as.in) ? read_expression(as, as.in) : expression::constant(0);

  // Fills that come down to one repeated byte go to `reserve_bytes`. `.ds.w 3, 1` doesn't, because
  // each of its units is a two-byte 1, nor does `.space 4, 300`, whose value is too big for a
  // byte.
  const int64_t byte = fill.X_add_number;
  if (fill.is_constant() && (byte == 0 || (unit == 1 && byte >= INT8_MIN && byte <= UINT8_MAX)))
    reserve_bytes(as, count, static_cast<uint8_t>(byte), unit);
  else
    repeat_datum(as, count, fill, unit);
  // The count went by reference, so the calls above may have made it constant. A negative odd
  // count leaves a remainder of -1 and so sets no pending alignment.
  if (as.options.flag_mri && count.is_constant() && count.X_add_number % 2 == 1 && unit == 1)
    as.state->mri_pending_align = true;
  demand_empty_rest_of_line(as);
}

unsigned limit_alignment(assembly &as, uint64_t power) {
  constexpr unsigned limit = 31;
  if (power <= limit) return static_cast<unsigned>(power);
  as_warn(as, "alignment too large: %u assumed", limit);
  return limit;
}

void s_align_bytes(assembly &as, int fill_size) {
  const auto bytes = static_cast<uint64_t>(get_absolute_expression(as));
  // Assembly goes on after the error with the lowest set bit: 12 gives power 2, hence 4-byte
  // alignment.
  if (bytes != 0 && !std::has_single_bit(bytes)) as_bad(as, "alignment not a power of 2");
  s_align(as, alignment_power(bytes), fill_size);
}

void do_align(assembly &as, unsigned power, byte_view fill, uint32_t max) {
  section_table &sections = as.sections;
  if (sections.now_seg().is_absolute()) {
    if (load_unsigned(fill) != 0) as_warn(as, "ignoring fill value in absolute section");
    fill = {};
  }
  if (power == 0) return;
  // Padding that is known to be empty needs no fragment. Data folded into text starts where the text ends, which is
  // not known yet.
  const bool without_limit = max == 0 || max >= (uint64_t{1} << power) - 1;
  // Aligning to 16 skips at most 15 bytes, so a `max` of 15 or more is no limit, but 14 is.
  if (fill.empty() && without_limit && !as.options.flag_readonly_data_in_text && sections.skip_known_alignment(power))
    return;
  if (!fill.empty())
    sections.frag_align_pattern(power, fill, max);
  else if (sections.now_seg().has(SEC_CODE))
    sections.frag_align_code(power, max);
  else
    sections.frag_align(power, 0, max);
  // Padding is counted from the start of the section, so the section itself has to be aligned at
  // least as much.
  sections.now_seg().record_alignment(power);
}

void do_org(assembly &as, const located_expression &target, int64_t fill) {
  section_table &sections = as.sections;
  const expression &place = target.value;
  const bool is_reachable =
      target.section == &sections.now_seg() || target.section->is_absolute() || target.section->is_expression();
  if (!is_reachable) as_bad(as, "invalid segment \"%s\"", target.section->name);

  if (sections.now_seg().is_absolute()) {
    if (fill != 0) as_warn(as, "ignoring fill value in absolute section");
    if (!place.is_constant()) as_bad(as, "only constant offsets supported in absolute section");
    sections.abs_section_offset = place.is_constant() ? static_cast<uint64_t>(place.X_add_number) : 0;
  } else if (is_reachable) {
    // A constant or a symbol plus offset fits the fragment directly, as `foo+8` does with foo and
    // 8. Anything else, such as `a-b`, is wrapped in a symbol of its own with offset 0.
    const bool is_simple = place.is_constant() || place.X_op == O_symbol;
    const frag_variant move{.fr_type = rs_org,
                            .fr_var = 1,
                            .fr_offset = is_simple ? place.X_add_number : 0,
                            .fr_symbol = is_simple ? place.X_add_symbol : &make_expr_symbol(as, place)};
    sections.frag_var(1, move)[0] = static_cast<uint8_t>(fill);
  }
}

} // namespace sorna
