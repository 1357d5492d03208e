// Reading a parameter where it arrived: at a frame that stands in its function's set-up, before the body has moved
// the parameter to where its location places it, or where that location is not yet filled, the value is read in the
// registers and frame words it came in, by the calling convention, while nothing has written them since the entry.
#include "formats/dwarf/operation_constants.h"
#include "libquarn/byte_writer.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/entry_values.h"
#include "vesk/readers/dwarf/expression.h"
#include "vesk/readers/dwarf/location_description.h"
#include "vesk/readers/dwarf/location_list.h"
#include "vesk/readers/dwarf/locations.h"
#include "vesk/readers/dwarf/locations_internal.h"
#include "vesk/readers/dwarf/pieced_value.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/code_map.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/type.h"
#include "vesk/types/type_predicates.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/register_values.h"
#include "vesk/values/scalar_conversion.h"

#include <algorithm>

namespace vesk {

namespace {

/// Where the body of the function entered at `func` starts, past its set-up: where a breakpoint on the function
/// stops, found once and kept with the function's entries.
CORE_ADDR body_start_of(veskarch *arch, CORE_ADDR func) {
  if (const std::shared_ptr<const function_entries> entries = function_entries::at(arch, func);
      entries != nullptr && entries->body()->startaddr == func)
    return entries->body_start();
  // Code the symbols do not cover as a function from there: where a breakpoint on that address stops.
  symtab_and_line sal = find_pc_line(func, false);
  sal.pc = func;
  skip_prologue_sal(sal);
  return sal.pc;
}

/// How far the frame has come into its function's set-up: its pc, the function's entry, and where the body starts
/// (where a breakpoint on the function stops: nothing of the body has run before it).
struct set_up_position {
  CORE_ADDR pc, func, body;

