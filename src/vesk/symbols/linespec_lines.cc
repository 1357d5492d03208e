// The places of a line: its rows and the inlined copies it calls in each file, where control enters that code once a
// pass in each function body, or the later line with code that a line without code runs on to; and for a listing, the
// line in each file.
#include "libquarn/file_name.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/c_source_scanner.h"
#include "vesk/symbols/code_entries.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/linespec_internal.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/source_statements.h"
#include "vesk/symbols/symbol_lookup.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace vesk {

namespace {

/// With no file named, the lines are those of the default source file, made current first; true when so.
bool use_default_file(linespec_state &state, linespec &ls) {
  if (ls.file_symtabs.size() != 1 || ls.file_symtabs.front() != nullptr) return false;
  set_current_program_space(state.search.pspace);
  set_default_source_symtab_and_line();
  if (state.default_symtab == nullptr) {
    const symtab_and_line cursal = get_current_source_symtab_and_line();
    state.default_symtab = cursal.symtab;
    state.default_line = cursal.line;
  }
  ls.file_symtabs = collect_symtabs_from_filename(symtab_to_fullname(*state.default_symtab));
  return true;
}

/// The line that the offset names: "+" and "-" alone are 5 lines on and 15 back, and count from the default line
/// when no file is named.
int line_of_offset(const linespec_state &state, const line_offset &offset, bool use_default) {
  int line = offset.offset;
  switch (offset.sign) {
  case LINE_OFFSET_PLUS:
    if (line == 0) line = 5;
    if (use_default) line = int(std::min<long long>(static_cast<long long>(state.default_line) + line, INT_MAX));
    break;
  case LINE_OFFSET_MINUS:
    if (line == 0) line = 15;
    // The default may itself lie far before the first line, after a listing there.
    line = use_default ? int(std::max<long long>(static_cast<long long>(state.default_line) - line, INT_MIN)) : -line;
    break;
  default: break;
  }
  return line;
}

/// For a listing: the line in each file, whether or not code lies there.
void add_listed_lines(linespec_state &state, const linespec &ls, int line, symtabs_and_lines &values) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr) continue;
    set_current_program_space(s->objfile ? s->objfile->pspace : current_program_space());
    int index = 0;
    bool exact = false;
    symtab *found = find_line_symtab(s, line, &index, &exact);
    symtab_and_line sal;
    sal.pspace = s->objfile ? s->objfile->pspace : current_program_space();
    sal.symtab = found != nullptr ? found : s;
    sal.line = line;
    sal.explicit_line = true;
    add_sal_to_sals(state, values, sal, {}, false);
  }
}

/// One address of a line; `call` is the block of the inlined copy whose call the line is, when the address is
/// where that copy begins.
struct line_address {
  symtab_and_line sal;
  const block *call = nullptr;
  /// The place is the transfer of the code before the line into it, where the line's first code runs again and
  /// again: a stop there shows the function about to run the line.
  bool before = false;
  /// The place is where control enters or leaves an inlined copy that has no code of the line, which runs there: one
  /// place for each pass already.
  bool placed = false;
  /// Where control comes into the line's code, where the place is the transfer before it (`before`).
  CORE_ADDR entered = 0;
};

/// The inlined copies called from `line` of the file of `s`: where each begins.
void add_inlined_calls(symtab *s, int line, program_space *space, std::vector<line_address> &found) {
  for (const block *b : blocks_called_on_line(*s, line)) {
    // The unit's other symtabs of the same file share its blocks, and a row of the line where the copy begins is
    // its call already. A row there of the line's code in another body is not, such as a lambda's inlined into the
    // copy.
    const block *body = line_body(b->superblock, s, line);
    const bool seen = std::ranges::any_of(found, [&](const line_address &other) {
      return other.sal.pspace == space &&
             (other.call == b || (other.call == nullptr && other.sal.pc == b->startaddr &&
                                  line_body(block_for_pc_sect(other.sal.pc, other.sal.section), s, line) == body));
    });
    if (seen) continue;
    line_address at;
    at.sal.pspace = space;
    at.sal.symtab = s;
    at.sal.line = line;
    at.sal.pc = b->startaddr;
    at.call = b;
    found.push_back(at);
  }
}

/// The addresses of the line in each file: its own rows, and the starts of the inlined copies that it calls, where
/// the caller is shown about to enter them; the copies are the line's code wherever its own rows lie. Else, when no
/// file has code there, the addresses of the nearest later line that has.
std::vector<line_address> find_line_addresses(const linespec &ls, int line) {
  std::vector<line_address> found;
  const linetable_entry *best = nullptr;
  const auto decode = [&](int wanted) {
    for (symtab *s : ls.file_symtabs) {
      if (s == nullptr) continue;
      program_space *space = s->objfile ? s->objfile->pspace : current_program_space();
      set_current_program_space(space);
      for (CORE_ADDR pc : find_pcs_for_symtab_line(s, wanted, &best)) {
        line_address at;
        at.sal.pspace = space;
        at.sal.symtab = s;
        at.sal.line = wanted;
        at.sal.pc = pc;
        found.push_back(at);
      }
    }
  };
  const auto add_calls = [&](int wanted) {
    for (symtab *s : ls.file_symtabs)
      if (s != nullptr) add_inlined_calls(s, wanted, s->objfile ? s->objfile->pspace : current_program_space(), found);
  };
  decode(line);
  add_calls(line);
  if (!found.empty()) return found;
  // The nearest later line with code: its rows, and the copies it calls, which may be all its code.
  int next = best != nullptr ? best->line : 0;
  for (symtab *s : ls.file_symtabs)
    if (s != nullptr)
      if (const int calling = next_line_calling(*s, line, next != 0 ? next + 1 : 0);
          calling != 0 && (next == 0 || calling < next))
        next = calling;
  if (next != 0) {
    decode(next);
    add_calls(next);
  }
  return found;
}

/// The function body in which the line's code at `at` runs: a copy that the line calls runs in the body making the
/// call, and a block nested in a body is the body's, as one line's code in a macro's braces and around them is.
const block *block_of_line_address(const line_address &at) {
  set_current_program_space(at.sal.pspace);
  const block *b = at.call != nullptr ? at.call->superblock : block_for_pc_sect(at.sal.pc, at.sal.section);
  return line_body(b, at.sal.symtab, at.sal.line);
}

/// Keeps of `found`, in order, the addresses for whose index `keep` holds, each with its block in `blocks`.
template <class Keep>
void keep_addresses(std::vector<line_address> &found, std::vector<const block *> &blocks, Keep keep) {
  size_t to = 0;
  for (size_t i = 0; i < found.size(); ++i)
    if (keep(i)) {
      found[to] = found[i];
      blocks[to++] = blocks[i];
    }
  found.resize(to);
  blocks.resize(to);
}

/// Where control enters the line's code in each body, one place for each pass, each with its body; where the code
/// cannot be mapped, the earliest of the line's addresses in the body.
std::vector<line_address> entries_in_blocks(const std::vector<line_address> &found,
                                            std::vector<const block *> &blocks) {
  std::vector<line_address> kept;
  std::vector<const block *> kept_blocks;
  std::vector<bool> taken(found.size(), false);
  for (size_t i = 0; i < found.size(); ++i) {
    if (taken[i]) continue;
    if (found[i].placed) {
      kept.push_back(found[i]);
      kept_blocks.push_back(blocks[i]);
      continue;
    }
    std::vector<size_t> group{i};
    if (blocks[i] != nullptr)
      for (size_t j = i + 1; j < found.size(); ++j)
        if (blocks[j] == blocks[i] && !found[j].placed) group.push_back(j);
    for (size_t j : group) taken[j] = true;
    std::ranges::sort(group, {}, [&](size_t j) { return found[j].sal.pc; });
    const line_address &earliest = found[group.front()];
    std::vector<code_entry> entries;
    std::shared_ptr<const function_entries> code;
    const symtab *file = earliest.sal.symtab;
    if (blocks[i] != nullptr && file != nullptr && file->objfile != nullptr) {
      set_current_program_space(earliest.sal.pspace);
      code = function_entries::at(get_objfile_arch(*file->objfile), earliest.sal.pc);
      if (code != nullptr) entries = code->line_entries(*file, earliest.sal.line, *blocks[i]);
    }
    if (entries.empty()) {
      kept.push_back(earliest);
      kept_blocks.push_back(blocks[i]);
      continue;
    }
    // A line of an inlined copy whose only code the compiler sank below the caller's loop around the calls (the
    // stores of a history kept in registers over the loop) runs there once for all the calls, where the source runs
    // it once a call: a stop there would count one call, and no place counts each, so the line has none here.
    if (block_inlined_p(blocks[i]) &&
        std::ranges::all_of(entries, [&](const code_entry &e) { return code->below_every_call(*blocks[i], e.at); }))
      continue;
    for (const code_entry &e : entries) {
      line_address at = earliest;
      at.sal.pc = e.once;
      at.sal.counts_when = e.counts_when;
      at.sal.continues_from = e.continues_from;
      at.sal.decided_at = e.decided_at;
      // Entered where a copy that the line calls begins, or before it (through the caller's code that leads only
      // into it): a stop there shows the caller.
      at.call = nullptr;
      const CORE_ADDR into = code->copy_entered_through(e.once).value_or(e.at);
      for (size_t j : group)
        if (found[j].call != nullptr && contained_in(block_for_pc(into), found[j].call)) at.call = found[j].call;
      at.before = e.once != e.at;
      at.entered = e.at;
      kept.push_back(at);
      kept_blocks.push_back(blocks[i]);
    }
  }
  blocks = std::move(kept_blocks);
  return kept;
}

/// The merged copy of an inlined function (`block_merged_copy`) that holds block `b`, or null.
const block *merged_copy_holding(const block *b) {
  for (b = function_block_of(b); b != nullptr && block_inlined_p(b); b = b->superblock)
    if (block_merged_copy(b)) return b;
  return nullptr;
}

/// A line's code in a copy that the compiler merged from several copies of an inlined function is the
/// continuation of the line's code in those copies where it is entered only from the line's own code, or where it
/// runs straight on into the line's code in the other copies, as code hoisted out of them before the branch between
/// them does: a location there would stop twice in one pass.
void drop_merged_continuations(std::vector<line_address> &kept, std::vector<const block *> &blocks) {
  if (kept.size() < 2) return;
  std::vector<bool> drop(kept.size(), false);
  for (size_t i = 0; i < kept.size(); ++i) {
    const symtab_and_line &at = kept[i].sal;
    if (kept[i].call != nullptr || merged_copy_holding(blocks[i]) == nullptr || at.symtab == nullptr ||
        at.symtab->objfile == nullptr)
      continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*at.symtab->objfile), at.pc);
    if (code == nullptr || code->code() == nullptr) continue;
    std::vector<CORE_ADDR> others;
    for (size_t j = 0; j < kept.size(); ++j)
      if (j != i && kept[j].sal.pspace == at.pspace) others.push_back(kept[j].sal.pc);
    drop[i] = code->continues_merged_line(*at.symtab, at.line, at.pc, others);
  }
  if (std::ranges::all_of(drop, std::identity())) return;
  keep_addresses(kept, blocks, [&](size_t i) { return !drop[i]; });
}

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

/// The places found of a line's code in `copy` (or in the function's own body) and of the rows it calls, in the
/// program space `space`, from which a call of the copy runs on: with `opening`, also where the places of the lines
/// found there are entered.
std::vector<CORE_ADDR> held_in_copy(const std::vector<line_address> &found, const std::vector<const block *> &blocks,
                                    const block &copy, const program_space *space, const function_entries &code,
                                    bool opening) {
  std::vector<CORE_ADDR> held;
  for (size_t i = 0; i < found.size(); ++i) {
    const line_address &at = found[i];
    if (at.sal.pspace != space || (at.call != &copy && !contained_in(block_for_pc(at.sal.pc), &copy))) continue;
    held.push_back(at.sal.pc);
    if (at.call == &copy) held.push_back(copy.startaddr);
    if (opening && !at.placed && at.call == nullptr && blocks[i] != nullptr && at.sal.symtab != nullptr)
      for (const code_entry &e : code.line_entries(*at.sal.symtab, at.sal.line, *blocks[i])) {
        held.push_back(e.at);
        held.push_back(e.once);
      }
  }
  return held;
}

/// Keeps of `found` (and its `blocks`) the places of `line` itself and those of other program spaces, and of the
/// function `holder` that ends at its closing brace, or whose last code a statement after it runs in: the code of a
/// later line, after it, is not theirs.
void keep_own_function_code(std::vector<line_address> &found, std::vector<const block *> &blocks, int line,
                            const program_space *space, const symbol *holder) {
  keep_addresses(found, blocks, [&](size_t i) {
    return found[i].placed || found[i].sal.line == line || found[i].sal.pspace != space ||
           same_definition(function_holding(found[i]), holder);
  });
}

/// Adds to `found` (and its `blocks`) the place of `line` of the file of `s` where control enters it at `e` in the
/// body `b`: a place the code entries chose, which counts as `e` does.
void add_entry_place(std::vector<line_address> &found, std::vector<const block *> &blocks, program_space *space,
                     symtab *s, int line, const code_entry &e, const block *b) {
  line_address at;
  at.sal.pspace = space;
  at.sal.symtab = s;
  at.sal.line = line;
  at.sal.pc = e.once;
  at.sal.counts_when = e.counts_when;
  at.sal.continues_from = e.continues_from;
  at.sal.decided_at = e.decided_at;
  at.placed = true;
  found.push_back(at);
  blocks.push_back(b);
}

