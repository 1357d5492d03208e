// Dictionaries: the symbol container of one block. File-level blocks hash their symbols, function bodies keep them
// in the order they were added (parameters in declaration order), and blocks built bit by bit use the expandable
// forms on the heap. A name lookup in a hashed dictionary walks one chain.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

class objalloc;

namespace vesk {

struct symbol;

/// A link of a list of symbols that the symbol-table builder collects: the head link holds the newest symbols, and a
/// link is filled before a new one goes in front.
struct pending {
  static constexpr int PENDINGSIZE = 100;
  pending *next = nullptr;
  int nsyms = 0;
  symbol *symbol[PENDINGSIZE];
};

enum dict_type : int { DICT_HASHED, DICT_HASHED_EXPANDABLE, DICT_LINEAR, DICT_LINEAR_EXPANDABLE };

/// A comparison of a symbol's search name with the searched name: 0 for a match. Names that match must hash alike.
using symbol_compare_ftype = int (*)(std::string_view symbol_name, std::string_view searched);

class dictionary;

/// Where an iteration stands: the bucket or the array index, and the symbol last returned.
struct dict_iterator {
  const dictionary *dict = nullptr;
  int index = 0;
  symbol *current = nullptr;
};

class dictionary {
public:
  virtual ~dictionary() = default;

  virtual dict_type type() const = 0;
  /// Adds one symbol; an internal error for the fixed kinds.
  virtual void add_symbol(symbol *sym) = 0;
  virtual symbol *iterator_first(dict_iterator &iterator) const = 0;
  virtual symbol *iterator_next(dict_iterator &iterator) const = 0;
  virtual symbol *iter_match_first(std::string_view name, symbol_compare_ftype compare,
                                   dict_iterator &iterator) const = 0;
  virtual symbol *iter_match_next(std::string_view name, symbol_compare_ftype compare,
                                  dict_iterator &iterator) const = 0;
  /// The bucket count of a fixed hashed dictionary, the symbol count of the other kinds.
  virtual int size() const = 0;
};

/// The dictionary hashes of names met before, by where a name's text lies and its length. The blocks of a record
/// file the same names over and over (each unit has the symbols of the headers it includes), and the text that a
/// symbol's name points at, kept by its record or the record's handle, stays as it is while the record lives: a
/// record keeps one memo for its blocks.
class dict_hash_memo {
public:
  unsigned hash(std::string_view name);

private:
  struct slot {
    const char *data = nullptr;
    size_t size = 0;
    unsigned hash = 0;
  };
  static constexpr unsigned bits = 13;
  /// Made at the first name, so that a record that builds no hashed block pays nothing.
  std::vector<slot> slots_;
};

/// Fixed dictionaries in `arena`, holding every symbol of the list; a hashed one takes its names' hashes through
/// `memo` when given.
dictionary *dict_create_hashed(objalloc &arena, const pending *symbol_list, dict_hash_memo *memo = nullptr);
dictionary *dict_create_linear(objalloc &arena, const pending *symbol_list);
/// Empty expandable dictionaries on the heap.
std::unique_ptr<dictionary> dict_create_hashed_expandable();
std::unique_ptr<dictionary> dict_create_linear_expandable();

void dict_add_symbol(dictionary &dict, symbol *sym);
/// Adds the symbols of a list, link by link from the head, each link from its first symbol.
void dict_add_pending(dictionary &dict, const pending *symbol_list);

symbol *dict_iterator_first(const dictionary &dict, dict_iterator &iterator);
symbol *dict_iterator_next(dict_iterator &iterator);
/// The symbols whose search names equal `name`, ignoring white space.
symbol *dict_iter_name_first(const dictionary &dict, std::string_view name, dict_iterator &iterator);
symbol *dict_iter_name_next(std::string_view name, dict_iterator &iterator);
symbol *dict_iter_match_first(const dictionary &dict, std::string_view name, symbol_compare_ftype compare,
                              dict_iterator &iterator);
symbol *dict_iter_match_next(std::string_view name, symbol_compare_ftype compare, dict_iterator &iterator);
int dict_size(const dictionary &dict);
bool dict_empty(const dictionary &dict);

/// The hash of a name under which dictionaries file it: an Ada encoded name and its forms with a package prefix or
/// a task-body suffix hash alike; other names hash ignoring white space and any parameter list.
unsigned dict_hash(std::string_view name);

} // namespace vesk
