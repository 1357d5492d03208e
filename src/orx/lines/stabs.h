// Line lookup by the stabs in the sections ".stab" and ".stabstr".
#pragma once

#include "formats/stab.h"
#include "orx/lines/line_lookup.h"

#include <vector>

class stab_find_info {
public:
  explicit stab_find_info(orx &file) : file_(file) {}

  /// Reads and indexes the stabs, unless that is done. A file without any is no failure.
  [[nodiscard]] bool load(std::span<asymbol *const> symbols);

  /// After `load`. Nothing when no function or source file begins at or below the address.
  std::optional<orx_source_line> find_nearest_line(const asection &section, orx_vma offset);

private:
  struct line_mark {
    size_t stab;
    orx_vma highest_address; ///< Of this line and those before it, so that the marks can be searched.
  };
  /// A function, or a source file that has none.
  struct indexentry {
    orx_vma val = 0;
    size_t first_stab = 0; ///< Its stabs, without the one that begins it.
    size_t end_stab = 0;
    byte_view strings; ///< Those of its unit.
    std::optional<std::string_view> directory_name;
    std::optional<std::string_view> file_name;
    std::optional<std::string_view> function_name;
    bool is_scanned = false; ///< The two lists below are filled.
    std::vector<line_mark> lines;
    std::vector<size_t> included_files;
  };

  bool read_stabs(asection &section, std::span<asymbol *const> symbols);
  void build_index(byte_view strings);
  void scan(indexentry &entry) const;
  std::string_view full_name(std::string_view directory, std::string_view name);

  orx &file_;
  bool is_loaded_ = false;
  std::vector<stab_record> stabs_;
  std::vector<indexentry> index_;
  std::string_view last_full_name_;
};