/// The places of a line of a function in the inlined copies of it that have none of the line's code, nor of a later
/// line that the line runs on to, where the line still runs on every call (`function_entries::line_places_in_copy`):
/// its opening lines, its closing brace, and a statement after a copy's last code. The function may also have a body
/// of its own, which has the lines' rows; where that body has no row of its closing brace, the brace is where it
/// returns. Where some copy has a way out that no place stops on, the line keeps none of these places in its file, in
/// any unit that includes it.
/// With `opening_only`, only an opening line gets them.
void add_copy_places(const linespec &ls, int line, std::vector<line_address> &found, std::vector<const block *> &blocks,
                     bool opening_only = false) {
  using copy_line = function_entries::copy_line;
  // The file's copies in every unit that includes it: a way out missed in one unit's copies leaves the line none of
  // these places in the others either.
  std::vector<std::pair<CORE_ADDR, const block *>> added;
  bool missed_in_file = false;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr || s->objfile == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around) continue;
    const auto [holder, closing] = *around;
    // Not the end of a class whose members the compiler made, declared where the class is.
    if (function_definition_end(*text, line) != closing) continue;
    // The function's first test, right after the lines that run straight through from its name, runs on every call
    // as they do: in a call where the compiler decided it and kept none of its code, where the call is entered.
    const bool opening = runs_straight_through(*text, holder->line, line) ||
                         (line > holder->line && runs_straight_through(*text, holder->line, line - 1) &&
                          if_statement_begins_on_line(*text, line));
    copy_line kind = line == closing ? copy_line::closing_brace : opening ? copy_line::opening : copy_line::after_code;
    // A line before the function runs where the function's name line does, also where the next line with code
    // after it is no opening line (its first statements have none in a copy where a later one's runs first).
    int placed_line = line;
    if (opening_only && kind != copy_line::opening && holder->line > 0 && holder->line < line) {
      placed_line = holder->line;
      kind = copy_line::opening;
    }
    if (opening_only && kind != copy_line::opening) continue;
    const size_t before = found.size();
    bool missed = false;
    std::vector<std::pair<const block *, std::shared_ptr<const function_entries>>> sunk_in;
    for (const block *b : s->blockvector->blocks) {
      // The function's own body, where the compiler gave the brace no row (its return's row holds the return), is
      // left where it returns.
      if (b->function == nullptr || (kind != copy_line::closing_brace && !b->function->is_inlined) ||
          !same_definition(declared_in(b, *s), holder) || block_merged_copy(b))
        continue;
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), b->startaddr);
      if (code == nullptr || code->code() == nullptr) continue;
      // A call with none of the line's code, nor of those before it, runs the line where it is entered.
      std::vector<CORE_ADDR> held = held_in_copy(found, blocks, *b, space, *code, kind == copy_line::opening);
      // An opening line runs before every call's code, not where code of the calls sunk below their loop runs once.
      const bool sunk = kind == copy_line::opening &&
                        std::ranges::any_of(held, [&](CORE_ADDR a) { return code->sunk_below_calls(*b, a); });
      if (sunk) std::erase_if(held, [&](CORE_ADDR a) { return code->sunk_below_calls(*b, a); });
      // A statement after the code of the lines before it runs in each call that keeps none of its code, where the
      // compiler made one copy of several calls and kept the line's code in some of them only.
      const bool in_some_calls = !held.empty();
      if (kind != copy_line::opening && in_some_calls && kind != copy_line::after_code) continue;
      const std::optional<std::vector<code_entry>> places =
          code->line_places_in_copy(*b, *s, *text, placed_line, holder->line, kind, std::move(held));
      if (!places) {
        missed = missed || kind == copy_line::opening || !in_some_calls;
        continue;
      }
      if (sunk && !places->empty()) sunk_in.push_back({b, code});
      for (const code_entry &e : *places) {
        add_entry_place(found, blocks, space, s, placed_line, e, b);
        added.emplace_back(e.once, b);
      }
    }
    if (missed) {
      missed_in_file = true;
      found.resize(before);
      blocks.resize(before);
    } else {
      // The next line's code that those copies sank below their calls' loop is not the opening line's.
      keep_addresses(found, blocks, [&](size_t i) {
        return found[i].placed || found[i].sal.line == placed_line || found[i].sal.pspace != space ||
               std::ranges::none_of(
                   sunk_in, [&](const auto &in) { return in.second->sunk_below_calls(*in.first, found[i].sal.pc); });
      });
    }
    if (kind != copy_line::opening && found.size() != before)
      keep_own_function_code(found, blocks, line, space, holder);
  }
  if (missed_in_file)
    keep_addresses(found, blocks, [&](size_t i) {
      return !found[i].placed || std::ranges::find(added, std::pair{found[i].sal.pc, blocks[i]}) == added.end();
    });
}

/// Whether body `b` is, or runs inside, a function defined inside `holder`, such as a lambda: one whose qualified name
/// begins with `holder`'s, entered elsewhere than where `holder` is.
bool defined_inside(const block *b, const symbol &holder) {
  const std::string prefix = std::string(symbol_natural_name(holder)) + "::";
  const auto named_inside = [&](const symbol *f) {
    return f != nullptr && symbol_natural_name(*f).starts_with(prefix);
  };
  for (const block *in : blocks_inside_function(b))
    if (named_inside(in->function)) return true;
  // The body itself, as a lambda's own code is where the compiler kept it out of line.
  return named_inside(block_linkage_function(b));
}

/// Whether body `b` runs inside the code of `holder`: in its own body or in an inlined copy of it (of any instance of
/// the template it is one of), as a function that it calls does.
bool runs_inside(const block *b, const symbol &holder, const symtab &file) {
  if (b == nullptr) return false;
  for (const block *outer : blocks_inside_function(b))
    if (outer->function != nullptr && same_definition(declared_in(outer, file), &holder)) return true;
  return false;
}

/// The lines where the `goto`, `break` or `return` of line `line` of `text`, in the function whose lines run from
/// `first` to `closing`, sends control: the label's line, or the statement after the loop or `switch` it leaves, and
/// the lines from there that run straight on, up to a loop's heading; for a `return`, the closing brace and the other
/// `return`s, whose code the compiler may have given the function's way out. None for another statement, and where
/// the jump goes to the very next statement, where the line goes on as written.
std::optional<std::vector<int>> jump_targets(std::string_view text, int line, int first, int closing) {
  static constexpr std::string_view loops[] = {"for", "while", "do"};
  const std::string_view jump = unconditional_jump_on_line(text, line);
  std::optional<int> to;
  if (jump == "goto") to = goto_target_line(text, line, first, closing);
  if (jump == "break") to = break_target_line(text, line);
  if (jump == "return") to = closing;
  if (!to || *to <= first || *to > closing) return std::nullopt;
  // The statement after the jump, where the way that does not take it goes: a jump to it goes on as written, and
  // another `return` there is none of the jump's.
  int after = line + 1;
  while (after < closing && !statement_on_line(text, after)) ++after;
  if (after == *to && jump != "return") return std::nullopt;
  std::vector<int> lines;
  if (*to == closing) {
    for (int r = first; r < closing; ++r)
      if (r != line && r != after && return_begins_line(text, r)) lines.push_back(r);
    lines.push_back(closing);
    return lines;
  }
  // A loop's heading is no target: its code goes on inside the loop, where the way that does not jump comes back
  // to it (a `for` after a label that a `goto` in its body goes back to).
  const auto heads_loop = [&](int t) {
    return for_loop_heads_line(text, t) || while_loop_heads_line(text, t) || names_between(text, t, t, loops);
  };
  for (int t = *to; t <= closing && (t <= *to + 1 || runs_straight_through(text, *to + 1, t - 1)) && !heads_loop(t);
       ++t)
    lines.push_back(t);
  if (lines.empty()) return std::nullopt;
  return lines;
}

std::vector<std::pair<CORE_ADDR, transfer_way>> ways_returning_other(const code_map &map, std::string_view text,
                                                                     int line, int first, int closing, CORE_ADDR pc,
                                                                     std::span<const code_transfer *const> into_pc);

/// Where a `return` of no constant (`return i;`) runs where the compiler shares the function's one way out with its
/// one other `return`, of a constant, and the test before it runs on into that way out on the way that returns the
/// value (the value's load the last of the test's code): each way into the way out on which what the function
/// returns is not that constant (`ways_returning_other`), a branch there, or the last instruction that runs on into
/// it, every way to which brings the value. None for any other shape.
std::vector<code_entry> ways_into_shared_return(const function_entries &code, symtab &file, std::string_view text,
                                                int line, int first, int closing, const block &within) {
  if (unconditional_jump_on_line(text, line) != "return") return {};
  const std::vector<code_range> out = code.line_code(file, closing, within);
  if (out.size() != 1) return {};
  const code_map &map = *code.code();
  const CORE_ADDR pc = out.front().start;
  std::vector<const code_transfer *> into_pc;
  for (const code_transfer &t : map.transfers())
    if (t.target == pc) into_pc.push_back(&t);
  std::vector<code_entry> entries;
  for (const auto &[at, counts_when] : ways_returning_other(map, text, line, first, closing, pc, into_pc)) {
    const code_instruction *x = map.instruction_at(at);
    if (x == nullptr) return {};
    if (x->flow == code_flow::branch)
      entries.push_back({.at = pc, .once = at, .counts_when = counts_when});
    else if (x->flow == code_flow::on && at + map.width() == pc)
      entries.push_back({.at = pc, .once = at});
    else
      return {};
  }
  return entries;
}

/// Where a `goto`, `break` or `return` of an `if` on line `line`, whose code the compiler made the test's own branch,
/// runs in the function's own bodies that `moved_on` takes the line's addresses of (the next line's code, on the path
/// that does not take the jump, left out): where control leaves the test for the code the jump goes to, at code that
/// only that way reaches. Whether the line is such a jump, whose places those are, or none where the code it goes to is
/// entered other ways too.
template <class MovedOn, class InCopy>
bool land_jump(symtab &s, std::string_view text, int line, int first, int closing, std::vector<line_address> &found,
               std::vector<const block *> &blocks, const MovedOn &moved_on, const InCopy &in_copy) {
  const std::optional<std::vector<int>> targets = jump_targets(text, line, first, closing);
  const std::optional<int> head = targets ? if_head_line(text, line) : std::nullopt;
  if (!head || *head < first || s.objfile == nullptr) return false;
  std::vector<const block *> bodies;
  for (size_t i = 0; i < found.size(); ++i)
    if (moved_on(found[i]) && !in_copy(blocks[i]))
      if (const block *body = function_block_of(blocks[i]);
          body != nullptr && std::ranges::find(bodies, body) == bodies.end())
        bodies.push_back(body);
  if (bodies.empty()) return false;
  keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
  program_space *space = s.objfile->pspace;
  for (const block *body : bodies) {
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) continue;
    std::vector<code_entry> landings = code->jump_landings(s, *head, line - 1, *targets, *body, first, closing);
    if (landings.empty()) landings = ways_into_shared_return(*code, s, text, line, first, closing, *body);
    for (const code_entry &e : landings) {
      add_entry_place(found, blocks, space, &s, line, e, body);
      // Where the code it lands at begins a copy of a call, a stop there shows the function about to make the call.
      const block *outermost = nullptr;
      for (const block *b : blocks_inside_function(block_for_pc(e.at)))
        if (block_inlined_p(b) && code->enters_copy_at(*b, e.at)) outermost = b;
      found.back().call = outermost;
    }
  }
  return true;
}

/// Where a plain statement on line `line`, after a line whose statements run on to it, runs in the function's own
/// bodies that `moved_on` takes the line's addresses of: where control leaves the line before's code for code of no
/// line of the function that only that code leads to (past plain statements without code, which run there too).
/// Whether it has such places, which replace the next line's code.
/// Puts the places that `place(code, body)` finds in each of the function's own bodies (no inlined copy's, by
/// `in_copy`) around the addresses that `moved_on` takes in those addresses' stead, all or none: a body where it finds
/// none keeps the rule from holding. Whether it held.
template <class MovedOn, class InCopy, class Place>
bool land_in_own_bodies(symtab &s, int line, std::vector<line_address> &found, std::vector<const block *> &blocks,
                        const MovedOn &moved_on, const InCopy &in_copy, const Place &place) {
  std::vector<std::pair<const block *, std::vector<code_entry>>> landed;
  for (size_t i = 0; i < found.size(); ++i) {
    if (!moved_on(found[i]) || in_copy(blocks[i])) continue;
    const block *body = function_block_of(blocks[i]);
    if (body == nullptr || std::ranges::any_of(landed, [&](const auto &l) { return l.first == body; })) continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), body->startaddr);
    std::optional<std::vector<code_entry>> places =
        code != nullptr ? place(*code, *body) : std::optional<std::vector<code_entry>>{};
    if (!places || places->empty()) return false;
    landed.emplace_back(body, std::move(*places));
  }
  if (landed.empty()) return false;
  keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
  for (const auto &[body, places] : landed)
    for (const code_entry &e : places) add_entry_place(found, blocks, s.objfile->pspace, &s, line, e, body);
  return true;
}

template <class MovedOn, class InCopy>
bool land_after_line(symtab &s, std::string_view text, int line, int first, int closing,
                     std::vector<line_address> &found, std::vector<const block *> &blocks, const MovedOn &moved_on,
                     const InCopy &in_copy) {
  if (line - 1 <= first || s.objfile == nullptr || !runs_on_to_next_line(text, line) ||
      braceless_body_on_line(text, line) || !runs_straight_through(text, line, line))
    return false;
  return land_in_own_bodies(
      s, line, found, blocks, moved_on, in_copy, [&](const function_entries &code, const block &body) {
        std::optional<std::vector<code_entry>> places;
        // (A loop's or an `if`'s body without braces runs on to the loop or past the `if`, not always to the line.)
        for (int before = line - 1;
             before > first && runs_on_to_next_line(text, before) && !braceless_body_on_line(text, before); --before) {
          places = code.landings_after(s, before, body, first, closing);
          if (!places || !places->empty() || !runs_straight_through(text, before, before)) break;
        }
        return places;
      });
}

/// Where the `else` on line `line`, after the `}` that closes the braced body of an `if` whose last statement, on the
/// line before, runs on to it, runs in the function's own bodies that `moved_on` takes the line's addresses of: the
/// line's code is the jump past the `else` body, which runs once the body has run, where control leaves that
/// statement's code (`landings_after`), not in the `else` body that the next line's code may be. Whether it has such
/// places, which replace the next line's code.
template <class MovedOn, class InCopy>
bool land_past_if_body(symtab &s, std::string_view text, int line, int first, int closing,
                       std::vector<line_address> &found, std::vector<const block *> &blocks, const MovedOn &moved_on,
                       const InCopy &in_copy) {
  const int before = line - 1;
  if (before <= first || s.objfile == nullptr || statement_on_line(text, line) || !runs_on_to_next_line(text, before) ||
      braceless_body_on_line(text, before))
    return false;
  const std::optional<std::pair<int, int>> skipped = else_after_body(text, before);
  if (!skipped || skipped->first != line) return false;
  return land_in_own_bodies(
      s, line, found, blocks, moved_on, in_copy, [&](const function_entries &code, const block &body) {
        std::optional<std::vector<code_entry>> places = code.landings_after(s, before, body, first, closing);
        if (!places || code.code() == nullptr) return std::optional<std::vector<code_entry>>{};
        // Not code of no line that runs straight on into that statement's own rows: the rest of a call's work (its
        // result stored after the inlined call returns) is still to run there.
        const code_map &map = *code.code();
        std::erase_if(*places, [&](const code_entry &e) {
          code_place at{e.once, false};
          for (int steps = 0; steps < 4; ++steps) {
            const code_instruction *i = map.instruction_at(at.pc);
            const std::vector<code_place> after = map.places_after(at);
            if (i == nullptr || i->flow != code_flow::on || after.size() != 1) return false;
            at = after.front();
            const symtab_and_line row = find_pc_line(at.pc, false);
            if (row.pc == at.pc && row.line != 0)
              return row.line == before && row.symtab != nullptr && filename_cmp(row.symtab->filename, s.filename) == 0;
          }
          return false;
        });
        return places;
      });
}

/// The bodies of the function `holder` (its own and its inlined copies) that hold the line addresses a rule moves,
/// and the places the rule finds in them in those addresses' stead.
class holder_bodies {
public:
  holder_bodies(symtab &s, const symbol &holder) : s_(s), holder_(holder) {}

