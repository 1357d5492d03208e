// The symbol tables. Each format words its own lines.
#include "corvel/feyl/displays.h"
#include "orx/core/operations.h"

#include <utility>

namespace corvel {

void dump_symbols(dumped_object &object, std::string_view heading, const orx_symbol_table &symbols) {
  output_stream &out = object.out;
  out.print("%s\n", heading);
  if (symbols.empty()) out.write("no symbols\n");
  for (size_t number = 0; number < symbols.size(); ++number) {
    asymbol *const symbol = symbols[number];
    if (!symbol) {
      out.print("no information for symbol number %ld\n", number);
    } else if (!symbol->the_orx) {
      out.print("could not determine the type of symbol number %ld\n", number);
    } else if (object.run.filter.process_section_p(*symbol->section)) {
      const std::string_view stored_name = std::exchange(symbol->name, object.shown_name(symbol->name));
      orx_print_symbol(*symbol->the_orx, out, *symbol, orx_print_symbol_all);
      symbol->name = stored_name;
      out.put('\n');
    }
  }
  out.write("\n\n");
}

} // namespace corvel
