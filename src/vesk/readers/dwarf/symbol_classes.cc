// The classes of the symbols that DWARF places: by one expression, by a list of expressions over ranges of
// addresses, a function's frame base of either kind, and a parameter that the compiler gave no location; reading such
// a variable in a frame, describing where it lives, and referring to it in an agent expression.
#include "formats/dwarf/operation_constants.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/frames/inline_frame.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/entry_values.h"
#include "vesk/readers/dwarf/expression.h"
#include "vesk/readers/dwarf/location_description.h"
#include "vesk/readers/dwarf/location_list.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/readers/dwarf/locations_internal.h"
#include "vesk/readers/dwarf/locations_to_agent.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/register_values.h"
#include "vesk/values/scalar_conversion.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace vesk {

/// The place that `expression` alone gives a variable of `function` at `pc`: a register, or memory at a register
/// plus an offset, the frame base counting as the register it names.
std::optional<dwarf_simple_location> simple_location(std::span<const uint8_t> expression, const symbol &function,
                                                     CORE_ADDR pc) {
  if (const int reg = dwarf_block_to_dwarf_reg(expression); reg >= 0) return dwarf_simple_location{reg, false, 0};
  int base = -1;
  if (const std::optional<int64_t> offset =
          dwarf_block_to_sp_offset(expression, [&](int dwarf_reg) { return (base = dwarf_reg) >= 0; }))
    return dwarf_simple_location{base, true, *offset};
  if (const std::optional<int64_t> offset = dwarf_block_to_fb_offset(expression)) {
    std::vector<uint8_t> frame_base;
    if (const symbol_block_ops *ops = symbol_impl_of(function.aclass_index).ops_block)
      frame_base = ops->find_frame_base_location(&function, pc);
    if (const int reg = dwarf_block_to_dwarf_reg(frame_base); reg >= 0)
      return dwarf_simple_location{reg, true, *offset};
  }
  return std::nullopt;
}

