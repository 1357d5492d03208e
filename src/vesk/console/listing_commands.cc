#include "vesk/console/listing_commands.h"

#include "libquarn/file_name.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/disassembly.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/evaluation.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/frames/frame.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_out.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/values/evaluate.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>

namespace vesk {
namespace {

/// Whether any object file of the current program space has full or partial symbols, or an index that stands for
/// them.
bool have_symbols() { return current_program_space() && (have_full_symbols() || have_partial_symbols()); }

void require_symbols() {
  if (!have_symbols()) throw_error(NOT_FOUND_ERROR, "No symbol table is loaded.  Use the \"file\" command.");
}

/// The function whose code holds `pc`, from its symbol or its sized minimal symbol: its name and range.
struct function_range {
  std::string name;
  CORE_ADDR low, high;
};

std::optional<function_range> function_containing(CORE_ADDR pc) {
  std::string_view name;
  CORE_ADDR low = 0, high = 0;
  if (!vesk::find_pc_partial_function(pc, &name, &low, &high)) return std::nullopt;
  return function_range{std::string(name), low, high};
}

void print_disassembly(const std::optional<std::string> &name, CORE_ADDR low, CORE_ADDR high, int flags) {
  if (const auto &window = disassembly_window(); window && window(get_current_arch(), low)) return;
  printf_filtered("Dump of assembler code ");
  if (name)
    printf_filtered("for function %s:\n", *name);
  else
    printf_filtered("from %s to %s:\n", paddress(nullptr, low), paddress(nullptr, high));
  vesk_disassembly(get_current_arch(), *current_uiout(), nullptr, flags, -1, low, high);
  printf_filtered("End of assembler dump.\n");
  vesk_flush(*vesk_stdout());
}

/// The text up to a comma outside parentheses and brackets; the text moves to the comma or the end.
std::string take_to_comma(const char *&text) {
  const char *start = text;
  int depth = 0;
  for (; *text; ++text) {
    if (*text == '(' || *text == '[') ++depth;
    if ((*text == ')' || *text == ']') && depth > 0) --depth;
    if (*text == ',' && depth == 0) break;
  }
  return std::string(start, text);
}

/// An address expression: a function or an array stands for its address, as an integer stands for itself.
CORE_ADDR eval_address(std::string_view text) { return parse_and_eval_address(text); }

} // namespace

std::string edit_shell_command(std::string_view editor, int line, std::string_view fullname) {
  std::string quoted = "'";
  for (char c : fullname) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return ::format("%s +%d %s", editor, line, quoted);
}

void filter_sals(symtabs_and_lines &sals) {
  std::erase_if(
      sals, [](const symtab_and_line &sal) { return sal.pspace != current_program_space() || sal.symtab == nullptr; });
  std::ranges::stable_sort(sals, [](const symtab_and_line &a, const symtab_and_line &b) {
    const bool a_dir = !a.symtab->dirname.empty(), b_dir = !b.symtab->dirname.empty();
    if (a_dir != b_dir) return !a_dir;
    if (a_dir) {
      if (int c = filename_cmp(a.symtab->dirname, b.symtab->dirname); c != 0) return c < 0;
    }
    if (int c = filename_cmp(a.symtab->filename, b.symtab->filename); c != 0) return c < 0;
    return a.line < b.line;
  });
  const auto same = [](const symtab_and_line &a, const symtab_and_line &b) {
    return filename_cmp(a.symtab->filename, b.symtab->filename) == 0 &&
           filename_cmp(a.symtab->dirname, b.symtab->dirname) == 0 && a.line == b.line;
  };
  sals.erase(std::unique(sals.begin(), sals.end(), same), sals.end());
}

void ambiguous_line_spec(const symtabs_and_lines &sals) {
  for (const symtab_and_line &sal : sals)
    printf_filtered("file: \"%s\", line number: %d\n", sal.symtab ? sal.symtab->filename : "", sal.line);
}

int parse_disassemble_modifiers(const char *&text) {
  int flags = 0;
  if (text && *text == '/') {
    ++text;
    if (!*text || std::isspace(static_cast<unsigned char>(*text))) error("Missing modifier.");
    for (; *text && !std::isspace(static_cast<unsigned char>(*text)); ++text) switch (*text) {
      case 'm': flags |= DISASM_WITH_SOURCE; break;
      case 'r': flags |= DISASM_SHOW_BYTES; break;
      default: error("Invalid disassembly modifier.");
      }
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  }
  return flags;
}

namespace {

/// "%s is in %s (%s:%d)." or "%s is at %s:%d." for a location given as *ADDRESS.
void print_address_line(const symtab_and_line &sal) {
  const veskarch *arch = sal.symtab->objfile ? get_objfile_arch(*sal.symtab->objfile) : nullptr;
  if (sal.symtab == nullptr) error("No source file for address %s.", paddress(arch, sal.pc));
  if (const symbol *function = find_pc_function(sal.pc))
    printf_filtered("%s is in %s (%s:%d).\n", paddress(arch, sal.pc), std::string(symbol_print_name(*function)),
                    std::string(symtab_to_filename_for_display(*sal.symtab)), sal.line);
  else
    printf_filtered("%s is at %s:%d.\n", paddress(arch, sal.pc),
                    std::string(symtab_to_filename_for_display(*sal.symtab)), sal.line);
}

/// A function inlined somewhere is still one function to list: its copies count only where it has no code of its
/// own, and then only the one that begins nearest its top.
void keep_one_copy(symtabs_and_lines &sals) {
  const auto copy = [](const symtab_and_line &sal) { return sal.function != nullptr && sal.function->is_inlined; };
  const auto same = [](const symtab_and_line &a, const symtab_and_line &b) {
    return a.function != nullptr && b.function != nullptr && a.pspace == b.pspace &&
           symbol_natural_name(*a.function) == symbol_natural_name(*b.function);
  };
  std::vector<bool> dropped(sals.size(), false);
  for (size_t i = 0; i < sals.size(); ++i) {
    if (!copy(sals[i])) continue;
    for (size_t j = 0; j < sals.size() && !dropped[i]; ++j) {
      if (j == i || dropped[j] || !same(sals[i], sals[j])) continue;
      const bool nearer = sals[j].line < sals[i].line || (sals[j].line == sals[i].line && j < i);
      if (!copy(sals[j]) || nearer) dropped[i] = true;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < sals.size(); ++i)
    if (!dropped[i]) sals[kept++] = sals[i];
  sals.resize(kept);
}

/// The one location of `text` for list and edit; none when it names several places (they are printed) or none.
std::optional<symtab_and_line> decode_one(const char *&text, symtab *default_symtab, int default_line) {
  symtabs_and_lines sals = decode_line_1(text, DECODE_LINE_LIST_MODE, default_symtab, default_line);
  keep_one_copy(sals);
  filter_sals(sals);
  if (sals.empty()) return std::nullopt;
  if (sals.size() > 1) {
    ambiguous_line_spec(sals);
    return std::nullopt;
  }
  return sals.front();
}

bool all_digits(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

void list_command(command_args args, int from_tty) {
  const int lines = get_lines_to_list();
  if (args == nullptr || std::string_view(args) == "+") {
    set_default_source_symtab_and_line();
    const symtab_and_line cursal = get_current_source_symtab_and_line();
    print_source_lines(cursal.symtab, cursal.line, int(std::min<long long>((long long)cursal.line + lines, INT_MAX)),
                       0);
    return;
  }
  if (std::string_view(args) == "-") {
    set_default_source_symtab_and_line();
    const symtab_and_line cursal = get_current_source_symtab_and_line();
    const int first = get_first_line_listed();
    if (first == 1) error("Already at the start of %s.", std::string(symtab_to_filename_for_display(*cursal.symtab)));
    print_source_lines(cursal.symtab, int(std::max<long long>((long long)first - lines, 1)), first, 0);
    return;
  }
  require_symbols();

  const char *arg = args;
  const char *p = arg;
  std::optional<symtab_and_line> begin, end;
  bool dummy_beg = false, dummy_end = false, no_end = true;
  if (*p == ',') {
    dummy_beg = true;
  } else {
    const char *start = p;
    begin = decode_one(p, nullptr, 0);
    if (!begin) return;
    if (all_digits(std::string_view(start, size_t(p - start))) && begin->symtab == nullptr) begin.reset();
  }
  const bool linenum_beg = !dummy_beg && all_digits(std::string_view(arg, size_t(p - arg)));
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == ',') {
    no_end = false;
    ++p;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') {
      dummy_end = true;
    } else {
      end = dummy_beg ? decode_one(p, nullptr, 0) : decode_one(p, begin->symtab, begin->line);
      if (!end) return;
    }
  }
  if (*p != '\0') error("Junk at end of line specification.");
  // A header has a symtab in each unit that includes it; it is one file.
  if (!no_end && !dummy_beg && !dummy_end && begin->symtab != end->symtab &&
      symtab_to_fullname(*begin->symtab) != symtab_to_fullname(*end->symtab))
    error("Specified start and end are in different files.");
  if (dummy_beg && dummy_end) error("Two empty args do not say what lines to list.");
  if (!dummy_beg && std::string_view(arg).starts_with('*')) print_address_line(*begin);
  if (!dummy_beg && !linenum_beg && begin->symtab == nullptr) error("No line number known for %s.", arg);
  // At a terminal an empty line then lists on from here, as a plain list does.
  if (from_tty != 0) {
    std::string &saved = top_level().saved_command_line;
    const std::string_view given(args);
    if (std::string_view(saved).ends_with(given)) {
      saved.resize(saved.size() - given.size());
      while (!saved.empty() && std::isspace(static_cast<unsigned char>(saved.back()))) saved.pop_back();
    }
  }

  // A line counted back from the default may lie far before the first, and one counted on far after the last: the
  // lines around it are worked out without overflowing.
  if (dummy_beg) {
    if (!end || end->symtab == nullptr) error("No default source file yet.  Do \"help list\".");
    print_source_lines(end->symtab, int(std::max<long long>((long long)end->line - (lines - 1), 1)),
                       int(std::min<long long>((long long)end->line + 1, INT_MAX)), 0);
  } else if (begin->symtab == nullptr) {
    error("No default source file yet.  Do \"help list\".");
  } else if (no_end) {
    const int first = int(std::max<long long>((long long)begin->line - lines / 2, 1));
    print_source_lines(begin->symtab, first, int(std::min<long long>((long long)first + lines, INT_MAX)), 0);
  } else if (dummy_end) {
    print_source_lines(begin->symtab, begin->line, int(std::min<long long>((long long)begin->line + lines, INT_MAX)),
                       0);
  } else {
    print_source_lines(begin->symtab, begin->line, int(std::min<long long>((long long)end->line + 1, INT_MAX)), 0);
  }
}

void edit_command(command_args args, int from_tty) {
  symtab_and_line sal;
  if (!args || !*args) {
    // Without symbols there is no default file either.
    if (!have_symbols()) error("No default source file yet.");
    set_default_source_symtab_and_line();
    sal = get_current_source_symtab_and_line();
    if (sal.symtab == nullptr) error("No default source file yet.");
    sal.line += get_lines_to_list() / 2;
  } else {
    require_symbols();
    const char *p = args;
    std::optional<symtab_and_line> found = decode_one(p, nullptr, 0);
    if (!found) return;
    if (*p != '\0') error("Junk at end of line specification.");
    sal = *found;
    if (*args == '*')
      print_address_line(sal);
    else if (sal.symtab == nullptr)
      error("No line number known for %s.", args);
  }
  const char *editor = std::getenv("EDITOR");
  const std::string command =
      edit_shell_command(editor ? editor : "/bin/ex", sal.line, symtab_to_fullname(*sal.symtab));
  shell_escape(command.c_str(), from_tty);
}

void disassemble_command(command_args args, int) {
  const char *p = args ? args : "";
  const int flags = parse_disassemble_modifiers(p);
  if (!*p) {
    frame_info *frame = get_selected_frame("No frame selected.");
    const std::optional<function_range> function = function_containing(get_frame_address_in_block(frame));
    if (!function) error("No function contains program counter for selected frame.");
    print_disassembly(function->name, function->low, function->high, flags | DISASM_NO_FUNC_NAME);
    return;
  }
  const CORE_ADDR low = eval_address(take_to_comma(p));
  if (*p == ',') ++p;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (!*p) {
    const std::optional<function_range> function = function_containing(low);
    if (!function) error("No function contains specified address.");
    print_disassembly(function->name, function->low, function->high, flags | DISASM_NO_FUNC_NAME);
    return;
  }
  CORE_ADDR high;
  if (*p == '+')
    high = low + eval_address(p + 1);
  else
    high = eval_address(p);
  print_disassembly(std::nullopt, low, high, flags);
}

void _initialize_listing_commands() {
  add_com("list", class_files, list_command,
          "List specified function or line.\n"
          "With no argument, lists ten more lines after or around previous listing.\n"
          "\"list -\" lists the ten lines before a previous ten-line listing.\n"
          "One argument specifies a line, and ten lines are listed around that line.\n"
          "Two arguments with comma between specify starting and ending lines to list.\n"
          "Lines can be specified in these ways:\n"
          "  LINENUM, to list around that line in current file,\n"
          "  FILE:LINENUM, to list around that line in that file,\n"
          "  FUNCTION, to list around beginning of that function,\n"
          "  FILE:FUNCTION, to distinguish among like-named static functions.\n"
          "  *ADDRESS, to list around the line containing that address.\n"
          "With two args if one is empty it stands for ten lines away from the other arg.");
  // XDB users list with "v"; DBX users also know it as "file".
  add_com_alias(compatibility().xdb_commands ? "v" : "l", "list", class_files, true);
  if (compatibility().dbx_commands) add_com_alias("file", "list", class_files, true);
  cmd_list_element *edit = add_com("edit", class_files, edit_command,
                                   "Edit specified file or function.\n"
                                   "With no argument, edits file containing most recent line listed.\n"
                                   "Editing targets can be specified in these ways:\n"
                                   "  FILE:LINENUM, to edit at that line in that file,\n"
                                   "  FUNCTION, to edit at the beginning of that function,\n"
                                   "  FILE:FUNCTION, to distinguish among like-named static functions.\n"
                                   "  *ADDRESS, to edit at the line containing that address.\n"
                                   "Uses EDITOR environment variable contents as editor (or ex as default).");
  set_cmd_completer(edit, location_completer);
  cmd_list_element *disassemble =
      add_com("disassemble", class_vars, disassemble_command,
              "Disassemble a specified section of memory.\n"
              "Default is the function surrounding the pc of the selected frame.\n"
              "With a /m modifier, source lines are included (if available).\n"
              "With a /r modifier, raw instructions in hex are included.\n"
              "With a single argument, the function surrounding that address is dumped.\n"
              "Two arguments (separated by a comma) are taken as a range of memory to dump,\n"
              "  in the form of \"start,end\", or \"start,+length\".\n\n"
              "Note that the address is interpreted as an expression, not as a location\n"
              "like in the \"break\" command.\n"
              "So, for example, if you want to disassemble function bar in file foo.c\n"
              "you must type \"disassemble 'foo.c'::bar\" and not \"disassemble foo.c:bar\".");
  set_cmd_completer(disassemble, location_completer);
  if (compatibility().xdb_commands) add_com_alias("va", "disassemble", class_xdb, false);
}

} // namespace vesk
