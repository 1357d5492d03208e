// The address-to-line translator: for each address of a program, its source file, line, function and inlined callers.
#pragma once

#include "corvel/common/symbol_names.h"
#include "corvel/common/utility.h"
#include "orx/core/handle.h"
#include "orx/lines/line_lookup.h"

#include <map>

namespace corvel {

class address_translator : public utility {
public:
  using utility::utility;

private:
  int execute() override;
  std::vector<std::string_view> decode_options();
  void open_program();
  void slurp_symtab();
  void index_sections();

  void translate(std::string_view text);
  void answer(std::string_view text);
  std::optional<orx_source_line> look_up(orx_vma address);
  void print_place(const orx_source_line &place);

  std::string_view filename_ = "a.out";
  orx_target_name target_;
  std::optional<std::string_view> section_name_;
  symbol_names names_;
  bool with_addresses_ = false;
  bool with_functions_ = false;
  bool base_names_ = false;
  bool pretty_print_ = false;
  bool unwind_inlines_ = false;

  std::unique_ptr<orx> file_;
  orx_symbol_table symbols_;
  /// With -j, the section that addresses are offsets in.
  asection *section_ = nullptr;
  /// From each key up to the next, the first section that holds those addresses, or null.
  std::map<orx_vma, asection *> section_at_;
};

} // namespace corvel
