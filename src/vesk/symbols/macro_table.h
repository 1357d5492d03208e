// Macro tables: the preprocessor macros of one compilation unit, with the tree of files it included and the span of
// source text in which each definition is in force, in the order of the preprocessed text (an included file's lines
// come after its #include line and before the next line of the file that included it). One more table holds the
// macros that the user defines.
#pragma once

#include "libquarn/objalloc.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class bcache;
struct macro_table;

enum macro_kind : unsigned { macro_object_like = 0, macro_function_like = 1 };
/// What an object-like macro's `argc` holds: ordinary, or one whose replacement is made at each lookup.
enum macro_special_kind : int { macro_ordinary = 0, macro_FILE = 1, macro_LINE = 2 };

/// One occurrence of a file in the inclusion tree.
struct macro_source_file {
  macro_table *table = nullptr;
  std::string_view filename;
  /// The file whose #include brought this one in, and that line; null for the main file.
  macro_source_file *included_by = nullptr;
  int included_at_line = 0;
  /// The files this one included, in increasing order of their lines.
  std::vector<macro_source_file *> includes;
};

struct macro_definition {
  macro_table *table = nullptr;
  macro_kind kind = macro_object_like;
  /// The parameter count of a function-like macro; the special kind of an object-like one.
  int argc = 0;
  /// The parameter names; the last may be "..." or end in "..." for a variadic macro.
  std::vector<std::string_view> argv;
  std::string_view replacement;
};

/// Called with the name, the definition, and the file and line where it was made.
using macro_callback_fn =
    std::function<void(std::string_view name, const macro_definition &definition, macro_source_file *file, int line)>;

/// The scope of one definition: where it starts, and where an #undef ended it (a null end file: the unit's end).
struct macro_key {
  macro_table *table;
  std::string_view name;
  macro_source_file *start_file;
  int start_line;
  macro_source_file *end_file;
  int end_line;
};

struct macro_key_order {
  bool operator()(const macro_key *a, const macro_key *b) const;
};

struct macro_table {
  /// Texts are shared through `bcache` when it is given, else kept by the table.
  bcache *cache = nullptr;
  std::string comp_dir;
  bool has_comp_dir = false;
  /// Made on an object file's arena: redefinitions then always complain.
  bool on_arena = false;
  bool redef_ok = false;
  macro_source_file *main_source = nullptr;
  std::map<const macro_key *, macro_definition *, macro_key_order> definitions;

  std::deque<macro_source_file> files;
  std::deque<macro_key> keys;
  std::deque<macro_definition> definition_store;
  std::deque<std::string> texts;

  std::string_view store(std::string_view text);
};

/// A new empty table. `on_arena` says that it belongs to an object file, whose byte cache `cache` may be.
std::unique_ptr<macro_table> new_macro_table(bool on_arena, bcache *cache, const char *comp_dir);
/// A table of a compilation unit, which the object file's arena owns and frees with it.
macro_table *new_macro_table(objalloc &arena, bcache *cache, const char *comp_dir);

macro_source_file *macro_set_main(macro_table &table, std::string_view filename);
macro_source_file *macro_main(macro_table &table);
void macro_allow_redefinitions(macro_table &table);

/// Records that SOURCE included NAME at LINE; a second inclusion at a taken line moves to the next free one.
macro_source_file *macro_include(macro_source_file *source, int line, std::string_view name);
/// The occurrence of NAME of least inclusion depth in the subtree of FILE.
macro_source_file *macro_lookup_inclusion(macro_source_file *file, std::string_view name);

void macro_define_object(macro_source_file *file, int line, std::string_view name, std::string_view replacement);
void macro_define_function(macro_source_file *file, int line, std::string_view name,
                           const std::vector<std::string_view> &parameters, std::string_view replacement);
/// Defines "__FILE__" and "__LINE__" in the main file, before every line.
void macro_define_special(macro_table &table);
void macro_undef(macro_source_file *file, int line, std::string_view name);

/// The definition in force at FILE:LINE, or null. A special macro's replacement is valid until the next lookup.
const macro_definition *macro_lookup_definition(macro_source_file *file, int line, std::string_view name);
/// Where the definition in force there was made, and its line; null when none is in force.
macro_source_file *macro_definition_location(macro_source_file *file, int line, std::string_view name,
                                             int *definition_line);

/// Every definition, by name and then by position.
void macro_for_each(macro_table &table, const macro_callback_fn &callback);
/// Every definition that starts before FILE:LINE and is still in force at it.
void macro_for_each_in_scope(macro_source_file *file, int line, const macro_callback_fn &callback);

/// The file's name, under the compilation directory when it is relative and the table has one.
std::string macro_source_fullname(const macro_source_file *file);

} // namespace vesk
