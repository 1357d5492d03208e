// Any bytes as a PE image's export table: the headers, the section table and the export directory with its tables and
// names, as 32-bit or 64-bit image by the first byte's low bit.
#include "vesk/readers/pe/pe_exports.h"
#include "in_process.h"

namespace {

/// Takes every export, and knows one target for forwarders.
class sink final : public vesk::pe_export_sink {
public:
  void record(std::string_view name, CORE_ADDR, vesk::minimal_symbol_type, int) override { total += name.size(); }
  std::optional<target> lookup(std::string_view name) override {
    if (name != "base!sum") return std::nullopt;
    return target{0x5000, vesk::mst_text, 0};
  }
  size_t total = 0;
};

constexpr vesk::pe_object_section objects[] = {{".text", 0x10001000, 0}, {".data", 0x10002000, 1}, {".edata", 0, 2}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  sink out;
  const bool pe32plus = size > 0 && (data[0] & 1) != 0;
  vesk::read_pe_exports(byte_view(data, size), pe32plus, "fuzz.dll", objects, 0x100, out);
  (void)vesk::pe_text_section_offset(nullptr);
  return 0;
}
