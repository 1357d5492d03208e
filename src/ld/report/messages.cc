#include "ld/report/messages.h"

#include "ld/options/settings.h"
#include "ld/script/statements.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/lines/line_lookup.h"
#include "orx/link/generic/symbols.h"

namespace ld {
namespace {

void append_number(std::string &out, message_directive directive, uint64_t value) {
  constexpr int address_digits = 16;
  constexpr int size_columns = 10;
  switch (directive.letter) {
  case 'd': return append_decimal(out, static_cast<int64_t>(value));
  case 'u': return format_to(out, "%lu", value);
  case 'p': return format_to(out, "%#lx", value);
  case 'V': return append_hex(out, value, address_digits);
  case 'W': return format_to(out, "%*s", size_columns, format("0x%lx", value));
  default: return append_hex(out, value);
  }
}

void append_input(std::string &out, const lang_input_statement_type &input) {
  const orx *archive = input.the_orx ? input.the_orx->my_archive : nullptr;
  if (archive) format_to(out, "(%s)", archive->filename);
  out += input.local_sym_name;
  if (!archive && input.local_sym_name != input.filename) format_to(out, " (%s)", input.filename);
}

std::string_view source_file_of(const std::source_location &where) {
  std::string_view name = where.file_name();
  return name.substr(std::min(name.rfind("ld/"), name.size()));
}

} // namespace

void messages::vfinfo(output_stream &out, std::string_view format, std::span<const message_argument> arguments,
                      bool is_warning) {
  // Taken first, because looking up a source line may change it.
  const std::string library_error = format.find("%E") == std::string_view::npos ? std::string() : orx_errmsg();
  std::string text;
  bool fatal = false;
  for (size_t percent = 0; (percent = format.find('%')) != std::string_view::npos;) {
    text += format.substr(0, percent);
    const std::string_view spelling = format.substr(percent);
    format.remove_prefix(percent + 1);
    const auto directive = message_directive::take(format);
    if (!arguments.empty() && arguments[0].index() == static_cast<size_t>(directive.argument())) {
      append_argument(text, directive, arguments[0]);
      arguments = arguments.subspan(1);
      continue;
    }
    switch (directive.letter) {
    case '%': text += '%'; break;
    case 'P': text += options_.program_name; break;
    case 'E': text += library_error; break;
    case 'F': fatal = true; break;
    case 'X': options_.config.make_executable = false; break;
    default: text += spelling.substr(0, spelling.size() - format.size());
    }
  }
  out.write(text.append(format));
  if (is_warning && options_.config.fatal_warnings) options_.config.make_executable = false;
  if (fatal) xexit(EXIT_FAILURE);
}

void messages::append_argument(std::string &out, message_directive directive, const message_argument &argument) {
  switch (directive.argument()) {
  case argument_kind::number: return append_number(out, directive, std::get<uint64_t>(argument));
  case argument_kind::place: return append_place(out, directive.letter, std::get<link_place>(argument));
  case argument_kind::input: return append_input(out, *std::get<const lang_input_statement_type *>(argument));
  case argument_kind::section: return format_to(out, "%A", std::get<const asection *>(argument));
  case argument_kind::file: out += file_name(std::get<const orx *>(argument)); break;
  case argument_kind::text:
    if (const auto text = std::get<std::string_view>(argument); directive.letter == 'T')
      out += shown_name(text);
    else
      out += text;
    break;
  case argument_kind::position:
    if (const auto &position = std::get<script_position>(argument); !position.filename.empty())
      format_to(out, "%s:%u", position.filename, position.lineno);
    break;
  case argument_kind::relocation: {
    const arelent &entry = *std::get<const arelent *>(argument);
    return format_to(out, "%s+0x%lx (type %s)", entry.symbol->name, entry.addend, entry.howto->name);
  }
  case argument_kind::none: break;
  }
}

void messages::append_place(std::string &out, char style, const link_place &place) {
  orx_source_line found;
  if (place.file && place.section && place.section->owner == place.file)
    found = orx_find_nearest_line(*place.section, read_symbols(*place.file), place.offset).value_or(found);
  const std::string_view source = found.filename.value_or("");
  const std::string_view function = found.function.value_or("");

  if (!function.empty() && (style == 'C' || style == 'H')) {
    const bool repeated = last_header_ && last_header_->file == place.file && last_header_->function == function &&
                          (source.empty() || last_header_->source == source);
    if (!repeated) {
      format_to(out, "%s: In function `%s':\n", file_name(place.file), shown_name(function));
      last_header_ = {place.file, std::string(source), std::string(function)};
    }
  } else {
    format_to(out, "%s:", file_name(place.file));
    last_header_.reset();
  }

  if (!source.empty()) format_to(out, "%s:", source);
  if (style == 'G' && !function.empty()) {
    out += shown_name(function);
    return;
  }
  const bool has_line = !source.empty() && found.line != 0;
  if (has_line) format_to(out, "%u%s", found.line, style == 'H' ? ":" : "");
  if (!has_line || style == 'H') format_to(out, "(%A+0x%lx)", place.section, place.offset);
}

std::string messages::file_name(const orx *file) const {
  return file ? orx_display_name(*file) : options_.program_name + " generated";
}

void messages::map_field(std::string_view text, size_t column) {
  if (!map_file) return;
  map_file->write(text);
  const bool fits = text.size() + 1 < column;
  if (!fits) map_file->put('\n');
  map_file->put(' ', fits ? column - text.size() : column);
}

void messages::info_assert(bool holds, std::source_location where) {
  if (!holds) fatal("%F%P: internal error %s %d\n", source_file_of(where), where.line());
}

void messages::ld_abort(std::source_location where) {
  einfo("%P: internal error: aborting at %s line %d in %s\n", source_file_of(where), where.line(),
        where.function_name());
  fatal("%P%F: please report this bug\n");
}

std::string messages::demangled(std::string_view name) const {
  auto readable =
      orx_demangle(link_info_.output_orx, name, DEMANGLE_OPT_PARAMS | DEMANGLE_OPT_ANSI, options_.demangling_style);
  return readable ? std::move(*readable) : std::string(name);
}

std::string messages::shown_name(std::string_view name) const {
  if (name.empty()) return "no symbol";
  return options_.demangling ? demangled(name) : std::string(name);
}

const orx_symbol_table &messages::read_symbols(orx &file) {
  if (!orx_generic_link_read_symbols(file)) fatal("%B%F: could not read symbols: %E\n", file);
  return file.outsymbols;
}

std::span<arelent> messages::read_relocations(asection &section) {
  const auto relocations = orx_canonicalize_reloc(section, read_symbols(*section.owner));
  if (!relocations) fatal("%B%F: could not read relocs: %E\n", section.owner);
  return *relocations;
}

} // namespace ld
