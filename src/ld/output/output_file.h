// The file being made: its format and architecture, and what becomes of it at the end.
#pragma once

#include "orx/core/handle.h"

#include <memory>

namespace ld {

class linker;

class output_file {
public:
  explicit output_file(linker &link) : link_(link) {}

  /// An unknown name ends the link.
  void ldfile_set_output_arch(std::string_view name);
  std::string_view lang_get_output_target() const;

  /// Begins the file, and makes the link's symbol table.
  void open();
  /// Completes it.
  void close();
  /// After a failed link, makes sure that no file of that name could be taken for the result.
  void remove_unless_complete();

private:
  std::string target_for_byte_order(std::string_view name);
  void copy_with_exe_suffix();
  bool is_an_input() const;

  linker &link_;
  const orx_arch_info *architecture_ = &orx_default_arch_struct;
  /// The format of the last inputs, which the output takes unless it is given one.
  std::optional<std::string_view> last_input_target_;
  std::unique_ptr<orx> file_;
  std::string name_;
  bool delete_on_failure_ = false;
};

} // namespace ld