  /// The place up to which what the parameters arrived with still stands: the body's start, or the line table's
  /// mark where that lies later. The function's breakpoint stays before a mark that the compiler put past code of
  /// the body, and the set-up may still fill registers on the way there; what arrived is read there only from
  /// places nothing has written since the entry.
  CORE_ADDR arrival_stands_until() const {
    CORE_ADDR start = 0, end = 0;
    if (find_pc_partial_function(func, nullptr, &start, &end))
      if (const std::optional<CORE_ADDR> mark = find_prologue_end(start, end); mark && *mark > body) return *mark;
    return body;
  }
};

/// The position of a frame that stands in its function's code from the entry on; nothing for any other.
std::optional<set_up_position> set_up_position_of(frame_info *frame) {
  const std::optional<CORE_ADDR> func = get_frame_func_if_available(frame);
  if (!func) return std::nullopt;
  const CORE_ADDR pc = get_frame_pc(frame);
  if (pc < *func) return std::nullopt;
  return set_up_position{pc, *func, body_start_of(get_frame_arch(frame), *func)};
}

/// The position of the parameter `sym` among the parameters of `function`, or nothing.
std::optional<int> parameter_index(const symbol &function, const symbol &sym) {
  int index = 0;
  block_iterator iterator;
  for (const symbol *p = block_iterator_first(function.ginfo.value.block, iterator); p != nullptr;
       p = block_iterator_next(iterator)) {
    if (p == &sym) return index;
    if (p->is_argument) ++index;
  }
  return std::nullopt;
}

/// The DWARF number of the debugger's register `regnum`, or -1.
int dwarf_number_of(veskarch *arch, int regnum) {
  constexpr int most_dwarf_registers = 256;
  for (int dwarf_regnum = 0; dwarf_regnum < most_dwarf_registers; ++dwarf_regnum)
    if (veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum) == regnum) return dwarf_regnum;
  return -1;
}

/// A value of type `t` whose first `register_bytes` bytes are in `regnum` and the rest in memory at `rest`: an
/// argument split between the last argument register and the caller's frame.
value_ref_ptr split_parameter(type *t, int regnum, int register_bytes, CORE_ADDR rest, frame_info *frame,
                              dwarf2_per_cu_data &per_cu) {
  veskarch *arch = get_frame_arch(frame);
  const int dwarf_regnum = dwarf_number_of(arch, regnum);
  if (dwarf_regnum < 0) return {};
  std::vector<dwarf_expr_piece> pieces(2);
  pieces[0].location = DWARF_VALUE_REGISTER;
  pieces[0].regno = dwarf_regnum;
  pieces[0].size = 8 * uint64_t(register_bytes);
  pieces[1].location = DWARF_VALUE_MEMORY;
  pieces[1].mem.addr = rest;
  pieces[1].mem.in_stack_memory = true;
  pieces[1].size = 8 * (uint64_t(t->length) - uint64_t(register_bytes));
  return make_pieced_value(t, frame, per_cu, std::move(pieces), dwarf2_per_cu_addr_size(per_cu), 0);
}

/// How a vector travels as an argument: its elements one after the other, each as an argument of its own type, a
/// word for an element of up to four bytes (in the word's low-order bytes), two for one of eight.
struct vector_in_words {
  unsigned element_bytes;
  int words;
};

/// The way `t` travels where it is a vector of integers or floating-point numbers of 1, 2, 4 or 8 bytes, of up to
/// 256 bytes; nothing for any other type (the length comes from the debugging information).
std::optional<vector_in_words> vector_passed_in_words(const type *t) {
  constexpr ULONGEST most_bytes = 256;
  if (t->code() != TYPE_CODE_ARRAY || !t->main_type->flag_vector || t->target() == nullptr) return std::nullopt;
  const type *element = check_typedef(t->target());
  const ULONGEST bytes = element->length;
  const bool scalar = is_integral_code(int(element->code())) || element->code() == TYPE_CODE_FLT;
  if (!scalar || (bytes != 1 && bytes != 2 && bytes != 4 && bytes != 8) || t->length == 0 || t->length > most_bytes ||
      t->length % bytes != 0)
    return std::nullopt;
  return vector_in_words{unsigned(bytes), int(t->length / bytes) * (bytes == 8 ? 2 : 1)};
}

/// A value of type `t` whose parts are at `places`, in order; nothing without places. Each place is a word of which
/// an element of `element_bytes` fills the low-order end, where a vector's elements are narrower than a word.
value_ref_ptr parameter_in_places(type *t, const std::vector<value_place> &places, frame_info *frame,
                                  dwarf2_per_cu_data &per_cu, unsigned element_bytes = 4) {
  if (places.empty()) return {};
  veskarch *arch = get_frame_arch(frame);
  std::vector<dwarf_expr_piece> pieces;
  uint64_t left = t->length;
  for (const value_place &place : places) {
    // A register's piece narrower than the register is its low-order end, as in the memory of its word.
    const uint64_t skipped = uint64_t(place.size) > element_bytes ? uint64_t(place.size) - element_bytes : 0;
    const uint64_t bytes = std::min(left, uint64_t(place.size) - skipped);
    if (bytes == 0) return {};
    dwarf_expr_piece &piece = pieces.emplace_back();
    piece.size = 8 * bytes;
    left -= bytes;
    if (place.in_memory) {
      piece.location = DWARF_VALUE_MEMORY;
      piece.mem.addr =
          get_frame_register_unsigned(frame, place.regnum) + CORE_ADDR(int64_t(place.offset)) + CORE_ADDR(skipped);
      piece.mem.in_stack_memory = true;
    } else {
      piece.location = DWARF_VALUE_REGISTER;
      piece.regno = dwarf_number_of(arch, place.regnum);
      if (piece.regno < 0) return {};
    }
  }
  if (left != 0) return {};
  return make_pieced_value(t, frame, per_cu, std::move(pieces), dwarf2_per_cu_addr_size(per_cu), 0);
}

/// Whether `expression` places a variable in a register that only the delay slot of the first transfer of control
/// from the frame's pc fills: a location that holds for the whole function names the register in which the set-up
/// loads an argument, and the compiler fills delay slots after it has placed its locations.
bool register_filled_in_delay_slot(std::span<const uint8_t> expression, frame_info *frame) {
  const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression);
  veskarch *arch = get_frame_arch(frame);
  if (dwarf_regnum < 0 || !veskarch_filled_in_delay_slot_p(arch)) return false;
  const int regnum = veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
  return regnum >= 0 && veskarch_filled_in_delay_slot(arch, get_frame_pc(frame), regnum).has_value();
}

/// Where `expression` places a variable at `pc` in a word of memory that only the delay slot of the first transfer
/// of control from there (or `pc` itself, a slot) stores: the address past the slot, and the register stored. The
/// compiler fills delay slots after it has placed its locations, so an argument stored in the slot is listed as
/// being in its frame word before the slot has run.
std::optional<delay_slot_store> stored_in_delay_slot(std::span<const uint8_t> expression, frame_info *frame,
                                                     CORE_ADDR pc) {
  veskarch *arch = get_frame_arch(frame);
  const symbol *function = find_pc_function(pc);
  if (function == nullptr || !veskarch_stored_in_delay_slot_p(arch)) return std::nullopt;
  const std::optional<dwarf_simple_location> place = simple_location(expression, *function, pc);
  if (!place || !place->in_memory) return std::nullopt;
  return veskarch_stored_in_delay_slot(arch, pc, veskarch_dwarf2_reg_to_regnum(arch, place->dwarf_regnum),
                                       place->offset);
}

