// How profile symbols are named in reports and traces.
#pragma once

#include "okal/settings.h"
#include "okal/symbols/symbol.h"

#include <string>

namespace okal {

class executable;

class symbol_names {
public:
  symbol_names(const settings &options, const executable &program) : options_(options), program_(program) {}

  /// Prints the name, and its place in the source when that is asked for. Gives their width.
  size_t print_name_only(const Sym &symbol) const;
  /// The same with the symbol's cycle and its index in the call graph.
  void print_name(const Sym &symbol) const;
  /// What `print_name` prints.
  std::string full_name(const Sym &symbol) const;

  /// With or without the directories, as the options say.
  std::string_view file_name(const Source_File &file) const;

  /// The symbol's index: in brackets when the call graph has that entry, else in parentheses.
  static std::string index_label(const Sym &symbol);

  /// A trace line, in which each symbol among the arguments stands for its full name.
  template <class... Args>
  void trace(trace_areas area, format_string<std::conditional_t<std::is_same_v<Args, Sym>, std::string, Args>...> text,
             const Args &...arguments) const {
    if (traces(area)) standard_output().print(text, shown(arguments)...);
  }
  bool traces(trace_areas area) const { return options_.trace.shows(area); }

private:
  std::string plain_name(const Sym &symbol) const;
  std::string decorations(const Sym &symbol) const;
  std::string shown(const Sym &symbol) const { return full_name(symbol); }
  template <class T> static const T &shown(const T &value) { return value; }

  const settings &options_;
  const executable &program_;
};

} // namespace okal
