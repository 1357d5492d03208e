// The descriptor of a SystemTap probe note, and then its argument description, read in process. The first byte
// chooses the address size and the byte order. The arguments are read with an architecture that says how operands
// are written (registers after "%", memory in parentheses, numbers after "$"), since the board's says nothing.
#include "in_process_debugger.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/readers/probes/stap_probe.h"
#include "vesk/support/errors.h"
#include "vesk/types/builtin_types.h"

#include <cstdint>
#include <span>

namespace {

using namespace vesk;

const char *register_name(veskarch *, int regnum) {
  static const char *const names[] = {"o0", "fp"};
  return names[regnum];
}
type *register_type_of(veskarch *arch, int) { return get_builtin_type(arch).builtin_uint32; }
int single_operand(veskarch *, const char *text) {
  return *text == '$' || *text == '%' || (text[0] == '(' && text[1] == '%');
}
const char *const register_prefixes[] = {"%", nullptr};
const char *const indirection_prefixes[] = {"(", nullptr};
const char *const indirection_suffixes[] = {")", nullptr};
const char *const integer_prefixes[] = {"$", "", nullptr};

veskarch *probe_arch() {
  static veskarch *arch = [] {
    veskarch_info info;
    info.arch_info = orx_scan_arch("sparc");
    info.byte_order = info.byte_order_for_code = vesk::ORX_ENDIAN_BIG;
    veskarch *made = veskarch_alloc(info, nullptr);
    set_veskarch_num_regs(made, 2);
    set_veskarch_register_name(made, register_name);
    set_veskarch_register_type(made, register_type_of);
    set_veskarch_stap_register_prefixes(made, register_prefixes);
    set_veskarch_stap_register_indirection_prefixes(made, indirection_prefixes);
    set_veskarch_stap_register_indirection_suffixes(made, indirection_suffixes);
    set_veskarch_stap_integer_prefixes(made, integer_prefixes);
    set_veskarch_stap_is_single_operand(made, single_operand);
    made->initialized_p = true;
    return made;
  }();
  return arch;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(bare_metal_configuration);
  (void)probe_arch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  veskarch *arch = probe_arch();
  if (size == 0) return 0;
  const unsigned address_size = (data[0] & 1) ? 8 : 4;
  const byte_order order = (data[0] & 2) ? byte_order::little : byte_order::big;
  const auto read = read_stap_note(std::span(data + 1, size - 1), address_size, order);
  if (const auto *note = std::get_if<stap_note>(&read)) {
    std::vector<stap_probe_arg> args;
    (void)catch_exception(RETURN_MASK_ALL, [&] { stap_parse_argument_text(note->arguments, note->name, arch, args); });
  }
  return 0;
}
