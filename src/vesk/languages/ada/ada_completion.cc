// Completing Ada names on the command line: decoded, lower case and dotted; by their last component alone when the
// user typed a simple name; in encoded form when the user typed encoded text; verbatim between angle brackets.
#include "vesk/languages/ada/ada_lookup.h"

#include "vesk/frames/stack.h"
#include "vesk/languages/ada/ada_names.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/program_space.h"

#include "libquarn/ascii.h"

#include <optional>

namespace vesk {
namespace {

/// What the user typed, in the form that linkage names are compared with.
struct completion_text {
  std::string text;
  // Set when the last component of a dotted name may match on its own.
  bool wild = false;
  // Set when candidates are to be offered without decoding.
  bool encoded = false;
};

// "foo" is wild, "foo.bar" is neither wild nor encoded, and "foo__b" is encoded. Text that starts
// with '<' is kept exactly as typed, upper case included, and marked encoded.
completion_text completion_text_for(std::string_view text0) {
  if (text0.starts_with('<')) return {std::string(text0), false, true};
  completion_text result{ascii::to_lower(ada_encode(text0)), false, false};
  // Looks at the typed text, not the encoded one: Ada's symbol encoding writes a dot as "__", so
  // every dotted name would otherwise seem encoded.
  result.encoded = text0.find("__") != std::string_view::npos;
  result.wild = !result.encoded && text0.find('.') == std::string_view::npos;
  return result;
}

bool has_upper_case(std::string_view name) {
  for (char c : name)
    if (ascii::is_upper(c)) return true;
  return false;
}

/// The name to offer for the linkage name `sym_name`, or nothing.
std::optional<std::string> symbol_completion_match(std::string_view sym_name, std::string_view text, bool wild,
                                                   bool encoded) {
  const bool verbatim = text.starts_with('<');
  if (verbatim) text.remove_prefix(1);
  std::string_view matched;
  std::string decoded_storage;
  bool match = sym_name.starts_with(text);
  // For text that is not encoded, names that decode to a bracketed form are refused, as they are
  // meant to be asked for with '<'.
  if (match && !encoded) match = ada_decode(sym_name).starts_with('<') == verbatim;
  // Refuses names with upper case letters unless the text is verbatim. A name refused here or
  // above can still be tried by its last component below when `wild` is set.
  if (match && !verbatim) match = !has_upper_case(sym_name);
  if (match) {
    matched = sym_name;
  } else if (wild) {
    decoded_storage = ada_decode(sym_name);
    // For a symbol that decodes to "pck.count", the text "cou" fails as a prefix of the whole but
    // matches the last component, and "count" is offered.
    const size_t dot = decoded_storage.rfind('.');
    const std::string_view last = dot == std::string::npos ? std::string_view(decoded_storage)
                                                           : std::string_view(decoded_storage).substr(dot + 1);
    if (!last.starts_with(text)) return std::nullopt;
    matched = last;
  } else {
    return std::nullopt;
  }
  // The bracket removed at the start is put back, so "<Foo" can offer "<Foobar>".
  if (verbatim) return "<" + std::string(matched) + ">";
  if (!encoded) return ada_decode(matched);
  return std::string(matched);
}

class completion_collector {
public:
  // Both arguments must be views into the same buffer, because the offset is the distance between
  // their pointers.
  completion_collector(std::string_view text0, std::string_view word) : text_(completion_text_for(text0)) {
    // Where the part being replaced starts relative to the typed text.
    offset_ = word.data() - text0.data();
    // When the word starts before the text, the characters between them are saved here and put in
    // front of each candidate.
    lead_ = offset_ < 0 ? std::string(word.substr(0, size_t(-offset_))) : std::string();
  }

  // Uses the same match as add, so the symbol tables chosen for expansion are those with names
  // that add would take.
  bool accepts(std::string_view name) const {
    return symbol_completion_match(name, text_.text, text_.wild, text_.encoded).has_value();
  }

  void add(std::string_view sym_name) {
    std::optional<std::string> m = symbol_completion_match(sym_name, text_.text, text_.wild, text_.encoded);
    if (!m) return;
    // A candidate replaces the word, not the whole text. If the word starts 4 characters into
    // "pck.cou", the match "pck.count" is cut to "count"; a match no longer than the offset
    // becomes an empty string.
    if (offset_ == 0)
      candidates_.push_back(std::move(*m));
    else if (offset_ > 0)
      candidates_.push_back(size_t(offset_) < m->size() ? m->substr(size_t(offset_)) : std::string());
    else
      candidates_.push_back(lead_ + *m);
  }

  // Empties the collector, so it is called last.
  std::vector<std::string> take() { return std::move(candidates_); }

private:
  completion_text text_;
  ptrdiff_t offset_ = 0;
  std::string lead_;
  std::vector<std::string> candidates_;
};

void add_block(completion_collector &collector, const struct block *b) {
  block_iterator it;
  for (symbol *sym = block_iterator_first(b, it); sym != nullptr; sym = block_iterator_next(it))
    collector.add(sym->ginfo.name);
}

} // namespace

std::string_view ada_get_vesk_completer_word_break_characters() {
  // The dot, underscore and angle brackets are not among these, so dotted, encoded and verbatim
  // names each stay one word.
  static constexpr std::string_view breaks = " \t\n!@#$%^&*()+=|~`}{[]\";:?/,-";
  return breaks;
}

std::vector<std::string> ada_make_symbol_completion_list(std::string_view text0, std::string_view word,
                                                         type_code code) {
  vesk_assert(code == TYPE_CODE_UNDEF);
  completion_collector collector(text0, word);
  // Done before the tables are walked, so that symbols read in by the expansion are seen by the
  // loops below.
  expand_partial_symbol_names([&collector](std::string_view name) { return collector.accepts(name); });

  for (const auto &owned : current_program_space()->objfiles) {
    const objfile &record = *owned;
    for (int i = 0; i < record.minimal_symbol_count; ++i) {
      // These scans can cover very many symbols, so the user can break off between any two.
      quit_if_interrupted();
      collector.add(record.msymbols[i].linkage_name());
    }
  }

  const struct block *surrounding_static = nullptr;
  // Goes outward from the innermost block, so local names come first. With no selected block the
  // loop does nothing.
  for (const struct block *b = get_selected_block(nullptr); b != nullptr; b = b->superblock) {
    add_block(collector, b);
    surrounding_static = b;
  }

  for (const auto &owned : current_program_space()->objfiles) {
    for (symtab *s : owned->symtabs) {
      quit_if_interrupted();
      if (s->primary && s->blockvector != nullptr) add_block(collector, s->blockvector->blocks.at(GLOBAL_BLOCK));
    }
  }
  for (const auto &owned : current_program_space()->objfiles) {
    for (symtab *s : owned->symtabs) {
      quit_if_interrupted();
      if (!s->primary || s->blockvector == nullptr) continue;
      const struct block *b = s->blockvector->blocks.at(STATIC_BLOCK);
      if (b != surrounding_static) add_block(collector, b);
    }
  }
  return collector.take();
}

} // namespace vesk
