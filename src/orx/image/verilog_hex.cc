// Memory contents for Verilog simulators: for each block a line "@address", then its bytes in hexadecimal.

#include "orx/core/error.h"
#include "orx/core/file_io.h"
#include "orx/image/hex_text.h"
#include "orx/image/image_target.h"
#include "orx/image/vectors.h"

namespace {

bool write_block(orx &file, orx_vma address, byte_view data) {
  constexpr size_t bytes_per_line = 16;
  // The address is cut to 32 bits and padded to eight digits, so 0x100 gives "@00000100". This
  // line goes out together with the first bytes, and an empty block writes nothing at all.
  std::string line = format("@%08X\r\n", static_cast<uint32_t>(address));
  for (size_t i = 0; i < data.size(); ++i) {
    append_hex_bytes(line, data.subspan(i, 1));
    line += ' ';
    // A line ends after sixteen bytes and after the last one: 18 bytes make a line of 16 and one
    // of 2, and 16 bytes leave no empty line behind them.
    if ((i + 1) % bytes_per_line != 0 && i + 1 != data.size()) continue;
    if (!orx_bwrite(file, line += "\r\n")) return false;
    line.clear();
  }
  return true;
}

class verilog_target final : public image_target {
public:
  constexpr verilog_target()
      : image_target({.name = "verilog",
                      .flavour = orx_target_verilog_flavour,
                      .object_flags = image_object_flags,
                      .section_flags = image_section_flags}) {}

  bool write_object_contents(orx &file) const override {
    const auto &blocks = file.data<image_data>().blocks;
    // Nothing is written unless all of it can be.
    for (const auto &[address, data] : blocks)
      if (!fits_image_address_space(file, address, data.size(), "Verilog hex")) return false;
    for (const auto &[address, data] : blocks)
      if (!write_block(file, address, data)) return false;
    return true;
  }

  // Files in this format are only written, so a request for symbols is an error rather than an
  // empty table.
  std::optional<orx_symbol_table> canonicalize_symtab(orx &) const override {
    return orx_fail(orx_error_invalid_operation);
  }
};

constexpr verilog_target verilog;

} // namespace

const orx_target &verilog_vec() { return verilog; }