  /// The holder's body around the block `b`, or null.
  const block *body_of(const block *b) const {
    for (; b != nullptr; b = b->superblock)
      if (b->function != nullptr && same_definition(declared_in(b, s_), &holder_)) return b;
    return nullptr;
  }

  /// The bodies around the addresses that `moved_on` takes, each once, in their order.
  template <class MovedOn>
  std::vector<const block *> moved_on_bodies(const std::vector<line_address> &found,
                                             const std::vector<const block *> &blocks, const MovedOn &moved_on) const {
    std::vector<const block *> bodies;
    for (size_t i = 0; i < found.size(); ++i)
      if (moved_on(found[i]))
        if (const block *body = body_of(blocks[i]); body != nullptr && std::ranges::find(bodies, body) == bodies.end())
          bodies.push_back(body);
    return bodies;
  }

  /// Puts each body's places of `landed` for `line` in place of the addresses that `moved_on` takes in that body;
  /// whether there were any.
  template <class MovedOn>
  bool land(std::vector<line_address> &found, std::vector<const block *> &blocks, int line, const MovedOn &moved_on,
            const std::vector<std::pair<const block *, std::vector<code_entry>>> &landed) const {
    if (landed.empty()) return false;
    keep_addresses(found, blocks, [&](size_t i) {
      return !moved_on(found[i]) ||
             std::ranges::none_of(landed, [&](const auto &l) { return body_of(blocks[i]) == l.first; });
    });
    for (const auto &[body, places] : landed)
      for (const code_entry &e : places) add_entry_place(found, blocks, s_.objfile->pspace, &s_, line, e, body);
    return true;
  }

  /// Puts the places that `place(code, body)` finds in each body around the addresses that `moved_on` takes in
  /// those addresses' stead, as `land` does; whether there were any.
  template <class MovedOn, class Place>
  bool land_places(std::vector<line_address> &found, std::vector<const block *> &blocks, int line,
                   const MovedOn &moved_on, const Place &place) const {
    std::vector<std::pair<const block *, std::vector<code_entry>>> landed;
    for (const block *body : moved_on_bodies(found, blocks, moved_on)) {
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s_.objfile), body->startaddr);
      if (code == nullptr || code->code() == nullptr) continue;
      std::vector<code_entry> places = place(*code, *body);
      if (!places.empty()) landed.emplace_back(body, std::move(places));
    }
    return land(found, blocks, line, moved_on, landed);
  }

private:
  symtab &s_;
  const symbol &holder_;
};

/// The name of a copy's function without its scope and template arguments, as a call in the source writes it.
std::string_view called_name(const symbol &function) {
  std::string_view name = symbol_natural_name(function);
  if (const size_t scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
  return name.substr(0, name.find('<'));
}

/// Whether the copy `b` is of a function that a call on the lines from `from` to `to` names.
bool called_between(std::string_view text, const block &b, int from, int to) {
  if (b.function == nullptr) return false;
  const std::string_view name = called_name(*b.function);
  const std::string_view names[] = {name};
  return !name.empty() && names_between(text, from, to, names);
}

/// Where a plain statement without code at the start of an `if` body, or after such statements there, runs in the
/// bodies of the function `holder` (the line's function, whose lines run from `first` to `closing`) that `moved_on`
/// takes the line's addresses of, where the compiler merged the body's code, and that of the calls it makes, with
/// another path's (a state's `motor_on(1); enter(OPENING);` with another state's same calls, an error's count and
/// reset with another error's): where control leaves the test for that code, on the way into the body
/// (`function_entries::merged_body_landings`), or, for a test of a value for equality with a constant, where its branch
/// by that equality goes the equal way (`function_entries::equal_constant_entry`). Whether it has such places, which
/// replace the next line's code.
template <class MovedOn>
bool land_in_merged_body(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                         std::vector<line_address> &found, std::vector<const block *> &blocks,
                         const MovedOn &moved_on) {
  const int first = holder.line;
  if (s.objfile == nullptr || !plain_statement_on_line(text, line)) return false;
  const std::optional<int> head = if_head_line(text, line);
  if (!head || *head <= first || *head >= line) return false;
  // Where the `if` ends, its `else` chain with it. An `else` whose test has no code of its own may lie in the test's
  // rows, whose ways into either body are then none of the line's alone.
  const std::optional<int> braced = block_opened_on_line(text, *head);
  const std::optional<std::pair<int, int>> orelse = else_after_body(text, line);
  const int past = orelse ? orelse->second : braced ? *braced : *head + 1;
  // The statements of the body from its start to the line's last statement without code after it: the calls they
  // make are the copies that the merged code runs on into.
  int last = line;
  while (last + 1 < closing && plain_statement_on_line(text, last + 1)) ++last;
  for (int r = *head + 1; r <= last; ++r)
    if (statement_on_line(text, r) && !plain_statement_on_line(text, r)) return false;
  const auto calls = [&](const block &b) { return called_between(text, b, *head + 1, last); };
  // The constant that the test compares a value with for equality, a literal or an enumerator.
  const std::optional<std::pair<std::string_view, bool>> equals = if_test_equals(text, *head);
  const auto tested_constant = [&](const block &body) -> std::optional<long long> {
    if (!equals) return std::nullopt;
    if (const std::optional<long long> literal = literal_value(equals->first))
      return equals->second ? -*literal : *literal;
    const symbol *named = lookup_symbol(equals->first, &body, VAR_DOMAIN, nullptr);
    if (named == nullptr || named->aclass() != LOC_CONST) return std::nullopt;
    return named->ginfo.value.ivalue;
  };
  // Where statements of the body before the line keep code, the line's calls only.
  const auto own_calls = [&](const block &b) { return called_between(text, b, line, last); };
  return holder_bodies(s, holder).land_places(
      found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
        const std::vector<code_entry> none;
        // Only where the body's statements from the line on keep no code there, and the test does; where statements
        // before the line keep code (`faults++;` before the merged calls), the line runs where control leaves their
        // code for the merged code.
        bool codeless = true;
        for (int r = line; r <= last && codeless; ++r) codeless = code.line_code(s, r, body).empty();
        if (!codeless) return none;
        bool before_coded = false;
        for (int r = *head + 1; r < line && !before_coded; ++r) before_coded = !code.line_code(s, r, body).empty();
        if (before_coded)
          return code.merged_body_landings(s, *head + 1, line - 1, line - 1, body, first, closing, own_calls, true);
        // A test of a value for equality with a constant goes into the body where its branch by that equality goes
        // on the equal way, wherever the code it goes to runs on, past the `else` test too.
        if (const std::optional<long long> constant = tested_constant(body))
          if (const std::optional<code_entry> entry = code.equal_constant_entry(s, *head, *constant, body))
            return std::vector<code_entry>{*entry};
        // An `else` test without code of its own lies in the test's rows: the way into its body is known only where a
        // line of that body, or its closing brace, keeps code of its own, which that way comes to.
        if (orelse && code.line_code(s, orelse->first, body).empty()) {
          bool else_coded = false;
          for (int r = orelse->first + 1; r <= orelse->second && !else_coded; ++r)
            else_coded = !code.line_code(s, r, body).empty();
          if (!else_coded) return none;
        }
        return code.merged_body_landings(s, *head, *head, past, body, first, closing, calls);
      });
}

/// Where a statement without code at the start of a `case`, right after its label, runs in the bodies of the function
/// `holder` that `moved_on` takes the line's addresses of, where the compiler merged the case's code with another
/// path's (a lexer's `src++;` for a blank with the `else src++;` of its `default`) and tests the `switch` value against
/// each case's constant in turn: where the test for the label's constant goes into the case
/// (`function_entries::equal_constant_entry`), once each time the case runs. So does a `break;` after such statements.
/// Only a label of an integer or character constant, on a line of its own. Whether it has such places, which replace
/// the next line's code.
template <class MovedOn>
bool land_in_case(symtab &s, std::string_view text, int line, const symbol &holder, std::vector<line_address> &found,
                  std::vector<const block *> &blocks, const MovedOn &moved_on) {
  const int first = holder.line;
  if (s.objfile == nullptr ||
      !(plain_statement_on_line(text, line) || unconditional_jump_on_line(text, line) == "break"))
    return false;
  // The label, with only plain statements between.
  int label = line - 1;
  while (label > first && plain_statement_on_line(text, label)) --label;
  const std::optional<long long> constant = label > first ? case_label_constant(text, label) : std::nullopt;
  if (!constant) return false;
  // The `switch` whose block holds the label.
  static constexpr std::string_view switches[] = {"switch"};
  int head = 0;
  for (int k = label - 1; k > first && head == 0; --k)
    if (const std::optional<int> closes = block_opened_on_line(text, k); closes && *closes >= line)
      head = names_between(text, k, k, switches) ? k : -1;
  if (head <= 0) return false;
  // The cases before that fall into this one, each right after the one before it, up to one whose last statement
  // jumps: each label with the line of its first statement (a label before another label has none).
  std::vector<std::pair<long long, int>> falling;
  for (int at = label;;) {
    int prev = at - 1;
    while (prev > head && !statement_on_line(text, prev) && !case_label_constant(text, prev)) --prev;
    if (prev <= head) break;
    if (const std::optional<long long> c = case_label_constant(text, prev)) {
      falling.emplace_back(*c, at);
      at = prev;
      continue;
    }
    if (!plain_statement_on_line(text, prev) || !unconditional_jump_on_line(text, prev).empty()) break;
    int before = prev;
    while (before > head && plain_statement_on_line(text, before)) --before;
    const std::optional<long long> c = before > head ? case_label_constant(text, before) : std::nullopt;
    if (!c) break;
    falling.emplace_back(*c, before + 1);
    at = before;
  }
  return holder_bodies(s, holder).land_places(
      found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
        std::vector<code_entry> places;
        // Only where the case's statements up to the line keep no code there.
        bool codeless = true;
        for (int r = label; r <= line && codeless; ++r) codeless = code.line_code(s, r, body).empty();
        if (!codeless) return places;
        const std::optional<code_entry> entry = code.equal_constant_entry(s, head, *constant, body);
        if (!entry) return places;
        places.push_back(*entry);
        // A case that falls in, keeping no code either, runs on into the line: where the test for its constant goes
        // into it, as for its own statements (folded into a register set on that way). The cases before one that
        // keeps code, or whose test is not found, are not told.
        for (const auto &[c, from] : falling) {
          bool coded = false;
          for (int r = from; r < label && !coded; ++r) coded = !code.line_code(s, r, body).empty();
          const std::optional<code_entry> in = coded ? std::nullopt : code.equal_constant_entry(s, head, c, body);
          if (!in) break;
          if (std::ranges::find(places, *in) == places.end()) places.push_back(*in);
        }
        return places;
      });
}

/// Where a plain statement without code in an `if` body without `else`, or a braced body's closing brace, runs in the
/// bodies of the function `holder` that `moved_on` takes the line's addresses of, where none of the body's statements
/// keeps code: where the test's branch, taken where the test holds, lands on code that only it reaches, which the
/// compiler gave the row of the line after the body or none (`neg = 1;` folded into `mov 1, %i3` at the join), not the
/// other way to the join, past the body (`function_entries::body_at_test_target`). The closing brace of a body whose
/// statements keep code runs where that code runs on into the join, not at the join, which the test's way past the
/// body reaches too. A statement right after an `if` whose body, without braces, is a jump inside the function (`if
/// (len > 8) goto resync;` before a `default`'s `break;`) runs where the test fails, as the body of the opposite test
/// would. Whether it has such places, which replace the next line's code.
template <class MovedOn>
bool land_at_test_target(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                         std::vector<line_address> &found, std::vector<const block *> &blocks,
                         const MovedOn &moved_on) {
  const int first = holder.line;
  if (s.objfile == nullptr) return false;
  const holder_bodies bodies(s, holder);
  // (A `return` there leaves an inlined copy by ways that the compiler may share with the copy's other returns, and the
  // way on past its test need not be the statement's only way in.)
  const auto jumps_within = [](std::string_view jump) {
    return jump == "goto" || jump == "break" || jump == "continue";
  };
  if (line - 2 > first && statement_on_line(text, line) &&
      (plain_statement_on_line(text, line) || !unconditional_jump_on_line(text, line).empty()) &&
      braceless_body_on_line(text, line - 1) && if_head_line(text, line - 1) == line - 2 &&
      jumps_within(unconditional_jump_on_line(text, line - 1)) && !else_after_body(text, line - 1) &&
      !braceless_body_on_line(text, line - 2) && line_in_block_of(text, line - 2, line)) {
    const std::optional<bool> unequal = if_test_holds_when_unequal(text, line - 2),
                              greater = if_test_holds_when_greater(text, line - 2);
    const test_sense opposite{unequal ? std::optional<bool>(!*unequal) : std::nullopt,
                              greater ? std::optional<bool>(!*greater) : std::nullopt};
    return bodies.land_places(found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
      return code.body_at_test_target(s, line - 2, body, opposite);
    });
  }
  if (else_after_body(text, line)) return false;
  const std::optional<int> head = if_head_line(text, line);
  if (!head || *head <= first || *head >= line) return false;
  // The body's lines: the braced block the head opens, or the one statement after the head.
  const std::optional<int> braced = block_opened_on_line(text, *head);
  if (braced ? *braced >= closing : !braceless_body_on_line(text, line) || *head != line - 1) return false;
  const int last = braced ? *braced - 1 : line;
  // A statement of the body, or the brace that closes it, alone on its line.
  if (!plain_statement_on_line(text, line) && (line != braced || statement_on_line(text, line))) return false;
  // Nor a body that makes calls: where the compiler merged them with another path's, control comes into the body
  // through that code (`land_in_merged_body`).
  if (call_written_in(text, *head + 1, last)) return false;
  for (int r = *head + 1; r <= last; ++r)
    if (statement_on_line(text, r) && !plain_statement_on_line(text, r)) return false;
  const test_sense sense{if_test_holds_when_unequal(text, *head), if_test_holds_when_greater(text, *head)};
  return bodies.land_places(found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
    std::vector<code_entry> places;
    bool coded = false;
    for (int r = *head + 1; r <= last && !coded; ++r) coded = !code.line_code(s, r, body).empty();
    if (!coded) return code.body_at_test_target(s, *head, body, sense);
    // The closing brace after the body's code: where that code runs on into each of the next line's places.
    if (line != braced) return places;
    for (size_t i = 0; i < found.size(); ++i)
      if (moved_on(found[i]) && bodies.body_of(blocks[i]) == &body) {
        const std::optional<std::vector<code_entry>> e = code.body_left_for(s, *head, last, body, found[i].sal.pc);
        if (!e) return std::vector<code_entry>{};
        places.insert(places.end(), e->begin(), e->end());
      }
    return places;
  });
}