/// The copy whose address the word at `word` holds, read as `sym`'s value: a structure passed as the address of a copy
/// in the caller's frame.
value_ref_ptr copy_through_word(const symbol &sym, frame_info *frame, CORE_ADDR word) {
  veskarch *arch = get_frame_arch(frame);
  const CORE_ADDR copy = CORE_ADDR(
      read_memory_unsigned_integer(word, veskarch_ptr_bit(arch) / 8, veskarch_byte_order(arch) == ORX_ENDIAN_BIG));
  return value_at_lazy(sym.type, copy);
}

/// Where the parameter at `index` of `function` arrives by the calling convention; nothing where the architecture
/// or the symbols do not tell, or where the function is not called by the standard convention.
std::optional<parameter_arrival> arrival_by_convention(veskarch *arch, const symbol &function,
                                                       std::optional<int> index) {
  if (!index || !veskarch_arrival_of_parameter_p(arch) || !called_by_standard_convention(function.type))
    return std::nullopt;
  return veskarch_arrival_of_parameter(arch, function.type, *index);
}

/// Where `sym`, a parameter of the function of `frame`, arrives by the calling convention; nothing where the
/// architecture or the symbols do not tell.
std::optional<parameter_arrival> arrival_of(const symbol &sym, frame_info *frame) {
  const std::optional<CORE_ADDR> func = get_frame_func_if_available(frame);
  const symbol *function = func ? find_pc_function(*func) : nullptr;
  if (function == nullptr) return std::nullopt;
  return arrival_by_convention(get_frame_arch(frame), *function, parameter_index(*function, sym));
}

/// Whether the caller of `frame` left `registers` as the functions it called before had left them, on its way into
/// the call that made the frame: the call's straight run before it and its delay slot write none of them, and control
/// comes to that run only from calls that may change them. A compiler that sees the function's code passes nothing
/// for a parameter that the function does not use.
bool left_unpassed_by_caller(frame_info *frame, register_set registers) {
  veskarch *arch = get_frame_arch(frame);
  if (registers == 0 || !veskarch_function_code_map_p(arch)) return false;
  std::optional<CORE_ADDR> resume;
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { resume = frame_unwind_caller_pc(frame); })) return false;
  const std::shared_ptr<const code_map> code = veskarch_function_code_map(arch, *resume);
  if (code == nullptr) return false;
  const CORE_ADDR call = *resume - 2 * code->width();
  const code_instruction *x = code->instruction_at(call), *slot = code->instruction_at(call + code->width());
  const code_run *run = code->run_at(call);
  if (x == nullptr || slot == nullptr || run == nullptr || x->flow != code_flow::call || !x->delayed ||
      (slot->writes & registers) != 0)
    return false;
  for (CORE_ADDR a = run->range.start; a < call; a += code->width())
    if (const code_instruction *on = code->instruction_at(a); on == nullptr || (on->writes & registers) != 0)
      return false;
  const std::vector<code_place> before = code->places_before(code_place{run->range.start, false});
  return !before.empty() && std::ranges::all_of(before, [&](const code_place &p) {
    const code_instruction *transfer = p.as_slot ? code->instruction_at(p.pc - code->width()) : nullptr;
    return transfer != nullptr && transfer->flow == code_flow::call && (transfer->writes & registers) == registers;
  });
}

} // namespace

bool argument_left_unpassed(const symbol &sym, frame_info *frame) {
  if (!sym.is_argument || get_frame_type(frame) != NORMAL_FRAME) return false;
  const std::optional<parameter_arrival> arrival = arrival_of(sym, frame);
  if (!arrival || !arrival->in_registers_only() || arrival->first_register < 0) return false;
  const int words = std::max(1, int((check_typedef(sym.type)->length + 3) / 4));
  register_set registers = 0;
  for (int r = arrival->first_register; r < arrival->first_register + words; ++r)
    if (r < 64) registers |= register_set(1) << r;
  return left_unpassed_by_caller(frame, registers);
}

value_ref_ptr copy_through_argument_word(const symbol &sym, frame_info *frame, const value &v) {
  if (v.lval != lval_memory || get_frame_type(frame) != NORMAL_FRAME) return {};
  const std::optional<parameter_arrival> arrival = arrival_of(sym, frame);
  if (!arrival || !arrival->by_address || !arrival->in_frame_only()) return {};
  const CORE_ADDR word = get_frame_args_address(frame) + CORE_ADDR(arrival->stack_offset);
  if (value_address(v) != word) return {};
  return copy_through_word(sym, frame, word);
}

