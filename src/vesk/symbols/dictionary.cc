/*
 * Stores a block's symbols in four kinds of container: hashed or linear, each either fixed in an
 * arena or growing on the heap. The hashed kinds file a symbol under `dict_hash` of its search
 * name and link each chain through the symbols themselves, while the linear kinds keep an array of
 * pointers. The free functions at the end bind an iterator to its dictionary and pass the call on
 * to the virtual methods, so a walk has to begin with one of the "first" functions before a "next"
 * one is called. A name lookup in a hashed kind looks at one chain only, which works as long as
 * names that compare equal also hash equal.
 */
#include "vesk/symbols/dictionary.h"

#include "libquarn/ascii.h"
#include "libquarn/objalloc.h"
#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/support/text_places.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/symbol.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace vesk {
namespace {

// Folds ASCII case, so that names differing only in case share a chain; the comparison then tells
// them apart or not. The arithmetic is unsigned and wraps on long names.
constexpr unsigned hash_next(unsigned hash, char c) { return hash * 67 + unsigned(ascii::to_lower(c)) - 113; }

/// The characters at which `dict_hash` looks closer: those that may end the hash or start it again.
constexpr std::array<bool, 256> hash_stops = [] {
  std::array<bool, 256> stops{};
  for (const char c : std::string_view("TX$. (_")) stops[static_cast<unsigned char>(c)] = true;
  return stops;
}();

int count_symbols(const pending *list) {
  int count = 0;
  for (; list != nullptr; list = list->next) count += list->nsyms;
  return count;
}

/// The chains of the hashed kinds, linked through the symbols.
class hashed_chains {
public:
  // Puts the symbol at the head of its chain, so the one inserted last is found first. The link
  // lives in the symbol, so a symbol can be in only one hashed dictionary at a time: a second
  // insertion would overwrite the first chain's link. `buckets` must not be empty, because its
  // size is the divisor.
  static void insert(std::span<symbol *> buckets, symbol *sym, unsigned hash) {
    symbol *&head = buckets[hash % buckets.size()];
    sym->hash_next = head;
    head = sym;
  }

  static symbol *first(std::span<symbol *const> buckets, dict_iterator &iterator) {
    return from_bucket(buckets, iterator, 0);
  }

  // Follows the current chain to its end, then goes on with the next bucket that is not empty. A
  // null `current` means the walk is over, and further calls keep returning null.
  static symbol *next(std::span<symbol *const> buckets, dict_iterator &iterator) {
    if (iterator.current == nullptr) return nullptr;
    if (symbol *sym = iterator.current->hash_next) return iterator.current = sym;
    return from_bucket(buckets, iterator, iterator.index + 1);
  }

  static symbol *match_first(std::span<symbol *const> buckets, std::string_view name, symbol_compare_ftype compare,
                             dict_iterator &iterator) {
    // The name alone picks the bucket. `match_next` continues from `current` along the same chain
    // and never moves to another bucket.
    iterator.index = int(dict_hash(name) % buckets.size());
    return match_from(buckets[size_t(iterator.index)], name, compare, iterator);
  }

  static symbol *match_next(std::string_view name, symbol_compare_ftype compare, dict_iterator &iterator) {
    if (iterator.current == nullptr) return nullptr;
    return match_from(iterator.current->hash_next, name, compare, iterator);
  }

private:
  static symbol *from_bucket(std::span<symbol *const> buckets, dict_iterator &iterator, int start) {
    for (size_t i = size_t(start); i < buckets.size(); ++i) {
      if (buckets[i] != nullptr) {
        iterator.index = int(i);
        return iterator.current = buckets[i];
      }
    }
    // An index one past the last bucket together with a null `current` marks the end.
    iterator.index = int(buckets.size());
    return iterator.current = nullptr;
  }

  static symbol *match_from(symbol *sym, std::string_view name, symbol_compare_ftype compare, dict_iterator &iterator) {
    for (; sym != nullptr; sym = sym->hash_next)
      if (compare(symbol_search_name(*sym), name) == 0) break;
    return iterator.current = sym;
  }
};

/// The linear kinds' walk over an array.
class linear_walk {
public:
  // The linear walks keep their place in `index` alone and leave `current` untouched. The end is
  // reached when the index is no longer below the size.
  static symbol *at(std::span<symbol *const> syms, dict_iterator &iterator, int index) {
    iterator.index = index;
    return index < int(syms.size()) ? syms[size_t(index)] : nullptr;
  }

