/*
 * Prints the execution counts of the selected symbols and of their basic blocks, one line per
 * count, ordered by source position where that is known.
 */
#include "okal/reports/reports.h"
#include "okal/symbols/source_files.h"

#include <algorithm>
#include <tuple>

namespace okal {
namespace {

/// Sorts by file and line. A symbol without a file keeps the place that its address gave it.
void sort_by_source(std::vector<const Sym *> &symbols) {
  // The symbols with a file are sorted apart and written back into the slots that such symbols
  // held. Slots of b.c:3, no file, a.c:9 become a.c:9, no file, b.c:3. There are as many slots as
  // sorted symbols, so `next` cannot run past the end.
  std::vector<const Sym *> located = symbols;
  std::erase_if(located, [](const Sym *symbol) { return !symbol->file; });
  std::ranges::stable_sort(located, {},
                           [](const Sym *symbol) { return std::tie(symbol->file->name, symbol->line_num); });
  auto next = located.begin();
  for (const Sym *&symbol : symbols) {
    if (symbol->file) symbol = *next++;
  }
}

void print_count(const settings &options, const Sym &symbol, basic_block block) {
  if (block.calls == 0 && options.ignore_zeros) return;
  standard_output().print("%s:%d: (%s:0x%lx) %lu executions\n",
                          symbol.file ? std::string_view(symbol.file->name) : "<unknown>", symbol.line_num, symbol.name,
                          block.addr, block.calls);
}

} // namespace

void print_exec_counts(report &out) {
  out.start_page();
  std::vector<const Sym *> shown;
  for (const Sym &symbol : out.data.symtab) {
    if (out.data.selected.selects(INCL_EXEC, symbol)) shown.push_back(&symbol);
  }
  sort_by_source(shown);
  for (const Sym *symbol : shown) {
    // The function itself is printed as if it were a block. Its blocks repeat its line number, so
    // the address tells them apart.
    print_count(out.options, *symbol, {symbol->addr, symbol->ncalls});
    for (const basic_block &block : symbol->blocks) print_count(out.options, *symbol, block);
  }
}

} // namespace okal
