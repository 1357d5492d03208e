// Everything the linker says: errors and warnings, traces, and the lines of the map. A message also decides the outcome
// of the link: `%X` makes it fail at its end, and `%F` ends it at once.
#pragma once

#include "ld/report/message_format.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"
#include "orx/core/symbol.h"

#include <cstdlib>
#include <source_location>

struct orx_link_info;

namespace ld {

struct settings;

class messages {
public:
  messages(settings &options, const orx_link_info &link_info) : options_(options), link_info_(link_info) {}

  /// An error or a warning, on standard error.
  template <class... Args> void einfo(message_format<Args...> format, const Args &...arguments) {
    print(standard_error(), true, format.text, arguments...);
  }

  /// An error after which the link cannot go on.
  template <class... Args> [[noreturn]] void fatal(message_format<Args...> format, const Args &...arguments) {
    print(standard_error(), true, format.text, arguments...);
    xexit(EXIT_FAILURE);
  }

  /// A trace, on standard output.
  template <class... Args> void info_msg(message_format<Args...> format, const Args &...arguments) {
    print(standard_output(), false, format.text, arguments...);
  }

  /// Text for the map, if one is being written.
  template <class... Args> void minfo(message_format<Args...> format, const Args &...arguments) {
    if (map_file) print(*map_file, false, format.text, arguments...);
  }

  template <class... Args> void lfinfo(output_stream &out, message_format<Args...> format, const Args &...arguments) {
    print(out, false, format.text, arguments...);
  }

  /// The formatter. A directive that is unknown, or whose argument is missing, is copied as it stands.
  void vfinfo(output_stream &out, std::string_view format, std::span<const message_argument> arguments,
              bool is_warning);

  /// Writes `text` to the map and moves on to `column`: on a new line when fewer than two blanks would be left.
  void map_field(std::string_view text, size_t column);

  /// Ends the link unless an invariant of the linker's own holds.
  void info_assert(bool holds, std::source_location where = std::source_location::current());
  [[noreturn]] void ld_abort(std::source_location where = std::source_location::current());

  /// The readable form of a symbol's name, whether or not messages use it; the name itself when it has none.
  std::string demangled(std::string_view name) const;
  /// The name as messages show it.
  std::string shown_name(std::string_view name) const;

  /// The symbols of an input, which are read once; failure ends the link.
  const orx_symbol_table &read_symbols(orx &file);
  /// The relocations of an input section; failure ends the link.
  std::span<arelent> read_relocations(asection &section);

  output_stream *map_file = nullptr;

private:
  /// The subject of the last "In function" line, which is not repeated.
  struct function_header {
    const orx *file;
    std::string source;
    std::string function;
  };

  template <class... Args>
  void print(output_stream &out, bool is_warning, std::string_view format, const Args &...arguments) {
    const std::array<message_argument, sizeof...(Args)> list = {make_message_argument(arguments)...};
    vfinfo(out, format, list, is_warning);
  }

  void append_argument(std::string &out, message_directive directive, const message_argument &argument);
  void append_place(std::string &out, char style, const link_place &place);
  std::string file_name(const orx *file) const;

  settings &options_;
  const orx_link_info &link_info_;
  std::optional<function_header> last_header_;
};

} // namespace ld
