// The function that holds a line: how far a function reaches in the source, and whether the compiler made it.
#include "libquarn/file_name.h"
#include "vesk/symbols/c_source_scanner.h"
#include "vesk/symbols/linespec_lines_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol_lookup.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace vesk {

/// Where the function of block `b` is declared, when that is in `file`: an inlined copy stands for the function it
/// copies.
const symbol *declared_in(const block *b, const symtab &file) {
  if (b->function == nullptr) return nullptr;
  const symbol *declared = b->function->is_inlined ? declared_function(*b->function) : b->function;
  if (declared == nullptr || declared->symtab == nullptr) return nullptr;
  return filename_cmp(declared->symtab->filename, file.filename) == 0 ? declared : nullptr;
}

/// Whether `a` and `b` are one definition in the source: the same function, or two instances of one template.
bool same_definition(const symbol *a, const symbol *b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr || a->line != b->line || a->symtab != b->symtab) return false;
  const auto base = [](const symbol &f) {
    const std::string_view name = symbol_natural_name(f);
    return name.substr(0, name.find_first_of("<("));
  };
  return base(*a) == base(*b) && symbol_natural_name(*a).find('<') != std::string_view::npos;
}

/// Where the function whose source holds the code of `at` is declared: for a call, the caller; for a row, the
/// innermost function declared in the row's file.
const symbol *function_holding(const line_address &at) {
  if (at.sal.symtab == nullptr) return nullptr;
  const block *from = at.call != nullptr ? at.call->superblock : block_for_pc_sect(at.sal.pc, at.sal.section);
  for (const block *b = from; b != nullptr; b = b->superblock)
    if (const symbol *declared = declared_in(b, *at.sal.symtab)) return declared;
  return nullptr;
}

/// Whether `line` lies inside a function of the file of `files`: from the line where the function is declared to
/// the closing brace of its body in the source, or the last line of its code in the file (its own rows and those of
/// its inlined copies) where that is later. A line between two functions, such as a blank or comment line or the
/// return type written above the name, lies in none, whether or not the brace before it has code. Without the
/// source, a function reaches to the line after its last row, which holds the brace where the brace has no row; and
/// the copies of a function that has no body of its own often have rows for only some of its lines, none for its
/// last statement or its brace, so such a function reaches up to the next function of the file. A function that the
/// debug information does not place is found in the source. How far the function reaches: no bound for one the debug
/// information places, the line of the closing brace for one found in the source; nothing outside every function.
std::optional<int> line_inside_function(const std::vector<symtab *> &files, int line) {
  struct extent {
    int last = 0;
    bool own_body = false;
  };
  std::unordered_map<const symbol *, extent> extents;
  std::set<int> declared_lines;
  // Each file is read once.
  std::unordered_map<symtab *, std::optional<std::string>> texts;
  const auto text_of = [&](symtab &s) -> const std::optional<std::string> & {
    auto [text, added] = texts.try_emplace(&s);
    if (added) text->second = source_file_text(s);
    return text->second;
  };
  // A function that the compiler made holds none of the file's lines, though its code has the rows of the lines it
  // was made for: the one that builds the file's objects at start-up is declared at no line, and a class's own
  // constructor, which gives the members their values as their declarations write them, where the class's body opens.
  std::unordered_map<const symbol *, bool> made;
  const auto placed_in_source = [&](const block *b, const symtab &s) -> const symbol * {
    const symbol *declared = b != nullptr ? declared_in(b, s) : nullptr;
    if (declared == nullptr || declared->line <= 0) return nullptr;
    auto [known, added] = made.try_emplace(declared, false);
    if (added && declared->symtab != nullptr)
      if (const std::optional<std::string> &text = text_of(*declared->symtab))
        known->second = class_body_opens_at(*text, declared->line);
    return known->second ? nullptr : declared;
  };
  for (const symtab *s : files) {
    if (s == nullptr || s->linetable == nullptr || s->blockvector == nullptr) continue;
    for (const block *b : s->blockvector->blocks)
      if (const symbol *declared = placed_in_source(b, *s)) declared_lines.insert(declared->line);
    for (const linetable_entry &row : s->linetable->items) {
      if (row.line <= 0) continue;
      const block *b = function_block_of(block_for_pc(row.pc));
      const symbol *declared = placed_in_source(b, *s);
      if (declared == nullptr || declared->line > line) continue;
      extent &e = extents[declared];
      e.last = std::max(e.last, row.line);
      e.own_body |= !b->function->is_inlined;
    }
  }
  const bool in_known = std::ranges::any_of(extents, [&](const auto &function) {
    const auto &[declared, e] = function;
    if (line <= e.last) return true;
    if (declared->symtab != nullptr)
      if (const std::optional<std::string> &text = text_of(*declared->symtab))
        if (const std::optional<int> brace = closing_brace_line(*text, declared->line)) return line <= *brace;
    const auto next = declared_lines.upper_bound(declared->line);
    const int end = e.own_body || next == declared_lines.end() ? e.last + 1 : std::max(e.last, *next - 1);
    return line <= end;
  });
  if (in_known) return std::numeric_limits<int>::max();
  // A function that the compiler removed entirely, inlined everywhere and folded away, leaves nothing in the debug
  // information that places it, and neither does a member whose copies name no declaration in the file; the source
  // still shows the line inside its definition, and where the definition ends.
  for (symtab *s : files)
    if (s != nullptr)
      if (const std::optional<std::string> &text = text_of(*s))
        if (const std::optional<int> end = function_definition_end(*text, line)) return end;
  return std::nullopt;
}