namespace {

const dwarf2_locexpr_baton &locexpr_of(const symbol *sym) {
  return *static_cast<const dwarf2_locexpr_baton *>(sym->aux_value);
}
const dwarf2_loclist_baton &loclist_of(const symbol *sym) {
  return *static_cast<const dwarf2_loclist_baton *>(sym->aux_value);
}

/// The DWARF register `reg` of the variable `sym` in the architecture's own numbering, as the code at `pc` names it:
/// where the code names the register otherwise (a frameless function's in registers are its out registers), the one
/// its instructions read and write.
std::optional<int> register_in_code(const symbol *sym, int reg, CORE_ADDR pc) {
  if (reg < 0 || sym->symtab == nullptr || sym->symtab->objfile == nullptr) return std::nullopt;
  veskarch *arch = get_objfile_arch(*sym->symtab->objfile);
  const int regnum = arch != nullptr ? veskarch_dwarf2_reg_to_regnum(arch, reg) : -1;
  if (regnum < 0) return std::nullopt;
  if (veskarch_register_kept_p(arch))
    if (const std::optional<int> held = veskarch_register_kept(arch, pc, pc, regnum)) return held;
  return regnum;
}

/// The words "a variable in $REG", "static storage at address 0x..." and the like for a simple expression, else a
/// note that it is computed.
void describe_expression(const symbol *sym, CORE_ADDR pc, std::span<const uint8_t> expression,
                         dwarf2_per_cu_data &per_cu, ui_file &stream);
location_description_context description_context(dwarf2_per_cu_data &per_cu);

variable_location location_of(const dwarf2_locexpr_baton &baton) { return {nullptr, baton.data, baton.per_cu}; }
variable_location location_of(const dwarf2_loclist_baton &baton) { return {&baton, {}, baton.per_cu}; }

/// The value of `sym` by `expression` in `frame`, with the words of a parameter that arrived in registers in their
/// order.
value_ref_ptr evaluate_parameter_or_variable(const symbol &sym, frame_info *frame, std::span<const uint8_t> expression,
                                             dwarf2_per_cu_data &per_cu) {
  if (const std::vector<uint8_t> in_order = arrival_words_in_order(expression, sym, frame); !in_order.empty())
    return dwarf2_evaluate_loc_desc(sym.type, frame, in_order, per_cu);
  return dwarf2_evaluate_loc_desc(sym.type, frame, expression, per_cu);
}

/// Whether a parameter that `expression` places at the frame's `pc` may not be there yet, or no longer holds there
/// what arrived, so that it is read where it arrived while the frame stands before its function's body: the
/// compiler's locations hold from where it placed them, which is not always where the code puts the value.
bool location_not_yet_filled(const symbol &sym, const variable_location &where, std::span<const uint8_t> expression,
                             frame_info *frame, CORE_ADDR pc) {
  return expression.empty() || listed_before_its_delay_slot(where, expression, frame, pc) ||
         frame_word_before_body(expression, sym, frame) || register_narrower_than_value(expression, sym, frame) ||
         register_filled_before_body(expression, frame) || sum_before_body(expression, frame);
}

/// The code that runs from a stop to the start of the inlined copy that its frame stands for.
struct way_into_copy {
  CORE_ADDR entry = 0;
  std::vector<code_place> way;
};

/// Where the code of a call of the inlined copy `copy` begins that its breakpoint stops for at `pc`, inside the copy
/// before that code: the last instruction of the call before, in a loop that the compiler unrolled around the call
/// into one copy, which runs on into the next call's loop. None elsewhere, and where a statement begins at `pc`: a
/// stop there is at that statement of the call before, which has not yet run, as its line shows.
std::optional<CORE_ADDR> call_begun_before(const block &copy, CORE_ADDR pc) {
  if (!block_inlined_p(&copy)) return std::nullopt;
  if (const symtab_and_line row = find_pc_line(pc, false); row.symtab != nullptr && row.pc == pc && row.is_stmt)
    return std::nullopt;
  const std::shared_ptr<const function_entries> entries = inlined_copy_entries(copy);
  if (entries == nullptr) return std::nullopt;
  for (const code_entry &e : entries->copy_entries(copy))
    if (e.once == pc && e.at != pc) return e.at;
  return std::nullopt;
}

/// Where the frame of an inlined copy stands at its caller's code on the way into the copy, such as the caller's last
/// instruction before a copy that is all loop, or its branch there, where the copy's breakpoint stops once a call:
/// the code from `pc` to the copy's code that the frame stands for (`inline_transfer_address`). So does the frame of a
/// call that begins with a loop, at the last instruction of the call before, which runs on into it. Nothing for a
/// frame whose code holds `pc` otherwise, as the caller's own frames there do, nor where control may go elsewhere on
/// the way.
std::optional<way_into_copy> way_into_copy_of(frame_info *frame, CORE_ADDR pc) {
  if (get_frame_type(frame) != INLINE_FRAME) return std::nullopt;
  CORE_ADDR entry = inline_transfer_address(pc);
  const block *copy = get_frame_block(frame, nullptr);
  if (copy == nullptr) return std::nullopt;
  if (entry == pc || contained_in(block_for_pc(pc), copy)) {
    const std::optional<CORE_ADDR> begun = call_begun_before(*copy, pc);
    if (!begun) return std::nullopt;
    entry = *begun;
  }
  veskarch *arch = get_frame_arch(frame);
  const std::shared_ptr<const code_map> code =
      veskarch_function_code_map_p(arch) ? veskarch_function_code_map(arch, pc) : nullptr;
  // A delay slot goes where its transfer goes, which the map does not know from the slot alone.
  const code_instruction *before = code != nullptr ? code->instruction_at(pc - code->width()) : nullptr;
  if (code == nullptr || (before != nullptr && before->delayed)) return std::nullopt;
  std::optional<std::vector<code_place>> way = code->way_to(pc, entry);
  if (!way) return std::nullopt;
  return way_into_copy{entry, std::move(*way)};
}

/// The value of `sym`, which `expression` places in a register, in a frame that stands on the way into its copy:
/// the code on the way may give the register its value only there, as the caller moves the copy's argument into it
/// or makes it from another register and a constant (an address in a global). Then the value is read as that code
/// will leave it, or optimized out where the code computes it otherwise. Null where the register holds it already,
/// or `expression` places it elsewhere.
value_ref_ptr value_on_way_into_copy(const symbol &sym, frame_info *frame, std::span<const uint8_t> expression,
                                     const way_into_copy &into) {
  const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression);
  veskarch *arch = get_frame_arch(frame);
  const int regnum = dwarf_regnum >= 0 ? veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum) : -1;
  if (regnum < 0 || regnum >= 64 || !veskarch_register_filled_along_p(arch)) return {};
  const std::optional<register_sum> filled = veskarch_register_filled_along(arch, into.way, regnum);
  if (filled == register_sum{regnum, 0}) return {};
  // The value is not yet where the variable lives: it cannot be assigned there, and the register it is read from
  // may be the caller's own, for other uses too.
  if (filled && filled->addend == 0 && filled->regnum >= 0) {
    value_ref_ptr v = value_from_register(sym.type, filled->regnum, frame);
    return value_optimized_out(*v) ? allocate_optimized_out_value(sym.type) : value_non_lval(*v);
  }
  // A sum is a number or an address of the register's width.
  const type *t = check_typedef(sym.type);
  const bool scalar = is_integral_code(int(t->code())) || t->code() == TYPE_CODE_PTR || t->code() == TYPE_CODE_REF;
  if (!filled || !scalar || t->length > unsigned(register_size(arch, regnum)))
    return allocate_optimized_out_value(sym.type);
  const uint64_t base = filled->regnum >= 0 ? get_frame_register_unsigned(frame, filled->regnum) : 0;
  return value_from_longest(sym.type, int64_t(base + uint64_t(filled->addend)));
}

