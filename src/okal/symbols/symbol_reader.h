// Makes the profile symbols, from the executable's symbols, its line information or a list given by the user.
#pragma once

#include "okal/symbols/executable.h"
#include "okal/symbols/function_mappings.h"
#include "okal/symbols/source_files.h"
#include "okal/symbols/symbol_table.h"

namespace okal {

/// The symbols refer to names that the reader and the executable hold.
class symbol_reader {
public:
  symbol_reader(const settings &options, const executable &program);

  /// The table of the kind that the options ask for. Ends the run when there are no symbols.
  Sym_Table read();

  const source_files &sources() const { return sources_; }
  const function_mappings &mappings() const { return mappings_; }

private:
  enum class symbol_class { rejected, global_text, static_text };

  symbol_class core_sym_class(const asymbol &symbol) const;
  Sym_Table core_create_function_syms();
  Sym_Table core_create_line_syms();
  Sym_Table core_create_syms_from(std::string_view name);
  Sym function_symbol(const asymbol &symbol);
  void add_line_symbol(std::vector<Sym> &lines, const Sym_Table &functions, uint64_t address,
                       const source_place &place);
  Sym_Table finished(std::vector<Sym> symbols, std::string_view origin) const;

  const settings &options_;
  const executable &program_;
  source_files sources_;
  function_mappings mappings_;
  mapped_file symbol_list_;
};

} // namespace okal
