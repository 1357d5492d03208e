#include "okal/symbols/symbol_reader.h"

#include "libquarn/ascii.h"
#include "libquarn/number_parsing.h"
#include "okal/symbols/text_file.h"
#include "orx/core/operations.h"

namespace okal {
namespace {

/// A compiler tells its nested functions and specialised copies apart by suffixes such as ".12" and ".clone.3". Any
/// other dot, and any dollar, marks a label.
bool is_function_name(std::string_view name) {
  if (name.empty() || name.find('$') != std::string_view::npos) return false;
  for (std::string_view rest = name.substr(std::min(name.find('.'), name.size())); !rest.empty();) {
    if (!rest.starts_with('.')) return false;
    const bool names_copy = rest.starts_with(".clone.") || rest.starts_with(".constprop.");
    rest.remove_prefix((names_copy ? rest.find('.', 1) : 0) + 1);
    const size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (digits == 0) return false;
    rest.remove_prefix(digits);
  }
  return !name.starts_with("__ostrel_compiled") && !name.starts_with("___ostrel_compiled");
}

std::string_view take_word(std::string_view &text) {
  text = ascii::skip_space(text);
  const std::string_view word(text.begin(), std::ranges::find_if(text, ascii::is_space));
  text.remove_prefix(word.size());
  return word;
}

} // namespace

symbol_reader::symbol_reader(const settings &options, const executable &program)
    : options_(options), program_(program) {
  if (options.function_mapping_file) mappings_.read_function_mappings(*options.function_mapping_file);
}

Sym_Table symbol_reader::read() {
  if (options_.external_symbol_table) return core_create_syms_from(*options_.external_symbol_table);
  return options_.line_granularity ? core_create_line_syms() : core_create_function_syms();
}

Sym_Table symbol_reader::finished(std::vector<Sym> symbols, std::string_view origin) const {
  if (symbols.empty()) fatal("file `%s' has no symbols", origin);
  return Sym_Table(std::move(symbols), program_.text_end(), options_.trace);
}

symbol_reader::symbol_class symbol_reader::core_sym_class(const asymbol &symbol) const {
  using enum symbol_class;
  if (!symbol.section || symbol.flags.any(BSF_DEBUGGING)) return rejected;
  if (options_.ignore_static_funcs && symbol.flags.any(BSF_LOCAL)) {
    options_.trace(trace_symbols, "[core_sym_class] %s: not a function\n", symbol.name);
    return rejected;
  }

  const char letter = orx_get_symbol_info(program_.file(), symbol).type;
  if (letter == 'T' || letter == 'W') return global_text;
  if (letter != 't') {
    options_.trace(trace_symbols, "[core_sym_class] %s is of class %c\n", symbol.name, letter);
    return rejected;
  }

  if (options_.ignore_static_funcs || !is_function_name(symbol.name)) return rejected;
  if (program_.leading_char() != 0 && !symbol.name.starts_with(program_.leading_char())) return rejected;
  return options_.ignore_non_functions && symbol.flags.none(BSF_FUNCTION) ? rejected : static_text;
}

Sym symbol_reader::function_symbol(const asymbol &symbol) {
  const orx_flavour flavour = program_.file().flavour();
  const bool format_marks_functions = flavour == orx_target_elf_flavour || flavour == orx_target_coff_flavour;
  Sym made{.addr = symbol.address(),
           .name = symbol.name,
           .is_func = !format_marks_functions || symbol.flags.any(BSF_FUNCTION),
           .is_bb_head = true};
  if (const auto place = program_.get_src_info(made.addr)) {
    made.file = &sources_.source_file_lookup_path(place->file);
    made.line_num = place->line;
  }
  return made;
}

Sym_Table symbol_reader::core_create_function_syms() {
  std::vector<Sym> functions;
  for (const asymbol *symbol : program_.symbols()) {
    const symbol_class kind = core_sym_class(*symbol);
    if (kind == symbol_class::rejected) {
      options_.trace(trace_symbols, "[core_create_function_syms] rejecting: 0x%lx %s\n", symbol->value, symbol->name);
      continue;
    }
    const function_map *row = mappings_.find(symbol->name);
    if (row && !row->is_first) continue;

    Sym &made = functions.emplace_back(function_symbol(*symbol));
    made.is_static = kind == symbol_class::static_text;
    made.mapped = row != nullptr;
    if (row) made.name = row->file_name;
    options_.trace(trace_symbols, "[core_create_function_syms] %ld %s 0x%lx\n", functions.size() - 1, made.name,
                   made.addr);
  }
  return finished(std::move(functions), options_.a_out_name);
}

Sym_Table symbol_reader::core_create_line_syms() {
  const Sym_Table functions = core_create_function_syms();
  std::vector<Sym> lines;
  std::optional<source_place> current;
  const auto note = [&](uint64_t address, const std::optional<source_place> &place) {
    if (!place || place == current) return;
    add_line_symbol(lines, functions, address, *place);
    current = place;
  };

  // One question an instruction is enough, except where the answer changes: data may have put the change out of step.
  std::optional<source_place> previous;
  const uint64_t end = program_.code_end();
  for (uint64_t unseen = program_.text().vma, address = unseen; unseen < end;) {
    const auto place = program_.get_src_info(address);
    if (place != previous) {
      for (; unseen < address; ++unseen) note(unseen, program_.get_src_info(unseen));
      note(address, place);
      previous = place;
    }
    unseen = address + 1;
    address = std::min(address + executable::instruction_size, end - 1);
  }

  lines.insert(lines.end(), functions.begin(), functions.end());
  return finished(std::move(lines), options_.a_out_name);
}

void symbol_reader::add_line_symbol(std::vector<Sym> &lines, const Sym_Table &functions, uint64_t address,
                                    const source_place &place) {
  Sym line{.addr = address,
           .name = place.function,
           .file = &sources_.source_file_lookup_path(place.file),
           .line_num = place.line};
  const bool continues_function = !lines.empty() && lines.back().file == line.file && lines.back().name == line.name;
  if (const Sym *model = continues_function ? &lines.back() : functions.sym_lookup(address))
    line.is_static = model->is_static;
  options_.trace(trace_symbols, "[core_create_line_syms] %lu %s 0x%lx\n", lines.size(), line.name, line.addr);
  lines.push_back(std::move(line));
}

Sym_Table symbol_reader::core_create_syms_from(std::string_view name) {
  symbol_list_ = open_symbol_list(name);
  std::vector<Sym> functions;
  for (std::string_view rest = symbol_list_.text(); !rest.empty();) {
    std::string_view line = take_line(rest);
    const auto address = parse_unsigned(take_word(line), 16);
    const std::string_view letter = take_word(line);
    // What follows the name, such as the rest of a demangled one, does not count.
    const std::string_view function = take_word(line);
    if (!address || (letter != "t" && letter != "T") || function.empty()) continue;
    functions.push_back(
        {.addr = *address, .name = function, .is_func = true, .is_static = letter == "t", .is_bb_head = true});
  }
  return finished(std::move(functions), name);
}

} // namespace okal
