// The symbols and arcs that the options include and exclude.
#pragma once

#include "okal/settings.h"
#include "okal/symbols/symbol_table.h"

#include <array>

namespace okal {

class executable;
class source_files;

class selections {
public:
  /// Matches the specifications of `options` against `symtab`.
  selections(const settings &options, const executable &program, const Sym_Table &symtab, const source_files &sources);

  /// Whether `symbol` is included, or nothing is and it is not excluded. `including` is one of the INCL tables.
  bool selects(Table_Id including, const Sym &symbol) const;
  /// Whether `symbol` is excluded and not included.
  bool rejects(Table_Id including, const Sym &symbol) const;
  bool selects_arc(const Sym &from, const Sym &to) const;

private:
  /// The calls from any of some symbols to any of some others.
  struct arc_selection {
    Table_Id table;
    Sym_Table callers;
    Sym_Table callees;
  };

  bool covers(int table, const Sym &symbol) const { return syms_[table].sym_lookup(symbol.addr) != nullptr; }
  bool sym_id_arc_is_present(Table_Id table, const Sym &from, const Sym &to) const;

  /// Each entry spans a run of matching symbols.
  std::array<Sym_Table, NUM_TABLES> syms_;
  std::vector<arc_selection> arcs_;
};

} // namespace okal
