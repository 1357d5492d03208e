/*
 * Prints symbols, expressions and fixups to standard error in readable form. Each entry point
 * starts a fresh `dumper`, whose `dump` overloads call one another: a symbol shows its value
 * expression, an expression its operand symbols, and a fixup the symbols it adds and subtracts.
 * `nest` brackets and indents an inner record, with `level_` as the depth.
 */
#include "sorna/model/dump.h"

#include "libquarn/output_stream.h"
#include "sorna/assembly.h"

namespace sorna {
namespace {

/// From `O_multiply` on.
constexpr std::string_view binary_names[] = {
    "multiply", "divide", "modulus", "lshift", "rshift", "bit_ior", {},   "bit_xor",     "bit_and",   "add",
    "subtract", "eq",     "ne",      "lt",     "le",     "ge",      "gt", "logical_and", "logical_or"};
// Names are found by their distance from `O_multiply`, so the table must follow the order of the
// operators; this checks the length alone.
static_assert(std::size(binary_names) == O_logical_or - O_multiply + 1);

uintptr_t address_of(const void *record) { return reinterpret_cast<uintptr_t>(record); }

class dumper {
public:
  explicit dumper(const assembly &as) : as_(as) {}

  void dump(const symbol &shown) {
    out_.print("sym %016x %s", address_of(&shown), shown.name.empty() ? "(unnamed)" : shown.name);
    if (shown.frag != &as_.sections.zero_address_frag) out_.print(" frag %016x", address_of(shown.frag));
    dump_state(shown);
    out_.print(" %s", shown.section->name);
    if (!shown.is_defined()) return;
    // A resolved value is shown as a number, an unresolved one as an expression, which may lead
    // back to this symbol. The depth limit ends such a loop: from level 8 on, the value is left
    // out.
    if (shown.sy_resolved) {
      if (!shown.section->is_expression()) out_.print(" %lx", shown.value.X_add_number);
    } else if (level_ < max_level) {
      nest(shown.value);
    }
  }

  void dump(const expression &shown) {
    out_.print("expr %016x ", address_of(&shown));
    switch (shown.X_op) {
    // Cases that return leave out the addend; those that break reach it at the end, so `sym+4`
    // shows the symbol and then 4.
    case O_illegal: return out_.write("illegal");
    case O_absent: return out_.write("absent");
    case O_constant: return out_.print("constant %lx", shown.X_add_number);
    case O_register: return out_.print("register #%d", shown.X_add_number);
    case O_big: return out_.write("big");
    case O_bit_not: return out_.write("bit_not");
    case O_logical_not:
    case O_bit_or_not: return out_.print("{unknown opcode %d}", shown.X_op);
    case O_symbol:
      out_.write("symbol");
      nest(*shown.X_add_symbol);
      break;
    case O_uminus:
      out_.write("uminus -<");
      dump(*shown.X_add_symbol);
      out_.put('>');
      break;
    default:
      out_.write(binary_names[shown.X_op - O_multiply]);
      nest(*shown.X_add_symbol);
      nest(*shown.X_op_symbol);
    }
    // Indented one step deeper than the current record, in line with operands nested from it: at
    // level 0 that is 4 blanks.
    if (shown.X_add_number != 0) out_.print("\n%*s%lx", (level_ + 1) * indent, "", shown.X_add_number);
  }

  void dump(const fixup &shown) {
    out_.print("fix %016x %s:%d%s%s", address_of(&shown), shown.where.file(), shown.where.line(),
               shown.fx_pcrel ? " pcrel" : "", shown.fx_done ? " done" : "");
    out_.print("\n    size=%d frag=%016x where=%ld offset=%lx addnumber=%lx", shown.fx_size, address_of(shown.fx_frag),
               shown.fx_where, shown.fx_offset, shown.fx_addnumber);
    out_.print("\n    %s (%d)", orx_get_reloc_code_name(shown.fx_r_type).value_or("?"), shown.fx_r_type);
    // For a value `a-b` this shows `a` after a plus and `b` after a minus; a null operand is
    // passed over.
    for (const auto &[sign, operand] : {std::pair{'+', shown.fx_addsy}, std::pair{'-', shown.fx_subsy}}) {
      if (!operand) continue;
      out_.print("\n   %c<", sign);
      dump(*operand);
      out_.put('>');
    }
  }

private:
  static constexpr int max_level = 8, indent = 4;

  void dump_state(const symbol &shown) {
    // A symbol marked `sy_local_symbol` is shown without `used`, `debug` and `defined`, whatever
    // the tests for them give.
    const bool is_full = !shown.sy_local_symbol;
    const std::pair<bool, std::string_view> words[] = {
        {shown.bsym != nullptr, "written"},
        {shown.sy_resolved, "resolved"},
        {shown.sy_resolving && !shown.sy_resolved, "resolving"},
        {shown.sy_used_in_reloc, "used-in-reloc"},
        {shown.sy_used && is_full, "used"},
        {as_.symbols.is_local(shown), "local"},
        {shown.is_external(), "extern"},
        {shown.is_weak(), "weak"},
        {shown.flags.any(BSF_DEBUGGING) && is_full, "debug"},
        {shown.is_defined() && is_full, "defined"},
        {shown.sy_weakrefr, "weakrefr"},
        {shown.sy_weakrefd, "weakrefd"},
    };
    for (const auto &[applies, word] : words)
      if (applies) out_.print(" %s", word);
  }

  template <class Record> void nest(const Record &inner) {
    out_.print("\n%*s<", ++level_ * indent, "");
    dump(inner);
    out_.put('>');
    --level_;
  }

  const assembly &as_;
  output_stream &out_ = standard_error();
  int level_ = 0;
};

// A dump ends without a newline, since it may stand within the brackets of another, so the line is
// ended here.
template <class Record> void print_line(const assembly &as, const Record &shown) {
  dumper(as).dump(shown);
  standard_error().put('\n');
}

} // namespace

void print_symbol_value(const assembly &as, const symbol &shown) { print_line(as, shown); }

void print_expr(const assembly &as, const expression &shown) { print_line(as, shown); }

void print_fixup(const assembly &as, const fixup &shown) { print_line(as, shown); }

} // namespace sorna