/// Drops the addresses that `moved_on` takes, in the function's own bodies, of a `break` after a plain statement of its
/// block that calls the function itself, where the compiler made that call a jump back to the function's start
/// (`function_entries::line_runs_on_to`): the `break` runs where the call returns, with every other way out, and has no
/// place there. Whether it dropped any.
template <class MovedOn>
bool drop_after_call_made_jump(symtab &s, std::string_view text, int line, const symbol &holder,
                               std::vector<line_address> &found, std::vector<const block *> &blocks,
                               const MovedOn &moved_on) {
  // The function's name as a call writes it: without its scope, template arguments and parameters.
  std::string_view name = symbol_natural_name(holder);
  name = name.substr(0, name.find('('));
  if (const size_t scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
  const std::string_view names[] = {name.substr(0, name.find('<'))};
  if (s.objfile == nullptr || unconditional_jump_on_line(text, line) != "break" || line - 1 <= holder.line ||
      !plain_statement_on_line(text, line - 1) || names[0].empty() || !names_between(text, line - 1, line - 1, names) ||
      !line_in_block_of(text, line - 1, line))
    return false;
  bool dropped = false;
  keep_addresses(found, blocks, [&](size_t i) {
    const block *body = moved_on(found[i]) ? function_block_of(blocks[i]) : nullptr;
    if (body == nullptr || block_inlined_p(body)) return true;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) return true;
    // The call may keep no code of its own where the compiler laid out the function's work again in its stead: the
    // statement before it, which runs on into it, goes back there.
    int from = line - 1;
    if (code->line_code(s, from, *body).empty() && from - 1 > holder.line && plain_statement_on_line(text, from - 1) &&
        line_in_block_of(text, from - 1, line))
      --from;
    if (code->line_code(s, from, *body).empty() || code->line_runs_on_to(s, from, *body, found[i].sal.pc)) return true;
    dropped = true;
    return false;
  });
  return dropped;
}

/// Where a plain statement without code whose call's inlined copy the compiler merged with another call's (two
/// handlers' `set_int(&sp[-1], ...);` in one copy of no call line) runs in the bodies of the function `holder` (whose
/// lines run from `first` to `closing`) that `moved_on` takes the line's addresses of: where control leaves the code
/// of the statements before it in its block for the merged copy (`function_entries::merged_body_landings`), not at the
/// other call's code that the next line with code may be. Whether it has such places, which replace those addresses.
template <class MovedOn>
bool land_in_merged_call(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                         std::vector<line_address> &found, std::vector<const block *> &blocks,
                         const MovedOn &moved_on) {
  const int first = holder.line;
  // (An `if` body has its own rule, above.)
  if (s.objfile == nullptr || !plain_statement_on_line(text, line) || if_head_line(text, line)) return false;
  // The block that holds the line, inside the function's own: its statements before the line lead to it.
  int open = 0;
  for (int k = line - 1; k > first && open == 0; --k)
    if (const std::optional<int> closes = block_opened_on_line(text, k); closes && *closes >= line)
      open = *closes < closing ? k : -1;
  if (open <= 0 || open + 1 >= line) return false;
  const auto calls = [&](const block &b) { return block_merged_copy(&b) && called_between(text, b, line, line); };
  return holder_bodies(s, holder).land_places(
      found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
        if (!code.line_code(s, line, body).empty() || code.line_code(s, line - 1, body).empty())
          return std::vector<code_entry>{};
        return code.merged_body_landings(s, open + 1, line - 1, line - 1, body, first, closing, calls, true);
      });
}

/// Where an `if` test without code after a call line whose code is all an inlined copy of the call runs in the
/// bodies of the function `holder` (whose lines run from `first` to `closing`) that `moved_on` takes the line's
/// addresses of, where the compiler merged the statement's test into the copy's own (`e = find_slot(t, key);`, then
/// `if (!e) return;` and `if (!e->used) {`, decided by the search's own tests): where control leaves the copy for
/// good, on the ways that go on to the line's code or past it, not to where a jump between the two lines goes.
/// Only `if` tests and their jumps may lie between. Whether it has such places, which replace the next line's code.
template <class MovedOn>
bool land_after_copy(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                     std::vector<line_address> &found, std::vector<const block *> &blocks, const MovedOn &moved_on) {
  const int first = holder.line;
  if (s.objfile == nullptr || !if_statement_begins_on_line(text, line)) return false;
  const holder_bodies holders(s, holder);
  return holders.land_places(found, blocks, line, moved_on, [&](const function_entries &code, const block &body) {
    const std::vector<code_entry> none;
    int call = line - 1;
    while (call > first && code.line_code(s, call, body).empty()) --call;
    if (call <= first || !plain_statement_on_line(text, call)) return none;
    // The lines between, each an `if` test without code or a jump: the jumps' targets are where the line does not go.
    std::vector<int> avoid;
    for (int r = call + 1; r < line; ++r) {
      if (!statement_on_line(text, r)) continue;
      if (!jump_on_line(text, r)) {
        if (!if_statement_begins_on_line(text, r)) return none;
        continue;
      }
      const std::optional<std::vector<int>> targets = jump_targets(text, r, first, closing);
      if (!targets) return none;
      avoid.insert(avoid.end(), targets->begin(), targets->end());
    }
    // The call line's code is all one copy of its call.
    std::vector<const block *> copies;
    for (const block *b : blocks_called_on_line(s, call))
      if (holders.body_of(b->superblock) == &body) copies.push_back(b);
    if (copies.size() != 1) return none;
    const block *copy = copies.front();
    const std::vector<code_range> own = code.copy_code(*copy);
    const std::vector<code_range> all = code.line_code(s, call, body);
    if (std::ranges::any_of(all, [&](const code_range &r) {
          return std::ranges::none_of(own, [&](const code_range &o) { return o.start <= r.start && r.end <= o.end; });
        }))
      return none;
    return code
        .exits_onto_lines(*copy, s, first, closing,
                          [&](int to) { return to >= line && std::ranges::find(avoid, to) == avoid.end(); })
        .value_or(none);
  });
}

/// Where a `break` on `line`, after a call whose inlined copy is all the code of the line before, runs in the bodies of
/// the function `holder` where the compiler merged the `break`s of several such cases into one tail (the code that
/// several cases' calls of the same function share, jumping to the end of the `switch`), whether it gave the tail the
/// line's row or another such `break`'s: where that copy is left on to the tail, on each of its ways out. The tail's
/// code runs on the other cases' paths too, where the line does not run. A way out that cannot be followed there
/// leaves the line no place in that body. Whether it has such places or none, which replace the line's own.
bool land_on_merged_tail(symtab &s, std::string_view text, int line, const symbol &holder, int closing,
                         std::vector<line_address> &found, std::vector<const block *> &blocks) {
  const int call = line - 1;
  if (s.objfile == nullptr || unconditional_jump_on_line(text, line) != "break" || call <= holder.line ||
      !plain_statement_on_line(text, call) || line >= closing)
    return false;
  const holder_bodies holders(s, holder);
  // The copy of each body whose call line's code is all of it.
  std::vector<std::pair<const block *, const block *>> copies;
  for (const block *b : blocks_called_on_line(s, call)) {
    const block *body = holders.body_of(b->superblock);
    if (body == nullptr || block_merged_copy(b)) continue;
    if (const auto in = std::ranges::find_if(copies, [&](const auto &c) { return c.first == body; });
        in != copies.end())
      in->second = nullptr;
    else
      copies.emplace_back(body, b);
  }
  const auto place = [&](const function_entries &code, const block &body,
                         const block &copy) -> std::optional<std::vector<code_entry>> {
    const std::nullopt_t none = std::nullopt;
    const std::vector<code_range> called = code.copy_code(copy);
    const std::vector<code_range> all = code.line_code(s, call, body);
    if (std::ranges::any_of(all, [&](const code_range &r) {
          return std::ranges::none_of(called,
                                      [&](const code_range &o) { return o.start <= r.start && r.end <= o.end; });
        }))
      return none;
    const code_map &map = *code.code();
    const auto same_function = [&](CORE_ADDR pc) {
      const block *b = function_block_of(block_for_pc(pc));
      return b != nullptr && block_inlined_p(b) && b->function != nullptr &&
             symbol_search_name(*b->function) == symbol_search_name(*copy.function);
    };
    // Where each way out runs straight on to, through code of no line and code that the copies of the same function
    // share (their common exit, laid out in another's range) at most: the first row of another line of the function,
    // and whether every way comes to it.
    const copy_ways_out ways = code.copy_exits(copy);
    std::optional<int> to;
    bool followed = !ways.exits.empty() && ways.unplaced.empty();
    for (const code_entry &e : ways.exits) {
      if (!followed) break;
      // Past a branch that counts on one way only, where that way goes.
      const code_instruction *t = map.instruction_at(e.once);
      code_place at{e.at, t != nullptr && t->delayed && e.at == e.once + map.width()};
      if (e.counts_when != transfer_way::either && t != nullptr && t->conditional && t->target)
        at = {e.counts_when == transfer_way::taken ? *t->target : e.once + (t->delayed ? 2 : 1) * map.width(), false};
      std::optional<int> reached;
      for (int steps = 0; steps < 16 && !reached; ++steps) {
        if (!at.as_slot && !ranges_hold(called, at.pc) && !same_function(at.pc))
          if (const symtab_and_line row = find_pc_line(at.pc, false); row.line != 0) {
            if (row.symtab != &s || function_block_of(block_for_pc(at.pc)) != &body) break;
            reached = row.line;
            break;
          }
        const std::vector<code_place> after = map.places_after(at);
        if (after.size() != 1) break;
        at = after.front();
      }
      followed = reached && (!to || *to == *reached);
      to = reached;
    }
    // The tail: the line's own code, or another `break` after a call whose code the compiler gave the merged tail.
    const int tail_line = to.value_or(line);
    if (tail_line != line &&
        (unconditional_jump_on_line(text, tail_line) != "break" || !plain_statement_on_line(text, tail_line - 1) ||
         tail_line <= holder.line || tail_line >= closing))
      return none;
    const std::vector<code_range> tail = code.line_code(s, tail_line, body);
    if (tail.empty()) return none;
    // The tail is entered, through code of no line at most, from code that is neither the copy's nor the tail's: from
    // the other statements whose code the compiler merged into it.
    bool shared = false;
    for (const code_entry &e : code.line_entries(s, tail_line, body)) {
      std::vector<code_place> pending = map.places_before({e.at, false});
      std::set<code_place> seen;
      while (!pending.empty() && !shared && seen.size() < 64) {
        const code_place p = pending.back();
        pending.pop_back();
        if (!seen.insert(p).second || ranges_hold(tail, p.pc) || ranges_hold(called, p.pc)) continue;
        const symtab_and_line row = find_pc_line(p.as_slot ? p.pc - map.width() : p.pc, false);
        if (row.line != 0 || !map.contains(p.pc)) {
          shared = true;
          break;
        }
        for (const code_place q : map.places_before(p)) pending.push_back(q);
      }
    }
    if (!shared) return none;
    return followed ? ways.exits : std::vector<code_entry>{};
  };
  std::vector<std::pair<const block *, std::vector<code_entry>>> landed;
  for (const auto &[body, copy] : copies) {
    if (copy == nullptr) continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s.objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) continue;
    if (std::optional<std::vector<code_entry>> places = place(*code, *body, *copy))
      landed.emplace_back(body, std::move(*places));
  }
  const auto unplaced = [&](const line_address &at) { return !at.placed && at.sal.symtab == &s; };
  return holders.land(found, blocks, line, unplaced, landed);
}

/// Whether the code at `pc` of the body `within`, the function whose lines run from `first` to `closing`, is the way
/// out of a `return` of the file's text other than the one on `line`: the return's code runs in the transfer's delay
/// slot or runs straight on into it, or the return is an `if`'s, whose test's branch lands there for it.
bool way_out_of_other_return(const function_entries &code, symtab &file, std::string_view text, int line, int first,
                             int closing, const block &within, CORE_ADDR pc) {
  const auto other_return = [&](CORE_ADDR at) {
    const symtab_and_line row = find_pc_line(at, false);
    return row.symtab != nullptr && row.line != line && filename_cmp(row.symtab->filename, file.filename) == 0 &&
           return_begins_line(text, row.line);
  };
  const std::vector<code_place> slots = code.code()->places_after({pc, false});
  if (std::ranges::any_of(slots, [&](code_place q) { return q.as_slot && other_return(q.pc); })) return true;
  const std::vector<code_place> before = code.code()->places_before({pc, false});
  if (std::ranges::any_of(before, [&](code_place q) { return other_return(q.pc); })) return true;
  for (int r = first + 1; r < closing; ++r) {
    if (r == line || !return_begins_line(text, r)) continue;
    const std::optional<std::vector<int>> targets = jump_targets(text, r, first, closing);
    const std::optional<int> head = targets ? if_head_line(text, r) : std::nullopt;
    if (!head || *head < first) continue;
    for (const code_entry &e : code.jump_landings(file, *head, r - 1, *targets, within, first, closing))
      if (e.at == pc || e.once == pc) return true;
  }
  return false;
}

/// The lines whose own code is a tail that the compiler merged from several statements (`land_on_merged_tail`).
void land_on_merged_tails(const linespec &ls, int line, std::vector<line_address> &found,
                          std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr || s->objfile == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    set_current_program_space(s->objfile->pspace);
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around) continue;
    land_on_merged_tail(*s, *text, line, *around->first, around->second, found, blocks);
  }
}