  static symbol *match(std::span<symbol *const> syms, std::string_view name, symbol_compare_ftype compare,
                       dict_iterator &iterator, int start) {
    for (int i = start; i < int(syms.size()); ++i) {
      if (compare(symbol_search_name(*syms[size_t(i)]), name) == 0) {
        iterator.index = i;
        return syms[size_t(i)];
      }
    }
    // Leaves the index at the end, so that a further match call starts past the array and returns
    // null again.
    iterator.index = int(syms.size());
    return nullptr;
  }
};

[[noreturn]] void not_expandable() { internal_error(__FILE__, __LINE__, "dict_add_symbol: non-expandable dictionary"); }

// Fixed hashed kind: it only views the bucket array, which `dict_create_hashed` makes in the same
// arena as the dictionary.
class dictionary_hashed final : public dictionary {
public:
  explicit dictionary_hashed(std::span<symbol *> buckets) : buckets_(buckets) {}

  dict_type type() const override { return DICT_HASHED; }
  void add_symbol(symbol *) override { not_expandable(); }
  symbol *iterator_first(dict_iterator &iterator) const override { return hashed_chains::first(buckets_, iterator); }
  symbol *iterator_next(dict_iterator &iterator) const override { return hashed_chains::next(buckets_, iterator); }
  symbol *iter_match_first(std::string_view name, symbol_compare_ftype compare,
                           dict_iterator &iterator) const override {
    return hashed_chains::match_first(buckets_, name, compare, iterator);
  }
  symbol *iter_match_next(std::string_view name, symbol_compare_ftype compare, dict_iterator &iterator) const override {
    return hashed_chains::match_next(name, compare, iterator);
  }
  int size() const override { return int(buckets_.size()); }

private:
  std::span<symbol *> buckets_;
};

class dictionary_hashed_expandable final : public dictionary {
public:
  dictionary_hashed_expandable() : buckets_(initial_size) {}

  dict_type type() const override { return DICT_HASHED_EXPANDABLE; }

  void add_symbol(symbol *sym) override {
    ++nsyms_;
    // Grows when the average chain would reach five symbols, counting the new one. With 10 buckets
    // the 50th symbol triggers it (50 / 5 = 10) and makes 21 buckets; the next growth comes at the
    // 105th.
    if (size_t(nsyms_) / 5 >= buckets_.size()) grow();
    hashed_chains::insert(buckets_, sym, dict_hash(symbol_search_name(*sym)));
  }

  symbol *iterator_first(dict_iterator &iterator) const override { return hashed_chains::first(buckets_, iterator); }
  symbol *iterator_next(dict_iterator &iterator) const override { return hashed_chains::next(buckets_, iterator); }
  symbol *iter_match_first(std::string_view name, symbol_compare_ftype compare,
                           dict_iterator &iterator) const override {
    return hashed_chains::match_first(buckets_, name, compare, iterator);
  }
  symbol *iter_match_next(std::string_view name, symbol_compare_ftype compare, dict_iterator &iterator) const override {
    return hashed_chains::match_next(name, compare, iterator);
  }
  int size() const override { return nsyms_; }

private:
  static constexpr size_t initial_size = 10;

  // Files every symbol again, since its bucket depends on the bucket count. Symbols of one old
  // chain that meet again in a new one end up in reverse order. A walk begun before a growth can't
  // be continued after it, as its index and links belong to the old buckets.
  void grow() {
    std::vector<symbol *> old(2 * buckets_.size() + 1);
    old.swap(buckets_);
    for (symbol *chain : old) {
      for (symbol *sym = chain; sym != nullptr;) {
        // Read before the insertion, which overwrites `hash_next`.
        symbol *const next = sym->hash_next;
        hashed_chains::insert(buckets_, sym, dict_hash(symbol_search_name(*sym)));
        sym = next;
      }
    }
  }

