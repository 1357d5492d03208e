#include "corvel/debuginfo/stabs/writer.h"

#include "corvel/debuginfo/stabs/type_writer.h"
#include "libquarn/file_name.h"
#include "libquarn/format.h"

#include <cstdlib>

namespace corvel {
namespace {

/// How an entry says what it declares.
struct descriptor {
  uint8_t type;
  std::string_view letter;
};

/// In the order of `debug_var_kind`.
constexpr descriptor variable_descriptors[] = {
    {N_GSYM, "G"}, {N_STSYM, "S"}, {N_STSYM, "V"}, {N_LSYM, ""}, {N_RSYM, "r"}};

/// In the order of `debug_parm_kind`.
constexpr descriptor parameter_descriptors[] = {{N_PSYM, "p"}, {N_RSYM, "P"}, {N_PSYM, "v"}, {N_RSYM, "a"}};

/// The short form, unless that would lose digits.
std::string exact_text(double value) {
  const std::string text = format("%g", value);
  return std::strtod(text.c_str(), nullptr) == value ? text : format("%.17g", value);
}

class stab_writer final : public stab_type_writer {
public:
  explicit stab_writer(std::string_view filename)
      : stab_type_writer(filename), awaiting_address_{entries.stab_write_symbol(N_SO, 0, filename)} {}

  stab_sections finish(byte_order order) {
    entries.stab_write_symbol(N_SO, last_text_address_);
    return entries.finish(order);
  }

  void start_compilation_unit(std::string_view filename) override { switch_file(filename, 0); }
  void start_source(std::string_view filename) override { switch_file(filename, 0); }

  void tag(std::string_view name) override { declare({N_LSYM, "T"}, name, pop().string); }

  void int_constant(std::string_view name, orx_vma value) override {
    declare({N_LSYM, "c=i"}, name, format("%ld", value));
  }

  void float_constant(std::string_view name, double value) override {
    // A real constant, with every digit that the value needs: the form "c=f" with six digits is one that no reader
    // takes back, and would round the value besides.
    declare({N_LSYM, "c=r"}, name, exact_text(value));
  }

  void typed_constant(std::string_view name, orx_vma value) override {
    declare({N_LSYM, "c=e"}, name, format("%s,%ld", pop().string, value));
  }

  void variable(std::string_view name, debug_var_kind kind, orx_vma value) override {
    const stab_type type = kind == DEBUG_LOCAL ? numbered(pop()) : pop();
    declare(variable_descriptors[kind - DEBUG_GLOBAL], name, type.string, value);
  }

  void start_function(std::string_view name, bool global) override {
    awaiting_address_.push_back(declare({N_FUN, global ? "F" : "f"}, name, pop().string));
  }

  void function_parameter(std::string_view name, debug_parm_kind kind, orx_vma value) override {
    declare(parameter_descriptors[kind - DEBUG_PARM_STACK], name, pop().string, value);
  }

  /// The outermost block has no brackets.
  void start_block(orx_vma address) override {
    for (const size_t entry : std::exchange(awaiting_address_, {})) entries.set_value(entry, address);
    write_pending_bracket();
    if (nesting_++ == 0)
      function_address_ = address;
    else
      pending_lbrac_ = address - function_address_;
  }

  void end_block(orx_vma address) override {
    last_text_address_ = std::max(last_text_address_, address);
    write_pending_bracket();
    if (--nesting_ != 0) entries.stab_write_symbol(N_RBRAC, address - function_address_);
  }

  /// The next function, or the end of the unit, says as much.
  void end_function() override {}

  void lineno(std::string_view filename, unsigned line, orx_vma address) override {
    last_text_address_ = std::max(last_text_address_, address);
    if (filename_cmp(filename, lineno_filename_) != 0) switch_file(filename, address);
    entries.stab_write_symbol(N_SLINE, address - function_address_, std::nullopt, line);
  }

private:
  size_t declare(descriptor what, std::string_view name, std::string_view rest, orx_vma value = 0) {
    return entries.stab_write_symbol(what.type, value, format("%s:%s%s", name, what.letter, rest));
  }

  void switch_file(std::string_view filename, orx_vma address) {
    lineno_filename_ = filename;
    entries.stab_write_symbol(N_SOL, address, filename);
  }

  void write_pending_bracket() {
    if (const auto offset = std::exchange(pending_lbrac_, {})) entries.stab_write_symbol(N_LBRAC, *offset);
  }

  std::vector<size_t> awaiting_address_; ///< The entries of a unit and a function, which start with the next block.
  std::optional<orx_vma> pending_lbrac_; ///< An opening bracket stands behind the variables of its block.
  unsigned nesting_ = 0;
  orx_vma function_address_ = 0;
  orx_vma last_text_address_ = 0;
  std::string_view lineno_filename_;
};

} // namespace

std::optional<stab_sections> write_stabs_in_sections_debugging_info(debug_handle &model, std::string_view filename,
                                                                    byte_order order) {
  stab_writer writer(filename);
  if (!debug_write(model, writer)) return std::nullopt;
  return writer.finish(order);
}

} // namespace corvel