namespace {

/// Whether the debug information of `file` keeps something of the function that its source defines from line `first`
/// to line `last`: a block of its own code or of an inlined copy declared there.
bool kept_function(const symtab &file, int first, int last) {
  return std::ranges::any_of(file.blockvector->blocks, [&](const block *b) {
    const symbol *declared = declared_in(b, file);
    return declared != nullptr && declared->line >= first && declared->line <= last;
  });
}

/// The lines of `text` outside lines `first` to `last`, the definition of a function from the line of its name to its
/// closing brace, that name the function: where the last word before the first `(` of its first line (`sq` of
/// `static inline int sq(int x)`, the member's own name of `Dev::Dev(int v)`) stands as a word outside comments and
/// literals (a call, a declaration, a pointer taken). None where that line names nothing before a `(`, or where the
/// text cannot be read to its end.
std::optional<std::vector<int>> lines_naming_function(std::string_view text, int first, int last) {
  std::string_view in = text, name, word;
  int at_line = 1;
  std::vector<std::pair<int, std::string_view>> words;
  for (;;) {
    const size_t from = text.size() - in.size();
    if (skip_c_space(in) != c_scan_fault::none) return std::nullopt;
    at_line += int(std::ranges::count(text.substr(from, text.size() - in.size() - from), '\n'));
    const std::optional<c_token> t = next_c_token(in);
    if (!t) break;
    if (at_line == first && name.empty()) {
      if (t->text == "(") name = word.empty() ? std::string_view("(") : word;
      word = t->kind == c_token_kind::identifier ? t->text : std::string_view{};
    }
    if (t->kind == c_token_kind::identifier && (at_line < first || at_line > last))
      words.emplace_back(at_line, t->text);
    at_line += int(std::ranges::count(t->text, '\n'));
  }
  if (name.empty() || name == "(" || name == "operator") return std::nullopt;
  std::vector<int> naming;
  for (const auto &[l, w] : words)
    if (w == name && (naming.empty() || naming.back() != l)) naming.push_back(l);
  return naming;
}

/// Whether the compiler made the function that the source `text` of `file` defines from line `first` to line `last`:
/// the debug information keeps some of it, or a function that the compiler made calls it (names it in its body), so
/// that its code went into that caller's, or the file names it outside every function's body (an object's
/// initialiser, a table of pointers, a class of that name). A helper that nothing names was never made, optimised or
/// not, and neither is one that only such helpers call. `depth` bounds how far the callers are followed.
bool function_made(const symtab &file, std::string_view text, int first, int last, int depth) {
  if (kept_function(file, first, last)) return true;
  const std::optional<std::vector<int>> naming = lines_naming_function(text, first, last);
  // Without a name to look for, the function is taken as made.
  if (!naming || depth == 0) return true;
  return std::ranges::any_of(*naming, [&](int named) {
    const std::optional<std::pair<int, int>> caller = function_definition_lines(text, named);
    return !caller || function_made(file, text, caller->first, caller->second, depth - 1);
  });
}

/// Whether the source of `file` defines a function wholly between lines `line` and `next` that the compiler made but
/// kept nothing of, neither code of its own nor an inlined copy: it folded the function's work into its callers' code.
bool lost_function_between(symtab &file, int line, int next) {
  if (next <= line + 1 || file.blockvector == nullptr) return false;
  const std::optional<std::string> text = source_file_text(file);
  if (!text) return false;
  for (int l = line + 1; l < next; ++l) {
    const std::optional<std::pair<int, int>> definition = function_definition_lines(*text, l);
    if (!definition || definition->first <= line) continue;
    if (definition->second >= next) return false;
    const auto [first, last] = *definition;
    if (!kept_function(file, first, last) && function_made(file, *text, first, last, 8)) return true;
    l = last;
  }
  return false;
}

} // namespace

