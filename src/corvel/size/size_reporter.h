// The size reporter: the sections of each file as one line of sums (Berkeley) or as a table (System V).
#pragma once

#include "corvel/common/utility.h"

namespace corvel {

class size_reporter : public utility {
public:
  using utility::utility;

private:
  struct sums {
    uint64_t text = 0, data = 0, bss = 0;
  };

  int execute() override;
  std::vector<std::string_view> decode_options();
  void set_format(std::string_view name);
  void set_radix(std::string_view number);

  void display_file(std::string_view name);
  void display_orx(orx &file);
  void print_sizes(orx &file);
  void print_berkeley(const orx &file, uint64_t common_size);
  void print_sums(const sums &sizes, std::string_view name) const;
  void print_system_v(const orx &file, uint64_t common_size) const;
  std::string in_radix(uint64_t number) const;

  bool berkeley_format_ = true;
  bool show_totals_ = false;
  bool show_common_ = false;
  int radix_ = 10;
  orx_target_name target_;

  bool header_printed_ = false;
  sums totals_;
  int return_code_ = 0;
};

} // namespace corvel
