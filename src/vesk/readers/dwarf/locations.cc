// Locations of symbols in frames: evaluating a location expression, or the entry of a location list that covers the
// frame's pc, into a value; the frame base of functions; whether a location needs a frame; and the services the
// expression machine asks of the reader (the locations and constants of other entries, base types, unit sizes).
#include "vesk/readers/dwarf/locations.h"

#include "formats/dwarf/entry_constants.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/entry_values.h"
#include "vesk/readers/dwarf/expression.h"
#include "vesk/readers/dwarf/frame_unwinder.h"
#include "vesk/readers/dwarf/location_description.h"
#include "vesk/readers/dwarf/location_list.h"
#include "vesk/readers/dwarf/locations_to_agent.h"
#include "vesk/readers/dwarf/pieced_value.h"
#include "vesk/readers/dwarf/reader_settings.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/numbers.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/values/memory_values.h"
#include "vesk/values/register_values.h"
#include "vesk/values/scalar_conversion.h"
#include "vesk/values/target_integer.h"

#include <algorithm>
#include <cstring>

namespace vesk {

// What the machine asks of the reader.

objfile *dwarf2_per_cu_objfile(dwarf2_per_cu_data &per_cu) {
  objfile *record = per_cu.objfile;
  return record->separate_debug_objfile_backlink ? record->separate_debug_objfile_backlink : record;
}

namespace {

/// The architecture's register for a DWARF register number: "Unable to access DWARF register number %d" when it
/// maps to none, as a damaged location's number may.
int checked_regnum(veskarch *arch, int dwarf_regnum) {
  const int regnum = veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
  if (regnum < 0 || regnum >= veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch))
    error("Unable to access DWARF register number %d", dwarf_regnum);
  return regnum;
}

comp_unit_head header_of(dwarf2_per_cu_data &per_cu) {
  if (per_cu.cu) return per_cu.cu->header;
  return read_comp_unit_head(*per_cu.objfile, *per_cu.section, per_cu.offset);
}

orx_endian objfile_byte_order(dwarf2_per_cu_data &per_cu) {
  veskarch *arch = get_objfile_arch(*per_cu.objfile);
  return arch ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG;
}

/// The entry at a section offset of the unit's file, loading the unit.
std::pair<die_info *, dwarf2_cu *> fetch_die(uint64_t offset, dwarf2_per_cu_data &per_cu) {
  dw2_setup(*per_cu.objfile);
  dwarf2_cu *cu = per_cu.cu != nullptr ? per_cu.cu : load_cu(per_cu);
  die_info *die = cu != nullptr ? follow_die_offset(offset, per_cu.is_dwz, cu) : nullptr;
  if (die == nullptr)
    error("Dwarf Error: Cannot find DIE at 0x%x referenced in module %s", unsigned(offset),
          objfile_name(*per_cu.objfile));
  return {die, cu};
}

} // namespace

int dwarf2_per_cu_addr_size(dwarf2_per_cu_data &per_cu) { return header_of(per_cu).addr_size; }
int dwarf2_per_cu_offset_size(dwarf2_per_cu_data &per_cu) { return int(header_of(per_cu).offset_size); }
int dwarf2_per_cu_ref_addr_size(dwarf2_per_cu_data &per_cu) {
  const comp_unit_head header = header_of(per_cu);
  return header.version == 2 ? header.addr_size : int(header.offset_size);
}

CORE_ADDR dwarf2_per_cu_text_offset(dwarf2_per_cu_data &per_cu) {
  objfile &record = *dwarf2_per_cu_objfile(per_cu);
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return record.section_offset(record.sect_index_text);
}

