/*
 * Builds the whole SPARC opcode table at compile time and answers lookups in it by mnemonic and by
 * instruction word. Each family function adds its rows to one builder, and two indexes are then
 * made over the finished rows. Both refer to rows by position, so table, indexes and the pointers
 * handed out all depend on one fixed row order.
 */
#include "opcodes/opcode_table.h"

#include "opcodes/table/control_forms.h"
#include "opcodes/table/decoding_index.h"
#include "opcodes/table/extension_forms.h"
#include "opcodes/table/float_forms.h"
#include "opcodes/table/integer_forms.h"
#include "opcodes/table/memory_forms.h"
#include "opcodes/table/mnemonic_index.h"

namespace {

using namespace sparc_table;

/// In table order.
constexpr void (*families[])(builder &) = {
    add_loads,
    add_alternate_loads,
    add_stores,
    add_swaps,
    add_windows_and_returns,
    add_barriers,
    add_prefetches,
    add_shifts,
    add_steps_and_counts,
    add_clears,
    add_tests,
    add_state_moves,
    add_moves,
    add_logic_and_subtraction,
    add_addition_and_multiplication,
    add_calls,
    add_integer_branches_and_traps,
    add_register_branches,
    add_compare_and_branches,
    add_register_moves,
    add_conditional_moves,
    add_float_and_coprocessor_branches,
    add_jmp,
    add_constants,
    add_tagged_and_exclusive,
    add_conversions,
    add_float_arithmetic,
    add_comparisons,
    add_enhanced_float,
    add_coprocessor_operations,
    add_multiply_accumulates,
    add_sparclet_branches,
    add_compare_and_swaps,
    add_instruction_prefetch,
    add_extensions_to_64_bits,
    add_primary_compare_and_swaps,
    add_pixel_arithmetic,
    add_pixel_logic,
    add_pixel_comparisons,
    add_edges_and_arrays,
    add_fused_arithmetic,
    add_third_visual_set,
    add_cryptography,
    add_latest_additions,
    add_implementation_dependent,
};

// Evaluated by the compiler, so a family that fails while adding its rows stops the build, not the
// program.
constexpr builder table = [] {
  builder all;
  for (const auto add_family : families) add_family(all);
  return all;
}();

constexpr std::span<const sparc_opcode> rows = table.rows();
constexpr mnemonic_index by_mnemonic(rows);
constexpr decoding_index<rows.size()> by_word(rows);

// An index entry is just a first row and a count, so a mnemonic with scattered rows would return
// rows of others.
static_assert(by_mnemonic.rows_stand_together());
// No bit can be required to be one and zero at once; such a row would be a mistake in its family.
static_assert(std::ranges::none_of(rows, [](const sparc_opcode &row) { return (row.match & row.lose) != 0; }));

/// The row of `ret` leaves rd open, but a jump that keeps its return address is no return.
constexpr const sparc_opcode *ret = &rows[by_mnemonic.find("ret", rows).first];

/// Whether the fields that one operand of `row` stands for agree in `word`.
bool operands_agree(const sparc_opcode &row, uint32_t word) {
  // A letter r or O names one register held in two fields. When the fields differ, the row cannot
  // express the word, and decoding moves on to the next candidate.
  for (const char letter : row.args.view()) {
    if (letter == 'r' && rs1.of(word) != rd.of(word)) return false;
    if (letter == 'O' && rs2.of(word) != rd.of(word)) return false;
  }
  // Compares addresses, so `row` must be the element of `rows` itself, not a copy.
  return &row != ret || rd.of(word) == 0;
}

} // namespace

constexpr std::span<const sparc_opcode> sparc_opcodes = rows;

std::span<const sparc_opcode> sparc_opcode_lookup(std::string_view mnemonic) {
  const auto [first, count] = by_mnemonic.find(mnemonic, rows);
  return rows.subspan(first, count);
}

const sparc_opcode *sparc_opcode_decode(uint32_t word, sparc_arch_mask levels) {
  // The first candidate that passes wins, so the index must offer specific rows before general
  // ones.
  for (const candidate &each : by_word.candidates(word, levels))
    if ((word & each.fixed_bits) == each.match && (each.architecture & levels) && operands_agree(rows[each.row], word))
      return &rows[each.row];
  return nullptr;
}

bool sparc_is_delayed_transfer(uint32_t word, sparc_arch_mask levels) {
  const sparc_opcode *row = sparc_opcode_decode(word, levels);
  // The caller looks at a neighbouring word, which may belong to a newer or older level than the
  // machine's. Here `operands_agree` is not consulted, and on equal level sets the earlier
  // candidate stays.
  if (row == nullptr) {
    // Of the other levels' rows, the one with the lowest set of levels decides.
    for (const candidate &each : by_word.candidates(word, v6.levels))
      if ((word & each.fixed_bits) == each.match && (row == nullptr || each.architecture < row->architecture))
        row = &rows[each.row];
  }
  // A word that matches no row at any level counts as no transfer.
  return row != nullptr && row->flags.any(SPARC_F_DELAYED);
}
