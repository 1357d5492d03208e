/*
 * Reads the list of object files and their functions into lookup tables whose strings point into
 * the text, so the text has to stay with them.
 */
#include "okal/symbols/function_mappings.h"

#include "libquarn/ascii.h"
#include "okal/symbols/text_file.h"

namespace okal {

void function_mappings::read_function_mappings(std::string_view name) {
  text_ = open_symbol_list(name);
  std::string_view previous_file;
  for (std::string_view rest = text_.text(); !rest.empty();) {
    const std::string_view line = ascii::trim(take_line(rest));
    if (line.starts_with("No symbols in ")) continue;

    const size_t colon = line.find(':');
    const size_t blank = line.find_last_of(" \t");
    // A row such as `a.o:00000010 T main` gives the file a.o and the function main. A line without
    // a colon fails here too, because npos is larger than any blank's position.
    if (colon == 0 || blank == std::string_view::npos || blank < colon) fatal("unable to parse mapping file %s.", name);

    const std::string_view file = line.substr(0, colon);
    symbol_map_.try_emplace(line.substr(blank + 1), function_map{file, file != previous_file});
    file_names_.insert(file);
    previous_file = file;
  }
}

const function_map *function_mappings::find(std::string_view function) const {
  const auto row = symbol_map_.find(function);
  return row == symbol_map_.end() ? nullptr : &row->second;
}

} // namespace okal