/// Whether the copy's last work at `work`, which a stop just past it has run (with the delay slot of a transfer
/// there), writes the register or the frame word in which the list `where` places `sym` at `work`: the list holds
/// the value there only up to that work, after which the place holds what the work made, such as the copy's result
/// computed in its argument's register. One expression for the whole scope names the variable's own place, where a
/// write is the variable's.
bool last_work_overwrites(const symbol &sym, frame_info *frame, const variable_location &where, CORE_ADDR work) {
  const symbol_computed_ops *ops = symbol_impl_of(sym.aclass_index).ops_computed;
  veskarch *arch = get_frame_arch(frame);
  if (where.list == nullptr || ops == nullptr || !veskarch_function_code_map_p(arch)) return false;
  const std::shared_ptr<const code_map> code = veskarch_function_code_map(arch, work);
  const code_instruction *last = code != nullptr ? code->instruction_at(work) : nullptr;
  if (last == nullptr) return false;
  std::vector<const code_instruction *> ran{last};
  if (last->delayed)
    if (const code_instruction *slot = code->instruction_at(work + code->width())) ran.push_back(slot);
  register_set registers = 0;
  const auto add = [&](std::optional<int> regnum) {
    if (regnum && *regnum >= 0 && *regnum < 64) registers |= register_set(1) << *regnum;
  };
  add(ops->register_at(&sym, work));
  if (const auto pieces = ops->register_pieces_at(&sym, work))
    for (const symbol_computed_ops::register_piece &piece : *pieces) add(piece.regnum);
  const std::optional<std::pair<int, int64_t>> word = ops->memory_at(&sym, work);
  const int64_t size = int64_t(check_typedef(sym.type)->length);
  const auto stores_into_it = [&](const code_instruction &x) {
    if (!word || !x.accesses || !x.accesses->store || int(x.accesses->base) != word->first) return false;
    return x.accesses->offset < word->second + size && word->second < x.accesses->offset + int64_t(x.accesses->size);
  };
  return std::ranges::any_of(
      ran, [&](const code_instruction *x) { return (x->writes & registers) != 0 || stores_into_it(*x); });
}

/// Whether `sym` is a parameter of the inlined copy that `frame` stands for, which stops at `pc` where control enters
/// the copy: none of the copy's code has run, and what the code writes into its parameters' registers on the way
/// there is what the caller passes, not a new value of the copy's own (a loop's next turn, in the slot of its
/// branch back).
bool argument_of_copy_entered_at(const symbol &sym, frame_info *frame, CORE_ADDR pc) {
  if (!sym.is_argument || get_frame_type(frame) != INLINE_FRAME || pc != get_frame_pc(frame)) return false;
  const symbol *function = get_frame_function(frame);
  const block *copy = function != nullptr ? function->ginfo.value.block : nullptr;
  const std::shared_ptr<const function_entries> entries = copy != nullptr ? inlined_copy_entries(*copy) : nullptr;
  return entries != nullptr && entries->enters_copy_at(*copy, pc);
}

