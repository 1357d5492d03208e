// The partial symbols that the text of one debugging entry defines: "NAME:" and a symbol descriptor, then a type,
// whose enumeration constants are partial symbols of their own.
#include "libquarn/file_name.h"
#include "vesk/readers/stabs/psymtab_scan.h"
#include "vesk/support/complaints.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"

#include <cstring>

namespace vesk {
namespace stab_scan {
namespace {

// Adds each constant of an enumeration as a partial symbol; any other type returns at the `e`
// test. In `color:T1=eRED:0,GREEN:1,;` the caller passes `1=eRED...`, the number and `=` are
// skipped, RED and GREEN are added, and the `;` ends the list.
void enumeration_constants(scan_state &s, const char *p) {
  // After the descriptor: the type number and '=' of the definition.
  while ((*p >= '0' && *p <= '9') || *p == '(' || *p == ')' || *p == ',' || *p == '=') ++p;
  if (*p++ != 'e') return;
  // Some definitions have a part that starts with `-` before the constants; it is passed over up
  // to its colon.
  if (*p == '-') {
    while (*p && *p != ':') ++p;
    if (*p) ++p;
  }
  while (*p && *p != ';' && *p != ',') {
    // A long list goes on in the next entry. Fetching it also moves the table's walk on, so the
    // walk does not meet that entry again.
    if (is_continuation(p)) {
      const char *next = stabs().next_symbol_text_func ? stabs().next_symbol_text_func() : nullptr;
      if (!next) return;
      p = next;
      continue;
    }
    const char *q = p;
    while (*q && *q != ':') ++q;
    if (!*q) return;
    add_psymbol_to_list({p, size_t(q - p)}, true, VAR_DOMAIN, LOC_CONST, psymbol_list::statics, 0, 0,
                        s.psymtab_language, s.record);
    // The constant's value is not read here; the partial symbol is added with 0.
    p = q;
    while (*p && *p != ',') ++p;
    if (*p) ++p;
  }
}

/// A function's partial symbol: its address also bounds the open partial symtab's text from below.
void function_symbol(scan_state &s, const internal_nlist &nlist, std::string_view name, bool global,
                     const char *namestring) {
  objfile &record = s.record;
  if (!s.pst)
    complaint(symfile_complaints(), "function `%s' appears to be defined outside of all compilation units", name);
  const CORE_ADDR offset = stabs_text_offset(record);
  CORE_ADDR value = nlist.n_value + offset;
  s.last_function_name = namestring;
  // A value of 0 may stand for an address the compiler left out, so the minimal symbols are asked,
  // first for the open partial symtab's file.
  if (nlist.n_value == 0 && sofun_address_maybe_missing(record))
    if (CORE_ADDR found = find_stab_function_addr(namestring, s.pst ? s.pst->filename.data() : nullptr, record))
      value = found;
  if (s.pst && s.textlow_not_set && sofun_address_maybe_missing(record)) {
    s.pst->textlow = value;
    s.textlow_not_set = false;
  }
  // Kept for the nameless N_FUN that follows, whose value is only a size.
  s.last_function_start = value;
  // Text starts at the lowest function seen: with textlow at 0x1200, a function at 0x1100 lowers
  // it to 0x1100. An address equal to the offset came from a value of 0 and does not count.
  if (s.pst && (s.textlow_not_set || (value < s.pst->textlow && value != offset))) {
    s.pst->textlow = value;
    s.textlow_not_set = false;
  }
  add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_BLOCK, global ? psymbol_list::global : psymbol_list::statics, 0,
                      value, s.psymtab_language, record);
}

} // namespace

void debugging_symbol(scan_state &s, const internal_nlist &nlist, const char *namestring) {
  objfile &record = s.record;
  if (nlist.n_type == N_FUN && *namestring == 0) {
    if (s.pst) {
      // With the last function at 0x1000 and a size of 0x40, the end is 0x1040. It can raise
      // texthigh but never lower it.
      const CORE_ADDR end = nlist.n_value + s.last_function_start;
      if (s.pst->texthigh == 0 || end > s.pst->texthigh) s.pst->texthigh = end;
    }
    return;
  }
  const char *p = std::strchr(namestring, ':');
  if (!p) return;
  std::string_view name(namestring, size_t(p - namestring));
  // Declared outside the test, because `name` may go on viewing this string until the symbol is
  // added.
  std::string canonical;
  if (s.psymtab_language == language_cplus)
    if (std::optional<std::string> c = installed_cplus_name_services().canonicalize_string(name)) {
      canonical = std::move(*c);
      name = canonical;
    }
  CORE_ADDR value = nlist.n_value;
  switch (p[1]) {
  case 'S':
    value += offset_of(record, s.data_sect_index);
    add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_STATIC, psymbol_list::statics, 0, value, s.psymtab_language,
                        record);
    return;
  case 'G':
    value += offset_of(record, s.data_sect_index);
    add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_STATIC, psymbol_list::global, 0, value, s.psymtab_language, record);
    return;
  case 'T':
    // An empty or single-space name is an unnamed tag. It gets no symbol, yet its enumeration
    // constants are still read below.
    if (name.size() >= 2 || (name.size() == 1 && name[0] != ' ')) {
      add_psymbol_to_list(name, true, STRUCT_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, LONGEST(nlist.n_value), 0,
                          s.psymtab_language, record);
      // `Tt` defines a tag and a typedef at once, so the name goes into both domains, and the type
      // then starts one character later.
      if (p[2] == 't')
        add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, LONGEST(nlist.n_value), 0,
                            s.psymtab_language, record);
    }
    enumeration_constants(s, p + (p[2] == 't' ? 3 : 2));
    return;
  case 't':
    if (!name.empty())
      add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, LONGEST(nlist.n_value), 0,
                          s.psymtab_language, record);
    enumeration_constants(s, p + 2);
    return;
  case 'c':
    add_psymbol_to_list(name, true, VAR_DOMAIN, LOC_CONST, psymbol_list::statics, LONGEST(nlist.n_value), 0,
                        s.psymtab_language, record);
    return;
  case 'f':
  case 'F': function_symbol(s, nlist, name, p[1] == 'F', namestring); return;
  case '#':
  case ':':
  case 'V': return;
  default:
    // A type number straight after the colon has no descriptor and is accepted without a partial
    // symbol; only other characters are complained of.
    if (!starts_type_number(p[1])) complaint(symfile_complaints(), "unknown symbol descriptor `%c'", p[1]);
  }
}

} // namespace stab_scan

void stabs_partial_symbol(objfile &record, minimal_symbol_reader &reader, partial_symtab &pst, int type,
                          CORE_ADDR value, const char *text, enum language language) {
  using namespace stab_scan;
  // A fresh scan state stands in for a table's walk, so that one entry can be added to an existing
  // partial symtab. textlow_not_set is false, so a function can only lower the textlow that PST
  // already has.
  scan_state s{.record = record, .info = dbx_symfile_info_make(record), .reader = reader};
  s.pst = &pst;
  s.textlow_not_set = false;
  s.psymtab_language = language;
  s.data_sect_index = data_section_index(record);
  if (!describes_symbol(type)) return;
  internal_nlist nlist;
  nlist.n_type = uint8_t(type);
  nlist.n_value = value;
  debugging_symbol(s, nlist, text);
}

} // namespace vesk