/// A line without code inside a function moves on to a later line's code only within that function: the code of a
/// function declared after the line, such as the next one in the file, is not the line's. A line before every
/// function, or between two, moves on to the next function's code; where the compiler made that function but left
/// nothing of it (inlined everywhere, its work merged into its callers' lines), the line has no code: the later code
/// is another function's. A function that was never made, which nothing calls, is passed over as the compiler did.
void keep_own_function(std::vector<line_address> &found, const std::vector<symtab *> &files, int line) {
  const auto moved_on = [&](const line_address &at) { return at.sal.line != line; };
  if (std::ranges::none_of(found, moved_on)) return;
  const std::optional<int> reach = line_inside_function(files, line);
  if (!reach) {
    std::erase_if(found, [&](const line_address &at) {
      return moved_on(at) && at.sal.symtab != nullptr && lost_function_between(*at.sal.symtab, line, at.sal.line);
    });
    return;
  }
  std::erase_if(found, [&](const line_address &at) {
    if (!moved_on(at)) return false;
    // Of a function known only from the source, the lines up to its closing brace.
    if (*reach != std::numeric_limits<int>::max()) return at.sal.line > *reach;
    const symbol *holder = function_holding(at);
    return holder != nullptr && holder->line > line;
  });
}

void drop_rows_inside_later_copies(std::vector<line_address> &found, std::vector<const block *> &blocks,
                                   const std::vector<symtab *> &files, int line) {
  const auto inside_later_copy = [&](size_t i) {
    const line_address &at = found[i];
    if (at.sal.line == line || at.call != nullptr || at.sal.symtab == nullptr) return false;
    set_current_program_space(at.sal.pspace);
    const block *copy = function_block_of(block_for_pc_sect(at.sal.pc, at.sal.section));
    if (copy == nullptr || !block_inlined_p(copy) || block_called_on_line(copy, at.sal.symtab, at.sal.line))
      return false;
    const symbol *declared = declared_in(copy, *at.sal.symtab);
    return declared != nullptr && declared->line > line;
  };
  std::vector<bool> inside(found.size());
  for (size_t i = 0; i < found.size(); ++i) inside[i] = inside_later_copy(i);
  if (std::ranges::find(inside, true) == inside.end() || std::ranges::find(inside, false) == inside.end()) return;
  if (line_inside_function(files, line) != std::numeric_limits<int>::max()) return;
  keep_addresses(found, blocks, [&](size_t i) { return !inside[i]; });
}

/// The function whose definition in `text`, the source of `file`, holds `line` (from its name to its closing brace),
/// with the line of that brace: the last one declared at or before the line that reaches it.
std::optional<std::pair<const symbol *, int>> function_around(const symtab &file, std::string_view text, int line) {
  std::vector<const symbol *> declared_before;
  for (const block *b : file.blockvector->blocks)
    if (const symbol *declared = declared_in(b, file); declared != nullptr && declared->line <= line)
      declared_before.push_back(declared);
  std::ranges::sort(declared_before, std::greater{}, &symbol::line);
  const auto last = std::ranges::unique(declared_before);
  declared_before.erase(last.begin(), last.end());
  // A function defined inside another (a lambda) ends before the line that ends the other.
  for (const symbol *declared : declared_before)
    if (const std::optional<int> brace = closing_brace_line(text, declared->line); brace && line <= *brace)
      return std::pair(declared, *brace);
  return std::nullopt;
}

std::optional<line_in_function> read_line_in_function(symtab *file, int line) {
  if (file == nullptr || file->blockvector == nullptr || file->objfile == nullptr) return std::nullopt;
  std::optional<std::string> text = source_file_text(*file);
  if (!text) return std::nullopt;
  program_space *space = file->objfile->pspace;
  set_current_program_space(space);
  const std::optional<std::pair<const symbol *, int>> around = function_around(*file, *text, line);
  if (!around) return std::nullopt;
  return line_in_function{.text = std::move(*text), .space = space, .holder = around->first, .closing = around->second};
}

} // namespace vesk