/// The value of `sym`, which `where` places, in `frame` (or without one).
value_ref_ptr read_variable_at(const symbol &sym, frame_info *frame, const variable_location &where) {
  // A copy's frame at a stop just past its last work is read as where that work is, as the copy ends, unless that
  // work wrote the place: then where the thread stands, where the list has left it.
  std::optional<CORE_ADDR> left_work = left_copy_work_of_frame(frame);
  if (left_work && last_work_overwrites(sym, frame, where, *left_work)) left_work.reset();
  const CORE_ADDR pc = left_work ? *left_work : frame ? get_frame_address_in_block(frame) : 0;
  // A copy's frame at the code that leads into it shows the copy's variables as they are where its code begins.
  if (const std::optional<way_into_copy> way = frame ? way_into_copy_of(frame, pc) : std::nullopt) {
    std::span<const uint8_t> expression = where.at(way->entry);
    // The compiler may describe it only up to the way in, as a count that the copy's loop keeps in the register it
    // came in: that place holds it where the copy begins too, unless the way writes it.
    if (expression.empty()) expression = where.at(pc);
    if (value_ref_ptr v = value_on_way_into_copy(sym, frame, expression, *way)) return v;
    return evaluate_parameter_or_variable(sym, frame, expression, *where.per_cu);
  }
  const std::span<const uint8_t> expression = where.at(pc);
  const bool argument_in_frame = sym.is_argument && frame != nullptr;
  value_ref_ptr v;
  if (argument_in_frame && get_frame_type(frame) == NORMAL_FRAME)
    v = parameter_stored_in_delay_slot(sym, where, expression, frame, pc);
  if (!v && argument_in_frame && get_frame_type(frame) == NORMAL_FRAME &&
      location_not_yet_filled(sym, where, expression, frame, pc))
    v = parameter_before_body(sym, where, frame);
  if (!v && argument_in_frame && parameter_register_written_since_body(sym, where, expression, frame))
    v = allocate_optimized_out_value(sym.type);
  if (!v && frame != nullptr && argument_of_copy_entered_at(sym, frame, pc)) {
    v = value_filled_in_delay_slot(sym, where, expression, frame, pc);
    if (const std::span<const uint8_t> later =
            expression.empty() ? argument_listed_from_later(where, frame, pc) : std::span<const uint8_t>();
        !v && !later.empty())
      v = evaluate_parameter_or_variable(sym, frame, later, *where.per_cu);
  }
  if (!v) v = evaluate_parameter_or_variable(sym, frame, expression, *where.per_cu);
  if (argument_in_frame)
    if (value_ref_ptr copy = copy_through_argument_word(sym, frame, *v)) v = copy;
  // A location that gives only some of the pieces of a value two registers brought in.
  if (argument_in_frame && !expression.empty() && value_optimized_out(*v))
    if (value_ref_ptr arrived = parameter_before_body(sym, where, frame)) v = arrived;
  return v;
}