dwarf2_locexpr_baton dwarf2_fetch_die_loc_sect_off(uint64_t offset, dwarf2_per_cu_data &per_cu,
                                                   const std::function<CORE_ADDR()> &frame_pc) {
  auto [die, cu] = fetch_die(offset, per_cu);
  dwarf2_locexpr_baton result;
  result.per_cu = cu->per_cu;
  const attribute *attr = dwarf2_attr(die, DW_AT_location, *cu);
  if (attr == nullptr) {
    // No location: nothing to evaluate.
  } else if (attr_form_is_section_offset(attr)) {
    dwarf2_section_info &section = cu->dwo_unit ? cu->dwo_unit->dwo_file->sections.loc : cu->per_cu->per_objfile->loc;
    dwarf2_read_section(*cu->objfile, section);
    if (attr->unsnd() < section.size) {
      dwarf2_loclist_baton list{
          .base_address = cu->base_address,
          .data = std::span<const uint8_t>(section.buffer + attr->unsnd(), size_t(section.size - attr->unsnd())),
          .per_cu = cu->per_cu,
          .from_dwo = cu->dwo_unit != nullptr};
      result.data = dwarf2_find_location_expression(list, frame_pc());
    }
  } else if (attr_form_is_block(attr)) {
    result.data = std::span<const uint8_t>(attr->block()->data, attr->block()->size);
  } else {
    error("Dwarf Error: DIE at 0x%x referenced in module %s is neither DW_FORM_block* nor DW_FORM_exprloc",
          unsigned(offset), objfile_name(*per_cu.objfile));
  }
  age_cached_comp_units(*per_cu.per_objfile);
  return result;
}

dwarf2_locexpr_baton dwarf2_fetch_die_loc_cu_off(uint64_t offset_in_cu, dwarf2_per_cu_data &per_cu,
                                                 const std::function<CORE_ADDR()> &frame_pc) {
  return dwarf2_fetch_die_loc_sect_off(per_cu.offset + offset_in_cu, per_cu, frame_pc);
}

std::span<const uint8_t> dwarf2_fetch_constant_bytes(uint64_t offset, dwarf2_per_cu_data &per_cu, objalloc &obstack) {
  auto [die, cu] = fetch_die(offset, per_cu);
  const attribute *attr = dwarf2_attr(die, DW_AT_const_value, *cu);
  if (attr == nullptr) return {};
  const orx_endian order = objfile_byte_order(per_cu);
  switch (attr->form) {
  case DW_FORM_addr:
  case DW_FORM_GNU_addr_index: {
    const auto bytes = obstack.make_array<uint8_t>(cu->header.addr_size);
    store_unsigned_integer(bytes.data(), bytes.size(), order, attr->address());
    return bytes;
  }
  case DW_FORM_string:
  case DW_FORM_strp:
  case DW_FORM_GNU_str_index:
  case DW_FORM_GNU_strp_alt: {
    const char *text = attr->string() ? attr->string() : "";
    return {reinterpret_cast<const uint8_t *>(text), std::strlen(text)};
  }
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4:
  case DW_FORM_block:
  case DW_FORM_exprloc: return {attr->block()->data, attr->block()->size};
  case DW_FORM_data1: return write_constant_as_bytes(obstack, order, die_type(die, *cu), attr->unsnd() & 0xff);
  case DW_FORM_data2: return write_constant_as_bytes(obstack, order, die_type(die, *cu), attr->unsnd() & 0xffff);
  case DW_FORM_data4: return write_constant_as_bytes(obstack, order, die_type(die, *cu), attr->unsnd() & 0xffffffff);
  case DW_FORM_data8:
  case DW_FORM_udata: return write_constant_as_bytes(obstack, order, die_type(die, *cu), attr->unsnd());
  case DW_FORM_sdata: return write_constant_as_bytes(obstack, order, die_type(die, *cu), ULONGEST(attr->snd()));
  default:
    complaint(symfile_complaints(), "unsupported const value attribute form: '%s'", dwarf_form_name(attr->form));
    return {};
  }
}

type *dwarf2_get_die_type(uint64_t die_offset, dwarf2_per_cu_data &per_cu) {
  dw2_setup(*per_cu.objfile);
  return get_die_type_at_offset(per_cu.offset + die_offset, per_cu);
}

// Location lists.

namespace {

/// How the list's unit writes it.
location_list_form list_form(const dwarf2_loclist_baton &baton) {
  dwarf2_per_cu_data &per_cu = *baton.per_cu;
  location_list_form form;
  form.addr_size = dwarf2_per_cu_addr_size(per_cu);
  form.byte_order = objfile_byte_order(per_cu);
  form.sign_extend = false;
  form.from_dwo = baton.from_dwo;
  form.base_address = baton.base_address;
  form.text_offset = dwarf2_per_cu_text_offset(per_cu);
  form.addr_index = [&per_cu](uint64_t index) {
    if (per_cu.cu == nullptr) load_cu(per_cu);
    return read_addr_index(*per_cu.cu, index);
  };
  form.is_function_entry = [](CORE_ADDR at) {
    const block *b = block_for_pc(at);
    return b && b->function && at == b->startaddr;
  };
  return form;
}

} // namespace