/// A line without code inside a function does not go on to the code of a line past the function's closing brace
/// that runs inside the function's own code, such as a lambda's body inlined into a copy of the function that calls
/// it: that code is another function's, and the line does not run there. The function's opening lines run where it
/// is entered, not in a function defined inside it. A line without code in an inlined copy whose own statement is a
/// `return`, `goto` or `throw` (one that the compiler merged into the code before it) does not go on to the next
/// line's code in that copy: control leaves the line for elsewhere, and that code runs on another path, where a stop
/// would show a line that did not run. The function's last `return`, right before its closing brace, goes on there.
/// In the function's own body, a statement goes on to the next line with code where the text runs on to it from the
/// line; a blank line, a comment or a brace always does, as at every level.
void keep_own_path(const linespec &ls, int line, std::vector<line_address> &found, std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr) continue;
    const auto moved_on = [&](const line_address &at) {
      return !at.placed && at.sal.line != line && at.sal.symtab == s;
    };
    if (std::ranges::none_of(found, moved_on)) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    set_current_program_space(s->objfile ? s->objfile->pspace : current_program_space());
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around) continue;
    const auto [holder, closing] = *around;
    const bool opening = runs_straight_through(*text, holder->line, line);
    keep_addresses(found, blocks, [&](size_t i) {
      if (!moved_on(found[i])) return true;
      if (found[i].sal.line > closing && runs_inside(blocks[i], *holder, *s)) return false;
      return !opening || !defined_inside(blocks[i], *holder);
    });
    const auto first = std::ranges::find_if(found, moved_on);
    if (first == found.end()) continue;
    const int next = first->sal.line;
    // The function's last `return`, right before its closing brace, goes on there. A brace or a statement after the
    // jump, which does not run, goes on to the next line with code, as at every level.
    const auto returns_to_brace = [&] {
      if (!return_begins_line(*text, line) || next != around->second) return false;
      for (int r = line + 1; r < next; ++r)
        if (statement_on_line(*text, r)) return false;
      return true;
    };
    // In the function's own body, a statement whose code the compiler left out, or merged into code that other
    // lines share, does not go on to the next line with code past a `return` before a line other than the closing
    // brace, nor past a `break` into another case of the `switch`: that code runs on another path, and the line has no
    // place. Other jumps may go to that very line (a `goto` to the label before it, a `continue` to a loop's test),
    // and the line goes on there as written.
    static constexpr std::string_view returns[] = {"return", "throw"}, breaks[] = {"break"},
                                      cases[] = {"case", "default"}, switches[] = {"switch"};
    const bool past_return = names_between(*text, line, next - 1, returns) && next != closing;
    const bool into_case = names_between(*text, line, next - 1, breaks) &&
                           names_between(*text, line + 1, next, cases) &&
                           !names_between(*text, line, next - 1, switches);
    // Nor into the body of the `else` after the `if` body that holds the line, which control from the line goes past.
    // (The code of the `else` line itself may be the jump past that body, where the line's code ends.)
    const std::optional<std::pair<int, int>> skipped_else = else_after_body(*text, line);
    const bool into_else = skipped_else && skipped_else->first < next && next <= skipped_else->second;
    // Nor past the end of the loop whose body holds it: control goes on round the loop. (A jump on the way, such as
    // a `return` after a `default:`, has its own rules, and the `}` that closes a `while` body goes on to the next line
    // with code, as at every level.)
    const std::optional<int> loop_end = loop_body_end(*text, line);
    bool past_loop = loop_end && line < *loop_end && next > *loop_end;
    for (int r = line; past_loop && r < next; ++r) past_loop = !jump_on_line(*text, r);
    // Nor to the end of its `switch`, where its case's `break` goes: every case that leaves by its `break` joins there.
    const bool case_to_join = unconditional_jump_on_line(*text, line) == "break" &&
                              names_between(*text, line, line, cases) && break_target_line(*text, line) == next;
    // So does a `}` that closes a block there, where the statements after it have no code either. A `break` into
    // another case leaves the line for the other case's code in an inlined copy of the function as in its own body; a
    // copy's `return` has its own rule, below.
    const bool closes_block = !statement_on_line(*text, line) && !runs_straight_through(*text, line, line);
    const auto in_copy = [&](const block *at) {
      if (at == nullptr) return false;
      for (const block *b : blocks_inside_function(at))
        if (b->function != nullptr && b->function->is_inlined) return true;
      return false;
    };
    // A `goto`, `break` or `return` of an `if` runs where its test's branch lands for it, wherever the next line's
    // code lies: where the code it goes to is entered only that way.
    if (statement_on_line(*text, line) && !returns_to_brace() &&
        land_jump(*s, *text, line, holder->line, closing, found, blocks, moved_on, in_copy))
      ;
    // A statement at the start of a `case` whose code the compiler merged with another path's runs where the test for
    // the case's constant goes into that code.
    else if (land_in_case(*s, *text, line, *holder, found, blocks, moved_on))
      ;
    // A statement at the start of an `if` body whose code the compiler merged with another path's runs where the
    // test goes into that code.
    else if (land_in_merged_body(*s, *text, line, *holder, closing, found, blocks, moved_on))
      ;
    // One of a body whose code the compiler folded into the join, on the way only the test's branch takes, runs there.
    else if (land_at_test_target(*s, *text, line, *holder, closing, found, blocks, moved_on))
      ;
    // A `break` after a call of the function itself that the compiler made a jump back to its start runs where that
    // call returns, with every other way out.
    else if (drop_after_call_made_jump(*s, *text, line, *holder, found, blocks, moved_on))
      ;
    // A test after a call whose inlined copy the compiler merged it into runs where the copy is left for it.
    else if (land_after_copy(*s, *text, line, *holder, closing, found, blocks, moved_on))
      ;
    // A call whose copy the compiler merged with another call's runs where the statements before it go into it.
    else if (land_in_merged_call(*s, *text, line, *holder, closing, found, blocks, moved_on))
      ;
    // The body of an `if`, without braces, where the compiler kept no code of the test either (it folded both into
    // code that runs whichever way the test goes): no code runs only where the test holds, and the next line's code
    // runs on both ways, so the line has no place in the function's own bodies.
    else if (const std::optional<int> head = if_head_line(*text, line);
             head && *head == line - 1 && braceless_body_on_line(*text, line) && statement_on_line(*text, line) &&
             !jump_on_line(*text, line) && !else_after_body(*text, line) && !line_has_code(*s, *head))
      keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
    // The closing brace of a `for` body goes back round the loop, to its increment: the code past the loop runs on
    // the way out of the loop's test, which does not pass the brace. (A `while` body's brace is where its line goes
    // on at every level, as the test's code follows it.)
    else if (closes_loop_body(*text, line) && next > line)
      keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || in_copy(blocks[i]); });
    // A plain statement after one that runs on to it runs where control leaves that one's code, where the compiler
    // put its code in code of no line there (the delay slot of a jump of no line).
    else if (land_after_line(*s, *text, line, holder->line, closing, found, blocks, moved_on, in_copy))
      ;
    // The `} else` after an `if` body runs where control leaves the body's last statement for the jump past the
    // `else`.
    else if (land_past_if_body(*s, *text, line, holder->line, closing, found, blocks, moved_on, in_copy))
      ;
    // (A `switch` that the lines hold is left by its own `break`s for the line after it, where all its paths join.)
    else if ((statement_on_line(*text, line) || closes_block) && !returns_to_brace() &&
             (past_return || into_case || ((into_else || past_loop || case_to_join) && statement_on_line(*text, line))))
      keep_addresses(found, blocks, [&](size_t i) {
        return !moved_on(found[i]) || (!into_case && !into_else && !past_loop && !case_to_join && in_copy(blocks[i]));
      });
    // A statement whose call's inlined copy the compiler merged with another call's into one copy of no call line
    // (`x = sel(a);` and `x = sel(b);` on two paths), and that keeps no code of its own, has its code in that copy,
    // which the other path runs too: the next line's code that the merged copy runs on into, where the paths join, is
    // not where the line is entered, and the line has no place there. So has an `else` or a brace before such a
    // statement, which goes on to it.
    int calling = line;
    while (calling < next && !statement_on_line(*text, calling)) ++calling;
    if (calling < next) {
      std::vector<const block *> merged;
      for (const block *b : s->blockvector->blocks) {
        if (!block_merged_copy(b) || b->function == nullptr) continue;
        std::string_view name = symbol_natural_name(*b->function);
        if (const size_t scope = name.rfind("::"); scope != std::string_view::npos) name.remove_prefix(scope + 2);
        name = name.substr(0, name.find('<'));
        const std::string_view names[] = {name};
        if (!name.empty() && names_between(*text, calling, calling, names)) merged.push_back(b);
      }
      const auto after_merged = [&](const line_address &at) {
        if (s->objfile == nullptr) return false;
        const std::shared_ptr<const function_entries> code =
            function_entries::at(get_objfile_arch(*s->objfile), at.sal.pc);
        if (code == nullptr || code->code() == nullptr) return false;
        const std::vector<code_place> before = code->code()->places_before({at.sal.pc, false});
        return std::ranges::any_of(before, [&](code_place q) {
          const block *from = block_for_pc(q.pc);
          return std::ranges::any_of(merged, [&](const block *b) { return contained_in(from, b); });
        });
      };
      if (!merged.empty())
        keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || !after_merged(found[i]); });
    }
    // A `break` or `continue` stays inside the copy, whose next statement's code the compiler may lay on the line's
    // own path: such a line goes on as written.
    const std::string_view jump = unconditional_jump_on_line(*text, line);
    if ((jump != "return" && jump != "goto" && jump != "throw") || returns_to_brace()) continue;
    // Only in an inlined copy, whose paths the compiler laid out, is the next line's code on another path.
    const auto in_copy_of_holder = [&](const block *at) {
      if (at == nullptr) return false;
      for (const block *b : blocks_inside_function(at))
        if (b->function != nullptr && b->function->is_inlined && declared_in(b, *s) == around->first) return true;
      return false;
    };
    keep_addresses(found, blocks, [&](size_t i) { return !moved_on(found[i]) || !in_copy_of_holder(blocks[i]); });
  }
}

/// A plain statement of an inlined function that runs straight on into the next statement (or the next test), where
/// some copy of the function keeps none of its code but keeps code of that next line, runs there in that copy: the
/// compiler merged its code into the next line's (an add in the delay slot of the next test's branch) or left it
/// without a row (a store of a constant), and the line runs each time the next one is entered from it. Its rows in the
/// other copies stand; a copy that keeps neither line, or where the next line's code is entered from elsewhere in the
/// copy, is left alone.
void add_next_line_places(const linespec &ls, int line, std::vector<line_address> &found,
                          std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr || s->objfile == nullptr) continue;
    program_space *space = s->objfile->pspace;
    // Only a line that has rows of its own somewhere: one without goes on to the next line's code everywhere.
    if (std::ranges::none_of(found, [&](const line_address &at) {
          return !at.placed && at.sal.symtab == s && at.sal.line == line && at.sal.pspace == space;
        }))
      continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    set_current_program_space(space);
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around || !around->first->is_inlined) continue;
    const auto [holder, closing] = *around;
    // The opening lines have their own places in such copies.
    if (runs_straight_through(*text, holder->line, line)) continue;
    if (!statement_on_line(*text, line) || braceless_body_on_line(*text, line) || jump_on_line(*text, line)) continue;
    int next = line + 1;
    while (next < closing && !statement_on_line(*text, next)) ++next;
    // The next line may be a test (`if (d > s->max)`): control comes to it from the line whatever it decides.
    if (next >= closing || braceless_body_on_line(*text, next) ||
        !(runs_straight_through(*text, line, next) ||
          (runs_straight_through(*text, line, next - 1) && test_begins_line(*text, next))))
      continue;
    for (const block *b : s->blockvector->blocks) {
      if (b->function == nullptr || !b->function->is_inlined || !same_definition(declared_in(b, *s), holder) ||
          block_merged_copy(b))
        continue;
      std::vector<CORE_ADDR> held;
      for (const line_address &at : found)
        if (at.sal.pspace == space && (at.call == b || contained_in(block_for_pc(at.sal.pc), b)))
          held.push_back(at.sal.pc);
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), b->startaddr);
      if (code == nullptr || code->code() == nullptr || !code->line_code(*s, line, *b).empty()) continue;
      const code_map &map = *code->code();
      std::vector<code_entry> entries = code->line_entries(*s, next, *b);
      if (held.empty()) {
        // Entered once: the line runs there.
        if (entries.size() != 1) continue;
      } else {
        // A copy of several calls, a loop around the call that the compiler unrolled, where the line has a place in
        // some of them: it runs at the next line's entry in each call that holds none of those places.
        const std::vector<code_entry> calls = code->entries_of_calls_without(*b, {});
        if (calls.size() < 2) continue;
        const auto calls_holding = [&](CORE_ADDR pc) {
          const CORE_ADDR at[] = {pc};
          const std::vector<code_entry> without = code->entries_of_calls_without(*b, at);
          std::set<CORE_ADDR> holding;
          for (const code_entry &c : calls)
            if (std::ranges::none_of(without, [&](const code_entry &w) { return w.at == c.at; })) holding.insert(c.at);
          return holding;
        };
        std::set<CORE_ADDR> taken;
        for (const CORE_ADDR h : held) taken.merge(calls_holding(h));
        if (taken.empty()) continue;
        std::erase_if(entries, [&](const code_entry &e) {
          const std::set<CORE_ADDR> in = calls_holding(e.at);
          return in.size() != 1 || taken.contains(*in.begin());
        });
      }
      for (const code_entry &e : entries) {
        // Entered from the copy's own code before it only: the line before runs there.
        const std::vector<code_place> before = map.places_before({e.at, false});
        if (!contained_in(block_for_pc(e.at), b) || before.empty() || std::ranges::any_of(before, [&](code_place q) {
              return !contained_in(block_for_pc(q.pc), b) || q.pc >= e.at;
            }))
          continue;
        add_entry_place(found, blocks, space, s, line, e, b);
      }
    }
  }
}

/// A `return` of an inlined function whose two returns give a null pointer and something else (`return &e->v;` and
/// `return 0;`), in a copy that keeps none of the line's code, whose caller gives the value a name and tests that
/// name first in the next statement (`Value *v = tab_get(t, key);`, then `if (v && to_int(v, &i))`): the compiler
/// folded the caller's test into the copy's own, and each of the copy's ways out goes on to the rest of the test or
/// the `if`'s body where the value is not null, past the `if` where it is. The return runs where the copy is left
/// for its side. Where a copy that keeps none of the line's code is of another shape, or has a way out that goes
/// anywhere else, no copy gets these places.
void add_returns_by_callers_test(const linespec &ls, int line, std::vector<line_address> &found,
                                 std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr || s->objfile == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text || !return_begins_line(*text, line)) continue;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around) continue;
    const auto [holder, closing] = *around;
    std::vector<int> returns;
    for (int r = holder->line + 1; r < closing; ++r)
      if (return_begins_line(*text, r)) returns.push_back(r);
    if (returns.size() != 2) continue;
    const std::optional<int64_t> value = constant_returned_on_line(*text, line);
    const std::optional<int64_t> other = constant_returned_on_line(*text, returns[0] == line ? returns[1] : returns[0]);
    if (value.has_value() == other.has_value() || (value ? *value : *other) != 0) continue;
    std::string_view callee = called_name(*holder);
    callee = callee.substr(0, callee.find('('));
    const size_t before = found.size();
    bool missed = false;
    for (const block *b : s->blockvector->blocks) {
      if (b->function == nullptr || !b->function->is_inlined || !same_definition(declared_in(b, *s), holder) ||
          block_merged_copy(b))
        continue;
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), b->startaddr);
      if (code == nullptr || code->code() == nullptr || !held_in_copy(found, blocks, *b, space, *code, false).empty())
        continue;
      // Every copy that keeps none of the line's code must be of that shape.
      missed = true;
      const int call = b->function->line;
      const block *caller = function_block_of(b->superblock);
      const symbol *calling = caller != nullptr ? declared_in(caller, *s) : nullptr;
      if (!block_called_on_line(b, s, call) || calling == nullptr || calling->line <= 0) break;
      const std::optional<int> caller_end = closing_brace_line(*text, calling->line);
      const std::optional<std::string_view> name = name_given_call_value(*text, call, callee);
      if (!caller_end || !name) break;
      // Plain statements may come between, whose code, where they keep any, the ways out go on to (and the copy
      // is left as it is).
      int test = call + 1;
      while (test < *caller_end && (!statement_on_line(*text, test) || plain_statement_on_line(*text, test))) ++test;
      const std::optional<int> body_end = if_testing_name_first(*text, test, *name);
      if (!body_end) break;
      const auto onto = [&](const std::function<bool(int)> &goes_to) {
        return code->exits_onto_lines(*b, *s, calling->line, *caller_end, goes_to,
                                      block_inlined_p(caller) ? caller : nullptr);
      };
      const std::optional<std::vector<code_entry>> set = onto([&](int to) { return to >= test && to <= *body_end; });
      const std::optional<std::vector<code_entry>> unset = onto([&](int to) { return to == 0 || to > *body_end; });
      const std::optional<std::vector<code_entry>> all = onto([](int) { return true; });
      if (!set || !unset || !all || all->empty() || set->size() + unset->size() != all->size()) break;
      missed = false;
      for (const code_entry &e : value ? *unset : *set) add_entry_place(found, blocks, space, s, line, e, b);
    }
    // A copy of that shape whose ways out cannot be told would miss the line in its calls: the line gets none of
    // these places.
    if (missed) {
      found.resize(before);
      blocks.resize(before);
    }
  }
}