/// A parameter of the function whose frame stops between its entry and the start of its body, where the compiler's
/// list gives it no place: lists often begin only at the line table's mark or later, or leave a gap of a few
/// instructions there, while the value sits untouched in the register it came in. The register that the list gives
/// at the function's entry is read when the code from there to the pc writes it nowhere; so is the one it gives
/// where it next begins, when that register holds there what the parameter came in with. Else the places it arrived
/// in while they hold it (registers, the caller's frame, or both), else the registers and frame words the set-up has
/// moved it into. Nothing otherwise.
value_ref_ptr parameter_before_body(const symbol &sym, const variable_location &where, frame_info *frame) {
  if (get_frame_type(frame) != NORMAL_FRAME) return {};
  veskarch *arch = get_frame_arch(frame);
  const std::optional<CORE_ADDR> func = get_frame_func_if_available(frame);
  CORE_ADDR start = 0, end = 0;
  if (!veskarch_register_kept_p(arch) || !func || !find_pc_partial_function(*func, nullptr, &start, &end)) return {};
  const CORE_ADDR pc = get_frame_pc(frame);
  if (pc < *func) return {};
  const dwarf2_loclist_baton *baton = where.list;
  dwarf2_per_cu_data &per_cu = *where.per_cu;
  const std::span<const uint8_t> list = baton ? baton->data : std::span<const uint8_t>();
  const location_list_form form = baton ? list_form(*baton) : location_list_form{};
  const auto expression_at = [&](CORE_ADDR at) {
    return baton != nullptr ? dwarf2_find_location_expression(list, form, at) : where.everywhere;
  };
  const auto list_register = [&](CORE_ADDR at) {
    const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression_at(at));
    return dwarf_regnum >= 0 ? veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum) : -1;
  };
  // Where the parameter arrives, by the calling convention: the register of its first word, the caller's frame.
  const std::optional<parameter_arrival> arrival = arrival_of(sym, frame);
  const std::optional<int> came =
      arrival && arrival->first_register >= 0 ? std::optional<int>(arrival->first_register) : std::nullopt;
  // A vector's elements arrive each in words of their own, as the compiler's locations do not always say: it is read
  // in the places its words arrived in, or in those the set-up has moved them into.
  if (const std::optional<vector_in_words> vector = vector_passed_in_words(check_typedef(sym.type))) {
    const std::optional<set_up_position> position = set_up_position_of(frame);
    if (!arrival || arrival->by_address || !veskarch_places_holding_arrival_p(arch) || !position ||
        pc > position->arrival_stands_until())
      return {};
    return parameter_in_places(sym.type, veskarch_places_holding_arrival(arch, pc, *arrival, 4 * vector->words), frame,
                               per_cu, vector->element_bytes);
  }
  std::optional<int> held;
  // A register that the code fills only on the way to the body holds nothing of the parameter yet.
  const std::span<const uint8_t> here = expression_at(get_frame_address_in_block(frame));
  if (const int regnum = list_register(*func);
      regnum >= 0 && !register_filled_before_body(here, frame) && !register_filled_in_delay_slot(here, frame))
    held = veskarch_register_kept(arch, pc, *func, regnum);
  // A later entry may describe the parameter once the body has given it another value: it counts only where the
  // value goes back unchanged to the register in which the parameter came.
  const std::optional<CORE_ADDR> next =
      held || baton == nullptr ? std::nullopt : dwarf2_next_location_start(list, form, pc);
  if (const int regnum = next && *next < end ? list_register(*next) : -1; came && regnum >= 0) {
    const std::optional<int> at_entry = veskarch_register_kept(arch, *func, *next, regnum);
    if (at_entry == came && arrival->in_registers_only()) held = veskarch_register_kept(arch, pc, *next, regnum);
  }
  // Else the register it arrived in, where nothing has written it since the entry: the list may begin only later,
  // in a register copied from it, or in a frame word stored from it. A value of two words arrives in two registers,
  // read together as one value is read from one, or in the last register and the caller's frame.
  const type *t = check_typedef(sym.type);
  const bool scalar = t->code() != TYPE_CODE_STRUCT && t->code() != TYPE_CODE_UNION && t->code() != TYPE_CODE_ARRAY &&
                      t->length > 0 && t->length <= 8 && !(arrival && arrival->by_address);
  const std::optional<int> arrival_held = came ? veskarch_register_kept(arch, pc, *func, *came) : std::nullopt;
  if (!held && came && scalar) {
    held = arrival_held;
    if (held && arrival->in_registers_only() && t->length > 4 &&
        veskarch_register_kept(arch, pc, *func, *came + 1) != *held + 1)
      held.reset();
  }
  // A value the caller's frame brought, still in its word there.
  const bool in_callers_frame = !held && arrival && !arrival->by_address && arrival->in_frame_only();
  // The last register and the caller's frame, however the list names the register.
  const bool split =
      held && held == arrival_held && arrival->split() && scalar && int(t->length) > arrival->register_bytes;
  // Else the registers and frame words that the set-up has moved what arrived into.
  const bool moved = !held && !in_callers_frame && arrival && !arrival->by_address && scalar &&
                     veskarch_places_holding_arrival_p(arch);
  // A value passed as the address of a copy, that address still in the register it came in, or in the register or
  // frame word that the set-up has moved it into (at -O0 it stores the address to the frame and reuses the register).
  const bool by_address = !held && arrival && arrival->by_address && arrival->in_registers_only();
  std::optional<value_place> copy_address;
  if (by_address && arrival_held) {
    copy_address = value_place{*arrival_held};
  } else if (by_address && veskarch_places_holding_arrival_p(arch)) {
    const int pointer_size = register_size(arch, *came);
    if (const std::vector<value_place> places = veskarch_places_holding_arrival(arch, pc, *arrival, pointer_size);
        places.size() == 1 && places.front().size == pointer_size)
      copy_address = places.front();
  }
  // A value passed as the address of a copy that the caller's frame brought, that address still in its word there.
  const bool copy_in_callers_frame = !held && arrival && arrival->by_address && arrival->in_frame_only();
  if (!held && !in_callers_frame && !moved && !copy_address && !copy_in_callers_frame) return {};
  // Only while what arrived still stands: at that place itself nothing of the body has run.
  if (const std::optional<set_up_position> position = set_up_position_of(frame);
      !position || pc > position->arrival_stands_until())
    return {};
  if (in_callers_frame)
    return value_at_lazy(sym.type, get_frame_args_address(frame) + CORE_ADDR(arrival->stack_offset));
  if (copy_in_callers_frame)
    return copy_through_word(sym, frame, get_frame_args_address(frame) + CORE_ADDR(arrival->stack_offset));
  if (copy_address) {
    const CORE_ADDR base = get_frame_register_unsigned(frame, copy_address->regnum);
    const CORE_ADDR address =
        copy_address->in_memory
            ? CORE_ADDR(read_memory_unsigned_integer(base + CORE_ADDR(int64_t(copy_address->offset)),
                                                     copy_address->size, veskarch_byte_order(arch) == ORX_ENDIAN_BIG))
            : base;
    return value_at_lazy(sym.type, address);
  }
  if (moved)
    return parameter_in_places(sym.type, veskarch_places_holding_arrival(arch, pc, *arrival, int(t->length)), frame,
                               per_cu);
  if (split)
    return split_parameter(sym.type, *held, arrival->register_bytes,
                           get_frame_args_address(frame) + CORE_ADDR(arrival->stack_offset), frame, per_cu);
  value_ref_ptr v = value_from_register(sym.type, *held, frame);
  return value_optimized_out(*v) ? allocate_optimized_out_value(sym.type) : v;
}