std::span<const uint8_t> dwarf2_find_location_expression(const dwarf2_loclist_baton &baton, CORE_ADDR pc) {
  return dwarf2_find_location_expression(baton.data, list_form(baton), pc);
}

// The frame base.

std::vector<uint8_t> dwarf_expr_frame_base_1(const symbol &framefunc, CORE_ADDR pc) {
  std::vector<uint8_t> base;
  if (const symbol_block_ops *ops = symbol_impl_of(framefunc.aclass_index).ops_block)
    base = ops->find_frame_base_location(&framefunc, pc);
  if (base.empty()) error("Could not find the frame base for \"%s\".", symbol_natural_name(framefunc));
  return base;
}

namespace {

/// The evaluation of a location in a frame.
class frame_context : public dwarf_expr_context {
public:
  frame_context(frame_info *frame, dwarf2_per_cu_data &per_cu) : frame_(frame), per_cu_(per_cu) {}

  CORE_ADDR read_addr_from_reg(int dwarf_regnum) override {
    veskarch *a = frame_arch();
    const int regnum = checked_regnum(a, dwarf_regnum);
    // Through the architecture, which knows where a register lives at the frame's pc: a frame that has given its
    // register window back keeps its frame pointer among the caller's out registers.
    return address_from_register(get_builtin_type(a).builtin_data_ptr, regnum, need_frame());
  }
  value_ref_ptr get_reg_value(struct type *t, int dwarf_regnum) override {
    veskarch *a = frame_arch();
    return value_from_register(t, checked_regnum(a, dwarf_regnum), need_frame());
  }
  void read_mem(uint8_t *buffer, CORE_ADDR address, size_t length) override { read_memory(address, buffer, length); }
  std::vector<uint8_t> get_frame_base() override {
    const block *b = get_frame_block(need_frame(), nullptr);
    if (b == nullptr) error("frame address is not available.");
    symbol *framefunc = block_linkage_function(b);
    if (framefunc == nullptr) error("frame address is not available.");
    return dwarf_expr_frame_base_1(*framefunc, get_frame_address_in_block(need_frame()));
  }
  CORE_ADDR get_frame_cfa() override { return dwarf2_frame_cfa(need_frame()); }
  CORE_ADDR get_frame_pc() override { return get_frame_address_in_block(need_frame()); }
  CORE_ADDR get_tls_address(CORE_ADDR) override {
    throw_error(TLS_GENERIC_ERROR, "Cannot access thread-local variables on this target");
  }
  void dwarf_call(uint64_t die_offset) override {
    const dwarf2_locexpr_baton block =
        dwarf2_fetch_die_loc_cu_off(die_offset, per_cu_, [this] { return get_frame_pc(); });
    // The calls of DWARF 2 to 4 stay inside their unit; an offset that leaves it is damaged DWARF.
    if (block.per_cu != &per_cu_) error("DW_OP_call* refers to an entry outside its unit");
    eval(block.data);
  }
  struct type *get_base_type(uint64_t die_offset) override { return dwarf2_get_die_type(die_offset, per_cu_); }
  void push_dwarf_reg_entry_value(call_site_parameter_kind kind, call_site_parameter_u kind_u,
                                  int deref_size) override {
    // The caller's argument, computed in the caller's frame and unit, goes on this stack.
    const entry_parameter entry = dwarf_expr_reg_to_entry_parameter(need_frame(), kind, kind_u);
    const std::span<const uint8_t> expression = deref_size == -1 ? entry.parameter->value : entry.parameter->data_value;
    if (expression.empty()) throw_error(NO_ENTRY_VALUE_ERROR, "Cannot resolve DW_AT_GNU_call_site_data_value");
    frame_context caller(entry.caller, *entry.per_cu);
    caller.arch = get_frame_arch(entry.caller);
    caller.addr_size = dwarf2_per_cu_addr_size(*entry.per_cu);
    caller.offset = dwarf2_per_cu_text_offset(*entry.per_cu);
    caller.eval(expression);
    if (caller.stack.empty()) throw_error(NO_ENTRY_VALUE_ERROR, "Cannot resolve DW_OP_GNU_entry_value");
    push_address(caller.fetch_address(0), false);
  }
  CORE_ADDR get_addr_index(unsigned index) override {
    if (per_cu_.cu == nullptr) load_cu(per_cu_);
    return read_addr_index(*per_cu_.cu, index);
  }

private:
  /// An evaluation without a frame (template arguments, say) cannot use what only a frame has.
  frame_info *need_frame() {
    if (frame_ == nullptr) error("No frame selected.");
    return frame_;
  }
  veskarch *frame_arch() { return get_frame_arch(need_frame()); }

