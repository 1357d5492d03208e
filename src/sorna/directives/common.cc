#include "sorna/directives/common.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/directives/space.h"
#include "sorna/directives/symbols.h"
#include "sorna/source/operands.h"

namespace sorna {
namespace {

struct common_block {
  symbol &target;
  uint64_t size;
};

/// `refuse_statement`, for a reader that then has nothing to give.
template <class... Args> std::nullopt_t refuse(assembly &as, format_string<Args...> text, const Args &...arguments) {
  refuse_statement<Args...>(as, text, arguments...);
  return std::nullopt;
}

/// Reads the "NAME, SIZE" that all these directives begin with. After a fault the statement has been skipped.
std::optional<common_block> s_comm_internal(assembly &as) {
  const auto name = read_symbol_name(as);
  if (!name) return std::nullopt;
  as.in.accept(',');
  const expression given = get_absolute_expr(as);
  if (given.X_op == O_absent) return refuse(as, "missing size expression");
  const auto size = static_cast<uint64_t>(given.X_add_number);
  if (size > max_section_size) {
    as_warn(as, "size (%ld) out of range, ignored", size);
    ignore_rest_of_line(as);
    return std::nullopt;
  }

  symbol &named = as.symbols.symbol_find_or_make(*name);
  symbol *target = named.is_common() ? &named : fresh_instance(as, named);
  if (!target) return refuse(as, "symbol `%s' is already defined", *name);
  const auto old_size = static_cast<uint64_t>(target->value.X_add_number);
  if (old_size != 0 && old_size != size)
    as_warn(as, "size of \"%s\" is already %ld; not changing to %ld", *name, old_size, size);
  return common_block{*target, old_size != 0 ? old_size : size};
}

/// An alignment in bytes, or 0. Storage that is allocated here must be aligned to a power of two; common storage is
/// left to the linker, and is asked for in the bytes as written, as long as they fit the symbol's value.
std::optional<uint64_t> parse_align(assembly &as, bool is_allocated_here) {
  const expression given = get_absolute_expr(as);
  if (given.X_op == O_absent) return refuse(as, "expected alignment after size");
  if (given.X_add_number < 0) as_warn(as, "alignment negative; 0 assumed");
  if (given.X_add_number <= 0) return 0;
  const auto bytes = static_cast<uint64_t>(given.X_add_number);
  if (!is_allocated_here)
    return bytes >> 32 == 0 ? bytes : uint64_t{1} << limit_alignment(as, std::bit_width(bytes) - 1);
  if (!std::has_single_bit(bytes)) return refuse(as, "alignment not a power of 2");
  return uint64_t{1} << limit_alignment(as, std::countr_zero(bytes));
}

/// The quoted segment name that some compilers write in place of an alignment.
bool read_segment_name(assembly &as) {
  const char *start = as.in.position();
  as.in.advance();
  std::string_view name = as.in.take_while([](char c) { return c != '"' && !is_end_of_line(c); });
  if (name.starts_with('.')) name.remove_prefix(1);
  if (as.in.accept('"') && (name == "bss" || name == "data")) return true;
  refuse_statement(as, "bad .common segment %s", as.in.since(start));
  return false;
}

bool elf_common_parse(assembly &as, const common_block &block) {
  const bool has_operand = accept_comma(as.in), names_segment = has_operand && as.in.peek() == '"';
  if (names_segment && !read_segment_name(as)) return false;
  const bool is_local = block.target.declared_local && !names_segment;
  const auto alignment = has_operand && !names_segment ? parse_align(as, is_local) : 0;
  if (!alignment) return false;

  if (is_local) {
    bss_alloc(as, block.target, block.size, alignment_power(*alignment));
    block.target.clear_external();
  } else {
    make_common(as, block.target, block.size, *alignment);
  }
  return true;
}

void obj_elf_common(assembly &as, int is_thread_local) {
  const auto block = s_comm_internal(as);
  if (!block || !elf_common_parse(as, *block)) return;
  block->target.flags.set(is_thread_local ? BSF_OBJECT | BSF_THREAD_LOCAL : BSF_OBJECT);
  demand_empty_rest_of_line(as);
}

void obj_elf_lcomm(assembly &as, int) {
  constexpr uint64_t max_implied_alignment = 8;
  const auto block = s_comm_internal(as);
  if (!block) return;
  const uint64_t alignment = std::bit_floor(std::clamp<uint64_t>(block->size, 1, max_implied_alignment));
  bss_alloc(as, block->target, block->size, std::countr_zero(alignment));
  block->target.flags.set(BSF_OBJECT);
  demand_empty_rest_of_line(as);
}

void s_comm(assembly &as, int) {
  const auto block = s_comm_internal(as);
  if (!block) return;
  make_common(as, block->target, block->size, as.symbols.extras_of(block->target).alignment);
  demand_empty_rest_of_line(as);
}

/// In MRI mode this opens a block that the space directives after it enlarge.
void s_mri_common(assembly &as, int) {
  if (!as.options.flag_mri) return s_comm(as, 0);
  as.in.skip_blank();
  std::string name(as.in.take_while(ascii::is_digit));
  if (name.empty())
    name = as.in.take_name();
  else if (as.line_label)
    name += as.line_label->name;

  symbol &block = as.symbols.symbol_find_or_make(name);
  const int64_t alignment = as.in.accept(',') ? get_absolute_expression(as) : 0;
  if (block.is_defined() && !block.is_common()) return refuse_statement(as, "symbol `%s' is already defined", name);
  make_common(as, block, block.value.X_add_number, alignment != 0 ? alignment : as.symbols.extras_of(block).alignment);
  as.sections.mri_common_symbol = &block;
  if (symbol *label = as.line_label) {
    as.symbols.local_symbol_convert(*label).place(as.sections.expr_section, as.symbols.fixed_value());
    label->value = expression::of(block);
  }

  // A letter for the block's type may follow.
  if (as.in.accept(',') && !as.in.at_end_of_statement()) as.in.advance();
  demand_empty_rest_of_line(as);
}

constexpr pseudo_op rows[] = {
    {"comm", obj_elf_common, false}, {"tls_common", obj_elf_common, true}, {"lcomm", obj_elf_lcomm}, {"xcom", s_comm},
    {"common.s", s_mri_common},
};

} // namespace

pseudo_table common_directives() { return rows; }

void bss_alloc(assembly &as, symbol &target, uint64_t size, unsigned power, int subsection) {
  section_table &sections = as.sections;
  const section_choice before = sections.now();
  sections.subseg_set(sections.bss_section(), subsection);
  do_align(as, power);
  as.symbols.symbol_set_value_now(as.symbols.local_symbol_convert(target));
  target.st_size = static_cast<uint32_t>(size);
  sections.frag_var(1, {.fr_type = rs_org, .fr_var = 1, .fr_offset = static_cast<int64_t>(size), .fr_symbol = &target});
  sections.subseg_set(before);
}

void make_common(assembly &as, symbol &target, uint64_t size, uint64_t alignment) {
  target.place(as.sections.common_section, as.symbols.fixed_value(size));
  as.symbols.set_external(target);
  as.symbols.extras_of(target).alignment = alignment;
}

} // namespace sorna
