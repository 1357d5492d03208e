/*
 * Converts between linkage names and the dotted names users type, and decides whether one matches
 * the other. Encoding and decoding share one operator table. Decoding first shortens a length past
 * the known suffixes, then rewrites the remaining characters, and puts the name in angle brackets
 * if upper-case letters or spaces survive. Lookup runs the other way: typed text is folded, then
 * encoded, unless angle brackets ask for it as it stands. The matchers compare encoded text and
 * leave to one suffix test the question of whether the leftover tail may be ignored. The only
 * state kept between calls is the cache of decoded symbol names.
 */
#include "vesk/languages/ada/ada_names.h"

#include "vesk/support/errors.h"
#include "vesk/support/names.h"
#include "vesk/symbols/symbol.h"

#include "libquarn/ascii.h"

#include <array>
#include <string>
#include <unordered_map>

namespace vesk {
namespace {

// The quotes are part of the decoded text, so a prefix test on `"<"` cannot hit `"<="`, nor `"*"`
// hit `"**"`. Row order therefore matters only for the repeated "+" and "-".
constexpr std::array<ada_opname, 21> opnames{{
    {"Oadd", "\"+\"", BINOP_ADD},          {"Osubtract", "\"-\"", BINOP_SUB},
    {"Omultiply", "\"*\"", BINOP_MUL},     {"Odivide", "\"/\"", BINOP_DIV},
    {"Omod", "\"mod\"", BINOP_MOD},        {"Orem", "\"rem\"", BINOP_REM},
    {"Oexpon", "\"**\"", BINOP_EXP},       {"Olt", "\"<\"", BINOP_LESS},
    {"Ole", "\"<=\"", BINOP_LEQ},          {"Ogt", "\">\"", BINOP_GTR},
    {"Oge", "\">=\"", BINOP_GEQ},          {"Oeq", "\"=\"", BINOP_EQUAL},
    {"One", "\"/=\"", BINOP_NOTEQUAL},     {"Oand", "\"and\"", BINOP_BITWISE_AND},
    {"Oor", "\"or\"", BINOP_BITWISE_IOR},  {"Oxor", "\"xor\"", BINOP_BITWISE_XOR},
    {"Oconcat", "\"&\"", BINOP_CONCAT},    {"Oabs", "\"abs\"", UNOP_ABS},
    {"Onot", "\"not\"", UNOP_LOGICAL_NOT}, {"Oadd", "\"+\"", UNOP_PLUS},
    {"Osubtract", "\"-\"", UNOP_NEG},
}};

/// The character at `i`, or NUL past the end: the encodings are read as the compiler's zero-terminated names.
char at(std::string_view s, size_t i) { return i < s.size() ? s[i] : '\0'; }

// True for empty input, so a "." or "$" with nothing after it passes as a suffix in
// `is_name_suffix`.
bool all_digits(std::string_view s) {
  for (char c : s)
    if (!ascii::is_digit(c)) return false;
  return true;
}

bool digits_or_underscores(std::string_view s) {
  for (char c : s)
    if (!ascii::is_digit(c) && c != '_') return false;
  return true;
}

std::string bracketed(std::string_view name) {
  if (name.starts_with('<')) return std::string(name);
  std::string result = "<";
  result += name;
  result += '>';
  return result;
}

/// The operator whose encoded name, after its "O", continues `name` at `i` as a whole word.
const ada_opname *operator_at(std::string_view name, size_t i) {
  for (const ada_opname &row : opnames) {
    const std::string_view word = row.encoded.substr(1);
    // The character after the word must not be a letter or digit: "Oor" matches in "Oor__2" but
    // not in "Oorder".
    if (name.substr(i).starts_with(word) && !ascii::is_alnum(at(name, i + word.size()))) return &row;
  }
  return nullptr;
}

/// The decoding loop over the first `len` characters of `name`; nothing when the name is not decodable.
std::optional<std::string> decode_parts(std::string_view name, size_t len) {
  std::string out;
  size_t i = 0;
  while (i < len && !ascii::is_alpha(name[i])) out += name[i++];
  // Operator words are recognised only at the start of a dotted part; this is set again after each
  // "__".
  bool at_start_name = true;
  while (i < len) {
    if (at_start_name && name[i] == 'O') {
      if (const ada_opname *row = operator_at(name, i + 1)) {
        out += row->decoded;
        at_start_name = false;
        i += row->encoded.size();
        continue;
      }
    }
    at_start_name = false;
    // Only "TK" is skipped. The "__" stays for the separator branch below, so "workerTK__run"
    // gives "worker.run".
    if (i + 4 < len && name.substr(i, 4) == "TK__") {
      i += 2;
      continue;
    }
    if (len - i > 5 && name.substr(i, 4) == "__B_" && ascii::is_digit(name[i + 4])) {
      // An anonymous block's name is dropped with its number.
      size_t k = i + 4;
      while (k < len && ascii::is_digit(name[k])) ++k;
      // `i` stops on the "__" after the number, which then becomes the dot: "proc__B_12__x" gives
      // "proc.x". Without that "__" the "B" is copied out and `ada_decode` brackets the name.
      if (len - k > 2 && name.substr(k, 2) == "__") {
        i = k;
        continue;
      }
    }
    if (len - i > 3 && name[i] == '_' && name[i + 1] == 'E' && ascii::is_digit(name[i + 2])) {
      // An entry body or barrier: its suffix is dropped.
      i += 2;
      while (i < len && ascii::is_digit(name[i])) ++i;
      // The letter counts only at the end or before "_". "get_E5b" thus ends the loop with "get".
      if (i < len && (name[i] == 'b' || name[i] == 's') && (i + 1 == len || name[i + 1] == '_')) ++i;
      if (i >= len) break;
      continue;
    }
    if (name.substr(i, 3) == "N__" && i + 3 <= len) {
      // A protected object's subprogram: the part before the marker must be a plain lower-case word.
      size_t k = i;
      while (k > 0 && (ascii::is_lower(name[k - 1]) || ascii::is_digit(name[k - 1]))) --k;
      // Dropping the "N" leaves "__" to become a dot: "lockN__get" gives "lock.get". An "N" that
      // fails this test is copied and makes the caller bracket the name.
      if (k == 0 || (k >= 2 && name.substr(k - 2, 2) == "__")) {
        ++i;
        continue;
      }
    }
    // "X" with its "b" and "n" letters is accepted only as the very end: "fooXnb" gives "foo",
    // while "fooXb__bar" is not decodable.
    if (name[i] == 'X' && i != 0 && ascii::is_alnum(name[i - 1])) {
      ++i;
      while (i < len && (name[i] == 'b' || name[i] == 'n')) ++i;
      if (i < len) return std::nullopt;
      break;
    }
    // Something must follow the "__"; a trailing pair is copied as it is.
    if (i + 2 < len && name[i] == '_' && name[i + 1] == '_') {
      out += '.';
      at_start_name = true;
      i += 2;
      continue;
    }
    // Upper-case letters are copied too, without complaint; `ada_decode` looks for them afterwards
    // to detect markers that no branch consumed.
    out += name[i++];
  }
  return out;
}

} // namespace

std::span<const ada_opname> ada_opname_table() { return opnames; }

std::string ada_encode(std::string_view decoded) {
  std::string result;
  result.reserve(2 * decoded.size() + 10);
  for (size_t i = 0; i < decoded.size(); ++i) {
    const char c = decoded[i];
    if (c == '.') {
      result += "__";
    } else if (c == '"') {
      const std::string_view rest = decoded.substr(i);
      // The search is by text, so `pkg."-"` always becomes "pkg__Osubtract", whether one or two
      // operands are meant.
      for (const ada_opname &row : opnames) {
        if (rest.starts_with(row.decoded)) {
          result += row.encoded;
          return result;
        }
      }
      error("invalid Ada operator name: %s", rest);
    } else {
      result += c;
    }
  }
  return result;
}

std::string ada_fold_name(std::string_view name) {
  if (name.starts_with('\'')) return name.size() < 2 ? std::string() : std::string(name.substr(1, name.size() - 2));
  return ascii::to_lower(name);
}

std::string ada_decode(std::string_view encoded) {
  std::string_view name = encoded;
  if (name.starts_with("_ada_")) name.remove_prefix(5);
  if (name.empty() || name[0] == '_' || name[0] == '<') return bracketed(name);

  // The number goes first because it may hide the "N": "getN__3" shrinks to "getN", then to "get".
  size_t len = ada_remove_trailing_digits(name, name.size());
  len = ada_remove_po_subprogram_suffix(name, len);

  // Only an "X" encoding may be cut off here, as in "rec___XVE", which leaves "rec". Any other
  // text after "___" makes the name undecodable.
  if (const size_t p = name.find("___"); p != std::string_view::npos && p + 3 < len) {
    if (name[p + 3] != 'X') return bracketed(name);
    len = p;
  }
  // Longest marker first: removing the plain "B" from "workerTKB" would leave "TK", and the
  // upper-case check would then bracket the name.
  if (len > 3 && name.substr(0, len).ends_with("TKB")) len -= 3;
  if (len > 2 && name.substr(0, len).ends_with("TB")) len -= 2;
  if (len > 1 && name.substr(0, len).ends_with("B")) len -= 1;

  if (len > 1 && ascii::is_digit(name[len - 1])) {
    // A trailing number after "__" or "$" (an overloading or nesting number).
    ptrdiff_t i = ptrdiff_t(len) - 2;
    // This also handles numbers joined by single underscores, which `ada_remove_trailing_digits`
    // leaves alone, and numbers uncovered by the marker removal above. For "proc__2_1" the scan
    // stops on the second "_" of the pair and `len` becomes 4, leaving "proc". The index is signed
    // because it can reach -1.
    while (i >= 0 && (ascii::is_digit(name[size_t(i)]) ||
                      (name[size_t(i)] == '_' && i > 0 && ascii::is_digit(name[size_t(i) - 1]))))
      --i;
    if (i > 1 && name[size_t(i)] == '_' && name[size_t(i) - 1] == '_')
      len = size_t(i) - 1;
    else if (i >= 0 && name[size_t(i)] == '$')
      len = size_t(i);
  }

  const std::optional<std::string> decoded = decode_parts(name, len);
  // The bracketed text keeps its suffixes, since only `len` was shortened; just the "_ada_" prefix
  // is gone.
  if (!decoded) return bracketed(name);
  for (char c : *decoded)
    if (ascii::is_upper(c) || c == ' ') return bracketed(name);
  return *decoded;
}

std::string_view ada_decode_symbol(const general_symbol_info &gsymbol) {
  // One decoded text per linkage name, whichever object file holds it; never freed.
  static std::unordered_map<std::string, std::string> &store = *new std::unordered_map<std::string, std::string>(256);
  std::string key(gsymbol.name);
  auto found = store.find(key);
  if (found == store.end()) found = store.emplace(key, ada_decode(gsymbol.name)).first;
  // Map elements do not move when the table rehashes, so views handed out earlier stay valid as
  // entries are added. Entries must not be erased or changed.
  return found->second;
}

std::string ada_la_decode(std::string_view encoded, int) { return ada_decode(encoded); }

std::string ada_name_for_lookup(std::string_view name) {
  if (name.size() >= 2 && name.front() == '<' && name.back() == '>')
    return std::string(name.substr(1, name.size() - 2));
  // Folding has to come first, because encoding introduces the capital "O": `Pkg."AND"` folds to
  // `pkg."and"` and encodes to "pkg__Oand".
  return ada_encode(ada_fold_name(name));
}

std::string_view ada_decoded_op_name(exp_opcode op) {
  for (const ada_opname &row : opnames)
    if (row.op == op) return row.decoded;
  error("Could not find operator name for opcode");
}

size_t ada_remove_trailing_digits(std::string_view encoded, size_t len) {
  if (len <= 1 || !ascii::is_digit(encoded[len - 1])) return len;
  size_t i = len - 2;
  while (i > 0 && ascii::is_digit(encoded[i])) --i;
  if (encoded[i] == '.' || encoded[i] == '$') return i;
  // Tested before "__", since the shorter test also holds here and would leave "foo_" from
  // "foo___5". Digits with no recognised separator, as in "foo12", are part of the name and stay.
  if (i >= 2 && encoded.substr(i - 2, 3) == "___") return i - 2;
  if (i >= 1 && encoded.substr(i - 1, 2) == "__") return i - 1;
  return len;
}

size_t ada_remove_po_subprogram_suffix(std::string_view encoded, size_t len) {
  if (len > 1 && encoded[len - 1] == 'N' && (ascii::is_digit(encoded[len - 2]) || ascii::is_lower(encoded[len - 2])))
    return len - 1;
  return len;
}

size_t ada_remove_Xbn_suffix(std::string_view encoded, size_t len) {
  if (len < 2) return len;
  size_t i = len - 1;
  while (i > 0 && (encoded[i] == 'b' || encoded[i] == 'n')) --i;
  // The letter or digit before the "X" is required, so a name that begins with "X" is not emptied.
  if (encoded[i] == 'X' && i > 0 && ascii::is_alnum(encoded[i - 1])) return i;
  return len;
}

size_t ada_name_prefix_len(std::string_view name) {
  const size_t p = name.find("___");
  return p == std::string_view::npos ? name.size() : p;
}

bool is_suffix(std::string_view str, std::string_view suffix) { return str.ends_with(suffix); }

bool is_name_suffix(std::string_view str) {
  const size_t len = str.size();
  // A leading number is removed and the rest judged by the tests below, so "__2TKB" is accepted.
  // `len` keeps the original length.
  if (len > 3 && str.starts_with("__") && ascii::is_digit(str[2])) {
    str.remove_prefix(3);
    while (!str.empty() && ascii::is_digit(str[0])) str.remove_prefix(1);
  }
  // `at` yields NUL on an empty view, which keeps `substr(1)` from being reached there, where it
  // would throw.
  if ((at(str, 0) == '.' || at(str, 0) == '$') && all_digits(str.substr(1))) return true;
  if (len > 3 && str.starts_with("___") && all_digits(str.substr(3))) return true;
  if (str == "TKB") return true;
  if (len > 3 && str.starts_with("_E") && ascii::is_digit(at(str, 2))) {
    size_t k = 3;
    while (ascii::is_digit(at(str, k))) ++k;
    if ((at(str, k) == 'b' || at(str, k) == 's') && k + 1 == str.size()) return true;
  }
  if (at(str, 0) == 'X') {
    str.remove_prefix(1);
    while (!str.empty() && str[0] != '_') {
      if (str[0] != 'b' && str[0] != 'n') return false;
      str.remove_prefix(1);
    }
  }
  // An empty rest counts as a suffix; the matchers depend on this to accept an exact name.
  if (str.empty()) return true;
  if (str[0] == '_') {
    if (at(str, 1) != '_' || str.size() < 3) return false;
    if (str[2] == '_') {
      const std::string_view encoding = str.substr(3);
      if (encoding == "JM" || encoding == "LJM") return true;
      if (at(encoding, 0) != 'X') return false;
      const char kind = at(encoding, 1);
      if (kind == 'F' || kind == 'D' || kind == 'B' || kind == 'U' || kind == 'P') return true;
      return kind == 'R' && at(encoding, 2) != 'T';
    }
    return ascii::is_digit(str[2]) && digits_or_underscores(str.substr(3));
  }
  if (str[0] == '$' && ascii::is_digit(at(str, 1))) return digits_or_underscores(str.substr(2));
  return false;
}

int wild_match(std::string_view name, std::string_view patn) {
  // Besides giving the result, this guards the reads of `patn[0]` below.
  if (patn.empty()) return 1;
  // The start of the name is a candidate also when the library-level prefix stands there: the main program is
  // looked up by its full name "_ada_NAME".
  if (name.starts_with("_ada_") && name.starts_with(patn) && is_name_suffix(name.substr(patn.size()))) return 0;
  size_t candidate = name.starts_with("_ada_") ? 5 : 0;
  // Each round tries one dotted part. For "pkg__child__run" and "run" the candidates are 0, 5 and
  // 12, and the last one matches.
  for (;;) {
    size_t q = candidate;
    if (at(name, candidate) == patn[0]) {
      size_t k = 0;
      while (k < patn.size() && at(name, candidate + k) == patn[k]) ++k;
      if (k == patn.size() && is_name_suffix(name.substr(candidate + k))) {
        if (candidate == 0) return 0;
        // Further in, the name must be one that decodes: an entity of ours, not some foreign symbol.
        const std::string decoded = ada_decode(name);
        if (decoded.starts_with('<')) return 1;
        for (char c : decoded)
          if (ascii::is_upper(c)) return 1;
        return 0;
      }
      q = candidate + k;
      // Steps back so that a "__" whose first half was matched is still seen whole. With "a__a_b"
      // and "a_b" the comparison stops at 2; from 1 the scan finds the pair and tries 3, which
      // matches.
      if (k > 0 && patn[k - 1] == '_') --q;
    }
    // On to the next part of the name, over one lower-case identifier.
    for (;;) {
      const char c = at(name, q);
      if (ascii::is_lower(c) || ascii::is_digit(c)) {
        ++q;
        continue;
      }
      if (c != '_') return 1;
      const char next = at(name, q + 1);
      if (next == '_') {
        const char first = at(name, q + 2);
        // A part may start with a capital only if the pattern does too, which lets "Oadd" be found
        // in "pkg__Oadd".
        if (!ascii::is_lower(first) && first != patn[0]) return 1;
        candidate = q + 2;
        break;
      }
      if (!ascii::is_lower(next) && !ascii::is_digit(next)) return 1;
      ++q;
    }
  }
}

bool ada_match_name(std::string_view sym_name, std::string_view name, bool wild) {
  if (wild) return wild_match(sym_name, name) == 0;
  // The unstripped name is tried first, so a search that itself spells out "_ada_" can match.
  if (sym_name.starts_with(name) && is_name_suffix(sym_name.substr(name.size()))) return true;
  if (!sym_name.starts_with("_ada_")) return false;
  sym_name.remove_prefix(5);
  return sym_name.starts_with(name) && is_name_suffix(sym_name.substr(name.size()));
}

int full_match(std::string_view sym_name, std::string_view search_name) {
  return ada_match_name(sym_name, search_name, false) ? 0 : 1;
}

namespace {

int compare_names_with_case(std::string_view string1, std::string_view string2, bool fold) {
  const auto lower = [fold](char c) { return fold ? ascii::to_lower(c) : c; };
  size_t i = 0;
  while (i < string1.size() && i < string2.size()) {
    if (ascii::is_space(string1[i]) || ascii::is_space(string2[i]))
      return strcmp_iw_ordered(string1.substr(i), string2.substr(i));
    if (lower(string1[i]) != lower(string2[i])) break;
    ++i;
  }
  const char c1 = at(string1, i), c2 = at(string2, i);
  if (c1 == '(') return strcmp_iw_ordered(string1.substr(i), string2.substr(i));
  // The tolerance is one-sided: "foo__2" against "foo" gives 0, but "foo" against "foo__2" gives a
  // negative result. The argument order therefore matters.
  if (c1 == '_' && i >= string2.size()) return is_name_suffix(string1.substr(i)) ? 0 : 1;
  if (c2 == '(') return strcmp_iw_ordered(string1.substr(i), string2.substr(i));
  // A string that has ended supplies NUL and sorts first; the unsigned casts put bytes above 127
  // after ASCII.
  return static_cast<unsigned char>(lower(c1)) - static_cast<unsigned char>(lower(c2));
}

} // namespace

int compare_names(std::string_view string1, std::string_view string2) {
  const int result = compare_names_with_case(string1, string2, true);
  if (result != 0) return result;
  // Case only breaks ties: "Foo" and "foo" are equal in the folded pass and ordered here, "Foo"
  // first.
  return compare_names_with_case(string1, string2, false);
}

} // namespace vesk