  frame_info *frame_;
  dwarf2_per_cu_data &per_cu_;
};

/// The evaluation that only asks whether a frame would be needed.
class needs_frame_context : public dwarf_expr_context {
public:
  explicit needs_frame_context(dwarf2_per_cu_data &per_cu) : per_cu_(per_cu) {}

  CORE_ADDR read_addr_from_reg(int) override {
    needs_frame = true;
    return 1;
  }
  value_ref_ptr get_reg_value(struct type *t, int) override {
    needs_frame = true;
    return allocate_value(t);
  }
  void read_mem(uint8_t *buffer, CORE_ADDR, size_t length) override { std::fill(buffer, buffer + length, 0); }
  std::vector<uint8_t> get_frame_base() override {
    needs_frame = true;
    return {0x30}; // DW_OP_lit0
  }
  CORE_ADDR get_frame_cfa() override {
    needs_frame = true;
    return 1;
  }
  CORE_ADDR get_frame_pc() override {
    needs_frame = true;
    return 1;
  }
  CORE_ADDR get_tls_address(CORE_ADDR) override {
    needs_frame = true;
    return 1;
  }
  void dwarf_call(uint64_t die_offset) override {
    const dwarf2_locexpr_baton block =
        dwarf2_fetch_die_loc_cu_off(die_offset, per_cu_, [this] { return get_frame_pc(); });
    if (block.per_cu != &per_cu_) error("DW_OP_call* refers to an entry outside its unit");
    eval(block.data);
  }
  bool has_base_types() const override { return false; }
  void push_dwarf_reg_entry_value(call_site_parameter_kind, call_site_parameter_u, int) override {
    needs_frame = true;
    push_address(0, false);
  }
  CORE_ADDR get_addr_index(unsigned) override { return 1; }

  bool needs_frame = false;

private:
  dwarf2_per_cu_data &per_cu_;
};

void set_up(dwarf_expr_context &context, dwarf2_per_cu_data &per_cu) {
  context.arch = get_objfile_arch(*dwarf2_per_cu_objfile(per_cu));
  context.addr_size = dwarf2_per_cu_addr_size(per_cu);
  context.ref_addr_size = dwarf2_per_cu_ref_addr_size(per_cu);
  context.offset = dwarf2_per_cu_text_offset(per_cu);
}

[[noreturn]] void invalid_synthetic_pointer() {
  error("access outside bounds of object referenced via synthetic pointer");
}

/// A value of type `t` from the bytes of a stack or literal result, at `byte_offset`.
value_ref_ptr value_from_result_bytes(struct type *t, std::span<const uint8_t> bytes, LONGEST byte_offset,
                                      orx_endian order) {
  const size_t length = check_typedef(t)->length;
  if (size_t(byte_offset) + length > bytes.size()) invalid_synthetic_pointer();
  bytes = bytes.subspan(size_t(byte_offset));
  value_ref_ptr v = allocate_value(t);
  // More bytes than the type needs: a big-endian target's number is in the last ones.
  const size_t from = bytes.size() > length && order == ORX_ENDIAN_BIG ? bytes.size() - length : 0;
  std::copy_n(bytes.begin() + ptrdiff_t(from), length, value_contents_raw(*v).begin());
  return v;
}

} // namespace

