// The line numbers of one unit, sorted by address.
#pragma once

#include "formats/dwarf/line_program.h"
#include "formats/dwarf/range_list.h"
#include "orx/lines/line_lookup.h"

#include <tuple>
#include <vector>

class objalloc;

class line_info_table {
public:
  /// The full names of files are kept in `names`.
  line_info_table(objalloc &names, std::optional<std::string_view> comp_dir) : names_(names), comp_dir_(comp_dir) {}

  /// Runs the program at `in`, which has the encoding of its unit. Trouble is reported.
  [[nodiscard]] bool decode_line_info(dwarf_cursor in);

  /// The addresses that have lines, in order.
  std::vector<dwarf_range> ranges() const;

  /// `file` if the table has it; else 0, and reported unless it was that.
  uint32_t check_file_number(uint64_t file) const;

  /// The full name of a file with a checked number.
  std::string_view concat_filename(uint32_t file);

  struct match {
    orx_source_line place;
    uint64_t sequence_size;
  };
  std::optional<match> lookup_address(uint64_t address);

private:
  /// In a row of a program that has named no file.
  static constexpr uint32_t no_file = ~uint32_t{0};

  struct line_info {
    uint64_t address;
    uint32_t file;
    uint32_t line;
    uint32_t discriminator;
    uint8_t op_index;
    bool end_sequence;

    /// At one place, the end of a sequence sorts below a row of code.
    auto order() const { return std::tuple(address, op_index, !end_sequence); }
  };
  struct line_sequence {
    dwarf_range range;
    size_t first_row;
    size_t end_row;
  };
  struct fileinfo {
    dwarf_file_entry entry;
    std::string_view full_name; ///< Empty until it is asked for.
  };

  bool run_program(const dwarf_line_header &header, dwarf_cursor &in);
  void add_line_info(const line_info &row);
  void close_sequence();
  void sort_line_sequences();

  objalloc &names_;
  std::optional<std::string_view> comp_dir_;
  std::vector<std::string_view> dirs_;
  std::vector<fileinfo> files_;
  std::vector<line_info> rows_;
  std::vector<line_sequence> sequences_;
  size_t first_open_row_ = 0;   ///< Of the sequence being read.
  size_t highest_open_row_ = 0; ///< Likewise.
};
