// Profile symbols in address order.
#pragma once

#include "okal/messages.h"
#include "okal/symbols/symbol.h"

#include <utility>

namespace okal {

class Sym_Table {
public:
  Sym_Table() = default;
  /// Sorts `symbols`, keeps the best one at each address, and ends those that have no end at the next one. The last
  /// ends with the code, just before `text_end`.
  Sym_Table(std::vector<Sym> symbols, uint64_t text_end, tracer trace);

  /// The symbol that covers `address`, or null.
  const Sym *sym_lookup(uint64_t address) const;
  Sym *sym_lookup(uint64_t address) { return const_cast<Sym *>(std::as_const(*this).sym_lookup(address)); }

  /// Where the code that `symbol` is credited with stops: at the next symbol, or with the text section.
  uint64_t limit_of(const Sym &symbol) const {
    return &symbol == &symbols_.back() ? std::max(text_end_, symbol.addr) : (&symbol)[1].addr;
  }

  size_t index_of(const Sym &symbol) const { return static_cast<size_t>(&symbol - symbols_.data()); }
  size_t size() const { return symbols_.size(); }
  bool empty() const { return symbols_.empty(); }
  auto begin() { return symbols_.begin(); }
  auto end() { return symbols_.end(); }
  auto begin() const { return symbols_.begin(); }
  auto end() const { return symbols_.end(); }

private:
  void symtab_finalize(std::vector<Sym> &candidates);
  void keep_better(Sym &kept, Sym &rival) const;

  std::vector<Sym> symbols_;
  uint64_t text_end_ = 0;
  tracer trace_;
};

} // namespace okal