value_ref_ptr dwarf2_evaluate_loc_desc_full(struct type *t, frame_info *frame, std::span<const uint8_t> expression,
                                            dwarf2_per_cu_data &per_cu, LONGEST byte_offset) {
  if (byte_offset < 0) invalid_synthetic_pointer();
  if (expression.empty()) return allocate_optimized_out_value(t);

  frame_context context(frame, per_cu);
  set_up(context, per_cu);
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { context.eval(expression); })) {
    if (caught->error == NOT_AVAILABLE_ERROR) {
      value_ref_ptr v = allocate_value(t);
      mark_value_bytes_unavailable(*v, 0, int(check_typedef(t)->length));
      return v;
    }
    if (caught->error == NO_ENTRY_VALUE_ERROR) {
      if (entry_values_debug() != 0) exception_print(*vesk_stdout(), *caught);
      return allocate_optimized_out_value(t);
    }
    if (context.truncated) {
      // A damaged expression says nothing of where the object is.
      complaint(symfile_complaints(), "%s", caught->message);
      return allocate_optimized_out_value(t);
    }
    throw_exception(std::move(*caught));
  }

  value_ref_ptr result;
  const orx_endian order = context.arch ? veskarch_byte_order(context.arch) : ORX_ENDIAN_BIG;
  if (!context.pieces.empty()) {
    uint64_t bits = 0;
    for (const dwarf_expr_piece &piece : context.pieces) bits += piece.size;
    if (8 * uint64_t(byte_offset) >= bits) invalid_synthetic_pointer();
    // A compiler leaves out the trailing parts of an object that it keeps nowhere: they are optimized out.
    if (const uint64_t wanted = 8 * (uint64_t(byte_offset) + check_typedef(t)->length); wanted > bits) {
      dwarf_expr_piece rest;
      rest.location = DWARF_VALUE_OPTIMIZED_OUT;
      rest.size = wanted - bits;
      context.pieces.push_back(std::move(rest));
    }
    result = make_pieced_value(t, frame, per_cu, std::move(context.pieces), context.addr_size, byte_offset);
  } else {
    switch (context.location) {
    case DWARF_VALUE_REGISTER: {
      veskarch *a = get_frame_arch(frame);
      const int dwarf_regnum = int(value_as_long(context.fetch(0)));
      if (byte_offset != 0) error("cannot use offset on synthetic pointer to register");
      const int regnum = checked_regnum(a, dwarf_regnum);
      // The architecture's method only shapes the value; the register's contents are read through the frame.
      result = value_from_register(t, regnum, frame);
      if (value_optimized_out(*result)) result = allocate_optimized_out_value(t);
      break;
    }
    case DWARF_VALUE_MEMORY: {
      const CORE_ADDR address = context.fetch_address(0) + CORE_ADDR(byte_offset);
      const bool in_stack = context.fetch_in_stack_memory(0);
      result = value_from_contents_and_address(t, nullptr, address);
      result->stack = in_stack;
      break;
    }
    case DWARF_VALUE_STACK: {
      // A number narrower than the whole object is the object's value: compilers write the constant of a 64-bit
      // variable in a 32-bit target's generic type.
      value_ref_ptr top(&context.fetch(0));
      if (byte_offset == 0)
        if (value_ref_ptr wide = context.fetch_widened(0, check_typedef(t)->length)) top = std::move(wide);
      result = value_from_result_bytes(t, value_contents_all(*top), byte_offset, order);
      break;
    }
    case DWARF_VALUE_LITERAL: result = value_from_result_bytes(t, context.data, byte_offset, order); break;
    case DWARF_VALUE_OPTIMIZED_OUT: result = allocate_optimized_out_value(t); break;
    default: internal_error(__FILE__, __LINE__, "invalid location type");
    }
  }
  result->initialized = context.initialized;
  return result;
}

value_ref_ptr dwarf2_evaluate_loc_desc(struct type *t, frame_info *frame, std::span<const uint8_t> expression,
                                       dwarf2_per_cu_data &per_cu) {
  return dwarf2_evaluate_loc_desc_full(t, frame, expression, per_cu, 0);
}

