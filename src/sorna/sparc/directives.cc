// The directives of SPARC assemblers. Their rows take precedence over the general ones of the same name.
#include "sorna/assembly.h"
#include "sorna/directives/common.h"
#include "sorna/directives/data.h"
#include "sorna/directives/sections.h"
#include "sorna/directives/source.h"
#include "sorna/directives/space.h"
#include "sorna/directives/symbols.h"
#include "sorna/source/operands.h"
#include "sorna/sparc/encoder.h"

#include <bit>

namespace sorna {
namespace {

void s_uacons(assembly &as, int size) { as.sparc->unaligned_cons(size); }

// Clears the remembered flags, so a floating-point branch that follows gets neither the delay slot
// warning nor an inserted no-op.
void s_empty(assembly &as, int) { as.sparc->forget_last_insn(); }

void s_seg(assembly &as, int) {
  // There is no `.bss` among the old segments; it is the very end of the data.
  constexpr int last_subsection = 255;
  section_table &sections = as.sections;
  // The closing quote belongs to each pattern, so "data" cannot match the front of "data1" and the
  // order of these tests does not matter.
  if (as.in.accept("\"text\"")) return s_text(as, 0);
  if (as.in.accept("\"data\"")) return s_data(as, 0);
  if (as.in.accept("\"bss\"")) return sections.subseg_set(sections.data_section(), last_subsection);
  if (as.in.accept("\"data1\""))
    sections.subseg_set(sections.data_section(), 1);
  else
    as_bad(as, "Unknown segment type");
  demand_empty_rest_of_line(as);
}

/// Only 64-bit objects record the use of a global register, so there is nothing to do but check the syntax.
void s_register(assembly &as, int) {
  const auto complain = [&] { as_bad(as, "register syntax is .register %%g[2367],{#scratch|symbolname|#ignore}"); };
  constexpr std::string_view registers[] = {"%g2,", "%g3,", "%g6,", "%g7,"};
  cursor &in = as.in;
  // The comma is part of each pattern. After a bad register the text is skipped up to and past the
  // next comma, so that the use behind it is still checked.
  if (std::ranges::none_of(registers, [&](std::string_view name) { return in.accept(name); })) {
    complain();
    in.take_while([](char c) { return c != ',' && !is_end_of_line(c); });
    in.accept(',');
  }
  const bool is_keyword = in.accept('#');
  const std::string_view use = in.take_name();
  // Without the "#" any symbol name will do, and so will none; with it, just the two keywords are
  // allowed.
  if (is_keyword && use != "scratch" && use != "ignore") complain();
  demand_empty_rest_of_line(as);
}

/// A number of bytes to align to, or nothing after an error.
std::optional<uint64_t> read_alignment(assembly &as, bool must_be_power_of_two) {
  // A power of two shares no bit with the number below it: 8 & 7 is 0, while 12 & 11 is 8 and is
  // refused. Zero passes this test as well. Values above the largest section size are not refused
  // but go through `limit_alignment`, which yields an exponent.
  const int64_t alignment = get_absolute_expression(as);
  if (alignment < 0)
    refuse_statement(as, "negative alignment");
  else if (must_be_power_of_two && (alignment & (alignment - 1)) != 0)
    refuse_statement(as, "alignment not a power of 2");
  else if (static_cast<uint64_t>(alignment) > max_section_size)
    return uint64_t{1} << limit_alignment(as, std::bit_width(static_cast<uint64_t>(alignment)));
  else
    return alignment;
  return std::nullopt;
}

/// The name that a storage directive begins with, and its comma; empty when either is missing.
std::string_view take_name_and_comma(cursor &in) {
  // The name is consumed even when the comma is missing, so callers have to give up the statement
  // on an empty result.
  const std::string_view name = in.take_name();
  in.skip_blank();
  return in.accept(',') ? name : std::string_view();
}

/// What follows the size of a `.common`: an alignment, or the name of a segment.
bool allocate_common(assembly &as, symbol &target, uint64_t size) {
  cursor &in = as.in;
  in.skip_blank();
  if (in.peek() == '"') {
    // Parsing on a copy leaves the real cursor at the opening quote, so that the error can show
    // the segment in full. "bss", ".bss", "data" and ".data" are all accepted and treated alike.
    cursor name = in;
    name.advance();
    name.accept('.');
    if (!name.accept("bss\"") && !name.accept("data\"")) {
      refuse_statement(as, "bad .common segment %s", in.take_rest_of_statement());
      return false;
    }
    in = name;
    // With a segment name there is no explicit alignment, so the size serves as the alignment too.
    make_common(as, target, size, size);
    return true;
  }

  // A local symbol gets its room in the bss at once, and `bss_alloc` takes an exponent, so the
  // alignment must be a power of two. A common symbol passes the number on as it stands.
  const auto alignment = read_alignment(as, target.declared_local);
  if (!alignment) return false;
  if (target.declared_local) {
    bss_alloc(as, target, size, alignment_power(*alignment), 0);
    target.clear_external();
  } else {
    make_common(as, target, size, *alignment);
  }
  return true;
}

void s_common(assembly &as, int) {
  const std::string_view name = take_name_and_comma(as.in);
  if (name.empty()) return refuse_statement(as, "Expected comma after symbol-name");
  const int64_t size = get_absolute_expression(as);
  // The cast turns a negative size into a huge one, so this single comparison refuses both: -1
  // becomes 2^64 - 1.
  if (static_cast<uint64_t>(size) > max_section_size)
    return refuse_statement(as, ".COMMon length (%lu) out of range ignored", size);

  symbol &target = as.symbols.local_symbol_convert(as.symbols.symbol_find_or_make(name));
  if ((target.is_defined() && !target.is_common()) || target.is_equated())
    return refuse_statement(as, "Ignoring attempt to re-define symbol");
  // For a symbol that is already common, the value is its size. An earlier size wins: 8 followed
  // by 16 gives a warning and keeps 8.
  const int64_t old_size = target.value.X_add_number;
  if (old_size != 0 && old_size != size)
    as_warn(as, "Length of .comm \"%s\" is already %ld. Not changed to %ld.", name, old_size, size);

  if (!as.in.accept(',')) return refuse_statement(as, "Expected comma after common length");
  if (!allocate_common(as, target, static_cast<uint64_t>(old_size != 0 ? old_size : size))) return;
  target.flags |= BSF_OBJECT;
  demand_empty_rest_of_line(as);
}

void s_reserve(assembly &as, int) {
  cursor &in = as.in;
  const std::string_view name = take_name_and_comma(in);
  if (name.empty()) return refuse_statement(as, "Expected comma after name");
  const int64_t size = get_absolute_expression(as);
  if (size < 0) return refuse_statement(as, "BSS length (%d.) <0! Ignored.", size);

  symbol &target = as.symbols.local_symbol_convert(as.symbols.symbol_find_or_make(name));
  // The comma is matched together with the segment, so no blank may stand between them.
  if (!in.accept(",\"bss\"") && !in.accept(",\".bss\""))
    return refuse_statement(as, "bad .reserve segment -- expected BSS segment");

  // Without an alignment the exponent stays 0, which means any byte address. An alignment of 8
  // gives 3, and the section records it before the symbol is checked.
  unsigned power = 0;
  if (accept_comma(in)) {
    if (in.at_end_of_statement()) return refuse_statement(as, "missing alignment");
    const auto alignment = read_alignment(as, true);
    if (!alignment) return;
    power = alignment_power(*alignment);
    as.sections.bss_section().record_alignment(power);
  }

  // A symbol that already has a definition keeps it. This is just a warning, so the rest of the
  // line is still checked.
  if (target.is_defined())
    as_warn(as, "Ignoring attempt to re-define symbol %s", name);
  else
    bss_alloc(as, target, static_cast<uint64_t>(size), power);
  demand_empty_rest_of_line(as);
}

// The number is the argument of the handler, here the size in bytes. The rows with `s_uacons` read
// the same lists as those with `cons`, but without the alignment test and with unaligned
// relocations.
constexpr pseudo_op directives[] = {
    {"align", s_align_bytes}, {"common", s_common},    {"empty", s_empty},      {"global", s_globl},
    {"half", cons, 2},        {"nword", cons, 4},      {"optim", s_ignore},     {"proc", s_ignore},
    {"reserve", s_reserve},   {"seg", s_seg},          {"skip", s_space},       {"word", cons, 4},
    {"xword", cons, 8},       {"uahalf", s_uacons, 2}, {"uaword", s_uacons, 4}, {"uaxword", s_uacons, 8},
    {"2byte", s_uacons, 2},   {"4byte", s_uacons, 4},  {"8byte", s_uacons, 8},  {"register", s_register},
};

} // namespace

pseudo_table md_pseudo_table() { return directives; }

} // namespace sorna