/// Whether `expression` places a value in one register narrower than the value: the compiler names so an argument
/// that arrives in the last argument register and the caller's frame, whose next register holds nothing of it.
bool register_narrower_than_value(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame) {
  const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression);
  if (dwarf_regnum < 0) return false;
  veskarch *arch = get_frame_arch(frame);
  const int regnum = veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
  return regnum >= 0 && regnum < veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch) &&
         register_size(arch, regnum) < int(check_typedef(sym.type)->length);
}

namespace {

/// Appends to `expression` a piece of `bytes` bytes in DWARF register `dwarf_reg`, or without a location where that
/// is -1.
void append_register_piece(std::vector<uint8_t> &expression, int dwarf_reg, uint64_t bytes) {
  byte_writer out(expression);
  if (dwarf_reg >= 0 && dwarf_reg < 32) {
    out.u8(uint8_t(DW_OP_reg0 + dwarf_reg));
  } else if (dwarf_reg >= 32) {
    out.u8(DW_OP_regx);
    out.uleb128(uint64_t(dwarf_reg));
  }
  out.u8(DW_OP_piece);
  out.uleb128(bytes);
}

} // namespace

/// A parameter that arrived in registers, two words or more, that `expression` places in those registers with the
/// two words of each doubleword exchanged: the compiler numbers the parts of a value held in a pair of registers
/// from the value's low-order bits, where a location's pieces follow the target's byte order, so that on a
/// big-endian target the words would be read swapped. It lists so a `long long` or a `double`, and a vector, whose
/// elements the calling convention passes one after the other as arguments of their own, an element of up to four
/// bytes in a word's low-order bytes: its words two by two, as a doubleword each (an integer vector of two words,
/// each double of a vector of doubles; not a vector of two floats, which it lists in order). The convention puts the
/// first word in the first register, and no code swaps them, so the same registers with each two exchanged say where
/// each word is, and an element narrower than its word is at the word's low-order end; so they do where the set-up
/// has moved the words into other registers. A word that the list leaves without a place (a piece of no location,
/// or words past its last piece) stays so. Empty for any other expression.
std::vector<uint8_t> arrival_words_in_order(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame) {
  if (!sym.is_argument || frame == nullptr || get_frame_type(frame) != NORMAL_FRAME) return {};
  veskarch *arch = get_frame_arch(frame);
  const type *t = check_typedef(sym.type);
  const std::optional<vector_in_words> vector = vector_passed_in_words(t);
  if (veskarch_byte_order(arch) != ORX_ENDIAN_BIG ||
      (!vector && (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION || t->code() == TYPE_CODE_ARRAY)))
    return {};
  const int words = vector ? vector->words : int(t->length / 4);
  if (words < 2 || words % 2 != 0 || (!vector && t->length != 8)) return {};
  std::optional<std::vector<dwarf_register_piece>> pieces = dwarf_block_to_register_or_empty_pieces(expression);
  if (!pieces || pieces->size() > size_t(words)) return {};
  if (std::ranges::any_of(*pieces, [](const dwarf_register_piece &p) { return p.bytes != 4 || p.constant; })) return {};
  pieces->resize(size_t(words), dwarf_register_piece{-1, 4, 0, 0});
  const std::optional<CORE_ADDR> func = get_frame_func_if_available(frame);
  const symbol *function = func ? find_pc_function(*func) : nullptr;
  const std::optional<int> index = function ? parameter_index(*function, sym) : std::nullopt;
  if (!index || !veskarch_arrival_of_parameter_p(arch)) return {};
  const std::optional<parameter_arrival> arrival = veskarch_arrival_of_parameter(arch, function->type, *index);
  if (!arrival || !arrival->in_registers_only() || arrival->register_bytes != 4 * words) return {};
  // Each word's piece names the register of the other word of its two, or no place.
  const auto exchanged = [&](const auto &register_of_word) {
    bool named = false;
    for (int w = 0; w < words; ++w) {
      const int dwarf_reg = (*pieces)[size_t(w)].dwarf_reg;
      if (dwarf_reg < 0) continue;
      const int other = register_of_word(w ^ 1);
      if (other < 0 || veskarch_dwarf2_reg_to_regnum(arch, dwarf_reg) != other) return false;
      named = true;
    }
    return named;
  };
  const auto came_in = [&](int first) { return first >= 0 && exchanged([&](int w) { return first + w; }); };
  // Or the registers that the set-up has moved the words into, as its moves show: the list still gives the
  // low-order word of each two first.
  const auto moved_into = [&] {
    if (!veskarch_places_holding_arrival_p(arch)) return false;
    const std::vector<value_place> places =
        veskarch_places_holding_arrival(arch, get_frame_pc(frame), *arrival, 4 * words);
    return places.size() == size_t(words) &&
           exchanged([&](int w) { return places[size_t(w)].in_memory ? -1 : places[size_t(w)].regnum; });
  };
  if (!came_in(arrival->first_register) && !came_in(arrival->body_register) && !moved_into()) return {};
  const uint64_t bytes = vector && vector->element_bytes < 4 ? vector->element_bytes : 4;
  std::vector<uint8_t> in_order;
  for (int w = 0; w < words; ++w) append_register_piece(in_order, (*pieces)[size_t(w ^ 1)].dwarf_reg, bytes);
  return in_order;
}

