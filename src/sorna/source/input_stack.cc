/*
 * Keeps a stack of inputs and swaps the assembly's cursor between them. Each push stores the
 * interrupted cursor and line state in the new source, and `pop` puts them back. `next_buffer`
 * asks the top source for a block and, when that is empty, finishes and pops it. The bottom source
 * stays until `close`, because `pop` needs another one below. The nesting counters and
 * `reading_text_` move together with the stack.
 */
#include "sorna/source/input_stack.h"

#include "libquarn/ascii.h"
#include "libquarn/file_descriptor.h"
#include "libquarn/mapped_file.h"
#include "sorna/assembly.h"
#include "sorna/listing/listing.h"
#include "sorna/macro/conditional_stack.h"
#include "sorna/source/scrubber.h"

#include <cerrno>
#include <unistd.h>

namespace sorna {
namespace {

/// Small enough for a block to be still in the cache when it is read.
constexpr size_t block_size = 32768;

// The marker must be a whole word: "#APP" followed by a newline matches, but "#APPLE" or a text
// that ends right after the marker does not.
bool first_line_is(std::string_view text, std::string_view marker) {
  return text.starts_with(marker) && text.size() > marker.size() && ascii::is_space(text[marker.size()]);
}

/// A compiler whose output needs no scrubbing says so in the first line.
bool needs_scrubbing(std::string_view text, const assembler_options &options) {
  if (first_line_is(text, "#NO_APP")) return false;
  return first_line_is(text, "#APP") || !options.flag_no_comments;
}

} // namespace

class input_stack::source {
public:
  enum class origin { file, region, text, expansion };

  explicit source(origin from) : from(from) {}

  bool is_text() const { return from == origin::text || from == origin::expansion; }

  std::string_view next_block() {
    if (!ready.empty()) return std::exchange(ready, {});
    return scrubbing ? scrubbing->next_block(block_size) : std::string_view();
  }

  origin from;
  mapped_file file;
  std::optional<scrubber> scrubbing;
  /// Text that can be read as it is.
  std::string_view ready;
  bool has_partial_line = false;

