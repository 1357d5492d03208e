/*
 * Reads a specs file into the driver state, filling the table of named specs, the list of
 * compilers and the link command. The text is loaded, its line ends are made uniform, and it is
 * then consumed from the front: a line starting with "%" is a command, unless the role is main,
 * and anything else is an entry that runs to an empty line. An include nests another reader on the
 * same state, so its entries take effect before the rest of the outer file is read. Offsets in
 * messages count characters of the converted text.
 */
#include "pelk/specs/spec_file.h"

#include "libquarn/ascii.h"
#include "libquarn/mapped_file.h"
#include "pelk/specs/spec_text.h"

namespace pelk {
namespace {

/// Every kind of line end becomes a newline, and the text ends at a NUL.
std::string with_plain_newlines(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::string plain;
  for (size_t at = 0; at < text.size(); ++at) {
    // "a\r\nb", "a\n\rb" and "a\rb" all become "a\nb": a carriage return next to a newline is
    // dropped, and one by itself is replaced.
    if (text[at] != '\r')
      plain += text[at];
    else if (!(at > 0 && text[at - 1] == '\n') && !text.substr(at + 1).starts_with('\n'))
      plain += '\n';
  }
  return plain;
}

// A "#" anywhere in the value starts a comment, whose newline stays. It is tested first, so a
// backslash at the end of a comment does not join the next line.
std::string without_continuations_and_comments(std::string_view text) {
  std::string value;
  while (!text.empty()) {
    if (take(text, "#"))
      take_until(text, "\n");
    else if (!take(text, "\\\n"))
      value += take_character(text);
  }
  return value;
}

class spec_file_reader {
public:
  spec_file_reader(driver_state &state, const std::string &filename, spec_file_role role,
                   const spec_file_reader *includer)
      : state_(state), diagnostics_(state.diagnostics), filename_(filename), role_(role), includer_(includer) {}

  void read() {
    load();
    while (skip_space(before::entry), !rest_.empty()) {
      if (rest_.starts_with('%') && role_ != spec_file_role::main)
        read_command(take_until(rest_, "\n"));
      else
        read_entry();
    }
    // Checked at the end of every file, included ones too. A link command set before this file was
    // read satisfies it as well.
    if (state_.specs.link_command_spec.empty()) diagnostics_.fatal_error("spec file has no spec for linking");
  }

private:
  void load() {
    if (state_.verbose()) fnotice(standard_error(), "Reading specs from %s\n", filename_);
    const std::optional<mapped_file> file = mapped_file::open(filename_);
    if (!file) diagnostics_.pfatal_with_name(filename_);
    // Device and inode identify the file even when it is reached by another name. Just the chain
    // of open includers is searched, so including one file twice in succession is allowed.
    identity_ = {file->status().st_dev, file->status().st_ino};
    for (const spec_file_reader *outer = includer_; outer; outer = outer->includer_)
      if (outer->identity_ == identity_) diagnostics_.fatal_error("specs file %qs includes itself", filename_);
    rest_ = text_ = with_plain_newlines(file->text());
  }

  ptrdiff_t offset_of(std::string_view place) const { return place.data() - text_.data(); }

  enum class before { entry, value };

  /// Before a value, stops inside two empty lines in a row, since that is how an empty value is written. Before an
  /// entry no name can begin with a newline, so any number of empty lines may part two entries or end the file.
  void skip_space(before what) {
    for (;;) {
      // Removing one newline leaves two, so read_entry finds the end of the value at position 0
      // and stores an empty text.
      if (what == before::value && rest_.starts_with("\n\n\n")) return rest_.remove_prefix(1);
      if (take(rest_, "#")) {
        take_until(rest_, "\n");
        // The comment's newline goes with it, so a comment line does not count as an empty line.
        take(rest_, "\n");
      } else if (!take(rest_, " ") && !take(rest_, "\t") && !take(rest_, "\n")) {
        return;
      }
    }
  }

  void read_command(std::string_view line) {
    // The start is kept for the message, because taking the command moves the line on.
    const std::string_view start = line, command = take_until(line, " \t");
    const bool has_operands = !take_while(line, ascii::is_blank).empty();
    if (has_operands && (command == "%include" || command == "%include_noerr"))
      include(line, command == "%include");
    else if (has_operands && command == "%rename")
      rename(line);
    else
      diagnostics_.fatal_error("specs unknown %% command after %ld characters", offset_of(start));
  }

