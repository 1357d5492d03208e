// DWARF expressions and location lists evaluated in process over a client that has registers, memory, a frame base
// and base types of its own. The first byte chooses the address size and the reference size; then, by its next bit,
// the rest is one expression or a location list whose every entry is evaluated, and disassembled as `info address`
// shows it. An expression that loops is stopped by the machine's own bound on the operations of an evaluation.
#include "vesk/readers/dwarf/expression.h"
#include "vesk/readers/dwarf/location_description.h"
#include "vesk/readers/dwarf/location_list.h"
#include "vesk/support/errors.h"
#include "vesk/support/ui_file.h"
#include "vesk/types/builtin_types.h"
#include "vesk/values/value.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace vesk;

class fuzz_context : public dwarf_expr_context {
public:
  CORE_ADDR read_addr_from_reg(int regnum) override { return CORE_ADDR(0x1000) * CORE_ADDR(regnum & 0xff); }
  value_ref_ptr get_reg_value(struct type *t, int) override { return allocate_value(t); }
  void read_mem(uint8_t *buffer, CORE_ADDR address, size_t length) override {
    if (length > 64) error("Cannot access memory at address 0x%lx", (unsigned long)address);
    for (size_t i = 0; i < length; ++i) buffer[i] = uint8_t(address + i);
  }
  std::vector<uint8_t> get_frame_base() override { return {0x70 + 14, 0x40}; }
  CORE_ADDR get_frame_cfa() override { return 0x8000; }
  CORE_ADDR get_frame_pc() override { return 0x40000000; }
  CORE_ADDR get_tls_address(CORE_ADDR offset) override { return 0x40000 + offset; }
  void dwarf_call(uint64_t die_offset) override {
    // A call evaluates a block of the input itself, so that calls nest and recurse.
    if (die_offset < whole.size()) eval(whole.subspan(size_t(die_offset)));
  }
  struct type *get_base_type(uint64_t die_offset) override {
    const builtin_type &b = get_builtin_type(arch);
    switch (die_offset % 5) {
    case 0: return nullptr;
    case 1: return b.builtin_int32;
    case 2: return b.builtin_uint16;
    case 3: return b.builtin_double;
    default: return b.builtin_uint64;
    }
  }
  void push_dwarf_reg_entry_value(call_site_parameter_kind, call_site_parameter_u, int) override {
    push_address(0x77, false);
  }
  CORE_ADDR get_addr_index(unsigned index) override { return 0x2000 + index; }

  std::span<const uint8_t> whole;
};

void evaluate(std::span<const uint8_t> expression, std::span<const uint8_t> whole, int addr_size, int ref_size) {
  fuzz_context context;
  context.addr_size = addr_size;
  context.ref_addr_size = ref_size;
  context.whole = whole;
  (void)catch_exception(RETURN_MASK_ALL, [&] {
    context.eval(expression);
    if (context.stack_len() > 0) (void)value_contents_for_printing(context.fetch(0));
    for (const dwarf_expr_piece &piece : context.pieces)
      if (piece.value) (void)value_contents_for_printing(*piece.value);
  });
  location_description_context describing;
  describing.addr_size = addr_size;
  describing.offset_size = ref_size > 0 ? ref_size : 4;
  string_file text;
  (void)catch_exception(RETURN_MASK_ALL, [&] {
    disassemble_dwarf_expression(text, describing, expression, 0, expression.size(), 0, true);
  });
  (void)dwarf_block_to_dwarf_reg(expression);
  (void)dwarf_block_to_dwarf_reg_deref(expression);
  (void)dwarf_block_to_fb_offset(expression);
  (void)dwarf_block_to_sp_offset(expression, [](int reg) { return reg == 14; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const int addr_size = (mode & 3) == 0 ? 2 : (mode & 3) == 3 ? 8 : 4;
  const int ref_size = mode & 4 ? -1 : (mode & 8 ? 8 : 4);
  const std::span<const uint8_t> rest(data + 1, size - 1);
  if ((mode & 16) == 0) {
    evaluate(rest, rest, addr_size, ref_size);
    return 0;
  }
  location_list_form form;
  form.addr_size = addr_size;
  form.from_dwo = (mode & 32) != 0;
  form.addr_index = [](uint64_t index) { return CORE_ADDR(0x1000 + 4 * index); };
  form.is_function_entry = [](CORE_ADDR pc) { return pc % 16 == 0; };
  for (const CORE_ADDR pc : {CORE_ADDR(0), CORE_ADDR(0x1000), CORE_ADDR(0x2004), CORE_ADDR(0x40000000)}) {
    std::span<const uint8_t> expression;
    if (vesk::catch_exception(vesk::RETURN_MASK_ALL,
                              [&] { expression = dwarf2_find_location_expression(rest, form, pc); }))
      continue;
    evaluate(expression, rest, addr_size, ref_size);
  }
  return 0;
}
