/*
 * Turns raw source into plain statements, block by block. `next_block` alternates between
 * `copy_plain`, which runs a packed table over ordinary characters, and `copy_special`, which
 * takes over where a quote, slash or comment begins. Both share the state that says which white
 * space matters, and both append to `out_`, into which the returned view points. Newlines
 * swallowed on the way are owed in `add_newlines_` until `end_line` writes them.
 */
#include "sorna/source/scrubber.h"

#include "libquarn/ascii.h"
#include "sorna/messages.h"

namespace sorna {
namespace {

using state = scrubber::state;

constexpr char comment_start = '!';
constexpr char line_comment_start = '#';

constexpr bool is_white(char c) { return c == ' ' || c == '\t' || c == '\r'; }
constexpr bool is_symbol_character(char c) { return lex::standard[static_cast<uint8_t>(c)] & lex::in_name; }
// Relies on the order of the enumerators, as `copy_special` does when it compares with
// `first_word`.
constexpr bool in_operands(state now) { return now >= state::operands; }

/// What one character does.
struct transition {
  state next;
  bool blank_first = false;
  bool copied = true;
  /// It begins something longer, which the table cannot follow.
  bool special = false;
};

constexpr transition after_white_space(state now) {
  switch (now) {
  case state::line_start: return {state::before_word, true, false};
  case state::first_word: return {state::after_first_word, false, false};
  case state::operand_name: return {state::after_operand_name, false, false};
  default: return {now, false, false};
  }
}

// White space is mostly remembered in the state until the next character shows whether it matters.
// So `set  a + b, c` becomes `set a+b,c`, while `set a b` keeps the blank between the two names.
// After a label's colon a new first word begins, and `x: y` becomes `x:y`.
constexpr transition transition_for(state now, char c) {
  const bool before_statement = now == state::line_start || now == state::before_word;
  if (c == '"' || c == '\'' || c == '/' || c == comment_start || (c == line_comment_start && before_statement))
    return {.next = now, .special = true};
  if (is_white(c)) return after_white_space(now);
  if (c == line_separator) return {state::line_start};
  if (c == ':') return {in_operands(now) ? state::operands : state::before_word};

  const bool is_name = is_symbol_character(c);
  const bool blank_first =
      now == state::after_first_word || (now == state::after_operand_name && (is_name || c == '\\'));
  if (c == '\n') return {state::line_start, blank_first};
  if (before_statement || now == state::first_word) return {state::first_word};
  return {is_name ? state::operand_name : state::operands, blank_first};
}

// Each character has a word with a byte for each state, and a state is kept as the shift that selects its byte. So the
// next state takes a shift and a mask, and the look-up does not have to wait for the character before.
constexpr unsigned blank_bit = 0x01, copy_bit = 0x02, special_bit = 0x04, shift_mask = 0x38;

constexpr unsigned shift_of(state now) { return 8 * static_cast<unsigned>(now); }

constexpr auto transitions = [] {
  std::array<uint64_t, 256> words = {};
  for (size_t c = 0; c < words.size(); ++c) {
    // Seven states give shifts 0 to 48. `after_operand_name` must remain the last enumerator, or
    // the loop would leave out the states behind it.
    for (unsigned shift = 0; shift <= shift_of(state::after_operand_name); shift += 8) {
      const transition move = transition_for(static_cast<state>(shift / 8), static_cast<char>(c));
      const uint64_t entry = shift_of(move.next) | (move.blank_first ? blank_bit : 0) | (move.copied ? copy_bit : 0) |
                             (move.special ? special_bit : 0);
      words[c] |= entry << shift;
    }
  }
  return words;
}();

constexpr char escaped_character(char letter) {
  switch (letter) {
  case 'b': return '\b';
  case 'f': return '\f';
  case 'n': return '\n';
  case 'r': return '\r';
  case 't': return '\t';
  default: return letter;
  }
}

} // namespace

std::string_view scrubber::next_block(size_t size) {
  used_ = 0;
  const char *goal = in_.position() + std::min(size, in_.rest().size());
  while (!in_.at_end() && (in_.position() < goal || !ends_in_newline())) {
    // With newlines owed, the plain run has to stop at the next newline, so that `end_line` can
    // write them right after it. Otherwise the table may run through newlines up to the goal. Past
    // the goal, only the current line is finished.
    const char *stop = in_.position() < goal && add_newlines_ == 0 ? goal : line_end();
    copy_plain(stop);
    if (in_.position() != stop)
      copy_special();
    else if (in_.accept('\n'))
      end_line();
  }
  if (in_.at_end()) end_text();
  return {out_.data(), used_};
}

/// Runs the table up to `stop`, or to a character that begins something special.
void scrubber::copy_plain(const char *stop) {
  // The room has two spare bytes: one for a blank still pending from before this call, and one
  // because each step stores its bytes before it is known whether `out` moves on.
  const char *next = in_.position();
  // A blank is written only for white space that was read, though perhaps before this call.
  char *const start = room_for(static_cast<size_t>(stop - next) + 2);
  char *out = start;
  unsigned shift = shift_of(state_);
  for (; next != stop; ++next) {
    const char c = *next;
    const auto entry = static_cast<unsigned>(transitions[static_cast<uint8_t>(c)] >> shift);
    if (entry & special_bit) break;
    *out = ' ';
    out += entry & blank_bit;
    *out = c;
    out += (entry & copy_bit) / copy_bit;
    shift = entry & shift_mask;
  }
  state_ = static_cast<state>(shift / 8);
  used_ += static_cast<size_t>(out - start);
  in_.seek(next);
}

void scrubber::copy_special() {
  const char c = in_.peek();
  if (c == comment_start) return skip_comment();
  if (c == line_comment_start) return copy_hash_line();
  if (c == '/') return copy_slash();

  if (state_ == state::after_first_word || state_ == state::after_operand_name) write(" ");
  if (state_ > state::first_word) state_ = state::operands;
  if (c == '"')
    copy_string();
  else
    copy_character_constant();
}

void scrubber::copy_slash() {
  // A block comment then counts as the white space after the first word: its `step(' ')` leads
  // back to `after_first_word`, and a single blank is written before the operand.
  if (state_ == state::after_first_word) state_ = state::first_word;
  if (in_.accept("/*")) return skip_block_comment();
  in_.advance();
  write("/");
  if (in_operands(state_)) state_ = state::operands;
}

void scrubber::copy_string() {
  in_.advance();
  write("\"");
  while (!in_.at_end()) {
    write(in_.take_while([](char c) { return c != '"' && c != '\\'; }));
    if (in_.accept('"')) return write("\"");
    if (in_.accept("\\\n")) {
      write("\\\\n");
      ++add_newlines_;
    } else {
      // A backslash that nothing follows would take the closing quote for its own.
      if (in_.rest().size() >= 2) write(in_.rest().substr(0, 2));
      in_.advance(2);
    }
  }
  as_warn(as_, "end of file in string; '%c' inserted", '"');
  write("\"");
  end_line();
}

void scrubber::copy_character_constant() {
  in_.advance();
  if (in_.at_end()) as_warn(as_, "end of file after a one-character quote; \\0 inserted");
  char value = in_.take();
  if (value == '\\') {
    if (in_.at_end())
      as_warn(as_, "end of file in escape character");
    else
      value = escaped_character(in_.take());
  }
  // The newline has become the number 10, so one is owed. This has to be looked at before the
  // closing apostrophe, which is optional, moves the cursor.
  if (in_.previous() == '\n') ++add_newlines_;
  in_.accept('\'');
  write(std::to_string(static_cast<uint8_t>(value)));
}

/// A line that begins with "#" is a comment, unless it is a preprocessor's line marker.
void scrubber::copy_hash_line() {
  in_.advance();
  in_.take_while(is_white);
  // Only a `#` at the very start can be a marker, as white space before it has already moved the
  // state on. `# 12 "f.c"` becomes `.linefile 12"f.c"` after a tab; without a file name the number
  // stands alone.
  if (state_ != state::line_start || !ascii::is_digit(in_.peek())) return skip_comment();

  write("\t.linefile ");
  write(in_.take_while(ascii::is_digit));
  in_.take_while(is_white);
  if (in_.peek() != '"') return skip_comment();
  state_ = state::operands;
  copy_string();
}

void scrubber::skip_comment() {
  in_.seek(line_end());
  if (!in_.accept('\n')) as_warn(as_, "end of file in comment; newline inserted");
  // Set before `end_line`, so that `step` writes no blank for white space ahead of the comment:
  // `nop ! x` becomes `nop`.
  state_ = state::line_start;
  end_line();
}

void scrubber::skip_block_comment() {
  const std::string_view comment = in_.rest().substr(0, in_.rest().find("*/"));
  add_newlines_ += static_cast<size_t>(std::ranges::count(comment, '\n'));
  in_.advance(comment.size());
  if (!in_.accept("*/")) as_warn(as_, "end of file in multiline comment");
  step(' ');
}

void scrubber::end_line() {
  step('\n');
  for (; add_newlines_ != 0; --add_newlines_) write("\n");
}

void scrubber::end_text() {
  // The text need not outlive its last block.
  in_ = cursor();
  if (state_ != state::line_start && from_ == origin::file)
    as_warn(as_, "end of file not at end of a line; newline inserted");
  // The second case covers a text that ends in a separator, where the state is `line_start` though
  // no newline was written. On the call after the last block `used_` is 0, nothing is added, and
  // the empty result marks the end.
  if (state_ != state::line_start || (used_ != 0 && !ends_in_newline())) end_line();
}

/// The next newline, or the end of the text. A long line is searched only once.
const char *scrubber::line_end() {
  if (!line_end_ || line_end_ < in_.position())
    line_end_ = in_.position() + in_.rest().substr(0, in_.rest().find('\n')).size();
  return line_end_;
}

char *scrubber::room_for(size_t size) {
  // Growing by half of what is used keeps reallocations rare over a long block. The buffer may
  // move, so a pointer from an earlier call must not be used after this one.
  if (out_.size() - used_ < size) out_.resize(used_ + size + used_ / 2);
  return out_.data() + used_;
}

void scrubber::write(std::string_view text) { used_ += text.copy(room_for(text.size()), text.size()); }

void scrubber::step(char c) {
  const transition move = transition_for(state_, c);
  if (move.blank_first) write(" ");
  if (move.copied) write({&c, 1});
  state_ = move.next;
}

} // namespace sorna
