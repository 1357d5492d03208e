// The listing: source lines beside the bytes that they gave.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/expr/expression.h"
#include "sorna/listing/listed_file.h"

#include <deque>
#include <map>
#include <optional>
#include <string>

namespace sorna {

struct fragment;

pseudo_table listing_directives();

/// What a line asks of the listing itself.
enum edict_enum {
  EDICT_NONE,
  EDICT_SBTTL,
  EDICT_TITLE,
  EDICT_NOLIST,
  EDICT_LIST,
  EDICT_NOLIST_NEXT,
  EDICT_LIST_THIS,
  EDICT_EJECT
};

/// A source line. The fragments that were begun while it was read point to it.
struct listing_line {
  /// The first of those fragments.
  const fragment *frag;
  listed_file *file;
  unsigned line;
  /// The text, when it cannot be read back from the file.
  std::optional<std::string> line_contents;
  /// The place in the high-level source that the compiler gave for it.
  listed_file *hll_file = nullptr;
  unsigned hll_line = 0;
  std::vector<std::string> messages;
  edict_enum edict = EDICT_NONE;
  std::string edict_arg;
  /// It lies in a debugging section.
  bool debugging = false;
};

struct paper_size {
  /// In lines; 0 means that there are no pages.
  unsigned height = 60;
  int width = 200;
};

enum class listing_switch { off, on, off_after_this_line, on_for_this_line };

/// The hooks are called only when the options ask for a listing.
class listing {
public:
  explicit listing(assembly &as) : as_(as) {}

  /// A file of the command line is begun.
  void listing_file(std::string_view name) { file_name_ = name; }
  /// Begins a line, unless the position is still that of the last one. Called at the start and end of each file.
  void listing_newline(std::optional<std::string> text = std::nullopt);
  /// Called before each statement, with the assembly's cursor on it and its line counted.
  void begin_statement();
  /// Attaches a message, with its kind word, to the current line.
  void listing_message(std::string_view text);

  /// These tie the current line to the high-level source.
  void listing_source_file(std::string_view name);
  void listing_source_line(unsigned line);
  /// These watch the data for the file names and line numbers of DWARF 1.
  void note_datum(const expression &value, unsigned size);
  void note_string(std::string_view text);

  /// These do nothing without a listing.
  void listing_list(listing_switch wish);
  void set_edict(edict_enum edict, std::string_view argument = {});

  void listing_print();

  paper_size paper;

private:
  listed_file &file_named(std::string_view name);

  assembly &as_;
  std::string_view file_name_;
  std::deque<listing_line> lines_;
  std::map<std::string, listed_file, std::less<>> files_;

  /// A line number of DWARF 1 that waits for its column.
  std::optional<unsigned> dwarf_line_;
  /// How many data of the start of a DWARF 1 compilation unit have just been seen.
  size_t dwarf_unit_progress_ = 0;
};

} // namespace sorna