bool dwarf2_locexpr_needs_frame(std::span<const uint8_t> expression, dwarf2_per_cu_data &per_cu) {
  needs_frame_context context(per_cu);
  set_up(context, per_cu);
  context.eval(expression);
  bool in_register = context.location == DWARF_VALUE_REGISTER;
  for (const dwarf_expr_piece &piece : context.pieces) in_register |= piece.location == DWARF_VALUE_REGISTER;
  return context.needs_frame || in_register;
}

// The four address classes.

namespace {

const dwarf2_locexpr_baton &locexpr_of(const symbol *sym) {
  return *static_cast<const dwarf2_locexpr_baton *>(sym->aux_value);
}
const dwarf2_loclist_baton &loclist_of(const symbol *sym) {
  return *static_cast<const dwarf2_loclist_baton *>(sym->aux_value);
}

/// The words "a variable in $REG", "static storage at address 0x..." and the like for a simple expression, else a
/// note that it is computed.
void describe_expression(const symbol *sym, CORE_ADDR pc, std::span<const uint8_t> expression,
                         dwarf2_per_cu_data &per_cu, ui_file &stream);
location_description_context description_context(dwarf2_per_cu_data &per_cu);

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

/// Where a variable's entry places it: by one expression for its whole scope, or by a list of expressions that each
/// hold over a range of addresses.
struct variable_location {
  const dwarf2_loclist_baton *list = nullptr;
  std::span<const uint8_t> everywhere;
  dwarf2_per_cu_data *per_cu = nullptr;

