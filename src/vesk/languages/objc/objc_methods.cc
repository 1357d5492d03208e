// Objective-C methods named like functions: the method symbols that a specification such as -[Foo bar:] or a bare
// selector names, and the implementation that a message send of the run-time library will reach, for stepping.
#include "vesk/languages/objc/objc_language.h"

#include "vesk/arch/veskarch.h"
#include "vesk/frames/frame.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/linespec_search.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <utility>

namespace vesk {

namespace {

/// A method list of the run-time with more methods than this is taken for garbage.
constexpr uint32_t max_methods_per_list = 1 << 16;

// The cast to unsigned char is needed because isalnum and isspace are undefined for negative
// values, which a plain char above 127 can be.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

size_t skip_blanks(std::string_view text, size_t i) {
  while (i < text.size() && is_blank(text[i])) ++i;
  return i;
}

// State that outlasts one search. The count itself lives in each object file's registry data, so
// it goes away with the object file, while only the key is kept here.
struct methods_state {
  /// The number of method symbols of each object file, once counted.
  registry_key<objfile, unsigned> method_count_key;
};

methods_state &state() {
  static methods_state s;
  return s;
}

using resolver = CORE_ADDR (*)(veskarch *arch, frame_info *frame, int receiver, int selector);

// One entry point of the run-time library, with the way to find where it leads. The code covers
// [begin, end); both are 0 while the symbol is not found, so that no pc falls inside. A null
// stop_at marks a function that sends no message, and receiver and selector are argument numbers
// counted from 0.
struct msgcall {
  const char *name;
  resolver stop_at;
  int receiver, selector;
  CORE_ADDR begin = 0, end = 0;
};

// The run-time structures are read as 4-byte words in the program's byte order, and the offsets
// used with this function (4, 8, 28) count on that width.
CORE_ADDR read_word(veskarch *arch, CORE_ADDR address) {
  return CORE_ADDR(read_memory_unsigned_integer(address, 4, veskarch_byte_order(arch) == ORX_ENDIAN_BIG));
}

CORE_ADDR pointer_argument(veskarch *arch, frame_info *frame, int n) {
  // Without the architecture's reader there is no way to the arguments: the send is not followed.
  if (!veskarch_fetch_pointer_argument_p(arch)) return 0;
  return veskarch_fetch_pointer_argument(arch, frame, n, get_builtin_type(arch).builtin_func_ptr);
}

// The first word of an object is its class, where the search starts. A null receiver gives 0,
// because a message to nil reaches no method.
CORE_ADDR resolve_msgsend(veskarch *arch, frame_info *frame, int receiver_arg, int selector_arg) {
  const CORE_ADDR receiver = pointer_argument(arch, frame, receiver_arg);
  const CORE_ADDR selector = pointer_argument(arch, frame, selector_arg);
  if (receiver == 0) return 0;
  const CORE_ADDR klass = read_word(arch, receiver);
  if (klass == 0) return 0;
  return find_implementation_from_class(arch, klass, selector);
}

// Here the receiver argument points to a structure whose second word, at offset 4, is the class at
// which the search starts. The object's own class is not consulted, since a super send begins
// above it.
CORE_ADDR resolve_msgsend_super(veskarch *arch, frame_info *frame, int receiver_arg, int selector_arg) {
  const CORE_ADDR super = pointer_argument(arch, frame, receiver_arg);
  const CORE_ADDR selector = pointer_argument(arch, frame, selector_arg);
  if (super == 0) return 0;
  const CORE_ADDR klass = read_word(arch, super + 4);
  if (klass == 0) return 0;
  return find_implementation_from_class(arch, klass, selector);
}

// The _stret forms take the address for the returned structure as argument 0, so their receiver
// and selector move up by one. The table is mutable because refresh_methcalls fills in the address
// ranges.
std::array<msgcall, 6> &methcalls() {
  static std::array<msgcall, 6> table = {{
      {"_objc_msgSend", resolve_msgsend, 0, 1},
      {"_objc_msgSend_stret", resolve_msgsend, 1, 2},
      {"_objc_msgSendSuper", resolve_msgsend_super, 0, 1},
      {"_objc_msgSendSuper_stret", resolve_msgsend_super, 1, 2},
      {"_objc_getClass", nullptr, 0, 0},
      {"_objc_getMetaClass", nullptr, 0, 0},
  }};
  return table;
}

/// The address of the first minimal symbol after `address` at another address, or 0.
CORE_ADDR next_symbol_address(const bound_minimal_symbol &found) {
  const std::span<minimal_symbol> table = objfile_msymbols(*found.objfile);
  // Symbols that share the address are aliases of the same code and would give an empty range, so
  // they are passed over.
  for (const minimal_symbol *m = found.minsym + 1; m < table.data() + table.size(); ++m)
    if (m->address() != found.minsym->address()) return m->address();
  return 0;
}

void refresh_methcalls() {
  // The places are those of the program space's minimal symbols, which change only with its object files.
  static std::optional<std::pair<unsigned long, const program_space *>> known;
  const std::pair<unsigned long, const program_space *> now{symbols_generation(), current_program_space()};
  // Nothing is looked up again while both the symbol generation and the program space are
  // unchanged, which keeps the check cheap enough to make at each find_objc_msgcall.
  if (known == now) return;
  known = now;
  for (msgcall &call : methcalls()) {
    std::string_view name = call.name;
    bound_minimal_symbol found = lookup_minimal_symbol(name);
    // Targets differ in whether C symbols carry a leading underscore, so "_objc_msgSend" is tried
    // first and then "objc_msgSend".
    if (!found && name.starts_with('_')) found = lookup_minimal_symbol(name.substr(1));
    if (found) {
      call.begin = found.address();
      call.end = next_symbol_address(found);
    } else {
      call.begin = call.end = 0;
    }
  }
}

/// The run of letters, digits and underscores at `i`; `i` moves past it.
std::string take_run(std::string_view text, size_t &i) {
  const size_t start = i;
  while (i < text.size() && is_name_char(text[i])) ++i;
  return std::string(text.substr(start, i - start));
}

} // namespace

// Reads from left to right: optional quote, optional sign, "[", class, optional category,
// selector, "]". "-[Foo(Cat) bar:]" gives type '-', class "Foo", category "Cat", selector "bar:"
// and the answer 16. On -1 the parts may be half filled, so a caller must not use them.
int parse_method(std::string_view text, objc_method_parts &parts) {
  parts = {};
  size_t i = skip_blanks(text, 0);
  bool quoted = false;
  if (i < text.size() && text[i] == '\'') {
    quoted = true;
    ++i;
  }
  i = skip_blanks(text, i);
  // Without a sign the type stays 0, which find_imps takes to match both class and instance
  // methods.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.type = text[i++];
  i = skip_blanks(text, i);
  if (i >= text.size() || text[i] != '[') return -1;
  ++i;
  parts.klass = take_run(text, i);
  parts.has_class = !parts.klass.empty();
  i = skip_blanks(text, i);
  if (i < text.size() && text[i] == '(') {
    i = skip_blanks(text, i + 1);
    parts.category = take_run(text, i);
    parts.has_category = true;
    // The character after the category, normally ")", is dropped.
    if (i < text.size()) ++i;
  }
  parts.has_selector = true;
  // Blanks inside the selector are dropped, so "-[Foo a: b:]" yields "a:b:", the same text as for
  // a symbol written without the blank.
  while (i < text.size() && text[i] != ']') {
    const char c = text[i];
    if (is_name_char(c) || c == ':')
      parts.selector += c;
    else if (!is_blank(c))
      return -1;
    ++i;
  }
  if (i >= text.size()) return -1;
  i = skip_blanks(text, i + 1);
  if (quoted) {
    // A quote that was opened must be closed after the bracket; otherwise the whole text is
    // refused.
    if (i >= text.size() || text[i] != '\'') return -1;
    i = skip_blanks(text, i + 1);
  }
  return int(i);
}

// Accepts name characters, colons and blanks up to a quote or the end of the text. Another
// character gives -1, so "foo.c" is no selector. Blanks are dropped from the result but count as
// consumed.
int parse_selector(std::string_view text, std::string &selector) {
  selector.clear();
  size_t i = skip_blanks(text, 0);
  bool quoted = false;
  if (i < text.size() && text[i] == '\'') {
    quoted = true;
    ++i;
  }
  i = skip_blanks(text, i);
  for (; i < text.size() && text[i] != '\''; ++i) {
    const char c = text[i];
    if (is_name_char(c) || c == ':')
      selector += c;
    else if (!is_blank(c))
      return -1;
  }
  i = skip_blanks(text, i);
  if (quoted && i < text.size() && text[i] == '\'') i = skip_blanks(text, i + 1);
  return int(i);
}

// Tries the bracket form first and falls back to a bare selector. Each part that the specification
// leaves out matches anything, so a bare "bar:" finds that method in all classes and categories.
int find_imps(std::string_view method, std::vector<std::string> &symbol_names) {
  objc_method_parts wanted;
  std::string selector;
  bool selector_case = false;
  int consumed = parse_method(method, wanted);
  if (consumed < 0) {
    consumed = parse_selector(method, selector);
    if (consumed < 0) return -1;
    selector_case = true;
    // The failed parse_method may have left a type or class behind, which would wrongly narrow the
    // search.
    wanted = {};
    wanted.selector = selector;
    wanted.has_selector = true;
  }

  // Only names from this index on are sorted and made unique; entries the caller already had keep
  // their place.
  const size_t first_new = symbol_names.size();
  bool matched = false;
  for (const std::unique_ptr<objfile> &record : current_program_space()->objfiles) {
    const unsigned *known = record->registry_data.get(state().method_count_key);
    // An object file already counted as having no method symbols is skipped without walking its
    // symbols.
    if (known != nullptr && *known == 0) continue;
    unsigned count = 0;
    for (minimal_symbol &msymbol : objfile_msymbols(*record)) {
      quit_if_interrupted();
      const std::string_view name = msymbol.natural_name();
      if (!name.starts_with("+[") && !name.starts_with("-[")) continue;
      // Counted before the comparisons with the wanted parts, so the number depends on the object
      // file alone and not on this search. The assertion below relies on that.
      ++count;
      objc_method_parts found;
      if (parse_method(name, found) < 0) continue;
      if (wanted.type != 0 && wanted.type != found.type) continue;
      if (wanted.has_class && (!found.has_class || wanted.klass != found.klass)) continue;
      if (wanted.has_category && (!found.has_category || wanted.category != found.category)) continue;
      if (wanted.has_selector && (!found.has_selector || wanted.selector != found.selector)) continue;
      symbol_names.emplace_back(name);
      matched = true;
    }
    if (known == nullptr)
      record->registry_data.set(state().method_count_key, count);
    else
      vesk_assert(*known == count);
  }

  // A plain function or variable with the selector's name is offered as well, but only beside at
  // least one method. With no method the list stays as it was.
  if (selector_case && matched) {
    if (symbol *sym = lookup_symbol(selector, nullptr, VAR_DOMAIN, nullptr))
      symbol_names.emplace_back(sym->ginfo.demangled_name.empty() ? sym->ginfo.name : sym->ginfo.demangled_name);
    else if (bound_minimal_symbol msymbol = lookup_minimal_symbol(selector))
      symbol_names.emplace_back(msymbol.minsym->natural_name());
  }

  std::sort(symbol_names.begin() + std::ptrdiff_t(first_new), symbol_names.end());
  // unique only drops neighbours that are equal, hence the sort before it.
  symbol_names.erase(std::unique(symbol_names.begin() + std::ptrdiff_t(first_new), symbol_names.end()),
                     symbol_names.end());
  return consumed;
}

// Walks from the class to its super class through the word at offset 4. The word at offset 28
// points to an array of method list addresses that ends with a null. A list has its count at
// offset 4 and 12-byte entries from offset 8, each with the selector first and the implementation
// at offset 8. Entry 2 is thus at list + 32 and its implementation at list + 40.
CORE_ADDR find_implementation_from_class(veskarch *arch, CORE_ADDR klass, CORE_ADDR selector) {
  // The chain comes from the program's memory: a class met twice ends the walk rather than looping.
  std::set<CORE_ADDR> seen;
  for (CORE_ADDR subclass = klass; subclass != 0; subclass = read_word(arch, subclass + 4)) {
    quit_if_interrupted();
    if (!seen.insert(subclass).second) return 0;
    const CORE_ADDR lists = read_word(arch, subclass + 28);
    for (CORE_ADDR slot = lists; lists != 0; slot += 4) {
      quit_if_interrupted();
      const CORE_ADDR list = read_word(arch, slot);
      if (list == 0) break;
      const CORE_ADDR count = read_word(arch, list + 4);
      // Without this limit a garbage count would mean billions of reads from the program. The
      // error reaches find_objc_msgcall, which reports it and answers 0.
      if (count > max_methods_per_list)
        error("Objective-C method list at %s has %s methods.", paddress(arch, list), pulongest(count));
      for (CORE_ADDR m = 0; m < count; ++m) {
        const CORE_ADDR method = list + 8 + 12 * m;
        // Selectors are compared by value, not by text. The first match wins, so a class's own
        // method hides the one it inherits.
        if (read_word(arch, method) == selector) return read_word(arch, method + 8);
      }
    }
  }
  return 0;
}

CORE_ADDR find_objc_msgcall(CORE_ADDR pc) {
  refresh_methcalls();
  for (msgcall &call : methcalls()) {
    if (!(call.begin <= pc && pc < call.end)) continue;
    // The pc is in a run-time function that sends no message, so there is nothing to step into.
    if (call.stop_at == nullptr) return 0;
    CORE_ADDR new_pc = 0;
    // Reading arguments and class data can fail on a bad receiver. The failure is printed as a
    // message and answered with 0, so that it does not abort the caller's stepping.
    if (auto caught = catch_exception(RETURN_MASK_ALL, [&] {
          frame_info *frame = get_current_frame();
          new_pc = call.stop_at(get_frame_arch(frame), frame, call.receiver, call.selector);
        })) {
      fprintf_filtered(*vesk_stderr(), "Unable to determine target of Objective-C method call (ignoring):\n");
      exception_print(*vesk_stderr(), *caught);
      return 0;
    }
    return new_pc;
  }
  return 0;
}

// The stop may be in a stub that leads to the message send, and the method found may itself begin
// with a stub, so trampolines are skipped both before and after the send is resolved. When no
// method is found the answer is the plain trampoline target, which may be 0.
CORE_ADDR objc_skip_trampoline(frame_info *frame, CORE_ADDR stop_pc) {
  veskarch *arch = get_frame_arch(frame);
  const CORE_ADDR real = veskarch_skip_trampoline_code(arch, frame, stop_pc);
  const CORE_ADDR method = find_objc_msgcall(real != 0 ? real : stop_pc);
  if (method != 0) {
    const CORE_ADDR beyond = veskarch_skip_trampoline_code(arch, frame, method);
    return beyond != 0 ? beyond : method;
  }
  return real;
}

void _initialize_objc_lang() {
  // Constructs the registry key at start-up instead of in the middle of the first search.
  state();
  set_objc_method_search(find_imps);
}

} // namespace vesk
