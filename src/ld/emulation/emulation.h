// All that depends on the kind of system being linked for. The link calls these hooks at fixed points; as they stand
// they suit a target with no wishes of its own.
#pragma once

#include "ld/script/statements.h"
#include "libquarn/option_parser.h"
#include "libquarn/output_stream.h"

#include <memory>

namespace ld {

class linker;

inline constexpr std::string_view default_emulation = "elf32_sparc";

/// The rows from which the command line's decoder is made.
struct option_tables {
  std::vector<option_row<int>> any_dashes;
  std::vector<option_row<int>> two_dashes;
};

struct emulation_script {
  /// The script itself, or its name in the installation's script directory.
  std::string text;
  bool is_file = false;
};

class ld_emulation {
public:
  explicit ld_emulation(linker &link) : link_(link) {}
  virtual ~ld_emulation() = default;

  virtual std::string_view emulation_name() const = 0;
  virtual std::string_view target_name() const = 0;
  /// The format of inputs and output unless another is asked for.
  virtual std::string choose_target() const;

  // ---- Options and scripts.

  virtual void before_parse() = 0;
  /// Codes of the emulation's own start at OPTION_FIRST_OF_EMULATION.
  virtual void add_options(option_tables &) const {}
  /// May take arguments that the decoder could not, by moving it on; true when it has.
  virtual bool parse_args(option_scanner &) { return false; }
  /// Sees every decoded option first; true when it has dealt with it.
  virtual bool handle_option(int /*code*/, std::optional<std::string_view> /*argument*/) { return false; }
  /// The help for its options; empty when it has none.
  virtual std::string_view list_options() const { return {}; }
  virtual void set_symbols() {}
  virtual emulation_script get_script() const = 0;
  virtual void syslib(std::string_view name);
  virtual void hll(std::string_view name);
  virtual void new_vers_pattern(orx_elf_version_expr &) {}
  virtual void after_parse();

  // ---- Files. A hook that answers true has dealt with the input.

  virtual void set_output_arch();
  virtual void create_output_section_statements() {}
  virtual bool open_dynamic_archive(std::string_view /*arch*/, std::string_view /*directory*/,
                                    lang_input_statement_type &) {
    return false;
  }
  virtual bool find_potential_libraries(std::string_view /*arch*/, lang_input_statement_type &) { return false; }
  virtual bool recognized_file(lang_input_statement_type &) { return false; }
  virtual bool unrecognized_file(lang_input_statement_type &) { return false; }
  virtual void after_open() {}

  // ---- Layout.

  /// Places a section that the script has not; false leaves that to the link.
  virtual bool place_orphan(asection &, section_constraint) { return false; }
  virtual void before_allocation();
  virtual void after_allocation();
  virtual void finish();
  virtual void extra_map_file_text(output_stream &) {}

protected:
  linker &link_;
};

/// One of each emulation that the linker has.
std::vector<std::unique_ptr<ld_emulation>> ld_emulations(linker &link);

/// The emulation of that name; an unknown name ends the link.
std::unique_ptr<ld_emulation> ldemul_choose_mode(linker &link, std::string_view name);

/// All the names, with blanks between them.
std::string ldemul_list_emulations(linker &link);
void ldemul_list_emulation_options(linker &link, output_stream &out);

} // namespace ld