/// Whether `expression` places a variable in a register that the code from the frame's pc on writes before it
/// reaches the place where the function's breakpoint goes: the compiler names now and then, from the function's
/// entry on, the register into which the set-up only then loads an argument.
bool register_filled_before_body(std::span<const uint8_t> expression, frame_info *frame) {
  const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression);
  veskarch *arch = get_frame_arch(frame);
  if (dwarf_regnum < 0 || !veskarch_register_kept_p(arch)) return false;
  const int regnum = veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
  const std::optional<set_up_position> position = regnum >= 0 ? set_up_position_of(frame) : std::nullopt;
  if (!position) return false;
  // The set-up fills registers up to the place where what arrived stops standing.
  const CORE_ADDR until = position->arrival_stands_until();
  return position->pc < until && !veskarch_register_kept(arch, until, position->pc, regnum);
}

/// Whether `expression` gives a value as a register plus a constant while the frame's pc is not past the place where
/// the function's breakpoint goes: the compiler describes so an argument that the body counts down (`while (n--)`)
/// by the register it counts in, from before the body has changed anything, where the argument is still what
/// arrived.
bool sum_before_body(std::span<const uint8_t> expression, frame_info *frame) {
  const std::optional<dwarf_register_sum> sum = dwarf_block_to_register_sum(expression);
  if (!sum || sum->offset == 0 || get_frame_type(frame) != NORMAL_FRAME) return false;
  const std::optional<set_up_position> position = set_up_position_of(frame);
  // Up to the body's start only, not to a later mark: code between the two may be the body's, and the count may
  // have begun there.
  return position && position->pc <= position->body;
}

