// The options that only an ELF link has.
#pragma once

#include "ld/emulation/emulation.h"

namespace ld {

class elf_options {
public:
  explicit elf_options(linker &link) : link_(link) {}

  static void add_to(option_tables &tables);
  static std::string_view help();
  /// False for an option that is not one of these.
  bool handle(int code, std::optional<std::string_view> argument);

  std::optional<std::string> build_id_style;
  std::optional<std::string> audit;
  std::optional<std::string> depaudit;

private:
  void set_hash_style(std::string_view style);
  bool set_keyword(std::string_view keyword);
  bool set_size(std::string_view keyword);

  linker &link_;
};

} // namespace ld
