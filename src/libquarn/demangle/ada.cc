/*
 * Turns an encoded Ada symbol into dotted Ada notation, or puts it in angle brackets when the
 * decoder rejects it. The decoder makes one pass from left to right, alternating between an
 * entity's name and the suffixes after it, and the outcome of the suffixes decides whether another
 * entity follows. Cursor and output text are shared by all steps, so each step relies on the
 * previous one having consumed exactly its own part.
 */
#include "libquarn/demangle/ada.h"

#include "libquarn/concat.h"
#include "libquarn/demangle/name_cursor.h"

#include <span>

namespace {

struct spelling {
  std::string_view encoded;
  std::string_view text;
};

constexpr spelling operators[] = {
    {"Oabs", "abs"},  {"Oand", "and"},    {"Omod", "mod"},  {"Onot", "not"},  {"Oor", "or"},
    {"Orem", "rem"},  {"Oxor", "xor"},    {"Oeq", "="},     {"One", "/="},    {"Olt", "<"},
    {"Ole", "<="},    {"Ogt", ">"},       {"Oge", ">="},    {"Oadd", "+"},    {"Osubtract", "-"},
    {"Oconcat", "&"}, {"Omultiply", "*"}, {"Odivide", "/"}, {"Oexpon", "**"},
};

constexpr spelling stream_operations[] = {{"SR", "'Read"}, {"SW", "'Write"}, {"SI", "'Input"}, {"SO", "'Output"}};

constexpr spelling controlled_operations[] = {{"DF", ".Finalize"}, {"DA", ".Adjust"}};

constexpr spelling special_suffixes[] = {
    {"_elabb", "'Elab_Body"},     {"_elabs", "'Elab_Spec"}, {"_size", "'Size"},
    {"_alignment", "'Alignment"}, {"_assign", ".\":=\""},
};

class ada_decoder {
public:
  explicit ada_decoder(std::string_view name) : in_(name) {}

  // Good for one call per object, since it uses up the cursor and moves the text out. "pack__Oadd"
  // gives pack."+": the entity "pack", a separator that adds the dot, then an operator.
  std::optional<std::string> decode() {
    // Rules out an operator as the first entity; `read_entity` alone would take one.
    if (!ascii::is_lower(in_.peek())) return std::nullopt;
    while (read_entity()) {
      const outcome next = read_suffixes();
      if (next == outcome::finished) return std::move(out_);
      if (next == outcome::unrecognised) break;
      out_ += '.';
    }
    return std::nullopt;
  }

private:
  enum class outcome { another_entity, finished, unrecognised };

  static outcome finished_if(bool recognised) { return recognised ? outcome::finished : outcome::unrecognised; }

  bool translate(std::span<const spelling> table, std::string_view quote = {}) {
    // The first row that matches wins, so a code that begins another one would have to stand after
    // it.
    for (const spelling &row : table) {
      if (!in_.accept(row.encoded)) continue;
      out_.append(quote).append(row.text).append(quote);
      return true;
    }
    return false;
  }

  bool read_entity() {
    if (!ascii::is_lower(in_.peek())) return translate(operators, "\"");
    // A single underscore belongs to the name only when a lower-case letter or digit follows:
    // "my_pkg__x" stops before the double underscore.
    const auto is_word = [](char c) { return ascii::is_lower(c) || ascii::is_digit(c); };
    while (is_word(in_.peek()) || (in_.peek() == '_' && is_word(in_.peek(1)))) out_ += in_.next();
    return true;
  }

  /// "X" and its letters say in which bodies an entity is nested.
  void skip_nesting() {
    if (in_.accept('X')) in_.take_while([](char c) { return c == 'b' || c == 'n'; });
  }

  outcome read_suffixes() {
    // A task: its body, or a declaration within it.
    if (in_.accept("TK")) return in_.accept("__") ? outcome::another_entity : finished_if(in_.rest() == "B");
    // A subprogram of a protected type.
    if (in_.rest() == "P" || in_.rest() == "N") return outcome::finished;
    skip_nesting();
    if (in_.peek() == 'D') return finished_if(translate(controlled_operations));
    // The look two characters ahead ensures that the pair is a whole suffix. It is optional, so
    // the result is ignored.
    if (in_.peek(2) == '_' || in_.peek(2) == '\0') translate(stream_operations);
    return read_separator();
  }

  outcome read_separator() {
    if (in_.accept("__")) {
      // Three underscores introduce an attribute: "pack___elabb" becomes pack'Elab_Body.
      if (in_.peek() == '_' && in_.peek(1) != '_') return finished_if(translate(special_suffixes));
      // No entity begins with a digit, so digits here are an overload number, which is dropped:
      // "pack__proc__2" gives pack.proc.
      if (!in_.at_digit()) return outcome::another_entity;
      // The number that tells overloaded subprograms apart.
      while (in_.at_digit() || (in_.peek() == '_' && in_.at_digit(1))) in_.skip();
      skip_nesting();
    } else if (in_.accept("_B") || in_.accept("_E")) {
      // The body of an entry, or the evaluation of its barrier.
      in_.take_digits();
      return finished_if(in_.rest() == "s");
    }
    // The number of a nested subprogram.
    if (in_.at_digit(1) && in_.accept('.')) in_.take_digits();
    // Anything left over makes the whole name unrecognised, not just its tail.
    return finished_if(in_.at_end());
  }

  demangling::name_cursor in_;
  std::string out_;
};

} // namespace

std::string ada_demangle(std::string_view mangled) {
  demangling::name_cursor name(demangling::up_to_nul(mangled));
  name.accept("_ada_"); // Marks a library-level subprogram.
  if (auto text = ada_decoder(name.rest()).decode()) return std::move(*text);
  // The "_ada_" prefix is gone here too: "_ada_Foo" gives <Foo>. A name that already starts with
  // '<' is not bracketed again.
  return name.at("<") ? std::string(name.rest()) : concat("<", name.rest(), ">");
}
