#include "sorna/listing/listing_printer.h"

#include "libquarn/ascii.h"
#include "libquarn/product.h"
#include "sorna/assembly.h"
#include "sorna/expr/resolution.h"

#include <ctime>

namespace sorna {
namespace {

/// A word is shown as eight digits and a blank.
constexpr size_t word_size = 4, word_columns = 9;

/// Keeps a setting from the command line within reason.
size_t limited(int setting) { return static_cast<size_t>(std::clamp(setting, 0, 1 << 16)); }

struct line_bytes {
  uint64_t address = 0;
  byte_vector bytes;
};

/// At most `limit` of the bytes that `line` gave.
line_bytes calc_hex(const listing_line &line, size_t limit) {
  line_bytes result;
  byte_vector &bytes = result.bytes;
  const auto add = [&](byte_view more) {
    bytes.insert(bytes.end(), more.begin(), more.begin() + std::min(more.size(), limit - bytes.size()));
  };
  for (const fragment *frag = line.frag; frag != nullptr && frag->line == &line; frag = frag->fr_next) {
    if (bytes.empty()) result.address = frag->fr_address;
    add(frag->fixed_bytes());
    if (frag->fr_type != rs_fill || frag->fr_var == 0) continue;
    for (int64_t copy = 0; copy < frag->fr_offset && bytes.size() < limit; ++copy) add(frag->pattern());
  }
  return result;
}

/// Takes up to `count` words from the front of `bytes`, and gives their digits.
std::string take_words(byte_view &bytes, size_t count) {
  std::string digits;
  const size_t size = std::min(bytes.size(), count * word_size);
  for (size_t at = 1; at <= size; ++at) format_to(digits, "%02X%s", bytes[at - 1], at % word_size == 0 ? " " : "");
  bytes = bytes.subspan(size);
  return digits;
}

bool is_debugging_directive(std::string_view text) {
  constexpr std::string_view beginnings[] = {".def",  ".val",  ".scl", ".line", ".endef", ".ln",
                                             ".type", ".size", ".dim", ".tag",  ".stabs", ".stabn"};
  text = ascii::skip_space(text);
  return std::ranges::any_of(beginnings, [text](std::string_view beginning) { return text.starts_with(beginning); });
}

class listing_printer {
public:
  listing_printer(assembly &as, output_stream &out, const listing_contents &contents)
      : as_(as), options_(as.options), out_(out), lines_(contents.lines), paper_(contents.paper),
        file_name_(contents.file_name), source_width_(limited(std::min(options_.listing_rhs_width, paper_.width))),
        current_(lines_.size()) {}

  void print_general_information() {
    const std::string_view triple = as_.configuration.triple;
    new_page();
    out_.print(" %s assembler version %s (%s)\n\t using ORX version %s%s.", product::maker, product::corvel_version,
               triple, product::corvel_package, product::corvel_version);
    print_options();
    out_.print("\n input file    \t: %s", file_name_);
    out_.print("\n output file   \t: %s", options_.out_file_name);
    out_.print("\n target        \t: %s", triple);

    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    std::array<char, 64> stamp = {};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%dT%H:%M:%S.000%z", localtime_r(&now, &local));
    out_.print("\n time stamp    \t: %s\n\n", stamp.data());
  }

  void print_source() {
    eject_ = true;
    // The first record only stands for the start of the first file.
    for (current_ = 1; current_ < lines_.size(); ++current_) {
      const listing_line &line = lines_[current_];
      take_title(line);
      // The line that switches the listing on is shown; so is a false condition, but not `.nolist`.
      const bool was_hidden = show_ <= 0;
      if (line.edict == EDICT_NOLIST) --show_;
      if (line.edict == EDICT_LIST) ++show_;
      const bool is_shown = show_ > 0 || (show_ == 0 && line.edict == EDICT_LIST_THIS);
      if ((was_hidden || !is_shown) && !line.line_contents)
        line.file->skip_to(is_shown ? std::max(line.line, 1U) - 1 : line.line);
      if (is_shown) print_record(line);
      if (line.edict == EDICT_NOLIST_NEXT) --show_;
    }
  }

  void print_symbols() {
    new_page();
    print_symbol_list("DEFINED SYMBOLS", [this](symbol &each) { return describe_definition(each); });
    emit_line("\n");
    print_symbol_list("UNDEFINED SYMBOLS",
                      [](symbol &each) { return each.is_defined() ? std::string() : format("%s\n", each.name); });
  }

private:
  void print_options() {
    constexpr std::string_view heading = "\n options passed\t: ";
    out_.write(heading);
    size_t column = heading.size();
    for (size_t at = 1; at < as_.arguments.size(); ++at) {
      const std::string &word = as_.arguments[at];
      if (word == "-o") ++at;
      if (!word.starts_with('-') || word == "-o" || word == "-v") continue;
      const bool fits = column + word.size() < limited(paper_.width);
      out_.print("%s%s ", fits ? "" : "\n\t", word);
      column = (fits ? column : 0) + word.size();
    }
  }

  void take_title(const listing_line &line) {
    if (line.edict == EDICT_TITLE) title_ = line.edict_arg;
    if (line.edict == EDICT_SBTTL) subtitle_ = line.edict_arg;
  }

  void new_page() {
    eject_ = true;
    listing_page();
  }