class locexpr_ops final : public symbol_computed_ops {
public:
  value *read_variable(const symbol *sym, frame_info *frame) const override {
    value_ref_ptr v = read_variable_at(*sym, frame, location_of(locexpr_of(sym)));
    return release(v);
  }
  value *read_variable_at_entry(const symbol *sym, frame_info *frame) const override {
    if (frame == nullptr) {
      value_ref_ptr v = allocate_optimized_out_value(sym->type);
      return release(v);
    }
    const dwarf2_locexpr_baton &baton = locexpr_of(sym);
    value_ref_ptr v = value_of_dwarf_block_entry(sym->type, frame, baton.data);
    return release(v);
  }
  value *read_variable_at_entry_if_found(const symbol *sym, frame_info *frame) const override {
    // Code built without call sites, as at -O0, has none to find any parameter's value at entry.
    if (frame != nullptr && dwarf_block_entry_missing(frame, locexpr_of(sym).data)) return nullptr;
    return read_variable_at_entry(sym, frame);
  }
  bool read_needs_frame(const symbol *sym) const override {
    const dwarf2_locexpr_baton &baton = locexpr_of(sym);
    return dwarf2_locexpr_needs_frame(baton.data, *baton.per_cu);
  }
  std::optional<dwarf_simple_location> dwarf_location_at(const symbol *sym, const symbol &function,
                                                         CORE_ADDR pc) const override {
    const dwarf2_locexpr_baton &baton = locexpr_of(sym);
    return simple_location(baton.data, function, pc);
  }
  std::optional<int> scope_register_at(const symbol *sym, CORE_ADDR pc) const override {
    return register_in_code(sym, dwarf_block_to_dwarf_reg(locexpr_of(sym).data), pc);
  }
  std::optional<std::vector<int>> scope_registers_read_at(const symbol *sym, const symbol &function,
                                                          CORE_ADDR pc) const override {
    const std::span<const uint8_t> expression = locexpr_of(sym).data;
    int reg = dwarf_block_to_dwarf_reg(expression);
    // Or the value of one register and a constant: an address in the frame, by a register or the frame base.
    if (const std::optional<dwarf_register_sum> sum = dwarf_block_to_register_sum(expression))
      reg = sum->dwarf_reg;
    else if (!expression.empty() && expression.back() == DW_OP_stack_value &&
             dwarf_block_to_fb_offset(expression.first(expression.size() - 1)))
      if (const symbol_block_ops *ops = symbol_impl_of(function.aclass_index).ops_block)
        reg = dwarf_block_to_dwarf_reg(ops->find_frame_base_location(&function, pc));
    const std::optional<int> read = register_in_code(sym, reg, pc);
    return read ? std::optional(std::vector{*read}) : std::nullopt;
  }
  bool same_location(const symbol *sym, const symbol *other) const override {
    if (symbol_impl_of(other->aclass_index).ops_computed != this) return false;
    const dwarf2_locexpr_baton &mine = locexpr_of(sym), &theirs = locexpr_of(other);
    return mine.per_cu == theirs.per_cu && std::ranges::equal(mine.data, theirs.data);
  }
  void describe_location(const symbol *sym, CORE_ADDR pc, ui_file &stream) const override {
    const dwarf2_locexpr_baton &baton = locexpr_of(sym);
    describe_expression(sym, pc, baton.data, *baton.per_cu, stream);
  }
  void tracepoint_var_ref(const symbol *sym, veskarch *arch, agent_expr &ax, axs_value &value) const override {
    const dwarf2_locexpr_baton &baton = locexpr_of(sym);
    locexpr_tracepoint_var_ref(baton.data, *baton.per_cu, arch, ax, value);
  }

  /// Hands the value to the caller, who adopts the reference.
  static value *release(value_ref_ptr &v) {
    value *raw = v.get();
    ++raw->reference_count;
    v = value_ref_ptr();
    --raw->reference_count;
    return raw;
  }
};

