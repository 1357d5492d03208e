// The descriptor of a SystemTap probe note, and then its argument description, read in process. The first byte
// chooses the address size and the byte order. The arguments are read with the probe tests' made-up architecture.
#include "in_process_debugger.h"
#include "vesk/readers/probes/probe_arch.h"
#include "vesk/readers/probes/stap_probe.h"
#include "vesk/support/errors.h"

#include <cstdint>
#include <span>

namespace {

using namespace vesk;

/// Numbers after "$" or bare, so that more of the operand grammar is reached.
const char *const integer_prefixes[] = {"$", "", nullptr};

veskarch *probe_arch() {
  static veskarch *arch = testing::make_probe_arch(integer_prefixes);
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
