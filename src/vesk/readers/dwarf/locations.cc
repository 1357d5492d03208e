// Locations of symbols in frames: evaluating a location expression, or the entry of a location list that covers the
// frame's pc, into a value; the frame base of functions; whether a location needs a frame; and the services the
// expression machine asks of the reader (the locations and constants of other entries, base types, unit sizes).
#include "vesk/readers/dwarf/locations.h"

#include "formats/dwarf/entry_constants.h"
#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/readers/dwarf/entry_reading.h"
#include "vesk/readers/dwarf/entry_values.h"
#include "vesk/readers/dwarf/expression.h"
#include "vesk/readers/dwarf/frame_unwinder.h"
#include "vesk/readers/dwarf/location_description.h"
#include "vesk/readers/dwarf/location_list.h"
#include "vesk/readers/dwarf/locations_internal.h"
#include "vesk/readers/dwarf/pieced_value.h"
#include "vesk/readers/dwarf/split_units.h"
#include "vesk/readers/dwarf/symbol_reading.h"
#include "vesk/readers/dwarf/units.h"
#include "vesk/support/complaints.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/code_entries.h"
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
  // Debug information kept in a separate file is answered for by the object it belongs to.
  // Architecture and relocation for evaluation come from that object, while sections are still
  // read through `per_cu.objfile`.
  objfile *record = per_cu.objfile;
  return record->separate_debug_objfile_backlink ? record->separate_debug_objfile_backlink : record;
}

namespace {

/// The architecture's register for a DWARF register number: "Unable to access DWARF register number %d" when it
/// maps to none, as a damaged location's number may.
int checked_regnum(veskarch *arch, int dwarf_regnum) {
  const int regnum = veskarch_dwarf2_reg_to_regnum(arch, dwarf_regnum);
  // Pseudo registers are numbered after the raw ones, so with 64 raw and 8 pseudo registers the
  // accepted numbers are 0 to 71.
  if (regnum < 0 || regnum >= veskarch_num_regs(arch) + veskarch_num_pseudo_regs(arch))
    error("Unable to access DWARF register number %d", dwarf_regnum);
  return regnum;
}

comp_unit_head header_of(dwarf2_per_cu_data &per_cu) {
  // A loaded unit already has its header; otherwise just the header is read from the section, so
  // asking for a size does not load the unit.
  if (per_cu.cu) return per_cu.cu->header;
  return read_comp_unit_head(*per_cu.objfile, *per_cu.section, per_cu.offset);
}

} // namespace

orx_endian objfile_byte_order(dwarf2_per_cu_data &per_cu) {
  veskarch *arch = get_objfile_arch(*per_cu.objfile);
  // Big-endian is the fallback when the object file has no architecture, as it is in evaluation
  // below.
  return arch ? veskarch_byte_order(arch) : ORX_ENDIAN_BIG;
}

