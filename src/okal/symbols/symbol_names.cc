#include "okal/symbols/symbol_names.h"

#include "okal/symbols/executable.h"
#include "okal/symbols/source_files.h"
#include "orx/core/operations.h"

namespace okal {

std::string_view symbol_names::file_name(const Source_File &file) const {
  return options_.print_path ? std::string_view(file.name) : lbasename(file.name);
}

std::string symbol_names::index_label(const Sym &symbol) {
  return symbol.cg.print_flag ? format("[%d]", symbol.cg.index) : format("(%d)", symbol.cg.index);
}

std::string symbol_names::plain_name(const Sym &symbol) const {
  if (symbol.name.empty()) return {};
  std::optional<std::string> demangled;
  if (options_.demangle && !options_.bsd_style_output) {
    demangled =
        orx_demangle(&program_.file(), symbol.name, DEMANGLE_OPT_ANSI | DEMANGLE_OPT_PARAMS, options_.demangling_style);
  }
  std::string name = demangled ? std::move(*demangled) : std::string(symbol.name);
  if (symbol.file && options_.line_granularity)
    name += format(" (%s:%d @ %lx)", file_name(*symbol.file), symbol.line_num, symbol.addr);
  else if (symbol.file && options_.inline_file_names)
    name += format(" (%s:%d)", file_name(*symbol.file), symbol.line_num);
  return name;
}

std::string symbol_names::decorations(const Sym &symbol) const {
  std::string text;
  if (symbol.name.empty()) return text;
  if (traces(trace_numbering)) text += format("{%d} ", symbol.cg.top_order);
  if (traces(trace_propagation)) text += format("%4.0f%% ", 100 * symbol.cg.prop.fract);
  return text;
}

std::string symbol_names::full_name(const Sym &symbol) const {
  std::string name = plain_name(symbol) + decorations(symbol);
  if (symbol.cg.cyc.num != 0) name += format(" <cycle %d>", symbol.cg.cyc.num);
  if (symbol.cg.index != 0) name += ' ' + index_label(symbol);
  return name;
}

size_t symbol_names::print_name_only(const Sym &symbol) const {
  const std::string name = plain_name(symbol);
  standard_output().print("%s%s", name, decorations(symbol));
  return name.size();
}

void symbol_names::print_name(const Sym &symbol) const { standard_output().write(full_name(symbol)); }

} // namespace okal
