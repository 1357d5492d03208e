#include "orx/lines/coff_lines.h"

#include <algorithm>

#include "orx/coff/file_data.h"
#include "orx/coff/reader.h"

namespace {

/// No size is known for the last function, so it is taken to end this far behind its start once its lines run out.
constexpr orx_vma last_function_reach = 0x100;

std::optional<std::string_view> source_file_at(const coff_section &section, orx_vma offset) {
  const auto behind = std::ranges::upper_bound(section.source_files, offset, {}, &coff_section::source_file::offset);
  if (behind != section.source_files.begin()) return behind[-1].name;
  return coff_data(*section.owner).first_source_file;
}

/// The line of the ".bf" symbol that follows the function's own, perhaps behind one that describes its type.
unsigned first_line_of(const coff_symbol_type &function) {
  const coff_tdata &data = coff_data(*function.the_orx);
  const auto next = [&](const coff_symbol_type &symbol) {
    return data.symbol_at(*symbol.native->index + 1 + symbol.native->auxents.size());
  };
  const coff_symbol_type *begin = next(function);
  if (begin && begin->native->syment.n_scnum == COFF_N_DEBUG) begin = next(*begin);
  return begin && !begin->native->auxents.empty() ? begin->native->auxents[0].x_lnno : 0;
}

} // namespace

std::optional<orx_source_line> coff_find_native_line(asection &section, orx_vma offset) {
  if (!coff_slurp_symbol_table(*section.owner) || coff_data(*section.owner).symbols.empty()) return std::nullopt;
  const auto &functions = coff_section_data(section).functions;
  orx_source_line place{.filename = source_file_at(coff_section_data(section), offset)};
  const auto behind = std::ranges::upper_bound(functions, offset, {}, [](const auto &f) { return f.symbol->value; });
  if (behind == functions.begin()) return place;

  const auto &[function, entries] = behind[-1];
  const auto lines = entries.subspan(1);
  const auto later = std::ranges::find_if(lines, [&](const alent &line) { return line.offset > offset; });
  if (behind == functions.end() && later == lines.end() && offset - function->value > last_function_reach) return place;
  place.function = function->name;
  place.line = first_line_of(*function) + (later == lines.begin() ? 0 : later[-1].line_number - 1);
  return place;
}