/// The addresses of a line's code, with the block in which each runs.
struct line_code {
  std::vector<line_address> addresses;
  std::vector<const block *> blocks;
};

/// A loop's body without braces that keeps no row of its own, whose code the compiler put in the delay slot of the
/// loop's branch back, or between the loop's test and that branch, under the heading line's row (`s1++;` of
/// `while (*s1)`): it runs each time that branch goes round (`function_entries::body_in_branch_slot`), not where the
/// next line's code runs, in each body where it does. So does an `if`'s body whose code is of no line, right where
/// the test goes on into it (`function_entries::body_past_test`).
void place_body_in_branch_slot(const linespec &ls, int line, std::vector<line_address> &found,
                               std::vector<const block *> &blocks) {
  if (line < 2 || found.empty()) return;
  // Bodies that have places of the line already, its own rows or where it runs in a copy without code, keep them.
  std::set<const block *> placed;
  for (size_t i = 0; i < found.size(); ++i)
    if (found[i].placed || found[i].sal.line == line) placed.insert(function_block_of(blocks[i]));
  if (placed.contains(nullptr)) return;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->objfile == nullptr || s->linetable == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text || !braceless_body_on_line(*text, line) || !statement_on_line(*text, line)) continue;
    // A loop's body runs each time its branch back goes round; an `if`'s where its test goes on into it.
    const bool loop_body = runs_straight_through(*text, line, line) &&
                           (while_loop_heads_line(*text, line - 1) || for_loop_heads_line(*text, line - 1));
    const std::optional<bool> holds_when_unequal =
        loop_body ? std::nullopt : if_test_holds_when_unequal(*text, line - 1);
    const bool if_body = holds_when_unequal.has_value();
    if (!loop_body && !if_body) continue;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    std::set<const block *> bodies;
    for (const linetable_entry &row : s->linetable->items)
      if (row.line == line - 1)
        if (const block *body = function_block_of(block_for_pc(row.pc)); body != nullptr) bodies.insert(body);
    for (const block *body : bodies) {
      if (placed.contains(body)) continue;
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), body->startaddr);
      const std::optional<code_entry> entry = code == nullptr ? std::nullopt
                                              : loop_body
                                                  ? code->body_in_branch_slot(*s, line - 1, *body)
                                                  : code->body_past_test(*s, line - 1, *body, *holds_when_unequal);
      if (!entry) continue;
      keep_addresses(found, blocks,
                     [&](size_t i) { return found[i].sal.pspace != space || function_block_of(blocks[i]) != body; });
      add_entry_place(found, blocks, space, s, line, *entry, body);
    }
  }
}

/// Whether `function`, an inlined copy whose declaration names no line, is the constructor of the class whose body
/// opens at line `head` of `text`: its name is the class's twice (`Meter::Meter()`), and the head names the class
/// after its key.
bool made_constructor_of_class_at(const symbol &function, std::string_view text, int head) {
  const std::string_view name = symbol_natural_name(function);
  const std::string_view qualified = name.substr(0, name.find('('));
  const size_t scope = qualified.rfind("::");
  if (scope == std::string_view::npos) return false;
  const std::string_view member = qualified.substr(scope + 2);
  // The class's own name, past its scopes and without a template's arguments.
  std::string_view owner = qualified.substr(0, scope);
  owner = owner.substr(0, owner.find('<'));
  if (const size_t outer = owner.rfind("::"); outer != std::string_view::npos) owner.remove_prefix(outer + 2);
  if (member.empty() || owner != member) return false;
  size_t start = 0;
  for (int l = 1; l < head && start != std::string_view::npos; ++l) {
    start = text.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (start == std::string_view::npos) return false;
  const std::string_view heading = text.substr(start, text.find('\n', start) - start);
  for (const std::string_view key : {"class ", "struct "}) {
    const size_t at = heading.find(key);
    if (at == std::string_view::npos) continue;
    const size_t word = heading.find_first_not_of(' ', at + key.size());
    if (word != std::string_view::npos && heading.substr(word).starts_with(member)) {
      const size_t past = word + member.size();
      if (past == heading.size() || !(std::isalnum((unsigned char)heading[past]) || heading[past] == '_')) return true;
    }
  }
  return false;
}

/// A line before every function, or between two, whose code moved on past the head of a class, goes on to the
/// members that the compiler made for that class, declared where its body opens (a constructor that gives the members
/// their values as their declarations write them), where the debug information keeps them: each is entered where a
/// breakpoint on it stops, in its own body or in each inlined copy. Their code has the rows of the members'
/// declarations, later in the class, where the line moved on past them. None where no such member comes first.
std::optional<line_code> made_members_code(const linespec &ls, int line, const std::vector<line_address> &found) {
  if (found.empty() || std::ranges::any_of(found, [&](const line_address &at) { return at.sal.line == line; }) ||
      line_inside_function(ls.file_symtabs, line))
    return std::nullopt;
  const int next = std::ranges::min(found, {}, [](const line_address &at) { return at.sal.line; }).sal.line;
  line_code code;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->objfile == nullptr || s->blockvector == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    std::optional<int> head;
    for (int l = line; l < next && !head; ++l) {
      if (const std::optional<std::pair<int, int>> definition = function_definition_lines(*text, l);
          definition && definition->first > line)
        break;
      // The head is the line of the class key; a blank line or comment before it begins no declaration.
      if (statement_on_line(*text, l) && class_body_opens_at(*text, l)) head = l;
    }
    if (!head) continue;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    for (const block *b : s->blockvector->blocks) {
      const symbol *declared = declared_in(b, *s);
      if (b->function == nullptr ||
          (declared != nullptr ? declared->line != *head : !made_constructor_of_class_at(*b->function, *text, *head)))
        continue;
      std::vector<symtab_and_line> entries;
      if (block_inlined_p(b))
        entries = inlined_copy_entries(b->function);
      else
        entries.push_back(find_function_start_sal(b->function, true));
      for (const symtab_and_line &entry : entries) {
        line_address at;
        at.sal = entry;
        at.sal.pspace = space;
        at.sal.symtab = s;
        at.sal.line = line;
        at.sal.function = nullptr;
        at.placed = true;
        code.addresses.push_back(at);
        code.blocks.push_back(function_block_of(b));
      }
    }
  }
  if (code.addresses.empty()) return std::nullopt;
  return code;
}

line_code find_line_code(const linespec &ls, int line) {
  line_code code{find_line_addresses(ls, line), {}};
  if (std::optional<line_code> made = made_members_code(ls, line, code.addresses)) return std::move(*made);
  keep_own_function(code.addresses, ls.file_symtabs, line);
  for (const line_address &at : code.addresses) code.blocks.push_back(block_of_line_address(at));
  // A body whose rows of the line start no statement of their own, but go on with one in another body, runs the
  // line too: a second inlined copy of a one-line function laid out among the first's code. So it does for the
  // nearest later line with code, where the line has none.
  const int found = code.addresses.empty() ? 0 : code.addresses.front().sal.line;
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || found == 0) continue;
    program_space *space = s->objfile ? s->objfile->pspace : current_program_space();
    set_current_program_space(space);
    for (const auto &[body, pc] : line_row_bodies(*s, found)) {
      if (std::ranges::find(code.blocks, body) != code.blocks.end()) continue;
      line_address at;
      at.sal.pspace = space;
      at.sal.symtab = s;
      at.sal.line = found;
      at.sal.pc = pc;
      code.addresses.push_back(at);
      code.blocks.push_back(body);
    }
  }
  keep_own_path(ls, line, code.addresses, code.blocks);
  land_on_merged_tails(ls, line, code.addresses, code.blocks);
  add_copy_places(ls, line, code.addresses, code.blocks);
  add_returns_by_callers_test(ls, line, code.addresses, code.blocks);
  add_next_line_places(ls, line, code.addresses, code.blocks);
  place_body_in_branch_slot(ls, line, code.addresses, code.blocks);
  // A line before every function, or between two, that moves on to one of the next function's opening lines runs
  // where that line does: also in the inlined copies that keep none of its code.
  if (found != 0 && found != line && !line_inside_function(ls.file_symtabs, line))
    add_copy_places(ls, found, code.addresses, code.blocks, true);
  return code;
}

/// A line without code before a loop that the compiler unrolled (a declaration, or the loop's `for` line) runs once
/// for the loop, before its first turn, where the next line with code runs at every turn.
void drop_later_turns(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line) {
  std::vector<bool> drop(kept.size(), false);
  for (size_t i = 0; i < kept.size(); ++i) {
    const symtab *file = kept[i].sal.symtab;
    if (kept[i].sal.line == line || kept[i].placed || blocks[i] == nullptr || file == nullptr ||
        file->objfile == nullptr)
      continue;
    set_current_program_space(kept[i].sal.pspace);
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*file->objfile), kept[i].sal.pc);
    if (code == nullptr) continue;
    // The turns are told where control comes into the line's code, not at the transfer before it, which may be the
    // turn before's last code.
    const auto entered = [&](size_t k) { return kept[k].entered != 0 ? kept[k].entered : kept[k].sal.pc; };
    for (size_t j = 0; j < kept.size() && !drop[i]; ++j)
      drop[i] = j != i && blocks[j] == blocks[i] && kept[j].sal.pspace == kept[i].sal.pspace &&
                code->in_later_turn(entered(j), entered(i), *blocks[i]);
  }
  keep_addresses(kept, blocks, [&](size_t i) { return !drop[i]; });
}

/// A line without code before a loop that the compiler gave it no row in (a `for (;;)`, `while (1)` or `do`) runs
/// once each time control comes into the loop, where the next line with code runs at every turn.
void enter_loops_once(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line) {
  std::vector<line_address> placed;
  std::vector<const block *> placed_blocks;
  for (size_t i = 0; i < kept.size(); ++i) {
    symtab *file = kept[i].sal.symtab;
    std::optional<std::vector<code_entry>> ways;
    if (kept[i].sal.line != line && !kept[i].placed && blocks[i] != nullptr && file != nullptr &&
        file->objfile != nullptr) {
      set_current_program_space(kept[i].sal.pspace);
      if (const std::shared_ptr<const function_entries> code =
              function_entries::at(get_objfile_arch(*file->objfile), kept[i].sal.pc))
        ways = code->entries_before_loop(*file, line, kept[i].sal.line, kept[i].sal.pc, *blocks[i]);
    }
    if (!ways) {
      placed.push_back(kept[i]);
      placed_blocks.push_back(blocks[i]);
      continue;
    }
    for (const code_entry &e : *ways) {
      const bool seen = std::ranges::any_of(placed, [&](const line_address &other) {
        return other.sal.pspace == kept[i].sal.pspace && other.sal.pc == e.once;
      });
      if (seen) continue;
      line_address at = kept[i];
      at.sal.pc = e.once;
      at.sal.counts_when = e.counts_when;
      at.sal.decided_at = e.decided_at;
      at.call = nullptr;
      at.before = e.once != e.at;
      placed.push_back(at);
      placed_blocks.push_back(blocks[i]);
    }
  }
  if (placed.empty()) return;
  kept = std::move(placed);
  blocks = std::move(placed_blocks);
}

/// The register that holds what the function returns when control comes to `pc`, where its code there only returns:
/// %i0 where a plain `restore` comes before the return or in its delay slot (`ret; restore`, `restore; retl`), %o0
/// where a leaf returns with nothing in the slot.
std::optional<register_set> returned_register(const code_map &map, CORE_ADDR pc) {
  constexpr unsigned i0 = 24, o0 = 8;
  const unsigned width = map.width();
  const auto plain_restore = [](const code_instruction *x) { return x != nullptr && x->window && x->writes == 0; };
  const code_instruction *x = map.instruction_at(pc);
  const bool restored = plain_restore(x);
  const CORE_ADDR at = restored ? pc + width : pc;
  const code_instruction *ret = map.instruction_at(at), *slot = map.instruction_at(at + width);
  if (ret == nullptr || ret->flow != code_flow::ret || !ret->delayed || slot == nullptr) return std::nullopt;
  if (!restored && plain_restore(slot)) return register_set(1) << i0;
  if (slot->flow != code_flow::on || slot->window || slot->writes != 0) return std::nullopt;
  return register_set(1) << (restored ? i0 : o0);
}

/// The instructions that last set `value` before `from` on the ways that come there: each way back from `from` up
/// to the first instruction that writes it. None where a way reaches the function's entry, or goes back too far.
std::optional<std::set<code_place>> last_writes(const code_map &map, code_place from, register_set value) {
  std::set<code_place> writers, seen;
  std::vector<code_place> todo{from};
  while (!todo.empty()) {
    const code_place p = todo.back();
    todo.pop_back();
    if (!seen.insert(p).second) continue;
    if (seen.size() > 512) return std::nullopt;
    const code_instruction *x = map.instruction_at(p.pc);
    if (x == nullptr) return std::nullopt;
    if ((x->writes & value) != 0) {
      writers.insert(p);
      continue;
    }
    const std::vector<code_place> before = map.places_before(p);
    if (before.empty() || p == code_place{map.entry(), false}) return std::nullopt;
    todo.insert(todo.end(), before.begin(), before.end());
  }
  return writers;
}