  /// Where the input below was interrupted.
  cursor saved_position;
  line_state saved_lines;
};

input_stack::input_stack(assembly &as) : as_(as) {}

input_stack::~input_stack() = default;

void input_stack::new_file(std::string_view name) {
  as_.in = cursor({}, as_.options.flag_mri ? lex::mri : lex::standard);
  open(name);
}

// Popping first brings `macro_nest_` and `reading_text_` back to what they are for the bottom
// file. That last source cannot go through `pop`, which looks at the one below.
void input_stack::close() {
  while (sources_.size() > 1) pop();
  sources_.clear();
  open_files_ = 0;
  as_.in = as_.in.over({});
  now_.physical.line = 0;
  now_.logical_line = -1;
}

void input_stack::include_file(std::string_view name) {
  // The command line's file counts as one, so 100 files can nest above it before the next include
  // is fatal.
  if (open_files_ > max_macro_nest) as_fatal(as_, "macros nested too deeply");
  open(name);
}

void input_stack::open(std::string_view name) {
  const bool is_standard_input = name.empty() && sources_.empty();
  const std::string_view shown_name = is_standard_input ? standard_input_name : as_.notes.copy(name);
  file_descriptor opened;
  if (!is_standard_input && !(opened = file_descriptor::open_for_reading(name)))
    return as_bad(as_, "can't open %s for reading: %s", name, xstrerror(errno));
  auto file = mapped_file::from_descriptor(is_standard_input ? STDIN_FILENO : opened.get());
  if (!file) return as_bad(as_, "can't read from %s: %s", shown_name, xstrerror(errno));
  as_.output.protect_input(shown_name, file->status());

  auto input = std::make_unique<source>(source::origin::file);
  input->file = std::move(*file);
  const std::string_view text = input->file.text();
  if (needs_scrubbing(text, as_.options)) {
    input->scrubbing.emplace(as_, text, scrubber::origin::file);
  } else {
    // For "a\nbc" this gives "a\n" and a partial line. Without any newline `rfind` gives npos,
    // npos + 1 is 0, and `ready` is empty.
    input->ready = text.substr(0, text.rfind('\n') + 1);
    input->has_partial_line = input->ready.size() != text.size();
  }
  push(std::move(input));
  now_ = {.physical = {shown_name, 0}};
  seen_file_ = true;
}

void input_stack::include_text(std::string_view text, bool is_expansion) {
  if (macro_nest_ > max_macro_nest) as_fatal(as_, "macros nested too deeply");
  if (text.starts_with('\n')) text.remove_prefix(1);
  auto input = std::make_unique<source>(is_expansion ? source::origin::expansion : source::origin::text);
  // All at once, since `text` does not last.
  const std::string_view scrubbed =
      input->scrubbing.emplace(as_, text, scrubber::origin::generated).next_block(text.size());
  push(std::move(input));
  as_.in = as_.in.over(scrubbed);
}

// The view is scrubbed block by block as it is read, so what it points into must outlive the
// source. The cursor is empty until `next_buffer` fetches the first block.
void input_stack::include_region(std::string_view text) {
  auto input = std::make_unique<source>(source::origin::region);
  input->scrubbing.emplace(as_, text, scrubber::origin::generated);
  push(std::move(input));
}

// Files and regions above the text are dropped without `finish`. The text itself stays, with an
// empty cursor, so that `next_buffer` finishes and pops it as usual, including the conditional
// check of an expansion.
void input_stack::leave_text() {
  if (macro_nest_ == 0) return;
  while (!sources_.back()->is_text()) pop();
  as_.in = as_.in.over({});
}

bool input_stack::next_buffer() {
  if (sources_.empty()) return false;
  source &input = *sources_.back();
  as_.in = as_.in.over(input.next_block());
  if (!as_.in.at_end()) return true;

  // Comes before `pop`, which destroys `input` and lowers the `macro_nest_` that the conditional
  // check is given.
  finish(input);
  if (sources_.size() == 1) return false;
  pop();
  return true;
}

void input_stack::push(std::unique_ptr<source> input) {
  input->saved_position = std::exchange(as_.in, as_.in.over({}));
  input->saved_lines = now_;
  reading_text_ = input->is_text();
  macro_nest_ += input->is_text();
  open_files_ += input->from == source::origin::file;
  sources_.push_back(std::move(input));
}

void input_stack::finish(source &input) {
  if (std::exchange(input.has_partial_line, false)) as_warn(as_, "partial line at end of file ignored");
  if (input.from == source::origin::file && as_.options.listing) as_.listing->listing_newline();
  if (input.from == source::origin::expansion) as_.conditionals->cond_finish_check(macro_nest_);
}

void input_stack::pop() {
  const source &input = *sources_.back();
  as_.in = input.saved_position;
  // A region's lines belong to the file below, so the count reached in it is kept.
  if (input.from != source::origin::region) now_ = input.saved_lines;
  macro_nest_ -= input.is_text();
  open_files_ -= input.from == source::origin::file;
  sources_.pop_back();
  reading_text_ = sources_.back()->is_text();
}

bool input_stack::new_logical_line(std::optional<std::string_view> file, std::optional<int64_t> line) {
  if (line && *line >= 0) now_.logical_line = static_cast<uint32_t>(*line);
  // Null `data` means that no name was set, which differs from an empty name: a first "" is still
  // stored and reported as a change.
  if (!file || (now_.logical_file.data() && *file == now_.logical_file)) return false;
  now_.logical_file = as_.notes.copy(*file);
  return true;
}

void input_stack::return_to_physical_line() {
  now_.logical_file = now_.physical.file;
  now_.logical_line = now_.physical.line;
}

} // namespace sorna