/// Whether `expression` places the parameter `sym` in a word of the frame while the frame's pc is before the place
/// where the function's breakpoint goes: unoptimised code stores its arguments there only in its first instructions,
/// and at the entry the frame is not even made.
bool frame_word_before_body(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame) {
  constexpr CORE_ADDR set_up_reach = 256;
  const std::optional<CORE_ADDR> func = get_frame_func_if_available(frame);
  const CORE_ADDR pc = get_frame_pc(frame);
  if (!func || pc < *func || pc - *func >= set_up_reach) return false;
  const symbol *function = find_pc_function(*func);
  const std::optional<dwarf_simple_location> place =
      function ? simple_location(expression, *function, pc) : std::nullopt;
  if (!place || !place->in_memory) return false;
  const std::optional<set_up_position> position = set_up_position_of(frame);
  // Before the body's start, not at it: the function's breakpoint goes past the stores, so the words hold there.
  // Not so for a vector, whose elements the code stores one by one, each through an address it computes from the
  // frame's (`add %fp, -4, %i2; or %i2, 2, %i2; sth %i1, [%i2]`), and now and then after realigning the stack: the
  // breakpoint stays before those stores, where its words are still where they arrived.
  if (!position) return false;
  return position->pc < position->body ||
         (position->pc == position->body && vector_passed_in_words(check_typedef(sym.type)).has_value());
}

bool parameter_register_written_since_body(const symbol &sym, const variable_location &where,
                                           std::span<const uint8_t> expression, frame_info *frame) {
  // A list may begin a new entry where the body gives the parameter a new value in the same register; one
  // expression for the whole function says that the value is the one that arrived, all along.
  if (!sym.is_argument || where.list != nullptr || frame == nullptr || get_frame_type(frame) != NORMAL_FRAME)
    return false;
  const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression);
  veskarch *arch = get_frame_arch(frame);
  if (dwarf_regnum < 0 || !veskarch_renamed_register_written_p(arch)) return false;
  const int regnum = veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
  const std::optional<set_up_position> position = regnum >= 0 ? set_up_position_of(frame) : std::nullopt;
  // The set-up may move what arrived into the register; from the body's start on, a write is the body's.
  return position && position->pc >= position->body &&
         veskarch_renamed_register_written(arch, position->pc, position->body, regnum);
}

/// Whether the location puts the value at `pc` in a register or a frame word that only the delay slot of the first
/// transfer of control from there fills, and gives the same place past the slot: the compiler fills delay slots
/// after it has placed its locations, so the instruction it moved into the slot is listed as having set the place
/// where it stood. An expression for the whole scope gives the same place everywhere.
bool listed_before_its_delay_slot(const variable_location &where, std::span<const uint8_t> expression,
                                  frame_info *frame, CORE_ADDR pc) {
  veskarch *arch = get_frame_arch(frame);
  // A frame word that the slot's store fills (a self test whose argument is stored in the slot of its first test).
  if (const std::optional<delay_slot_store> store = stored_in_delay_slot(expression, frame, pc))
    return std::ranges::equal(where.at(store->past), expression);
  const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression);
  if (dwarf_regnum < 0 || !veskarch_filled_in_delay_slot_p(arch)) return false;
  const std::optional<CORE_ADDR> past =
      veskarch_filled_in_delay_slot(arch, pc, veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum));
  return past && dwarf_block_to_dwarf_reg(where.at(*past)) == dwarf_regnum;
}

value_ref_ptr parameter_stored_in_delay_slot(const symbol &sym, const variable_location &where,
                                             std::span<const uint8_t> expression, frame_info *frame, CORE_ADDR pc) {
  if (pc != get_frame_pc(frame)) return {};
  const std::optional<delay_slot_store> store = stored_in_delay_slot(expression, frame, pc);
  const type *t = check_typedef(sym.type);
  if (!store || store->regnum < 0 || store->bytes != int(t->length) || t->code() == TYPE_CODE_STRUCT ||
      t->code() == TYPE_CODE_UNION || t->code() == TYPE_CODE_ARRAY ||
      !std::ranges::equal(where.at(store->past), expression))
    return {};
  // The value is not yet where the parameter lives: it cannot be assigned there.
  value_ref_ptr v = value_from_register(sym.type, store->regnum, frame);
  return value_optimized_out(*v) ? allocate_optimized_out_value(sym.type) : value_non_lval(*v);
}