  /// Begins a page if one is due.
  void listing_page() {
    constexpr size_t title_lookahead = 10, heading_lines = 3;
    if (paper_.height == 0 || (!eject_ && on_page_ < paper_.height)) return;
    // Backwards, so that the first title counts.
    for (size_t at = std::min(current_ + title_lookahead, lines_.size()); at-- > current_;) take_title(lines_[at]);
    if (++page_ > 1) out_.put('\f');
    out_.print("%s %s \t\t\tpage %d\n%s\n%s\n", "SPARC SORNA ", file_name_, page_, title_, subtitle_);
    on_page_ = heading_lines;
    eject_ = false;
  }

  void emit_line(std::string_view text) {
    listing_page();
    out_.write(text);
    ++on_page_;
  }

  void print_record(const listing_line &line) {
    if (line.hll_file != nullptr) hll_file_ = line.hll_file;
    if (options_.listing.any(list_high_level) && hll_file_ != nullptr && line.hll_line != 0)
      print_high_level_source(*hll_file_, line.hll_line);

    listed_file &file = *line.file;
    if (line.line_contents) {
      print_line(line, file.linenum() != 0 ? file.linenum() : line.line, *line.line_contents, true);
    } else {
      while (file.linenum() < line.line) {
        if (file.at_end()) file.skip_to(line.line - 1);
        const std::string text = file.next_line(source_width_);
        print_line(line, file.linenum(), text, file.linenum() == line.line);
      }
    }
    if (line.edict == EDICT_EJECT) eject_ = true;
  }

  void print_high_level_source(listed_file &file, unsigned number) {
    const auto print = [&](unsigned shown_number, std::string_view text) {
      emit_line(format("%4u:%-13s **** %s\n", shown_number, file.name(), text));
    };
    if (number < file.linenum()) return print(number, file.earlier_line(number, source_width_));
    while (file.linenum() < number && !file.at_end()) {
      const std::string text = file.next_line(source_width_);
      print(file.linenum(), text);
    }
  }

  bool is_debugging_line(const listing_line &line, std::string_view text) {
    const bool next_is_debugging = current_ + 1 < lines_.size() && lines_[current_ + 1].debugging;
    const bool is_gap = after_debugging_ && next_is_debugging && ascii::skip_space(text).empty();
    after_debugging_ = line.debugging || is_gap;
    return after_debugging_ || is_debugging_directive(text);
  }

  /// A record may span several lines of its file; its bytes and messages go with the last.
  void print_line(const listing_line &line, unsigned number, std::string_view text, bool is_last) {
    if (options_.listing.any(list_no_debugging) && is_debugging_line(line, text)) return;
    const size_t first_words = limited(options_.listing_lhs_width),
                 later_words = limited(options_.listing_lhs_width_second),
                 later_lines = limited(options_.listing_lhs_cont_lines);
    const line_bytes data =
        is_last ? calc_hex(line, word_size * (first_words + later_words * later_lines)) : line_bytes{};

    byte_view bytes = data.bytes;
    const std::string address = bytes.empty()               ? "   "
                                : as_.messages.had_errors() ? "???? "
                                                            : format("%04x ", data.address);
    emit_line(format("% 4d %-4s%-*s\t%s\n", number, address, first_words * word_columns, take_words(bytes, first_words),
                     text));
    if (!is_last) return;
    for (const std::string &message : line.messages) emit_line(format("****  %s\n", message));
    while (!bytes.empty()) emit_line(format("% 4d      %s\n", number, take_words(bytes, later_words)));
  }

  std::string describe_definition(symbol &each) const {
    const segment &section = *each.section;
    if (each.is_section_symbol() || !(section.is_ordinary() || section.is_absolute())) return {};
    const int64_t value = S_GET_VALUE(as_, each);
    const listing_line *const line = each.frag != nullptr ? each.frag->line : nullptr;
    if (line == nullptr) return format("%33s:%016x %s\n", section.name, value, each.name);
    return format("%20s:%-5d  %s:%016x %s\n", line->file->name(), line->line, section.name, value, each.name);
  }

  /// `describe` gives the line for a symbol, or nothing when it does not belong in the list.
  template <class Describe> void print_symbol_list(std::string_view heading, Describe describe) {
    bool is_empty = true;
    for (symbol *each = as_.symbols.symbol_rootP(); each != nullptr; each = each->sy_next) {
      const std::string text = each->name.empty() ? "" : describe(*each);
      if (text.empty()) continue;
      if (std::exchange(is_empty, false)) emit_line(format("%s\n", heading));
      emit_line(text);
    }
    if (is_empty) emit_line(format("NO %s\n", heading));
  }

  assembly &as_;
  const assembler_options &options_;
  output_stream &out_;
  const std::deque<listing_line> &lines_;
  paper_size paper_;
  std::string_view file_name_;
  size_t source_width_;

  /// The record being printed; outside the source listing, none.
  size_t current_;
  /// Lines are shown while this is positive.
  int64_t show_ = 1;
  listed_file *hll_file_ = nullptr;
  bool after_debugging_ = false;

  unsigned page_ = 0, on_page_ = 0;
  bool eject_ = false;
  std::string_view title_, subtitle_;
};

} // namespace

void print_listing(assembly &as, output_stream &out, const listing_contents &contents) {
  listing_printer printer(as, out, contents);
  if (as.options.listing.any(list_general)) printer.print_general_information();
  if (as.options.listing.any(list_assembly)) printer.print_source();
  if (as.options.listing.any(list_symbols)) printer.print_symbols();
}

} // namespace sorna