  std::vector<symbol *> buckets_;
  int nsyms_ = 0;
};

/// The walks of a linear dictionary over `Symbols`, its symbols in order.
template <class Symbols> class linear_dictionary : public dictionary {
public:
  symbol *iterator_first(dict_iterator &iterator) const override { return linear_walk::at(syms_, iterator, 0); }
  symbol *iterator_next(dict_iterator &iterator) const override {
    return linear_walk::at(syms_, iterator, iterator.index + 1);
  }
  symbol *iter_match_first(std::string_view name, symbol_compare_ftype compare,
                           dict_iterator &iterator) const override {
    return linear_walk::match(syms_, name, compare, iterator, 0);
  }
  symbol *iter_match_next(std::string_view name, symbol_compare_ftype compare, dict_iterator &iterator) const override {
    return linear_walk::match(syms_, name, compare, iterator, iterator.index + 1);
  }
  int size() const override { return int(syms_.size()); }

protected:
  Symbols syms_;
};

class dictionary_linear final : public linear_dictionary<std::span<symbol *>> {
public:
  explicit dictionary_linear(std::span<symbol *> syms) { syms_ = syms; }

  dict_type type() const override { return DICT_LINEAR; }
  void add_symbol(symbol *) override { not_expandable(); }
};

class dictionary_linear_expandable final : public linear_dictionary<std::vector<symbol *>> {
public:
  dictionary_linear_expandable() { syms_.reserve(10); }

  dict_type type() const override { return DICT_LINEAR_EXPANDABLE; }
  void add_symbol(symbol *sym) override {
    if (syms_.size() == syms_.capacity()) syms_.reserve(2 * syms_.capacity());
    syms_.push_back(sym);
  }
};

// Gives the white-space-ignoring comparison the exact signature of `symbol_compare_ftype`, with
// the symbol's name first.
int compare_iw(std::string_view symbol_name, std::string_view searched) { return strcmp_iw(symbol_name, searched); }

} // namespace

// Hashes the part of an encoded name that its variants share. "pkg__foo", "_ada_foo", "fooTKB",
// "foo__2" and "foo.3" all give the hash of "foo". Names that don't fit the encoding, such as
// those with a space or a parenthesis, are handed whole to `msymbol_hash_iw`, and what was hashed
// so far is dropped.
unsigned dict_hash(std::string_view whole) {
  std::string_view string = whole;
  if (string.starts_with('_')) {
    if (!string.starts_with("_ada_")) return msymbol_hash_iw(whole);
    string.remove_prefix(5);
  }
  unsigned hash = 0;
  for (size_t i = 0; i < string.size();) {
    const char c = string[i];
    // Most characters of a name only add to the hash; the rules below are for the few that may end or restart it.
    if (!hash_stops[static_cast<unsigned char>(c)]) {
      hash = hash_next(hash, c);
      ++i;
      continue;
    }
    const size_t left = string.size() - i;
    // Compared with `whole`, not `string`: once "_ada_" is removed, no position counts as the
    // start.
    const bool at_start = string.data() + i == whole.data();
    if (left == 3 && string.substr(i) == "TKB") return hash;
    if (c == '$' || c == '.' || c == 'X') {
      if (at_start) return msymbol_hash_iw(whole);
      return hash;
    }
    if (c == ' ' || c == '(') return msymbol_hash_iw(whole);
    // A double underscore followed by a lower-case letter or 'O' ends a prefix, so the hash starts
    // again: "a__b__foo" ends as "foo". Followed by anything else, or by nothing, it begins a
    // suffix and the hash so far is the result.
    if (c == '_' && left > 1 && string[i + 1] == '_' && !at_start) {
      const char after = left > 2 ? string[i + 2] : '\0';
      if (!ascii::is_lower(after) && after != 'O') return hash;
      hash = 0;
      i += 2;
      continue;
    }
    hash = hash_next(hash, c);
    ++i;
  }
  return hash;
}

unsigned dict_hash_memo::hash(std::string_view name) {
  if (slots_.empty()) slots_.resize(size_t{1} << bits);
  // Each place has one slot, and a miss overwrites what was there, which costs only a new
  // computation later. Slots are matched by address and length, not by text, so equal names stored
  // at two places are hashed separately.
  slot &s = slots_[text_place_slot(name, bits)];
  if (s.data != nullptr && s.data == name.data() && s.size == name.size()) return s.hash;
  s = {name.data(), name.size(), dict_hash(name)};
  return s.hash;
}