std::span<const uint8_t> argument_listed_from_later(const variable_location &where, frame_info *frame, CORE_ADDR pc) {
  veskarch *arch = get_frame_arch(frame);
  if (where.list == nullptr || !veskarch_register_kept_p(arch)) return {};
  const std::span<const uint8_t> list = where.list->data;
  const location_list_form form = list_form(*where.list);
  const std::optional<CORE_ADDR> next = dwarf2_next_location_start(list, form, pc);
  if (!next) return {};
  const std::span<const uint8_t> later = dwarf2_find_location_expression(list, form, *next);
  std::vector<int> dwarf_registers;
  if (const int dwarf_regnum = dwarf_block_to_dwarf_reg(later); dwarf_regnum >= 0)
    dwarf_registers.push_back(dwarf_regnum);
  else if (const std::optional<std::vector<dwarf_register_piece>> pieces = dwarf_block_to_register_pieces(later))
    for (const dwarf_register_piece &piece : *pieces) dwarf_registers.push_back(piece.dwarf_reg);
  if (dwarf_registers.empty()) return {};
  // Each register holds at `pc` what it holds there, as the code reads it at `pc` (a frameless function's in
  // register is its out register).
  for (const int dwarf_regnum : dwarf_registers) {
    const int regnum = veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
    const std::optional<int> kept = regnum >= 0 ? veskarch_register_kept(arch, pc, *next, regnum) : std::nullopt;
    if (!kept || kept != veskarch_register_kept(arch, pc, pc, regnum)) return {};
  }
  return later;
}

value_ref_ptr value_filled_in_delay_slot(const symbol &sym, const variable_location &where,
                                         std::span<const uint8_t> expression, frame_info *frame, CORE_ADDR pc) {
  const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression);
  veskarch *arch = get_frame_arch(frame);
  const int regnum = dwarf_regnum >= 0 ? veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum) : -1;
  if (regnum < 0 || !veskarch_filled_in_delay_slot_p(arch)) return {};
  const std::optional<CORE_ADDR> past = veskarch_filled_in_delay_slot(arch, pc, regnum);
  if (!past || dwarf_block_to_dwarf_reg(where.at(*past)) != dwarf_regnum) return {};
  // Code on the way to the slot that uses the register uses the value it holds now, and so does a slot that makes
  // the new value from it: the slot gives it a new one (a result set as the function returns, the next turn's sum).
  const std::shared_ptr<const code_map> code =
      veskarch_function_code_map_p(arch) ? veskarch_function_code_map(arch, pc) : nullptr;
  if (code == nullptr || regnum >= 64) return {};
  for (CORE_ADDR a = pc; a + code->width() <= *past; a += code->width())
    if (const code_instruction *x = code->instruction_at(a);
        x == nullptr || (x->reads & (register_set(1) << regnum)) != 0)
      return {};
  const std::optional<delay_slot_load> load =
      veskarch_loaded_in_delay_slot_p(arch) ? veskarch_loaded_in_delay_slot(arch, pc, regnum) : std::nullopt;
  const type *t = check_typedef(sym.type);
  const bool scalar = is_integral_code(int(t->code())) || t->code() == TYPE_CODE_PTR;
  if (!load || !scalar || t->length > unsigned(load->bytes > 4 ? load->bytes : register_size(arch, regnum)))
    return allocate_optimized_out_value(sym.type);
  // The registers of the address hold until the slot what they hold at the pc.
  const uint64_t index = load->index >= 0 ? get_frame_register_unsigned(frame, load->index) : 0;
  const CORE_ADDR address =
      CORE_ADDR(uint32_t(get_frame_register_unsigned(frame, load->base) + index + uint64_t(load->offset)));
  const bool big = veskarch_byte_order(arch) == ORX_ENDIAN_BIG;
  const ULONGEST word = read_memory_unsigned_integer(address, load->bytes, big);
  const unsigned bits = unsigned(load->bytes) * 8;
  const LONGEST loaded =
      load->is_signed && (word >> (bits - 1)) != 0 ? LONGEST(word | ~((ULONGEST(1) << bits) - 1)) : LONGEST(word);
  // The value is not yet where the variable lives: it cannot be assigned there.
  return value_from_longest(sym.type, loaded);
}

} // namespace vesk