/// Whether the way from `from` returns `value` in `returned`, as the last writes of it on every way there set it
/// (true), or what another return sets (false); nothing where the ways differ or a write is not found.
/// With `moves`, a move from another register is followed back that many times, to what set that register.
std::optional<bool> returns_value(const code_map &map, code_place from, register_set returned, int64_t value,
                                  int moves = 0) {
  const std::optional<std::set<code_place>> writers = last_writes(map, from, returned);
  if (!writers || writers->empty()) return std::nullopt;
  const auto sets_it = [&](code_place w) -> std::optional<bool> {
    const code_instruction *x = map.instruction_at(w.pc);
    if (x->sets_constant) return int64_t(*x->sets_constant) == value;
    if (moves == 0 || !x->copies || *x->copies == 0) return false;
    std::optional<bool> copied;
    for (const code_place q : map.places_before(w)) {
      const std::optional<bool> there = returns_value(map, q, register_set(1) << *x->copies, value, moves - 1);
      if (!there || (copied && *copied != *there)) return std::nullopt;
      copied = there;
    }
    return copied;
  };
  std::optional<bool> all;
  for (const code_place w : *writers) {
    const std::optional<bool> it = sets_it(w);
    if (!it || (all && *all != *it)) return std::nullopt;
    all = it;
  }
  return all;
}

/// The ways into `pc`, a way out that several returns share, `into_pc` the transfers there, parted by whether what
/// the function returns (`returned`) was last set to `value` on each: the branches there with where each counts, and
/// the places that run on into `pc`. None where a way is not told or a transfer is no delayed branch.
struct ways_by_value {
  std::vector<std::pair<CORE_ADDR, transfer_way>> constant_branches, other_branches;
  std::vector<code_place> constant_falls, other_falls;
};
std::optional<ways_by_value> ways_into_by_value(const code_map &map, CORE_ADDR pc,
                                                std::span<const code_transfer *const> into_pc, register_set returned,
                                                int64_t value, int moves = 0) {
  const unsigned width = map.width();
  ways_by_value ways;
  std::set<code_place> slots;
  for (const code_transfer *t : into_pc) {
    if (t->flow != code_flow::branch || !t->delayed) return std::nullopt;
    // Where the branch goes, its delay slot runs last, unless an unconditional branch annuls it.
    const bool slot_runs = t->conditional || !t->annulled;
    const std::optional<bool> constant = returns_value(
        map, slot_runs ? code_place{t->at + width, true} : code_place{t->at, false}, returned, value, moves);
    if (!constant) return std::nullopt;
    (*constant ? ways.constant_branches : ways.other_branches)
        .push_back({t->at, t->conditional ? transfer_way::taken : transfer_way::either});
    slots.insert({t->at + width, true});
  }
  for (const code_place q : map.places_before({pc, false})) {
    if (slots.contains(q)) continue;
    const std::optional<bool> constant = returns_value(map, q, returned, value, moves);
    if (!constant) return std::nullopt;
    (*constant ? ways.constant_falls : ways.other_falls).push_back(q);
  }
  return ways;
}

/// The ways into `pc`, the way out that the function's last `return` of a constant (`return -1;`) shares with its
/// other returns, `into_pc` the transfers there, on which that return comes there: those on which what the function
/// returns was last set to that constant, as the compiler does once for that return, before the tests that lead to
/// it. Every other way must have set it otherwise, to what another return returns, none of which returns the same
/// constant; a way that runs on into `pc` must be another's. Each way with where it counts; none for any other shape.
std::vector<std::pair<CORE_ADDR, transfer_way>> ways_returning_constant(const code_map &map, std::string_view text,
                                                                        int line, int first, int closing, CORE_ADDR pc,
                                                                        std::span<const code_transfer *const> into_pc) {
  const std::optional<int64_t> value = constant_returned_on_line(text, line);
  const std::optional<register_set> returned = returned_register(map, pc);
  if (!value || !returned || into_pc.empty()) return {};
  for (int r = first + 1; r < closing; ++r)
    if (r != line && return_begins_line(text, r) && constant_returned_on_line(text, r) == value) return {};
  const std::optional<ways_by_value> ways = ways_into_by_value(map, pc, into_pc, *returned, *value);
  if (!ways || !ways->constant_falls.empty() || (ways->other_branches.empty() && ways->other_falls.empty())) return {};
  return ways->constant_branches;
}

/// For a `return` of no constant (`return i;`) where the function's one other `return` returns a constant (`return
/// -1;`) and the compiler shares one way out, `pc`, for both: the ways into `pc` on which what the function returns
/// was last set otherwise than to that constant, each a branch there (where it counts) or the last instruction that
/// runs on into it, where that return's pass begins. None for any other shape.
std::vector<std::pair<CORE_ADDR, transfer_way>> ways_returning_other(const code_map &map, std::string_view text,
                                                                     int line, int first, int closing, CORE_ADDR pc,
                                                                     std::span<const code_transfer *const> into_pc) {
  if (constant_returned_on_line(text, line)) return {};
  std::optional<int64_t> value;
  int others = 0;
  for (int r = first + 1; r < closing; ++r)
    if (r != line && return_begins_line(text, r)) {
      ++others;
      value = constant_returned_on_line(text, r);
    }
  const std::optional<register_set> returned = returned_register(map, pc);
  if (others != 1 || !value || !returned) return {};
  const std::optional<ways_by_value> ways = ways_into_by_value(map, pc, into_pc, *returned, *value);
  if (!ways || (ways->constant_branches.empty() && ways->constant_falls.empty())) return {};
  std::vector<std::pair<CORE_ADDR, transfer_way>> found = ways->other_branches;
  for (const code_place q : ways->other_falls) {
    if (q.as_slot) return {};
    found.push_back({q.pc, transfer_way::either});
  }
  return found;
}

/// The ways out of the inlined copy `copy` on which its value is the constant `value`, for
/// `add_constant_returns_in_copies`: each a branch (with the way it counts) or the last place that runs on into the
/// place where every way out comes. None where the ways cannot be told so.
std::optional<std::vector<std::pair<CORE_ADDR, transfer_way>>>
ways_of_constant_out_of(const function_entries &code, const block &copy, int64_t value) {
  const code_map &map = *code.code();
  const unsigned width = map.width();
  const copy_ways_out ways = code.copy_exits(copy);
  if (!ways.unplaced.empty() || ways.exits.empty()) return std::nullopt;
  const std::vector<code_range> ranges = code.copy_code(copy);
  // Where every way out comes: past a branch's way, or on from the last place, then on through the caller's code
  // of no line that only runs on, to the first place that all the ways reach.
  const auto of_no_line = [&](code_place q) { return q.as_slot || find_pc_line(q.pc, false).line == 0; };
  std::vector<std::vector<code_place>> paths;
  // The exit of each path.
  std::vector<size_t> exit_of;
  for (size_t i = 0; i < ways.exits.size(); ++i) {
    const code_entry &e = ways.exits[i];
    std::vector<code_place> out;
    const code_instruction *x = map.instruction_at(e.once);
    if (e.counts_when != transfer_way::either) {
      if (x == nullptr || !x->target) return std::nullopt;
      out.push_back({e.counts_when == transfer_way::taken ? *x->target : e.once + 2 * width, false});
    } else {
      const code_instruction *prior = e.at >= width ? map.instruction_at(e.at - width) : nullptr;
      const bool slot = prior != nullptr && prior->delayed && prior->flow != code_flow::on;
      for (const code_place q : map.places_after({e.at, slot}))
        if (!code_map::place_in(q, ranges, width)) out.push_back(q);
    }
    for (const code_place q : out) {
      std::vector<code_place> path{q};
      while (path.size() < 8 && of_no_line(path.back())) {
        const std::vector<code_place> after = map.places_after(path.back());
        if (after.size() != 1 || code_map::place_in(after.front(), ranges, width)) break;
        path.push_back(after.front());
      }
      paths.push_back(std::move(path));
      exit_of.push_back(i);
    }
  }
  if (paths.empty()) return std::nullopt;
  std::optional<CORE_ADDR> join;
  for (const code_place q : paths.front()) {
    if (q.as_slot) continue;
    if (std::ranges::all_of(paths,
                            [&](const std::vector<code_place> &p) { return std::ranges::find(p, q) != p.end(); })) {
      join = q.pc;
      break;
    }
  }
  if (!join || code_map::place_in({*join, false}, ranges, width)) return std::nullopt;
  // Every way there comes from the copy's code, or from code of no line that only the copy's code leads to.
  const auto from_copy = [&](code_place q) {
    if (code_map::place_in(q, ranges, width)) return true;
    if (!of_no_line(q)) return false;
    const std::vector<code_place> before = map.places_before(q);
    return !before.empty() &&
           std::ranges::all_of(before, [&](code_place b) { return code_map::place_in(b, ranges, width); });
  };
  std::vector<const code_transfer *> into;
  for (const code_transfer &t : map.transfers())
    if (t.target == *join) {
      if (!from_copy({t.at, false})) return std::nullopt;
      into.push_back(&t);
    }
  register_set candidates = 0;
  if (const code_instruction *x = map.instruction_at(*join)) candidates |= x->reads;
  std::set<code_place> slots;
  for (const code_transfer *t : into) {
    slots.insert({t->at + width, true});
    if (const code_instruction *x = map.instruction_at(t->at + width)) candidates |= x->writes;
  }
  for (const code_place q : map.places_before({*join, false})) {
    if (slots.contains(q)) continue;
    if (!from_copy(q)) return std::nullopt;
    if (const code_instruction *x = map.instruction_at(q.pc)) candidates |= x->writes;
  }
  std::optional<std::vector<std::pair<CORE_ADDR, transfer_way>>> found;
  for (unsigned r = 1; r < 32; ++r) {
    if ((candidates & (register_set(1) << r)) == 0) continue;
    const std::optional<ways_by_value> by_value = ways_into_by_value(map, *join, into, register_set(1) << r, value, 4);
    if (!by_value || (by_value->constant_branches.empty() && by_value->constant_falls.empty()) ||
        (by_value->other_branches.empty() && by_value->other_falls.empty()))
      continue;
    // Two registers that would tell it apart leave the value's own unknown.
    if (found) return std::nullopt;
    found = by_value->constant_branches;
    for (const code_place q : by_value->constant_falls) {
      if (q.as_slot) return std::nullopt;
      found->push_back({q.pc, transfer_way::either});
    }
  }
  if (!found) return std::nullopt;
  // A way of the caller's code of no line after the copy stands for the exits that lead only to it, where a stop
  // shows the copy, not the caller at the copy's line; where no exit leads only there, the ways are not told.
  std::vector<std::pair<CORE_ADDR, transfer_way>> in_copy;
  const auto add = [&](std::pair<CORE_ADDR, transfer_way> way) {
    if (std::ranges::find(in_copy, way) == in_copy.end()) in_copy.push_back(way);
  };
  for (const auto &[pc, way] : *found) {
    std::vector<std::pair<CORE_ADDR, transfer_way>> exits;
    bool shared = false;
    for (size_t i = 0; i < ways.exits.size() && !shared; ++i) {
      bool some = false, all = true;
      for (size_t k = 0; k < paths.size(); ++k) {
        if (exit_of[k] != i) continue;
        const bool there = std::ranges::find(paths[k], code_place{pc, false}) != paths[k].end();
        some |= there;
        all &= there;
      }
      if (some && !all) shared = true;
      if (some && all) exits.push_back({ways.exits[i].once, ways.exits[i].counts_when});
    }
    if (code_map::place_in({pc, false}, ranges, width)) {
      add({pc, way});
      continue;
    }
    if (shared || exits.empty()) return std::nullopt;
    for (const auto &exit : exits) add(exit);
  }
  return in_copy;
}

/// A `return` of a constant (`return -1;`), the function's only return of a constant, in an inlined copy that keeps
/// none of the line's code: the compiler set the copy's value to the constant before the copy's tests and left it so on
/// the ways that return it, and the copy's ways out all come to one place of the caller's code, where the caller takes
/// the value. The return runs on the ways into that place on which the register that carries the value was last set
/// to the constant: the one register, of those read there or set last on the ways, that holds the constant on some
/// ways and another value on the others (a move from another register is followed back). Where some copy that keeps
/// none of the line's code cannot be told so, no copy gets these places.
void add_constant_returns_in_copies(const linespec &ls, int line, std::vector<line_address> &found,
                                    std::vector<const block *> &blocks) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr || s->objfile == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text || !return_begins_line(*text, line)) continue;
    const std::optional<int64_t> value = constant_returned_on_line(*text, line);
    if (!value) continue;
    program_space *space = s->objfile->pspace;
    set_current_program_space(space);
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around) continue;
    const auto [holder, closing] = *around;
    // The other returns give what the copy computes, no constant.
    int returns = 0;
    bool constant_elsewhere = false;
    for (int r = holder->line + 1; r < closing; ++r)
      if (return_begins_line(*text, r)) {
        ++returns;
        constant_elsewhere |= r != line && constant_returned_on_line(*text, r).has_value();
      }
    if (returns < 2 || constant_elsewhere) continue;
    const size_t before = found.size();
    bool missed = false;
    for (const block *b : s->blockvector->blocks) {
      if (b->function == nullptr || !b->function->is_inlined || !same_definition(declared_in(b, *s), holder) ||
          block_merged_copy(b))
        continue;
      const std::shared_ptr<const function_entries> code =
          function_entries::at(get_objfile_arch(*s->objfile), b->startaddr);
      if (code == nullptr || code->code() == nullptr || !held_in_copy(found, blocks, *b, space, *code, false).empty())
        continue;
      const std::optional<std::vector<std::pair<CORE_ADDR, transfer_way>>> ways =
          ways_of_constant_out_of(*code, *b, *value);
      if (!ways) {
        missed = true;
        break;
      }
      for (const auto &[pc, way] : *ways) {
        code_entry e;
        e.at = e.once = pc;
        e.counts_when = way;
        add_entry_place(found, blocks, space, s, line, e, b);
      }
    }
    if (missed) {
      found.resize(before);
      blocks.resize(before);
    }
  }
}

