// Symbolic addresses: an address shown with the nearest symbol before it and the offset from it, as in
// 0x10a4 <main+20>, with a star inside each bracket for an overlay's load address; and the two commands that say which
// symbol is at an address ("info symbol") and where a symbol lives ("info address").
#pragma once

#include "vesk/support/core_addr.h"

#include <optional>
#include <string>

namespace vesk {

class ui_file;
class veskarch;
struct value_print_options;

/// What `build_address_symbolic` found for an address.
struct address_symbolic {
  std::string name;
  CORE_ADDR offset = 0;
  /// Set when "print symbol-filename" is on and the address has a line.
  std::string filename;
  int line = 0;
  /// The address lies in an overlay's load range.
  bool unmapped = false;
};

/// The symbol to show an address with; nothing when there is none within the largest offset.
std::optional<address_symbolic> build_address_symbolic(veskarch *arch, CORE_ADDR address, bool do_demangle);
/// The lead-in and "<name+offset>"; false when nothing was printed.
bool print_address_symbolic(veskarch *arch, CORE_ADDR address, ui_file &stream, bool do_demangle, const char *lead_in);
/// The address in hexadecimal and its symbolic form, demangled as "asm-demangle" says.
void print_address(veskarch *arch, CORE_ADDR address, ui_file &stream);
/// Shows the addresses of one listing as `print_address` does, one after another, each added to the text of its
/// line: while they stay where the symbol found for an earlier one would be found again, that one names them without
/// another lookup. It lives no longer than the listing, during which no symbols are loaded or dropped.
class address_namer {
public:
  void print_address(veskarch *arch, CORE_ADDR address, std::string &text);

private:
  struct named {
    veskarch *arch;
    /// The width that addresses are cut to.
    int bits;
    bool demangled;
    CORE_ADDR low, high, location;
    std::string name;
  };
  std::optional<named> last_;
};
/// With the options' addresses on, the address and its symbolic form (true); otherwise only the symbolic form.
bool print_address_demangle(const value_print_options &options, veskarch *arch, CORE_ADDR address, ui_file &stream,
                            bool do_demangle);

/// The "max-symbolic-offset" and "symbol-filename" settings and the two info commands.
void _initialize_symbolic_addresses();

} // namespace vesk