class loclist_ops final : public symbol_computed_ops {
public:
  value *read_variable(const symbol *sym, frame_info *frame) const override {
    value_ref_ptr v = read_variable_at(*sym, frame, location_of(loclist_of(sym)));
    return locexpr_ops::release(v);
  }
  value *read_variable_at_entry(const symbol *sym, frame_info *frame) const override {
    // The list's expression at the function's entry, not at the frame's pc.
    const std::optional<CORE_ADDR> func = frame != nullptr ? get_frame_func_if_available(frame) : std::nullopt;
    const std::span<const uint8_t> expression =
        func ? dwarf2_find_location_expression(loclist_of(sym), *func) : std::span<const uint8_t>{};
    value_ref_ptr v = expression.empty() ? allocate_optimized_out_value(sym->type)
                                         : value_of_dwarf_block_entry(sym->type, frame, expression);
    return locexpr_ops::release(v);
  }
  bool read_needs_frame(const symbol *) const override { return true; }
  std::optional<int> dwarf_register_at(const symbol *sym, CORE_ADDR pc) const override {
    const int reg = dwarf_block_to_dwarf_reg(dwarf2_find_location_expression(loclist_of(sym), pc));
    if (reg < 0) return std::nullopt;
    return reg;
  }
  std::optional<int> register_at(const symbol *sym, CORE_ADDR pc) const override {
    const std::optional<int> reg = dwarf_register_at(sym, pc);
    return reg ? register_in_code(sym, *reg, pc) : std::nullopt;
  }
  std::optional<dwarf_simple_location> dwarf_location_at(const symbol *sym, const symbol &function,
                                                         CORE_ADDR pc) const override {
    return simple_location(dwarf2_find_location_expression(loclist_of(sym), pc), function, pc);
  }
  std::optional<std::vector<register_piece>> register_pieces_at(const symbol *sym, CORE_ADDR pc) const override {
    const std::optional<std::vector<dwarf_register_piece>> pieces =
        dwarf_block_to_register_or_empty_pieces(dwarf2_find_location_expression(loclist_of(sym), pc));
    if (!pieces || sym->symtab == nullptr || sym->symtab->objfile == nullptr) return std::nullopt;
    veskarch *arch = get_objfile_arch(*sym->symtab->objfile);
    if (arch == nullptr) return std::nullopt;
    std::vector<register_piece> found;
    for (const dwarf_register_piece &piece : *pieces) {
      register_piece p{std::nullopt, piece.bytes, piece.constant};
      if (piece.dwarf_reg >= 0) {
        const int regnum = veskarch_dwarf2_reg_to_regnum(arch, piece.dwarf_reg);
        if (regnum < 0) return std::nullopt;
        p.regnum = regnum;
        if (veskarch_register_kept_p(arch))
          if (const std::optional<int> held = veskarch_register_kept(arch, pc, pc, regnum)) p.regnum = held;
      }
      found.push_back(p);
    }
    return found;
  }
  std::optional<std::pair<int, int64_t>> memory_at(const symbol *sym, CORE_ADDR pc) const override {
    const symbol *function = block_linkage_function(block_for_pc(pc));
    if (function == nullptr || sym->symtab == nullptr || sym->symtab->objfile == nullptr) return std::nullopt;
    const std::optional<dwarf_simple_location> place =
        simple_location(dwarf2_find_location_expression(loclist_of(sym), pc), *function, pc);
    veskarch *arch = get_objfile_arch(*sym->symtab->objfile);
    if (!place || !place->in_memory || arch == nullptr) return std::nullopt;
    const int regnum = veskarch_dwarf2_reg_to_regnum(arch, place->dwarf_regnum);
    if (regnum < 0) return std::nullopt;
    return std::pair{regnum, place->offset};
  }
  std::optional<LONGEST> constant_at(const symbol *sym, CORE_ADDR pc) const override {
    // A damaged list gives the variable no value.
    try {
      return dwarf_block_to_constant(dwarf2_find_location_expression(loclist_of(sym), pc));
    } catch (const vesk_exception &e) {
      if (e.reason != RETURN_ERROR) throw;
      return std::nullopt;
    }
  }
  void describe_location(const symbol *sym, CORE_ADDR address, ui_file &stream) const override {
    (void)address;
    const dwarf2_loclist_baton &baton = loclist_of(sym);
    dwarf2_per_cu_data &per_cu = *baton.per_cu;
    location_list_form form;
    form.addr_size = dwarf2_per_cu_addr_size(per_cu);
    form.byte_order = objfile_byte_order(per_cu);
    form.from_dwo = baton.from_dwo;
    form.base_address = baton.base_address;
    form.text_offset = dwarf2_per_cu_text_offset(per_cu);
    form.addr_index = [&per_cu](uint64_t index) { return dwarf2_read_addr_index(per_cu, index); };
    loclist_describe_location_1(*sym, stream, baton.data, form, description_context(per_cu));
  }
  bool location_has_loclist() const override { return true; }
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> location_ranges(const symbol *sym) const override {
    const dwarf2_loclist_baton &baton = loclist_of(sym);
    // A damaged list places the variable nowhere.
    try {
      return dwarf2_location_ranges(baton.data, list_form(baton));
    } catch (const vesk_exception &e) {
      if (e.reason != RETURN_ERROR) throw;
      return {};
    }
  }
  void tracepoint_var_ref(const symbol *sym, veskarch *arch, agent_expr &ax, axs_value &value) const override {
    const dwarf2_loclist_baton &baton = loclist_of(sym);
    loclist_tracepoint_var_ref(baton, arch, ax, value);
  }
};

class locexpr_block_ops final : public symbol_block_ops {
public:
  std::vector<uint8_t> find_frame_base_location(const symbol *sym, CORE_ADDR) const override {
    const dwarf2_locexpr_baton &baton = locexpr_of(sym);
    return {baton.data.begin(), baton.data.end()};
  }
};

class loclist_block_ops final : public symbol_block_ops {
public:
  std::vector<uint8_t> find_frame_base_location(const symbol *sym, CORE_ADDR pc) const override {
    const auto expression = dwarf2_find_location_expression(loclist_of(sym), pc);
    return {expression.begin(), expression.end()};
  }
};