/// Where a function's last `return`, whose way out `pc` in `within` (the function's own body, in `code`) another
/// `return` shares, comes there on a path of its own: the conditional branch to `pc` that is the test of an `if` whose
/// body without braces is that other return (`if (e && e->used) return &e->v; return 0;`), whose code of no line past
/// the branch's delay slot runs where the test holds (`function_entries::body_past_test`) and on into `pc`. The
/// branch is taken where the test fails, and every way into `pc` but the other branches runs on from the test. The
/// others are the return's too, where that body does not run before them: a second branch of the test's own code,
/// taken where it fails, or a jump out of an inlined copy that a line between the function's opening and the test
/// calls, where the compiler knew that the test fails (a search's copy that found nothing jumps past
/// `if (e && ...)`). Each with the way it counts; none for any other shape.
std::vector<std::pair<CORE_ADDR, transfer_way>> own_branches_into_shared_way_out(const function_entries &code,
                                                                                 symtab &file, std::string_view text,
                                                                                 int line, int first, int closing,
                                                                                 const block &within, CORE_ADDR pc) {
  const code_map &map = *code.code();
  std::vector<const code_transfer *> into_pc;
  for (const code_transfer &t : map.transfers())
    if (t.target == pc) into_pc.push_back(&t);
  const auto line_of = [&](CORE_ADDR at) {
    const symtab_and_line row = find_pc_line(at, false);
    return row.symtab != nullptr && filename_cmp(row.symtab->filename, file.filename) == 0 ? row.line : 0;
  };
  if (std::vector<std::pair<CORE_ADDR, transfer_way>> by_value =
          ways_returning_constant(map, text, line, first, closing, pc, into_pc);
      !by_value.empty())
    return by_value;
  if (std::vector<std::pair<CORE_ADDR, transfer_way>> by_value =
          ways_returning_other(map, text, line, first, closing, pc, into_pc);
      !by_value.empty())
    return by_value;
  // The test's branch: of the line before the other return, the body of which runs on past it.
  const code_transfer *into = nullptr;
  std::optional<code_entry> body;
  int heading = 0;
  for (const code_transfer *t : into_pc) {
    if (!t->conditional || t->annulled || !t->delayed) continue;
    const int at_line = line_of(t->at);
    bool heads_other_return = false;
    for (int r = at_line + 1; r < closing && r != line; ++r)
      heads_other_return |= r == at_line + 1 && return_begins_line(text, r) && braceless_body_on_line(text, r);
    if (!heads_other_return || at_line <= first) continue;
    const std::optional<bool> holds_when_unequal = if_test_holds_when_unequal(text, at_line);
    if (!holds_when_unequal) continue;
    const std::optional<code_entry> past = code.body_past_test(file, at_line, within, *holds_when_unequal);
    if (!past) continue;
    if (into != nullptr) return {};
    into = t, body = past, heading = at_line;
  }
  if (into == nullptr) return {};
  const unsigned width = map.width();
  std::vector<std::pair<CORE_ADDR, transfer_way>> ways{{into->at, transfer_way::taken}};
  std::set<code_place> slots{{into->at + width, true}};
  for (const code_transfer *t : into_pc) {
    if (t == into) continue;
    if (t->flow != code_flow::branch || !t->delayed || t->annulled || map.dominates({body->at, false}, {t->at, false}))
      return {};
    if (t->conditional) {
      // Another branch of the test, taken where the test fails as the first one is.
      const code_instruction *x = map.instruction_at(t->at);
      const code_instruction *first_test = map.instruction_at(into->at);
      if (line_of(t->at) != heading || function_block_of(block_for_pc(t->at)) != &within || x == nullptr ||
          first_test == nullptr || !x->taken_when_equal || x->taken_when_equal != first_test->taken_when_equal)
        return {};
      ways.push_back({t->at, transfer_way::taken});
    } else {
      const block *copy = outermost_inlined_copy(function_block_of(block_for_pc(t->at)), &within);
      bool called_before_test = false;
      for (int r = first + 1; r <= heading && copy != nullptr && !called_before_test; ++r)
        called_before_test = block_called_on_line(copy, &file, r);
      if (!called_before_test) return {};
      ways.push_back({t->at, transfer_way::either});
    }
    slots.insert({t->at + width, true});
  }
  bool body_runs_on = false;
  for (const code_place q : map.places_before({pc, false})) {
    if (slots.contains(q)) continue;
    if (!map.dominates({into->at, false}, q) || !map.dominates({body->at, false}, q)) return {};
    body_runs_on = true;
  }
  if (!body_runs_on) return {};
  return ways;
}

/// A function's last `return`, right before its closing brace, that has no code of its own goes on to the brace's
/// code, but not to a way out there that another `return` takes: where every way out is another's too, nothing counts
/// this return alone, and it has no place.
void drop_other_returns_ways_out(std::vector<line_address> &kept, std::vector<const block *> &blocks, int line) {
  std::vector<bool> drop(kept.size(), false);
  std::vector<line_address> added;
  std::vector<const block *> added_blocks;
  for (size_t i = 0; i < kept.size(); ++i) {
    symtab *s = kept[i].sal.symtab;
    if (kept[i].sal.line == line || kept[i].placed || blocks[i] == nullptr || s == nullptr || s->objfile == nullptr ||
        s->blockvector == nullptr)
      continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text || !return_begins_line(*text, line)) continue;
    set_current_program_space(kept[i].sal.pspace);
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around || kept[i].sal.line != around->second) continue;
    bool between = false;
    for (int r = line + 1; r < around->second; ++r) between |= statement_on_line(*text, r);
    const block *body = function_block_of(blocks[i]);
    if (between || body == nullptr || block_inlined_p(body)) continue;
    const std::shared_ptr<const function_entries> code =
        function_entries::at(get_objfile_arch(*s->objfile), body->startaddr);
    if (code == nullptr || code->code() == nullptr) continue;
    const int first = around->first->line, closing = around->second;
    drop[i] = way_out_of_other_return(*code, *s, *text, line, first, closing, *body, kept[i].sal.pc) ||
              (kept[i].entered != 0 &&
               way_out_of_other_return(*code, *s, *text, line, first, closing, *body, kept[i].entered));
    // Where the return's own path comes to a way out that the other return's body runs on into by the branch of
    // that return's test, it runs where that branch is taken, and where the other ways of its own come there.
    if (kept[i].entered == kept[i].sal.pc) {
      const std::vector<std::pair<CORE_ADDR, transfer_way>> ways =
          own_branches_into_shared_way_out(*code, *s, *text, line, first, closing, *body, kept[i].sal.pc);
      for (size_t w = 0; w < ways.size(); ++w) {
        line_address at = kept[i];
        at.sal.pc = at.entered = ways[w].first;
        at.sal.counts_when = ways[w].second;
        at.before = true;
        if (w == 0) {
          kept[i] = at;
          drop[i] = false;
        } else {
          added.push_back(at);
          added_blocks.push_back(blocks[i]);
        }
      }
    }
  }
  keep_addresses(kept, blocks, [&](size_t i) { return !drop[i]; });
  kept.insert(kept.end(), added.begin(), added.end());
  blocks.insert(blocks.end(), added_blocks.begin(), added_blocks.end());
}

/// The line after the closing brace `line` of a body whose last statement always jumps away (`return -32768;`
/// before its `}`), where the brace has no place of its own: nothing runs on into such a brace, at any level, so it
/// runs where the next statement of its function does, as it does where the code is not optimised. None for any other
/// line.
std::optional<int> statement_after_jump_closing(const linespec &ls, int line) {
  for (symtab *s : ls.file_symtabs) {
    if (s == nullptr || s->blockvector == nullptr) continue;
    const std::optional<std::string> text = source_file_text(*s);
    if (!text) continue;
    if (!closes_body_after_jump(*text, line)) continue;
    const std::optional<std::pair<const symbol *, int>> around = function_around(*s, *text, line);
    if (!around || around->second <= line) continue;
    int next = line + 1;
    while (next < around->second && !statement_on_line(*text, next)) ++next;
    if (next < around->second) return next;
  }
  return std::nullopt;
}

/// Where control enters the code of the line itself in each block, with its block.
std::pair<std::vector<line_address>, std::vector<const block *>> line_entries_of_code(const linespec &ls, int line) {
  line_code code = find_line_code(ls, line);
  add_constant_returns_in_copies(ls, line, code.addresses, code.blocks);
  std::vector<const block *> blocks = code.blocks;
  std::vector<line_address> kept = entries_in_blocks(code.addresses, blocks);
  drop_merged_continuations(kept, blocks);
  drop_later_turns(kept, blocks, line);
  enter_loops_once(kept, blocks, line);
  drop_other_returns_ways_out(kept, blocks, line);
  return {std::move(kept), std::move(blocks)};
}

/// Where control enters the line's code in each block, once a pass, each with its block: the places of the line's
/// breakpoint and of `info line` alike.
std::pair<std::vector<line_address>, std::vector<const block *>> line_entries(const linespec &ls, int line) {
  auto entries = line_entries_of_code(ls, line);
  if (entries.first.empty())
    if (const std::optional<int> next = statement_after_jump_closing(ls, line))
      entries = line_entries_of_code(ls, *next);
  return entries;
}

/// Whether control comes at `pc` into inlined copies inside the function body that holds `b`, each entered there from
/// outside it: where a stop at `pc` shows that function about to enter them.
bool entered_copies_at(const symtab &file, const block &b, CORE_ADDR pc, const obj_section *section) {
  const block *body = function_block_of(&b);
  const block *at = block_for_pc_sect(pc, section);
  if (body == nullptr || at == nullptr || function_block_of(at) == body || !contained_in(at, body)) return false;
  const std::shared_ptr<const function_entries> code = function_entries::at(get_objfile_arch(*file.objfile), pc);
  if (code == nullptr) return false;
  bool entered = false;
  for (const block *c = at; c != nullptr && c != body; c = c->superblock) {
    if (!block_inlined_p(c)) continue;
    if (!code->enters_copy_at(*c, pc)) return false;
    entered = true;
  }
  return entered;
}

/// For a breakpoint: where control enters the line's code, its rows and the copies it calls, in each block, once
/// for each pass (a line compiled into two paths has two), each past its function's prologue when asked. Each stays at
/// the file and line asked for, also where the code after a prologue is another file's.
void add_line_addresses(linespec_state &state, const linespec &ls, int line, symtabs_and_lines &values) {
  auto [kept, blocks] = line_entries(ls, line);
  std::vector<std::pair<symtab_and_line, symbol *>> located;
  for (size_t i = 0; i < kept.size(); ++i) {
    symtab_and_line sal = kept[i].sal;
    set_current_program_space(sal.pspace);
    // The call of an inlined copy is code of the function that makes it.
    symbol *function = blocks[i] ? block_containing_function(blocks[i]) : nullptr;
    // A stop there shows the caller about to make the call, also from an earlier line without code. So does a place
    // where the line runs as control comes into a copy that begins there (a declaration without code before a line
    // of calls): the copy is yet to be entered.
    if (kept[i].call != nullptr || kept[i].before) sal.function = function;
    if (kept[i].placed && function != nullptr && blocks[i] != nullptr && sal.symtab != nullptr &&
        sal.symtab->objfile != nullptr && entered_copies_at(*sal.symtab, *blocks[i], sal.pc, sal.section))
      sal.function = function;
    if (state.funfirstline) {
      skip_prologue_sal(sal);
      if (sal.pc != kept[i].sal.pc) {
        sal.counts_when = transfer_way::either;
        sal.continues_from = 0;
        sal.decided_at = 0;
      }
      // The function's opening lines stop past its prologue, in the function, also where its body begins with an
      // inlined call.
      if (sal.pc != kept[i].sal.pc) sal.function = function;
    }
    sal.symtab = kept[i].sal.symtab;
    sal.line = line;
    // One place is one location, which a stop counts once: where the line's code in two bodies begins at one
    // address (an inlined copy that begins where the code of the line calling it does), the body that holds the
    // other stands for both, as a stop there shows the caller about to make the call.
    const auto same_place = [&](const std::pair<symtab_and_line, symbol *> &other) {
      return other.first.pspace == sal.pspace && other.first.pc == sal.pc;
    };
    if (const auto earlier = std::ranges::find_if(located, same_place); earlier != located.end()) {
      const block *theirs = earlier->second != nullptr ? earlier->second->ginfo.value.block : nullptr;
      if (function != nullptr && theirs != nullptr && theirs != function->ginfo.value.block &&
          contained_in(theirs, function->ginfo.value.block))
        *earlier = {sal, function};
      continue;
    }
    located.emplace_back(sal, function);
  }
  for (const auto &[sal, function] : located)
    add_sal_to_sals(state, values, sal, function ? symbol_natural_name(*function) : std::string_view(), false);
}

} // namespace

symtabs_and_lines create_sals_line_offset(linespec_state &state, linespec &ls) {
  const bool use_default = use_default_file(state, ls);
  const int line = line_of_offset(state, ls.offset, use_default);
  symtabs_and_lines values;
  if (state.search.list_mode)
    add_listed_lines(state, ls, line, values);
  else if (line > 0)
    // Lines count from 1; rows and calls of line 0 are code that belongs to no line.
    add_line_addresses(state, ls, line, values);
  if (values.empty()) {
    if (ls.has_source_filename) throw_error(NOT_FOUND_ERROR, "No line %d in file \"%s\".", line, ls.source_filename);
    throw_error(NOT_FOUND_ERROR, "No line %d in the current file.", line);
  }
  if (use_default) {
    ls.source_filename = std::string(symtab_to_fullname(*state.default_symtab));
    ls.has_source_filename = true;
  }
  return values;
}

namespace {

/// Where control enters the code of `line`; `named` as the line's breakpoint names the places, else as the code there
/// is (`decode_line_code`).
symtabs_and_lines line_code_places(symtab &file, int line, bool named) {
  scoped_restore_current_program_space restore;
  linespec_state state;
  state.search.language = language_hooks().current_language();
  state.search.pspace = current_program_space();
  linespec ls;
  ls.file_symtabs = collect_symtabs_from_filename(symtab_to_fullname(file));
  // The file's own symtab, also where its program space is none that a search goes through.
  if (std::ranges::find(ls.file_symtabs, &file) == ls.file_symtabs.end())
    ls.file_symtabs.insert(ls.file_symtabs.begin(), &file);
  symtabs_and_lines values;
  if (line <= 0) return values;
  auto [kept, blocks] = line_entries(ls, line);
  // Where the line's code is entered, as its breakpoint has it. Where the line runs in a copy that has none of its
  // code, the code at its place is another line's, or none's.
  for (const line_address &at : kept) {
    values.push_back(at.sal);
    if (at.placed) {
      const int row = find_pc_line(at.sal.pc, false).line;
      values.back().line = named ? line : row > 0 ? row : -1;
    }
  }
  return values;
}

} // namespace

symtabs_and_lines decode_line_code(symtab &file, int line) { return line_code_places(file, line, false); }

symtabs_and_lines decode_line_places(symtab &file, int line) { return line_code_places(file, line, true); }

symtabs_and_lines decode_next_line_code(symtab &file, int line) {
  if (line <= 0) return {};
  std::vector<symtab *> files = collect_symtabs_from_filename(symtab_to_fullname(file));
  if (std::ranges::find(files, &file) == files.end()) files.insert(files.begin(), &file);
  const std::optional<int> reach = line_inside_function(files, line);
  if (!reach) return {};
  // A line with rows of its own has code, though no place a breakpoint stops at once a pass.
  int last = line;
  for (const symtab *s : files)
    if (s != nullptr && s->linetable != nullptr)
      for (const linetable_entry &row : s->linetable->items) {
        if (row.line == line) return {};
        last = std::max(last, row.line);
      }
  // The later lines of the function, up to its closing brace (the line after its last row, where the source is not
  // found): the first whose code has a place, as a line without code has the place of the code after it. The code
  // of the next function is none of the line's.
  if (const std::optional<std::string> text = source_file_text(file)) {
    last = std::max(last, int(std::ranges::count(*text, '\n')));
    if (const std::optional<std::pair<const symbol *, int>> around = function_around(file, *text, line))
      last = std::min(last, around->second);
  } else {
    ++last;
  }
  last = std::min(last, *reach);
  for (int next = line + 1; next <= last; ++next)
    if (symtabs_and_lines code = decode_line_code(file, next); !code.empty()) return code;
  return {};
}

} // namespace vesk
