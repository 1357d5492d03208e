/*
 * Collects what a listing shows while the source is being assembled, and hands it to the printer
 * at the end. `begin_statement` opens a line, with a new fragment that ties it to the bytes that
 * follow; messages, edicts and high-level positions are then attached to the newest line, and are
 * dropped if there is none. The directives reach the same state through `as.listing`. Data in
 * `.line` and `.debug` sections are watched for DWARF 1 line numbers and file names.
 */
#include "sorna/listing/listing.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/listing/listing_printer.h"
#include "sorna/source/operands.h"

#include <cerrno>

namespace sorna {
namespace {

/// The data that come before the file name in a compilation unit of DWARF 1: its tag, the sibling attribute with any
/// value, and the name attribute.
constexpr struct {
  unsigned size;
  std::optional<int64_t> value;
} dwarf_unit_start[] = {{2, 0x11}, {2, 0x12}, {4, std::nullopt}, {2, 0x38}};

/// The statement at `in`, without control characters.
std::string copy_statement(cursor in) {
  // `in` is a copy, so the caller's cursor stays put. A separator inside quotes or after a
  // backslash belongs to the text; a second backslash ends the escape, so the character after it
  // counts as usual.
  std::string text;
  for (bool is_quoted = false, is_escaped = false; in.peek() != '\n' && in.peek() != '\0';) {
    const char c = in.take();
    if (c == line_separator && !is_quoted && !is_escaped) break;
    if (c == '"' && !is_escaped) is_quoted = !is_quoted;
    is_escaped = c == '\\' && !is_escaped;
    if (!ascii::is_cntrl(c)) text += c;
  }
  return text;
}

void listing_eject(assembly &as, int) { as.listing->set_edict(EDICT_EJECT); }
void listing_list(assembly &as, int on) { as.listing->listing_list(on ? listing_switch::on : listing_switch::off); }
void listing_nopage(assembly &as, int) { as.listing->paper.height = 0; }

void listing_psize(assembly &as, int width_only) {
  constexpr uint64_t tallest_paper = 1000;
  paper_size &paper = as.listing->paper;
  if (!width_only) {
    // As an unsigned number a negative height becomes huge, so -1 also exceeds the limit and turns
    // pages off.
    const auto height = static_cast<uint64_t>(get_absolute_expression(as));
    if (height > tallest_paper) as_warn(as, "strange paper height, set to no form");
    paper.height = height > tallest_paper ? 0 : static_cast<unsigned>(height);
  }
  if (width_only || accept_comma(as.in)) paper.width = static_cast<int>(get_absolute_expression(as));
  demand_empty_rest_of_line(as);
}

void listing_title(assembly &as, int edict) {
  cursor &in = as.in;
  in.skip_blank();
  const bool is_quoted = in.accept('"');
  // An unquoted title runs to the end of the statement. A quoted one must close on its own line,
  // or no title is set.
  const std::string_view title =
      is_quoted ? in.take_while([](char c) { return c != '"' && c != '\n'; }) : in.take_rest_of_statement();
  if (is_quoted && !in.accept('"'))
    as_bad(as, "new line in title");
  else
    as.listing->set_edict(static_cast<edict_enum>(edict), title);
  demand_empty_rest_of_line(as);
}

constexpr pseudo_op directives[] = {
    {"eject", listing_eject},
    {"page", listing_eject},
    {"list", listing_list, true},
    {"nolist", listing_list, false},
    {"psize", listing_psize, false},
    {"plen", listing_psize, false},
    {"llen", listing_psize, true},
    {"nopage", listing_nopage},
    {"title", listing_title, EDICT_TITLE},
    {"ttl", listing_title, EDICT_TITLE},
    {"sbttl", listing_title, EDICT_SBTTL},
};

} // namespace

pseudo_table listing_directives() { return directives; }

// Map nodes do not move, so the pointers that lines keep stay valid as files are added.
listed_file &listing::file_named(std::string_view name) {
  auto found = files_.find(name);
  if (found == files_.end()) found = files_.emplace(name, name).first;
  return found->second;
}

void listing::listing_newline(std::optional<std::string> text) {
  section_table &sections = as_.sections;
  if (sections.now_seg().is_absolute()) return;
  // The line that switches to a debugging section is a debugging line itself.
  const std::string_view section_name = sections.now_seg().name;
  const bool debugging = section_name.starts_with(".debug") || section_name.starts_with(".line");
  if (debugging && !lines_.empty()) lines_.back().debugging = true;

  const source_position where = as_.input.as_where();
  // Successive statements on one source line share an entry. A given text skips this test, so
  // macro lines that share a position are all kept.
  if (!text) {
    const listing_line *const last = lines_.empty() ? nullptr : &lines_.back();
    if (last && last->line == where.line && (!where.has_file() || last->file->name() == where.file)) return;
    // Standard input cannot be read back later, so the text is copied now.
    if (where.file == standard_input_name) text = copy_statement(as_.in);
  }

  listing_line &line = lines_.emplace_back(listing_line{
      .file = &file_named(where.file), .line = where.line, .line_contents = std::move(text), .debugging = debugging});
  // Set before `frag_new`, so that the new fragment can find its line. A deque keeps the address
  // valid when lines are added at the end.
  sections.current_listing_line = &line;
  sections.frag_new();
  line.frag = &sections.frag_now();
}

void listing::begin_statement() {
  const int nest = as_.input.macro_nest();
  if (nest == 0 || as_.options.listing.none(list_macro_expansions)) return listing_newline();
  // Within a listed expansion only the first statement of a line begins an entry, as the text
  // taken is the whole line. At nesting depth 2 it gets the prefix ">> ".
  if (as_.in.previous() != '\n') return;
  const std::string_view rest = as_.in.rest();
  listing_newline(std::string(nest, '>').append(" ").append(rest.substr(0, rest.find('\n'))));
}

void listing::listing_message(std::string_view text) {
  if (!lines_.empty()) lines_.back().messages.emplace_back(text);
}

void listing::listing_source_file(std::string_view name) {
  if (!lines_.empty()) lines_.back().hll_file = &file_named(name);
}

void listing::listing_source_line(unsigned line) {
  if (!lines_.empty()) lines_.back().hll_line = line;
}

void listing::note_datum(const expression &value, unsigned size) {
  const std::string_view section_name = as_.sections.now_seg().name;
  const auto line = std::exchange(dwarf_line_, std::nullopt);
  if (section_name == ".line" && value.is_constant()) {
    constexpr uint16_t no_column = 0xffff;
    if (size == sizeof(uint32_t) && value.X_add_number >= 0) dwarf_line_ = static_cast<unsigned>(value.X_add_number);
    if (size == sizeof(uint16_t) && line && (value.X_add_number == -1 || value.X_add_number == no_column))
      listing_source_line(*line);
  }

  const auto fits = [&](size_t step) {
    if (section_name != ".debug" || step == std::size(dwarf_unit_start)) return false;
    const auto &expected = dwarf_unit_start[step];
    return size == expected.size && (!expected.value || (value.is_constant() && value.X_add_number == expected.value));
  };
  // A datum that breaks the sequence may start a new one: after 0x11, a second 2-byte 0x11 leaves
  // the progress at 1, not 0.
  dwarf_unit_progress_ = fits(dwarf_unit_progress_) ? dwarf_unit_progress_ + 1 : fits(0) ? 1 : 0;
}

void listing::note_string(std::string_view text) {
  if (dwarf_unit_progress_ == std::size(dwarf_unit_start) && as_.sections.now_seg().name == ".debug")
    listing_source_file(text);
}

void listing::listing_list(listing_switch wish) {
  if (lines_.empty()) return;
  // Two wishes of one line that oppose each other cancel out.
  edict_enum &edict = lines_.back().edict;
  // Yields to an edict that the line already has.
  if (wish == listing_switch::on_for_this_line)
    edict = edict == EDICT_NONE ? EDICT_LIST_THIS : edict;
  else if (wish == listing_switch::on)
    edict = edict == EDICT_NOLIST || edict == EDICT_NOLIST_NEXT ? EDICT_NONE : EDICT_LIST;
  else if (edict == EDICT_LIST)
    edict = EDICT_NONE;
  else
    edict = wish == listing_switch::off ? EDICT_NOLIST : EDICT_NOLIST_NEXT;
}

void listing::set_edict(edict_enum edict, std::string_view argument) {
  if (lines_.empty()) return;
  lines_.back().edict = edict;
  lines_.back().edict_arg = argument;
}

void listing::listing_print() {
  const std::string path(as_.options.listing_filename.value_or(""));
  std::unique_ptr<output_stream> file;
  // If the file cannot be created, the listing goes to standard output after the warning.
  if (as_.options.listing_filename && !(file = output_stream::create(path)))
    as_warn(as_, "can't open %s: %s", path, xstrerror(errno));

  if (as_.options.listing.any(list_no_forms)) paper.height = 0;
  print_listing(as_, file ? *file : standard_output(), {lines_, paper, file_name_});
  if (file && !file->close()) as_bad(as_, "can't close %s: %s", path, xstrerror(errno));
}

} // namespace sorna