dictionary *dict_create_hashed(objalloc &arena, const pending *symbol_list, dict_hash_memo *memo) {
  const int nsyms = count_symbols(symbol_list);
  // About five symbols to a bucket: 12 symbols get 3 buckets. The added 1 keeps an empty list from
  // making zero buckets, which would break the modulo in lookups.
  std::span<symbol *> buckets = arena.make_array<symbol *>(size_t(nsyms / 5 + 1));
  std::ranges::fill(buckets, nullptr);
  // Walks from the newest symbol to the oldest. As each insertion goes to the head of its chain,
  // the oldest symbol of a chain is the first one found.
  for (const pending *link = symbol_list; link != nullptr; link = link->next)
    for (int i = link->nsyms - 1; i >= 0; --i) {
      symbol *sym = link->symbol[i];
      const std::string_view name = symbol_search_name(*sym);
      hashed_chains::insert(buckets, sym, memo ? memo->hash(name) : dict_hash(name));
    }
  return arena.make<dictionary_hashed>(buckets);
}

dictionary *dict_create_linear(objalloc &arena, const pending *symbol_list) {
  const int nsyms = count_symbols(symbol_list);
  std::span<symbol *> syms = arena.make_array<symbol *>(size_t(nsyms));
  // The head link holds the newest symbols: fill from the end, so that the oldest comes first.
  int position = nsyms;
  // With a head link of c, d and a next link of a, b, `position` runs from 4 down to 0 and the
  // array reads a, b, c, d.
  for (const pending *link = symbol_list; link != nullptr; link = link->next)
    for (int i = link->nsyms - 1; i >= 0; --i) syms[size_t(--position)] = link->symbol[i];
  return arena.make<dictionary_linear>(syms);
}

std::unique_ptr<dictionary> dict_create_hashed_expandable() { return std::make_unique<dictionary_hashed_expandable>(); }

std::unique_ptr<dictionary> dict_create_linear_expandable() { return std::make_unique<dictionary_linear_expandable>(); }

void dict_add_symbol(dictionary &dict, symbol *sym) { dict.add_symbol(sym); }

void dict_add_pending(dictionary &dict, const pending *symbol_list) {
  for (const pending *link = symbol_list; link != nullptr; link = link->next)
    for (int i = 0; i < link->nsyms; ++i) dict.add_symbol(link->symbol[i]);
}

symbol *dict_iterator_first(const dictionary &dict, dict_iterator &iterator) {
  // Clears what an earlier walk left and records the dictionary, which the "next" functions need
  // to find it again.
  iterator = {.dict = &dict};
  return dict.iterator_first(iterator);
}

symbol *dict_iterator_next(dict_iterator &iterator) { return iterator.dict->iterator_next(iterator); }

symbol *dict_iter_match_first(const dictionary &dict, std::string_view name, symbol_compare_ftype compare,
                              dict_iterator &iterator) {
  iterator = {.dict = &dict};
  return dict.iter_match_first(name, compare, iterator);
}

// Expects the same name and comparison as the first call: a hashed dictionary stays in the chain
// that the first name chose.
symbol *dict_iter_match_next(std::string_view name, symbol_compare_ftype compare, dict_iterator &iterator) {
  return iterator.dict->iter_match_next(name, compare, iterator);
}

symbol *dict_iter_name_first(const dictionary &dict, std::string_view name, dict_iterator &iterator) {
  return dict_iter_match_first(dict, name, compare_iw, iterator);
}

symbol *dict_iter_name_next(std::string_view name, dict_iterator &iterator) {
  return dict_iter_match_next(name, compare_iw, iterator);
}

int dict_size(const dictionary &dict) { return dict.size(); }

// Asks for a first symbol instead of testing `dict_size`, which for a fixed hashed dictionary
// counts buckets and is at least 1 even with no symbols.
bool dict_empty(const dictionary &dict) {
  dict_iterator iterator;
  return dict_iterator_first(dict, iterator) == nullptr;
}

} // namespace vesk
