// A client of the preprocessor for the tests: files in a scratch folder, a reader for a language and options, and
// records of what the reader reported.
#pragma once

#include "libquarn/format.h"
#include "preproc/charset.h"
#include "preproc/directives.h"
#include "preproc/lexer.h"
#include "preproc/macro_expansion.h"
#include "preproc/reader.h"
#include "support/scratch_directory.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace preproc_test {

struct diagnostic {
  cpp_message_level level;
  cpp_warning_option reason;
  std::string file;
  int line;
  int column;
  std::string text;

  bool operator==(const diagnostic &) const = default;
};

/// A token as the client sees it.
struct seen_token {
  cpp_ttype type;
  std::string spelling;
  unsigned flags;
  int line;
  int column;
};

/// A table's case: a main file, what the client reads of it (the spellings, or the logical lines), and the messages
/// in order.
struct text_case {
  const char *name;
  std::string_view text;
  std::string_view expected;
  std::vector<std::string> messages = {};
  std::function<void(cpp_options &)> configure = {};
  /// The language, for the tables that do not fix one.
  c_lang lang = CLK_OSTRELC99;
};

class session {
public:
  explicit session(c_lang lang = CLK_OSTRELC99) : reader(cpp_create_reader(lang, nullptr, &maps)) {
    reader->cb.error = [this](cpp_reader *, cpp_message_level level, cpp_warning_option reason,
                              source_location location, unsigned column, std::string_view format,
                              std::span<const format_argument> arguments) {
      std::string text;
      vformat_to(text, format, arguments);
      const expanded_location place = expand(location);
      diagnostics.push_back({level, reason, relative(place.file.value_or("")), place.line,
                             column ? static_cast<int>(column) : place.column, text});
      return true;
    };
    reader->cb.file_change = [this](cpp_reader *, const line_map_ordinary *map) {
      if (!map) {
        file_changes.push_back("end");
        return;
      }
      static constexpr const char *reasons[] = {"enter", "leave", "rename", "rename", "macro"};
      file_changes.push_back(format("%s %s:%u%s", reasons[map->reason], relative(map->to_file), map->to_line,
                                    map->sysp ? format(" system %u", map->sysp) : std::string()));
    };
  }
  session(const session &) = delete;
  session &operator=(const session &) = delete;
  ~session() { cpp_destroy(reader); }

  cpp_options &options() { return reader->opts; }

  std::string write(std::string_view name, std::string_view text) const { return directory.write(name, text); }

  /// A directory of a search chain; the chain is in the order of the calls.
  void add_quote_dir(std::string_view name, uint8_t sysp = 0) { add_dir(quote_dirs, name, sysp); }
  void add_bracket_dir(std::string_view name, uint8_t sysp = 0) { add_dir(bracket_dirs, name, sysp); }

  /// Settles the options and reads the main file, given by its path.
  bool start(const std::string &path, bool builtins = false) {
    cpp_post_options(reader);
    cpp_init_iconv(reader);
    link_chains();
    if (builtins) cpp_init_builtins(reader, true);
    main_name = cpp_read_main_file(reader, path);
    return main_name.has_value();
  }
  /// Writes the main file in the scratch folder and reads it.
  bool start_text(std::string_view text, std::string_view name = "main.c", bool builtins = false) {
    return start(write(name, text), builtins);
  }

  /// Every token through the macro expander to the end; padding left out.
  std::vector<seen_token> tokens() {
    std::vector<seen_token> seen;
    for (;;) {
      source_location location = 0;
      const cpp_token *token = cpp_get_token_with_location(reader, &location);
      if (token->type == CPP_EOF) break;
      if (token->type == CPP_PADDING) continue;
      const expanded_location place = expand(location);
      seen.push_back({token->type, spelling_of(*token), token->flags, place.line, place.column});
    }
    return seen;
  }
  std::string spelling_of(const cpp_token &token) {
    std::string text(cpp_token_len(token) + 1, '\0');
    auto *start = reinterpret_cast<unsigned char *>(text.data());
    text.resize(static_cast<size_t>(cpp_spell_token(reader, token, start, false) - start));
    return text;
  }
  /// The spellings of the tokens, separated by blanks.
  std::string spellings() {
    std::string out;
    for (const seen_token &token : tokens()) out += (out.empty() ? "" : " ") + token.spelling;
    return out;
  }

  /// The texts of the diagnostics, in order.
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const diagnostic &d : diagnostics) texts.push_back(d.text);
    return texts;
  }

  /// The scratch folder, without a final "/".
  std::string folder() const {
    std::string path = directory / "";
    path.pop_back();
    return path;
  }
  /// A path in the scratch folder without the folder.
  std::string relative(std::string_view path) const {
    const std::string prefix = directory / "";
    if (path.starts_with(prefix)) path.remove_prefix(prefix.size());
    return std::string(path);
  }

  expanded_location expand(source_location location) const {
    if (is_reserved_location(location)) return {};
    const auto [resolved, map] = maps.linemap_resolve_location(location, LRK_SPELLING_LOCATION);
    return map ? maps.linemap_expand_location(map, resolved) : expanded_location{};
  }

  scratch_directory directory;
  line_maps maps;
  cpp_reader *reader;
  std::optional<std::string_view> main_name;
  std::vector<diagnostic> diagnostics;
  std::vector<std::string> file_changes;

private:
  void add_dir(std::deque<cpp_dir> &chain, std::string_view name, uint8_t sysp) {
    names.emplace_back(name);
    cpp_dir &dir = chain.emplace_back();
    dir.name = names.back();
    dir.sysp = sysp;
  }
  void link_chains() {
    std::vector<cpp_dir *> all;
    for (cpp_dir &dir : quote_dirs) all.push_back(&dir);
    for (cpp_dir &dir : bracket_dirs) all.push_back(&dir);
    for (size_t i = 0; i + 1 < all.size(); ++i) all[i]->next = all[i + 1];
    cpp_dir *quote = all.empty() ? nullptr : all.front();
    cpp_dir *bracket = bracket_dirs.empty() ? nullptr : &bracket_dirs.front();
    cpp_set_include_chains(reader, quote, bracket, false);
  }

  std::deque<std::string> names;
  std::deque<cpp_dir> quote_dirs, bracket_dirs;
};

} // namespace preproc_test
