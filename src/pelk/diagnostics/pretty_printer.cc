/*
 * Expands message formats and lays the text out in a buffer, with prefixes and line wrapping.
 * `pp_base_format` produces chunks without touching the buffer, so a caller can set a prefix or
 * print other lines before it passes them to `pp_base_output_formatted_text`. From there text goes
 * through `pp_base_string`, which breaks lines, to `pp_base_append_text`, which starts a line with
 * the prefix. A `line_length_` of 0 marks the start of a line, and `emitted_prefix_` and
 * `indent_skip` are reset together for each message. The stream receives nothing until the buffer
 * is written or flushed.
 */
#include "pelk/diagnostics/pretty_printer.h"

#include "libquarn/ascii.h"
#include "libquarn/program.h"

#include <utility>

namespace pelk {
namespace {

constexpr pp_wrapping_mode_t verbatim_mode{.rule = DIAGNOSTICS_SHOW_PREFIX_NEVER};
constexpr int continuation_indent = 3;
constexpr size_t max_chunks = 59;

std::string format_integer(const message_directive &directive, const format_argument &argument) {
  // A null character yields no text, which keeps it out of the output.
  if (directive.conversion == 'c' && argument.integer == 0) return {};
  // `%wx` is printed with the alternate form, so 255 becomes 0xff.
  const std::string_view alternate = directive.wide && directive.conversion == 'x' ? "#" : "";
  std::string text;
  vformat_to(text, format("%%%s%c", alternate, directive.conversion), {&argument, 1});
  return text;
}

/// The text of a directive that takes no argument.
std::string fixed_text(char conversion, int err_no) {
  switch (conversion) {
  case '%': return "%";
  case '<': return std::string(open_quote);
  case 'm': return xstrerror(err_no);
  default: return std::string(close_quote);
  }
}

} // namespace

// Callers go on as if the condition held, for instance by dereferencing an optional, so
// `report_fault` must not return.
void pretty_printer::require(bool condition, code_position where) const {
  if (!condition) report_fault(where);
}

// Literal text and expansions alternate, beginning and ending with a literal that may be empty: "a
// %d b" with 5 gives "a ", "5" and " b". Directives without an argument are merged into the
// literal around them.
message_chunks pretty_printer::pp_base_format(const text_info &text) {
  message_chunks chunks(1);
  message_scanner scanner(text.format_spec);
  while (chunks.back() += scanner.take_literal(), !scanner.at_end()) {
    const std::optional<message_directive> directive = scanner.take_directive();
    require(directive.has_value());
    if (directive->takes_argument()) {
      chunks.push_back(expand(text, *directive));
      chunks.emplace_back();
    } else {
      chunks.back() += fixed_text(directive->conversion, text.err_no);
    }
  }
  // An argument adds two chunks to the first one, so 59 chunks allow 1 + 2 * 29, that is 29
  // directives with arguments.
  require(chunks.size() <= max_chunks);
  line_length_ = 0;
  forget_emitted_prefix();
  return chunks;
}

// Both checks precede any use of the argument, because its `kind` decides which member holds the
// value.
std::string pretty_printer::expand(const text_info &text, const message_directive &directive) {
  require(directive.argument < text.arguments.size());
  const format_argument &argument = text.arguments[directive.argument];
  require(argument.kind == directive.argument_kind());

  std::string expansion;
  if (argument.kind == 'd') {
    expansion = format_integer(directive, argument);
  } else if (argument.kind == 's') {
    // "abcdef" with a length of 3 gives "abc". A length beyond the text gives all of it, and so
    // does a negative one, which becomes huge as `size_t`.
    const size_t length = directive.starred ? text.arguments[directive.argument - 1].integer
                                            : directive.precision.value_or(std::string_view::npos);
    expansion = argument.text.substr(0, length);
  } else if (argument.kind == 'p') {
    argument.append(expansion, argument.object);
  } else {
    // The decoder writes into a printer of its own, so the expansion comes back as one string that
    // can be quoted, and the line state of this printer stays as it was. A missing decoder, or one
    // that returns false, is a fault.
    pretty_printer nested;
    nested.format_decoder = format_decoder;
    nested.report_fault = report_fault;
    require(format_decoder && format_decoder(nested, text, directive, argument));
    expansion = std::move(nested.text_);
  }
  return directive.quoted ? format("%s%s%s", open_quote, expansion, close_quote) : expansion;
}

void pretty_printer::pp_base_output_formatted_text(const message_chunks &chunks) {
  for (const std::string &chunk : chunks) pp_base_string(chunk);
}

void pretty_printer::pp_base_format_verbatim(const text_info &text) {
  // Swapped for this one text and put back afterwards; the prefix itself stays set for what
  // follows.
  const pp_wrapping_mode_t mode = std::exchange(wrapping, verbatim_mode);
  pp_base_output_formatted_text(pp_base_format(text));
  wrapping = mode;
}

void pretty_printer::pp_base_set_prefix(std::string prefix) {
  prefix_ = std::move(prefix);
  forget_emitted_prefix();
}

// The indent must be cleared along with the flag, because printing the prefix once adds to it;
// otherwise continuation lines would move right with every message.
void pretty_printer::forget_emitted_prefix() {
  emitted_prefix_ = false;
  indent_skip = 0;
}

int64_t pretty_printer::maximum_length() const {
  // A long prefix on every line must still leave room for some text.
  constexpr int64_t least_room = 32;
  // With a cutoff of 80, a prefix of 60 leaves 20, less than 32, so the limit becomes 112. A
  // prefix of 40 leaves enough and the limit stays 80.
  const bool cramped = wraps() && wrapping.rule == DIAGNOSTICS_SHOW_PREFIX_EVERY_LINE &&
                       wrapping.line_cutoff - std::ssize(prefix_) < least_room;
  return wrapping.line_cutoff + (cramped ? least_room : 0);
}

// A newline inside `text` does not restart the count; `pp_base_newline` does that.
void pretty_printer::append(std::string_view text) {
  text_ += text;
  line_length_ += std::ssize(text);
}

void pretty_printer::pp_base_string(std::string_view text) {
  if (!wraps()) return pp_base_append_text(text);
  while (!text.empty()) {
    const std::string_view word = text.substr(0, text.find_first_of(" \t\n"));
    // Words are never split: one that would fill or overrun the line moves to the next, and one
    // too long for a whole line overruns it.
    if (std::ssize(word) >= pp_base_remaining_character_count_for_line()) pp_base_newline();
    pp_base_append_text(word);
    text.remove_prefix(word.size());
    // Blanks are handled one per round, with an empty word between two of them, and a tab becomes
    // a space.
    if (text.starts_with(' ') || text.starts_with('\t')) {
      pp_base_character(' ');
      text.remove_prefix(1);
    }
    if (text.starts_with('\n')) {
      pp_base_newline();
      text.remove_prefix(1);
    }
  }
}

void pretty_printer::pp_base_append_text(std::string_view text) {
  // The prefix comes out even for an empty text. When wrapping, spaces at the start of a line are
  // dropped so that the text lines up behind it.
  if (line_length_ == 0) {
    pp_base_emit_prefix();
    while (wraps() && text.starts_with(' ')) text.remove_prefix(1);
  }
  append(text);
}

void pretty_printer::pp_base_character(char c) {
  if (wraps() && pp_base_remaining_character_count_for_line() <= 0) {
    pp_base_newline();
    // The line break takes the place of a blank that no longer fits, which would otherwise open
    // the next line.
    if (ascii::is_space(c)) return;
  }
  append({&c, 1});
}

void pretty_printer::pp_base_newline() {
  text_ += '\n';
  need_newline = false;
  // The prefix is not written here but by the next text, so a message that ends in a newline
  // leaves no stray prefix.
  line_length_ = 0;
}

void pretty_printer::pp_base_indent() {
  for (int count = 0; count < indent_skip; ++count) pp_base_character(' ');
}

void pretty_printer::pp_base_maybe_space() {
  // Taking the padding clears it, so one request yields at most one space.
  if (std::exchange(padding, pp_none) != pp_none) pp_base_character(' ');
}

// Under the once rule the first line gets the prefix and later lines an indent, which grows by 3
// when the prefix is printed. `append` is used because `pp_base_append_text` would call back into
// this function.
void pretty_printer::pp_base_emit_prefix() {
  if (prefix_.empty() || wrapping.rule == DIAGNOSTICS_SHOW_PREFIX_NEVER) return;
  if (wrapping.rule == DIAGNOSTICS_SHOW_PREFIX_ONCE) {
    if (emitted_prefix_) return pp_base_indent();
    indent_skip += continuation_indent;
  }
  append(prefix_);
  emitted_prefix_ = true;
}

std::optional<char> pretty_printer::pp_base_last_position_in_text() const {
  return text_.empty() ? std::nullopt : std::optional(text_.back());
}

void pretty_printer::pp_base_clear_output_area() {
  text_.clear();
  line_length_ = 0;
}

// Unlike `pp_base_flush`, this keeps the record of the emitted prefix and does not flush the
// stream.
void pretty_printer::pp_write_text_to_stream() {
  stream->write(text_);
  pp_base_clear_output_area();
}

void pretty_printer::pp_write_text_as_dot_label_to_stream(bool for_record) {
  const std::string_view special = for_record ? " \"<>{}|" : " \"<>{}";
  std::string label;
  for (const char c : text_) {
    // A newline becomes `\l`, dot's left-aligned line break, followed by a backslash and the
    // newline itself, which continues the quoted string. The bar is escaped for records alone,
    // where it separates fields.
    if (c == '\n') label += "\\l";
    if (c == '\n' || special.find(c) != std::string_view::npos) label += '\\';
    label += c;
  }
  stream->write(label);
  pp_base_clear_output_area();
}

// The buffer has to reach the stream before the stream is flushed. Text that follows counts as a
// new message and gets the prefix again.
void pretty_printer::pp_base_flush() {
  pp_write_text_to_stream();
  forget_emitted_prefix();
  stream->flush();
}

} // namespace pelk