location_description_context description_context(dwarf2_per_cu_data &per_cu) {
  objfile &record = *dwarf2_per_cu_objfile(per_cu);
  location_description_context context;
  context.arch = get_objfile_arch(record);
  context.addr_size = dwarf2_per_cu_addr_size(per_cu);
  context.offset_size = dwarf2_per_cu_offset_size(per_cu);
  context.objfile_name = std::string(objfile_name(record));
  context.always_disassemble = dwarf2_always_disassemble();
  context.type_name = [&per_cu](uint64_t die_offset) {
    const struct type *t = dwarf2_get_die_type(die_offset, per_cu);
    return t != nullptr ? std::string(t->name()) : std::string();
  };
  context.addr_index = [&per_cu](uint64_t index) { return dwarf2_read_addr_index(per_cu, index); };
  return context;
}

/// The register that a variable placed in REGNUM is read from when the selected frame is at PC, as the reading of
/// a variable does it; REGNUM itself for any other code address.
int register_read_at(CORE_ADDR pc, int regnum) {
  int read = regnum;
  catch_exception(RETURN_MASK_ERROR, [&] {
    if (!has_stack_frames()) return;
    frame_info *frame = get_selected_frame(nullptr);
    if (get_frame_address_in_block(frame) != pc) return;
    value_ref_ptr v = value_from_register(register_type(get_frame_arch(frame), regnum), regnum, frame);
    if (v->lval == lval_register && v->regnum >= 0) read = v->regnum;
  });
  return read;
}

void describe_expression(const symbol *sym, CORE_ADDR pc, std::span<const uint8_t> expression,
                         dwarf2_per_cu_data &per_cu, ui_file &stream) {
  location_description_context context = description_context(per_cu);
  context.register_read = [pc](int regnum) { return register_read_at(pc, regnum); };
  locexpr_describe_location_1(*sym, pc, stream, expression, context);
}

/// A parameter that the compiler gave no location: it is optimized out in every way a symbol of that class is, but
/// before the function's body its value may still sit where it arrived, which the function's breakpoint shows.
class arrival_only_ops final : public symbol_computed_ops {
public:
  value *read_variable(const symbol *sym, frame_info *frame) const override {
    value_ref_ptr v;
    // Where the caller passed nothing in its registers (the function does not use it), they hold none of it.
    if (sym->is_argument && frame != nullptr && !argument_left_unpassed(*sym, frame))
      v = parameter_before_body(*sym, location_of(locexpr_of(sym)), frame);
    if (!v) v = allocate_optimized_out_value(sym->type);
    return locexpr_ops::release(v);
  }
  value *read_variable_at_entry(const symbol *sym, frame_info *) const override {
    error("Symbol \"%s\" does not have any specific entry value", symbol_print_name(*sym));
  }
  bool read_needs_frame(const symbol *) const override { return false; }
  void describe_location(const symbol *, CORE_ADDR, ui_file &stream) const override { stream.puts("optimized out"); }
  void tracepoint_var_ref(const symbol *sym, veskarch *arch, agent_expr &ax, axs_value &value) const override {
    locexpr_tracepoint_var_ref(std::span<const uint8_t>(), *locexpr_of(sym).per_cu, arch, ax, value);
  }
};

} // namespace

const dwarf2_symbol_classes &dwarf2_symbol_classes_of() {
  static const locexpr_ops locexpr;
  static const loclist_ops loclist;
  static const locexpr_block_ops locexpr_block;
  static const loclist_block_ops loclist_block;
  static const arrival_only_ops arrival_only;
  static const dwarf2_symbol_classes classes{
      .locexpr_index = register_symbol_computed_impl(LOC_COMPUTED, &locexpr),
      .loclist_index = register_symbol_computed_impl(LOC_COMPUTED, &loclist),
      .locexpr_block_index = register_symbol_block_impl(LOC_BLOCK, &locexpr_block),
      .loclist_block_index = register_symbol_block_impl(LOC_BLOCK, &loclist_block),
      .arrival_only_index = register_symbol_impl({.aclass = LOC_OPTIMIZED_OUT, .ops_computed = &arrival_only}),
  };
  return classes;
}

} // namespace vesk
