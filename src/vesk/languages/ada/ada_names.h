// Ada names in both forms. The compiler gives every entity an encoded (linkage) name: lower case, "__" between the
// parts of a dotted name, operators spelled as words beginning with "O", and suffixes that carry compiler facts
// (overload numbers, task and protected markers, "___X" encodings). Users write decoded names: dotted, with operators
// in double quotes. This module converts between the two, folds what the user typed for lookup, and matches typed
// names against linkage names.
#pragma once

#include "vesk/values/expression.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vesk {

struct general_symbol_info;

/// One operator: its encoded name, its decoded text with the double quotes, and its opcode. "+" and "-" have a row
/// for two operands and one for one operand, in that order, so a search by text finds the binary form first.
struct ada_opname {
  std::string_view encoded;
  std::string_view decoded;
  exp_opcode op;
};
std::span<const ada_opname> ada_opname_table();

/// The encoded form of a decoded name: "." becomes "__" and an operator in double quotes its "O" word (anything after
/// the operator is dropped). An unknown operator raises "invalid Ada operator name: %s".
std::string ada_encode(std::string_view decoded);
/// The name folded for lookup: lower case, or the text between ticks unchanged.
std::string ada_fold_name(std::string_view name);
/// The decoded form; the name itself when decoding changes nothing; the name in angle brackets when it cannot be
/// decoded (a name already in angle brackets comes back as it is).
std::string ada_decode(std::string_view encoded);
/// The symbol's decoded name, made once per linkage name and kept until the program ends.
std::string_view ada_decode_symbol(const general_symbol_info &gsymbol);
/// The language's demangler: `ada_decode`'s result (the options are not used).
std::string ada_la_decode(std::string_view encoded, int options);
/// What to look up for a typed name: the text between angle brackets as it stands, else the folded name encoded.
std::string ada_name_for_lookup(std::string_view name);
/// The decoded text (with its double quotes) of the first operator row with `op`; "Could not find operator name for
/// opcode" when there is none.
std::string_view ada_decoded_op_name(exp_opcode op);

/// These take the count of characters of `encoded` that matter and return it shortened by the suffix they remove.
/// Overload numbers: "__2", ".3", "$4", "___5".
size_t ada_remove_trailing_digits(std::string_view encoded, size_t len);
/// The "N" that marks a protected object's subprogram.
size_t ada_remove_po_subprogram_suffix(std::string_view encoded, size_t len);
/// The "X", "Xb", "Xn" ... that mark a body-nested entity.
size_t ada_remove_Xbn_suffix(std::string_view encoded, size_t len);
/// The characters before the first "___"; the whole length when there is none.
size_t ada_name_prefix_len(std::string_view name);
bool is_suffix(std::string_view str, std::string_view suffix);

/// Whether `str` is a compiler suffix that a match may ignore (overload numbers, "TKB", entry suffixes, "___X"
/// encodings, ...).
bool is_name_suffix(std::string_view str);
/// Whether `name` holds the simple, lower-case name `patn` as its last component (ignoring suffixes), at its start
/// or after a "__": 0 for a match, 1 otherwise.
int wild_match(std::string_view name, std::string_view patn);
/// 0 when `sym_name` is `search_name` (or "_ada_" and it) followed by a name suffix; 1 otherwise.
int full_match(std::string_view sym_name, std::string_view search_name);
/// Whether `sym_name` matches `name`, wildly or in full.
bool ada_match_name(std::string_view sym_name, std::string_view name, bool wild);
/// An order compatible with the symbol tables' sorted order that is 0 when `string1` is `string2` followed by a
/// name suffix.
int compare_names(std::string_view string1, std::string_view string2);

} // namespace vesk
