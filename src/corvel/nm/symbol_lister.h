// The symbol lister: its command line, and the walk over files and archive members.
#pragma once

#include "corvel/common/utility.h"
#include "corvel/nm/settings.h"

namespace corvel {

class symbol_lister : public utility {
public:
  using utility::utility;

private:
  int execute() override;
  std::vector<std::string_view> decode_options();

  bool display_file(std::string_view name);
  void display_archive(orx &archive);
  void print_archive_index(orx &archive);
  bool display_object(orx &file, const orx *archive);
  orx_symbol_table read_symbols(orx &file) const;

  lister_settings settings_;
};

} // namespace corvel
