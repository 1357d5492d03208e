// Builds a model from stabs, one entry at a time.
#pragma once

#include "corvel/debuginfo/stabs/type_parser.h"
#include "orx/core/symbol.h"

#include <map>

namespace corvel {

/// An entry with its whole string, which must outlive the model.
struct stab_entry {
  uint8_t type = 0;
  int desc = 0;
  orx_vma value = 0;
  std::string_view string;
};

/// Where stabs are kept, which decides what their addresses count from.
enum class stab_origin : uint8_t {
  sections,     ///< Lines and blocks count from their function.
  symbol_table, ///< Lines are absolute, and blocks count from their source file.
};

class stab_reader {
public:
  /// Global variables get their addresses from `symbols`, whose names may start with `leading_char`.
  stab_reader(debug_handle &model, stab_origin origin, std::span<asymbol *const> symbols, char leading_char)
      : model_(model), origin_(origin), symbols_(symbols), leading_char_(leading_char), types_(model) {}

  /// False when the entry makes no sense, after which the reading cannot go on.
  [[nodiscard]] bool parse_stab(const stab_entry &entry);
  /// To be called behind the last entry.
  [[nodiscard]] bool finish_stab();

private:
  /// The name of a source file, which may arrive as a directory and a file.
  struct source_name {
    std::string text;
    orx_vma address;
  };

  struct include_file {
    std::string_view name;
    orx_vma check_value;
    stab_type_table::file_types *types;
  };

  // The structure of the program.
  void handle(const stab_entry &entry);
  void announce_source();
  void read_source_name(const stab_entry &entry);
  void push_bincl(const stab_entry &entry);
  void pop_bincl();
  void find_excl(const stab_entry &entry);
  void read_function_entry(const stab_entry &entry);
  void read_symbol(const stab_entry &entry);
  void start_function(orx_vma address);
  void end_function(orx_vma address);
  void open_block(orx_vma offset);
  void close_block(orx_vma offset);
  void stab_record_variable(std::string_view name, const debug_variable &variable);
  void stab_emit_pending_vars();
  std::optional<orx_vma> address_of(std::string_view name);

  /// Reads the string of an entry that declares something.
  class declaration;

  debug_handle &model_;
  stab_origin origin_;
  std::span<asymbol *const> symbols_;
  char leading_char_;
  std::unordered_map<std::string_view, orx_vma> addresses_; ///< Of `symbols_`; filled when first needed.
  stab_type_table types_;

  std::optional<source_name> next_source_;
  std::string_view main_filename_;
  bool pelk_compiled_ = false;
  bool n_opt_found_ = false; ///< Another compiler has left its options.
  std::vector<include_file> open_includes_;
  std::map<std::pair<std::string_view, orx_vma>, stab_type_table::file_types *> finished_includes_;

  orx_vma file_start_offset_ = 0;
  orx_vma function_start_offset_ = 0;
  bool within_function_ = false;
  orx_vma function_end_ = debug_unknown_address; ///< The lowest address seen that lies behind the open function.
  unsigned block_depth_ = 0;
  /// Locals come before the bracket that opens their block.
  std::vector<std::pair<std::string_view, debug_variable>> pending_;
};

} // namespace corvel