  /// The expression that applies at `pc`; empty where none does.
  std::span<const uint8_t> at(CORE_ADDR pc) const {
    return list != nullptr ? dwarf2_find_location_expression(*list, pc) : everywhere;
  }
};
variable_location location_of(const dwarf2_locexpr_baton &baton) { return {nullptr, baton.data, baton.per_cu}; }
variable_location location_of(const dwarf2_loclist_baton &baton) { return {&baton, {}, baton.per_cu}; }

value_ref_ptr parameter_before_body(const symbol &sym, const variable_location &where, frame_info *frame);
bool register_narrower_than_value(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame);
std::vector<uint8_t> arrival_pair_in_order(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame);
bool register_filled_before_body(std::span<const uint8_t> expression, frame_info *frame);
bool register_filled_in_delay_slot(std::span<const uint8_t> expression, frame_info *frame);
bool sum_before_body(std::span<const uint8_t> expression, frame_info *frame);
bool frame_word_before_body(std::span<const uint8_t> expression, frame_info *frame);
bool listed_before_its_delay_slot(const variable_location &where, std::span<const uint8_t> expression,
                                  frame_info *frame, CORE_ADDR pc);

/// The value of `sym` by `expression` in `frame`, with the words of a parameter that arrived in two registers in
/// their order.
value_ref_ptr evaluate_parameter_or_variable(const symbol &sym, frame_info *frame, std::span<const uint8_t> expression,
                                             dwarf2_per_cu_data &per_cu) {
  if (const std::vector<uint8_t> in_order = arrival_pair_in_order(expression, sym, frame); !in_order.empty())
    return dwarf2_evaluate_loc_desc(sym.type, frame, in_order, per_cu);
  return dwarf2_evaluate_loc_desc(sym.type, frame, expression, per_cu);
}

/// Whether a parameter that `expression` places at the frame's `pc` may not be there yet, or no longer holds there
/// what arrived, so that it is read where it arrived while the frame stands before its function's body: the
/// compiler's locations hold from where it placed them, which is not always where the code puts the value.
bool location_not_yet_filled(const symbol &sym, const variable_location &where, std::span<const uint8_t> expression,
                             frame_info *frame, CORE_ADDR pc) {
  return expression.empty() || listed_before_its_delay_slot(where, expression, frame, pc) ||
         frame_word_before_body(expression, frame) || register_narrower_than_value(expression, sym, frame) ||
         register_filled_before_body(expression, frame) || sum_before_body(expression, frame);
}

/// The value of `sym`, which `where` places, in `frame` (or without one).
value_ref_ptr read_variable_at(const symbol &sym, frame_info *frame, const variable_location &where) {
  const CORE_ADDR pc = frame ? get_frame_address_in_block(frame) : 0;
  const std::span<const uint8_t> expression = where.at(pc);
  const bool argument_in_frame = sym.is_argument && frame != nullptr;
  value_ref_ptr v;
  if (argument_in_frame && get_frame_type(frame) == NORMAL_FRAME &&
      location_not_yet_filled(sym, where, expression, frame, pc))
    v = parameter_before_body(sym, where, frame);
  if (!v) v = evaluate_parameter_or_variable(sym, frame, expression, *where.per_cu);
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
  bool read_needs_frame(const symbol *sym) const override {
    const dwarf2_locexpr_baton &baton = locexpr_of(sym);
    return dwarf2_locexpr_needs_frame(baton.data, *baton.per_cu);
  }
  std::optional<dwarf_simple_location> dwarf_location_at(const symbol *sym, const symbol &function,
                                                         CORE_ADDR pc) const override {
    const dwarf2_locexpr_baton &baton = locexpr_of(sym);
    return simple_location(baton.data, function, pc);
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

/// A value of type `t` whose parts are at `places`, in order; nothing without places.
value_ref_ptr parameter_in_places(type *t, const std::vector<value_place> &places, frame_info *frame,
                                  dwarf2_per_cu_data &per_cu) {
  if (places.empty()) return {};
  veskarch *arch = get_frame_arch(frame);
  std::vector<dwarf_expr_piece> pieces;
  uint64_t left = t->length;
  for (const value_place &place : places) {
    const uint64_t bytes = std::min(left, uint64_t(place.size));
    if (bytes == 0) return {};
    dwarf_expr_piece &piece = pieces.emplace_back();
    piece.size = 8 * bytes;
    left -= bytes;
    if (place.in_memory) {
      piece.location = DWARF_VALUE_MEMORY;
      piece.mem.addr = get_frame_register_unsigned(frame, place.regnum) + CORE_ADDR(int64_t(place.offset));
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
  const symbol *function = find_pc_function(*func);
  const std::optional<int> index = function ? parameter_index(*function, sym) : std::nullopt;
  // Where the parameter arrives, by the calling convention: the register of its first word, the caller's frame.
  const std::optional<parameter_arrival> arrival = index && veskarch_arrival_of_parameter_p(arch)
                                                       ? veskarch_arrival_of_parameter(arch, function->type, *index)
                                                       : std::nullopt;
  const std::optional<int> came =
      arrival && arrival->first_register >= 0 ? std::optional<int>(arrival->first_register) : std::nullopt;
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
  // A value passed as the address of a copy, that address still in the register it came in.
  const std::optional<int> copy_address =
      !held && arrival && arrival->by_address && arrival->in_registers_only() ? arrival_held : std::nullopt;
  if (!held && !in_callers_frame && !moved && !copy_address) return {};
  // Only while what arrived still stands: at that place itself nothing of the body has run.
  if (const std::optional<set_up_position> position = set_up_position_of(frame);
      !position || pc > position->arrival_stands_until())
    return {};
  if (in_callers_frame)
    return value_at_lazy(sym.type, get_frame_args_address(frame) + CORE_ADDR(arrival->stack_offset));
  if (copy_address) return value_at_lazy(sym.type, CORE_ADDR(get_frame_register_unsigned(frame, *copy_address)));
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

/// A parameter of two words that `expression` places in the two registers it came in, its low-order word first: the
/// compiler numbers the parts of a value that arrives split over registers from the value's low-order bits, where a
/// location's pieces follow the target's byte order, so that on a big-endian target the words would be read swapped.
/// The calling convention puts the high-order word in the first register, and no code swaps the two, so the same
/// expression with its two pieces exchanged says where each word is; empty for any other expression.
std::vector<uint8_t> arrival_pair_in_order(std::span<const uint8_t> expression, const symbol &sym, frame_info *frame) {
  if (!sym.is_argument || frame == nullptr || get_frame_type(frame) != NORMAL_FRAME) return {};
  veskarch *arch = get_frame_arch(frame);
  const type *t = check_typedef(sym.type);
  if (veskarch_byte_order(arch) != ORX_ENDIAN_BIG || t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION ||
      t->code() == TYPE_CODE_ARRAY)
    return {};
  const std::optional<std::vector<dwarf_register_piece>> pieces = dwarf_block_to_register_pieces(expression);
  if (!pieces || pieces->size() != 2 || (*pieces)[0].bytes + (*pieces)[1].bytes != t->length) return {};
  const std::optional<CORE_ADDR> func = get_frame_func_if_available(frame);
  const symbol *function = func ? find_pc_function(*func) : nullptr;
  const std::optional<int> index = function ? parameter_index(*function, sym) : std::nullopt;
  if (!index || !veskarch_arrival_of_parameter_p(arch)) return {};
  const std::optional<parameter_arrival> arrival = veskarch_arrival_of_parameter(arch, function->type, *index);
  if (!arrival || !arrival->in_registers_only() || arrival->register_bytes != int(t->length)) return {};
  const int low = veskarch_dwarf2_reg_to_regnum(arch, (*pieces)[0].dwarf_reg);
  const int high = veskarch_dwarf2_reg_to_regnum(arch, (*pieces)[1].dwarf_reg);
  const auto came_in = [&](int first) { return first >= 0 && high == first && low == first + 1; };
  if (!came_in(arrival->first_register) && !came_in(arrival->body_register)) return {};
  std::vector<uint8_t> in_order(expression.begin() + ptrdiff_t((*pieces)[1].begin),
                                expression.begin() + ptrdiff_t((*pieces)[1].end));
  in_order.insert(in_order.end(), expression.begin() + ptrdiff_t((*pieces)[0].begin),
                  expression.begin() + ptrdiff_t((*pieces)[0].end));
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

/// Whether `expression` places a variable in a word of the frame while the frame's pc is before the place where
/// the function's breakpoint goes: unoptimised code stores its arguments there only in its first instructions, and
/// at the entry the frame is not even made.
bool frame_word_before_body(std::span<const uint8_t> expression, frame_info *frame) {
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
  return position && position->pc < position->body;
}

/// Where `expression` places a variable at `pc` in a word of memory that only the delay slot of the first transfer
/// of control from there stores: the address past the slot. The compiler fills delay slots after it has placed its
/// locations, so an argument stored in the slot is listed as being in its frame word before the slot has run.
std::optional<CORE_ADDR> stored_in_delay_slot(std::span<const uint8_t> expression, frame_info *frame, CORE_ADDR pc) {
  veskarch *arch = get_frame_arch(frame);
  const symbol *function = find_pc_function(pc);
  if (function == nullptr || !veskarch_stored_in_delay_slot_p(arch)) return std::nullopt;
  const std::optional<dwarf_simple_location> place = simple_location(expression, *function, pc);
  if (!place || !place->in_memory) return std::nullopt;
  return veskarch_stored_in_delay_slot(arch, pc, veskarch_dwarf2_reg_to_regnum(arch, place->dwarf_regnum),
                                       place->offset);
}

/// Whether the location puts the value at `pc` in a register or a frame word that only the delay slot of the first
/// transfer of control from there fills, and gives the same place past the slot: the compiler fills delay slots
/// after it has placed its locations, so the instruction it moved into the slot is listed as having set the place
/// where it stood. An expression for the whole scope gives the same place everywhere.
bool listed_before_its_delay_slot(const variable_location &where, std::span<const uint8_t> expression,
                                  frame_info *frame, CORE_ADDR pc) {
  veskarch *arch = get_frame_arch(frame);
  // A frame word that the slot's store fills (a self test whose argument is stored in the slot of its first test).
  if (const std::optional<CORE_ADDR> past = stored_in_delay_slot(expression, frame, pc))
    return std::ranges::equal(where.at(*past), expression);
  const int dwarf_regnum = dwarf_block_to_dwarf_reg(expression);
  if (dwarf_regnum < 0 || !veskarch_filled_in_delay_slot_p(arch)) return false;
  const std::optional<CORE_ADDR> past =
      veskarch_filled_in_delay_slot(arch, pc, veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum));
  return past && dwarf_block_to_dwarf_reg(where.at(*past)) == dwarf_regnum;
}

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
  std::optional<dwarf_simple_location> dwarf_location_at(const symbol *sym, const symbol &function,
                                                         CORE_ADDR pc) const override {
    return simple_location(dwarf2_find_location_expression(loclist_of(sym), pc), function, pc);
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
    if (sym->is_argument && frame != nullptr) v = parameter_before_body(*sym, location_of(locexpr_of(sym)), frame);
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