namespace {

/// The entry at a section offset of the unit's file, loading the unit.
std::pair<die_info *, dwarf2_cu *> fetch_die(uint64_t offset, dwarf2_per_cu_data &per_cu) {
  dw2_setup(*per_cu.objfile);
  // The unit is loaded on demand, and a failed load ends in the same error as a missing entry. The
  // unit is returned with the entry because callers need it to read attributes, and `dwarf_call`
  // compares it with its own.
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
  // DWARF 2 gave DW_FORM_ref_addr the size of an address, later versions that of an offset: with
  // 8-byte addresses and 4-byte offsets, version 2 gives 8 and version 4 gives 4.
  return header.version == 2 ? header.addr_size : int(header.offset_size);
}

CORE_ADDR dwarf2_per_cu_text_offset(dwarf2_per_cu_data &per_cu) {
  objfile &record = *dwarf2_per_cu_objfile(per_cu);
  // The index is used to look up the section's offset, so it must have been set before any
  // location of this object is evaluated.
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return record.section_offset(record.sect_index_text);
}

// Finds the expression for another entry's DW_AT_location. `frame_pc` is a callback, not a number,
// so that the pc is asked for only when the location is a list; a plain block can then be fetched
// with no frame at all.
dwarf2_locexpr_baton dwarf2_fetch_die_loc_sect_off(uint64_t offset, dwarf2_per_cu_data &per_cu,
                                                   const std::function<CORE_ADDR()> &frame_pc) {
  auto [die, cu] = fetch_die(offset, per_cu);
  dwarf2_locexpr_baton result;
  result.per_cu = cu->per_cu;
  const attribute *attr = dwarf2_attr(die, DW_AT_location, *cu);
  if (attr == nullptr) {
    // No location: nothing to evaluate.
  } else if (attr_form_is_section_offset(attr)) {
    // A split unit's lists are in its own file's section, and `from_dwo` below must agree with
    // this choice, since the two forms are decoded differently.
    dwarf2_section_info &section = cu->dwo_unit ? cu->dwo_unit->dwo_file->sections.loc : cu->per_cu->per_objfile->loc;
    dwarf2_read_section(*cu->objfile, section);
    // An offset at or past the section's end leaves the data empty, as if the entry had no
    // location.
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
  // A unit at 0x200 and an offset of 0x2d name the entry at section offset 0x22d.
  return dwarf2_fetch_die_loc_sect_off(per_cu.offset + offset_in_cu, per_cu, frame_pc);
}

// Gives an entry's DW_AT_const_value as bytes in the target's order, or an empty span when the
// attribute is absent or its form unsupported. Addresses are written into `obstack`, while strings
// and blocks point at the bytes the attribute refers to, so the result must not outlive either.
std::span<const uint8_t> dwarf2_fetch_constant_bytes(uint64_t offset, dwarf2_per_cu_data &per_cu, objalloc &obstack) {
  auto [die, cu] = fetch_die(offset, per_cu);
  const attribute *attr = dwarf2_attr(die, DW_AT_const_value, *cu);
  if (attr == nullptr) return {};
  const orx_endian order = objfile_byte_order(per_cu);
  switch (attr->form) {
  case DW_FORM_addr:
  case DW_FORM_GNU_addr_index: {
    // The width is the unit's address size, not that of the entry's type.
    const auto bytes = obstack.make_array<uint8_t>(cu->header.addr_size);
    store_unsigned_integer(bytes.data(), bytes.size(), order, attr->address());
    return bytes;
  }
  case DW_FORM_string:
  case DW_FORM_strp:
  case DW_FORM_GNU_str_index:
  case DW_FORM_GNU_strp_alt: {
    const char *text = attr->string() ? attr->string() : "";
    // The terminating zero is not counted: "abc" gives three bytes.
    return {reinterpret_cast<const uint8_t *>(text), std::strlen(text)};
  }
  case DW_FORM_block1:
  case DW_FORM_block2:
  case DW_FORM_block4:
  case DW_FORM_block:
  case DW_FORM_exprloc: return {attr->block()->data, attr->block()->size};
  // Fixed-size forms are cut to their own width before writing, so a DW_FORM_data1 whose low byte
  // is 0x80 passes on 0x80 whatever the higher bits hold. DW_FORM_sdata goes through the signed
  // reader instead, and -1 arrives as all ones.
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
  // The type lookup takes a section offset, so the unit's own offset is added first.
  return get_die_type_at_offset(per_cu.offset + die_offset, per_cu);
}

// Location lists.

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
  // The lambda refers to the unit, so the form must not outlive it. The unit is loaded when an
  // index is first resolved, which lists with plain addresses never require.
  form.addr_index = [&per_cu](uint64_t index) {
    if (per_cu.cu == nullptr) load_cu(per_cu);
    return read_addr_index(*per_cu.cu, index);
  };
  // An address counts as an entry when the block found for it has a function and starts exactly
  // there.
  form.is_function_entry = [](CORE_ADDR at) {
    const block *b = block_for_pc(at);
    return b && b->function && at == b->startaddr;
  };
  return form;
}

std::span<const uint8_t> dwarf2_find_location_expression(const dwarf2_loclist_baton &baton, CORE_ADDR pc) {
  return dwarf2_find_location_expression(baton.data, list_form(baton), pc);
}

// The frame base.

std::vector<uint8_t> dwarf_expr_frame_base_1(const symbol &framefunc, CORE_ADDR pc) {
  std::vector<uint8_t> base;
  if (const symbol_block_ops *ops = symbol_impl_of(framefunc.aclass_index).ops_block)
    base = ops->find_frame_base_location(&framefunc, pc);
  // A function whose symbol class has no block operations and one whose operations find nothing at
  // `pc` end in the same error.
  if (base.empty()) error("Could not find the frame base for \"%s\".", symbol_natural_name(framefunc));
  return base;
}

namespace {

/// The evaluation of a location in a frame.
class frame_context : public dwarf_expr_context {
public:
  // The frame may be null: methods that depend on it go through `need_frame`, so an expression of
  // constants and fixed addresses still evaluates.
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
  // Returns the frame base as an expression, not as an address. The function enclosing the frame's
  // block supplies it, chosen at the same address that `get_frame_pc` reports, so a frame base
  // list and a variable's list are searched at one pc.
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
    // This error is not one that `dwarf2_evaluate_loc_desc_full` turns into a value by its code,
    // so normally it reaches whoever asked for the variable.
    throw_error(TLS_GENERIC_ERROR, "Cannot access thread-local variables on this target");
  }
  void dwarf_call(uint64_t die_offset) override {
    const dwarf2_locexpr_baton block =
        dwarf2_fetch_die_loc_cu_off(die_offset, per_cu_, [this] { return get_frame_pc(); });
    // The calls of DWARF 2 to 4 stay inside their unit; an offset that leaves it is damaged DWARF.
    if (block.per_cu != &per_cu_) error("DW_OP_call* refers to an entry outside its unit");
    // The called expression runs on this context's own stack: it sees the operands already pushed
    // and leaves its results for the operations after the call.
    eval(block.data);
  }
  struct type *get_base_type(uint64_t die_offset) override { return dwarf2_get_die_type(die_offset, per_cu_); }
  void push_dwarf_reg_entry_value(call_site_parameter_kind kind, call_site_parameter_u kind_u,
                                  int deref_size) override {
    // The caller's argument, computed in the caller's frame and unit, goes on this stack.
    const entry_parameter entry = dwarf_expr_reg_to_entry_parameter(need_frame(), kind, kind_u);
    // A size of -1 asks for the argument itself; any other asks for the data the argument points
    // to, which the call site may not have recorded.
    const std::span<const uint8_t> expression = deref_size == -1 ? entry.parameter->value : entry.parameter->data_value;
    if (expression.empty()) throw_error(NO_ENTRY_VALUE_ERROR, "Cannot resolve DW_AT_GNU_call_site_data_value");
    // The argument's expression gets a context and stack of its own, because its registers and
    // unit are the caller's. The architecture, address size and relocation must be set before
    // `eval`, and come from the caller too.
    frame_context caller(entry.caller, *entry.per_cu);
    caller.arch = get_frame_arch(entry.caller);
    caller.addr_size = dwarf2_per_cu_addr_size(*entry.per_cu);
    caller.offset = dwarf2_per_cu_text_offset(*entry.per_cu);
    caller.eval(expression);
    // An expression that leaves nothing has no top to fetch. This error, like the one above,
    // becomes an optimized-out value in `dwarf2_evaluate_loc_desc_full`.
    if (caller.stack.empty()) throw_error(NO_ENTRY_VALUE_ERROR, "Cannot resolve DW_OP_GNU_entry_value");
    push_address(caller.fetch_address(0), false);
  }
  CORE_ADDR get_addr_index(unsigned index) override {
    // The table is read through the loaded unit, which may not be in memory at this point.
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
  // A dry run of an expression. Methods that would consult a frame set `needs_frame` and return a
  // placeholder, so the machine can run to the end without a frame or target memory. The results
  // mean nothing; what counts is the flag and the kind of location reached.
  explicit needs_frame_context(dwarf2_per_cu_data &per_cu) : per_cu_(per_cu) {}

  CORE_ADDR read_addr_from_reg(int) override {
    needs_frame = true;
    return 1;
  }
  value_ref_ptr get_reg_value(struct type *t, int) override {
    needs_frame = true;
    return allocate_value(t);
  }
  // Reading memory does not by itself need a frame, so the flag stays as it is. The zeros merely
  // give later operations something to work on.
  void read_mem(uint8_t *buffer, CORE_ADDR, size_t length) override { std::fill(buffer, buffer + length, 0); }
  std::vector<uint8_t> get_frame_base() override {
    needs_frame = true;
    // A one-operation expression that pushes zero, so that a DW_OP_fbreg has a base to add its
    // offset to.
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
    // A thread-local address counts as needing a frame, although evaluating it in one throws.
    needs_frame = true;
    return 1;
  }
  void dwarf_call(uint64_t die_offset) override {
    // If the called entry has a location list, the lookup asks for the pc and so sets the flag:
    // the choice of expression then depends on the frame. The flags set by the called expression
    // count as well, since it runs in this same context.
    const dwarf2_locexpr_baton block =
        dwarf2_fetch_die_loc_cu_off(die_offset, per_cu_, [this] { return get_frame_pc(); });
    if (block.per_cu != &per_cu_) error("DW_OP_call* refers to an entry outside its unit");
    eval(block.data);
  }
  bool has_base_types() const override { return false; }
  void push_dwarf_reg_entry_value(call_site_parameter_kind, call_site_parameter_u, int) override {
    needs_frame = true;
    // The operations that follow expect an operand, so a zero stands in for the caller's argument.
    push_address(0, false);
  }
  // An address table entry is the same in all frames, so the flag is left alone and the unit is
  // not loaded.
  CORE_ADDR get_addr_index(unsigned) override { return 1; }

  bool needs_frame = false;

private:
  dwarf2_per_cu_data &per_cu_;
};

// Fills in what both kinds of evaluation take from the unit; it has to run before `eval`. The
// architecture is that of the object the debug information belongs to.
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
  // The range must lie wholly inside the result: 4 bytes at offset 4 fit an 8-byte result, 4 bytes
  // at offset 6 do not. The caller has already refused negative offsets, which the conversion to
  // an unsigned size relies on.
  if (size_t(byte_offset) + length > bytes.size()) invalid_synthetic_pointer();
  bytes = bytes.subspan(size_t(byte_offset));
  value_ref_ptr v = allocate_value(t);
  // More bytes than the type needs: a big-endian target's number is in the last ones.
  const size_t from = bytes.size() > length && order == ORX_ENDIAN_BIG ? bytes.size() - length : 0;
  std::copy_n(bytes.begin() + ptrdiff_t(from), length, value_contents_raw(*v).begin());
  return v;
}

} // namespace

// Evaluates an expression and builds the value it locates. `byte_offset` is where in the described
// object the value of type `t` begins, which is nonzero when following a synthetic pointer. An
// empty expression means the variable has no location here and gives an optimized-out value, not
// an error.
value_ref_ptr dwarf2_evaluate_loc_desc_full(struct type *t, frame_info *frame, std::span<const uint8_t> expression,
                                            dwarf2_per_cu_data &per_cu, LONGEST byte_offset) {
  if (byte_offset < 0) invalid_synthetic_pointer();
  if (expression.empty()) return allocate_optimized_out_value(t);

  frame_context context(frame, per_cu);
  set_up(context, per_cu);
  // Three kinds of failure become a value, so that one variable does not stop a whole listing:
  // unavailable data, an argument the caller did not record, and a truncated expression. Anything
  // else is thrown again.
  if (auto caught = catch_exception(RETURN_MASK_ERROR, [&] { context.eval(expression); })) {
    if (caught->error == NOT_AVAILABLE_ERROR) {
      value_ref_ptr v = allocate_value(t);
      // Marked unavailable, not optimized out: the object does have a place, but its contents
      // could not be had.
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
    // Piece sizes are in bits. For two 32-bit pieces, offset 7 is still inside the object, while
    // offset 8 gives 64 >= 64 and is refused.
    if (8 * uint64_t(byte_offset) >= bits) invalid_synthetic_pointer();
    // A compiler leaves out the trailing parts of an object that it keeps nowhere: they are optimized out.
    if (const uint64_t wanted = 8 * (uint64_t(byte_offset) + check_typedef(t)->length); wanted > bits) {
      dwarf_expr_piece rest;
      rest.location = DWARF_VALUE_OPTIMIZED_OUT;
      rest.size = wanted - bits;
      context.pieces.push_back(std::move(rest));
    }
    // The pieces are moved out here, so `context.pieces` must not be read after this call.
    result = make_pieced_value(t, frame, per_cu, std::move(context.pieces), context.addr_size, byte_offset);
  } else {
    switch (context.location) {
    case DWARF_VALUE_REGISTER: {
      veskarch *a = get_frame_arch(frame);
      // For a register location the stack top holds the DWARF register number, not the register's
      // contents.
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
      // Taken from the same stack entry as the address, and passed on so that the value remembers
      // that it lies in stack memory.
      const bool in_stack = context.fetch_in_stack_memory(0);
      result = value_from_contents_and_address(t, nullptr, address);
      result->stack = in_stack;
      break;
    }
    case DWARF_VALUE_STACK: {
      // A number narrower than the whole object is the object's value: compilers write the constant of a 64-bit
      // variable in a 32-bit target's generic type.
      value_ref_ptr top(&context.fetch(0));
      // Without widening, a 4-byte number for an 8-byte variable would fail the bounds check in
      // `value_from_result_bytes`. When no widened number is offered, the original top is used. At
      // other offsets the bytes are taken as they stand.
      if (byte_offset == 0)
        if (value_ref_ptr wide = context.fetch_widened(0, check_typedef(t)->length)) top = std::move(wide);
      result = value_from_result_bytes(t, value_contents_all(*top), byte_offset, order);
      break;
    }
    // A literal's bytes come from the expression's own data, not from the stack.
    case DWARF_VALUE_LITERAL: result = value_from_result_bytes(t, context.data, byte_offset, order); break;
    case DWARF_VALUE_OPTIMIZED_OUT: result = allocate_optimized_out_value(t); break;
    default: internal_error(__FILE__, __LINE__, "invalid location type");
    }
  }
  // Applies to pieces and single locations alike; the failure values returned earlier do not pass
  // through here.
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
  // Nothing is caught here, so an error from a damaged expression reaches the caller.
  context.eval(expression);
  // A register location merely names its register and the machine never reads it, so the flag
  // stays unset: DW_OP_reg3 alone is recognised by its location. A single register piece among
  // several is enough, while a plain DW_OP_addr needs no frame.
  bool in_register = context.location == DWARF_VALUE_REGISTER;
  for (const dwarf_expr_piece &piece : context.pieces) in_register |= piece.location == DWARF_VALUE_REGISTER;
  return context.needs_frame || in_register;
}

} // namespace vesk