  void include(std::string_view operand, bool required) {
    // The closing ">" has to be the last character of the line; even a blank after it is
    // malformed.
    if (!take(operand, "<") || !operand.ends_with('>'))
      diagnostics_.fatal_error("specs %%include syntax malformed after %ld characters", offset_of(operand));
    const std::string name(operand.substr(0, operand.size() - 1));
    const std::optional<std::string> found = state_.paths.find_startfile(name);
    // A required file that was not found is still handed to a reader, whose load then fails with
    // the plain name. An optional one is skipped.
    if (found || required)
      spec_file_reader(state_, found.value_or(name), role_, this).read();
    else if (state_.verbose())
      fnotice(standard_error(), "could not find specs file %s\n", name);
  }

  void rename(std::string_view operands) {
    const auto expect = [&](bool sound) {
      if (!sound) diagnostics_.fatal_error("specs %%rename syntax malformed after %ld characters", offset_of(operands));
    };
    const auto take_name = [&] {
      expect(!operands.empty() && ascii::is_alpha(operands.front()));
      const std::string_view name = take_until(operands, " \t");
      take_while(operands, ascii::is_blank);
      return name;
    };
    // The two initialisers run from left to right, so the first word is the old name. Trailing
    // blanks are taken along, and whatever is left after that is an error.
    const std::string_view old_name = take_name(), new_name = take_name();
    expect(operands.empty());

    spec_table &specs = state_.specs;
    if (!specs.find(old_name)) diagnostics_.fatal_error("specs %s spec was not found to be renamed", old_name);
    // Has to come before the next test, which would otherwise reject renaming a spec to itself as
    // already defined.
    if (old_name == new_name) return;
    if (specs.find(new_name))
      diagnostics_.fatal_error("%s: attempt to rename spec %qs to already defined spec %qs", filename_, old_name,
                               new_name);
    if (state_.verbose()) fnotice(standard_error(), "rename spec %s to %s\n", old_name, new_name);
    // The value is copied to the new name before the old one is emptied; the other order would
    // lose it.
    specs.set_spec(new_name, specs.value_of(old_name), role_ == spec_file_role::user);
    specs.replace_value(old_name, "");
  }

  void read_entry() {
    const auto expect = [&](bool sound) {
      if (!sound) diagnostics_.fatal_error("specs file malformed after %ld characters", offset_of(rest_));
    };
    // Stopping at a newline as well makes a line without a colon fail here instead of swallowing
    // the next one. A name made of blanks is trimmed to nothing, as npos + 1 is 0.
    std::string_view name = take_until(rest_, ":\n");
    name = name.substr(0, name.find_last_not_of(" \t") + 1);
    expect(take(rest_, ":"));
    skip_space(before::value);
    expect(rest_.size() > 1);

    // An entry that ends the file may lack the empty line. For "a\nb\n" no "\n\n" is found, so the
    // value is cut at 3 and becomes "a\nb", just as it would be with an empty line after it.
    const size_t last_line_end = rest_.size() - (rest_.ends_with('\n') ? 1 : 0);
    const std::string value =
        without_continuations_and_comments(take_count(rest_, std::min(rest_.find("\n\n"), last_line_end)));
    // An entry without a name is another way to write the link command. Other names with a star
    // are specs, and the rest describe compilers.
    if (name.empty() || name == "*link_command")
      state_.specs.link_command_spec = value;
    else if (take(name, "*"))
      state_.specs.set_spec(name, value, role_ == spec_file_role::user);
    else
      state_.specs.compilers.push_back({std::string(name), value});
  }

  driver_state &state_;
  diagnostic_context &diagnostics_;
  const std::string filename_;
  const spec_file_role role_;
  const spec_file_reader *const includer_;
  std::pair<dev_t, ino_t> identity_;
  // Owns the characters that rest_ and the names cut from it point into, so it must not change
  // once reading has begun.
  std::string text_;
  std::string_view rest_;
};

} // namespace

void read_specs(driver_state &state, const std::string &filename, spec_file_role role) {
  spec_file_reader(state, filename, role, nullptr).read();
}

} // namespace pelk
