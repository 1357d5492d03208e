/*
 * Answers lookups by name, file and pc from light partial tables and reads a full symtab in when
 * one is needed. The tables of a record share two symbol lists, one global and one static, and
 * each table owns a contiguous slice of both, given by offset and count. start_psymtab_common
 * notes where the slices begin, add_psymbol_to_list appends to the lists, and sort_pst_symbols
 * orders the global slice, on which the bisecting lookups rely. The quick functions pick tables
 * and pass them to psymtab_to_symtab, which climbs to the including table and calls its reader
 * unless it was read in before.
 */
#include "vesk/symbols/partial_symtab.h"

#include "libquarn/file_name.h"

#include "vesk/support/address_map.h"
#include "vesk/support/byte_cache.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_names.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/names.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/sort_by_keys.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/language_hooks.h"
#include "vesk/symbols/line_lookup.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/section_map.h"
#include "vesk/symbols/skip.h"
#include "vesk/symbols/source_files.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symbol_reader.h"
#include "vesk/types/type.h"
#include <climits>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ranges>
#include <span>
#include <utility>

namespace vesk {
namespace {

// A list grows from nothing to 255 entries, then doubles, so that tables made one at a time do not copy it often.
void append(std::vector<partial_symbol *> &list, partial_symbol *psym) {
  // A list that was given room beforehand doubles from that size instead: room for 40 becomes 80.
  if (list.size() == list.capacity()) list.reserve(list.empty() ? 255 : list.capacity() * 2);
  list.push_back(psym);
}

// Hashes and compares whole partial symbols: names are unique per handle, so their addresses stand for them.
unsigned long psymbol_hash(const void *address, size_t) {
  const auto &psym = *static_cast<const partial_symbol *>(address);
  // The value is hashed as raw bytes, whichever member was set. The three small fields are widened
  // into locals first, so that no padding gets into the hash. The section is left out here and in
  // psymbol_equal, so settling it later does not change a symbol's identity.
  unsigned long h = hash_continue(std::as_bytes(std::span(&psym.ginfo.value, 1)).first(sizeof(uint64_t)), 0);
  const uint32_t lang = psym.ginfo.language, domain = psym.domain, aclass = psym.aclass;
  h = hash_continue(std::as_bytes(std::span(&lang, 1)), h);
  h = hash_continue(std::as_bytes(std::span(&domain, 1)), h);
  h = hash_continue(std::as_bytes(std::span(&aclass, 1)), h);
  // This hashes the characters of the name, while psymbol_equal compares its address and length.
  // The same address and length imply the same characters, so equal symbols still hash alike.
  return hash_continue(std::as_bytes(std::span(psym.ginfo.name)), h);
}

// Two copies of one text at different addresses count as different names, so a name has to be
// stored once per handle before its symbol gets here.
bool psymbol_equal(const void *a, const void *b, size_t) {
  const auto &x = *static_cast<const partial_symbol *>(a), &y = *static_cast<const partial_symbol *>(b);
  return std::memcmp(&x.ginfo.value, &y.ginfo.value, sizeof x.ginfo.value) == 0 &&
         x.ginfo.language == y.ginfo.language && x.domain == y.domain && x.aclass == y.aclass &&
         x.ginfo.name.data() == y.ginfo.name.data() && x.ginfo.name.size() == y.ginfo.name.size();
}

std::string_view search_name(const partial_symbol *psym) { return symbol_search_name(psym->ginfo); }

bool is_java(const partial_symbol *psym) { return psym->ginfo.language == language_java; }

// C++ and Java names are filed without their parameter lists.
std::string_view without_params(std::string_view name) {
  // The current language decides, not that of the symbols searched, which may differ from it.
  const enum language lang = language_hooks().current_language();
  if (lang != language_cplus && lang != language_java) return name;
  const size_t open = name.find('(');
  if (open == std::string_view::npos) return name;
  // The parameter list is the last balanced group; what comes before it is the name.
  size_t depth = 0, end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  if (end == 0 || name[end - 1] != ')') {
    // A qualifier such as "const" may follow the list.
    const size_t close = name.rfind(')');
    if (close == std::string_view::npos) return name;
    // For "foo(int (*)(char)) const" the scan starts at the last parenthesis before "const",
    // passes the inner groups by depth, reaches zero at the first "(" and gives "foo".
    end = close + 1;
  }
  for (size_t i = end; i-- > 0;) {
    if (name[i] == ')')
      ++depth;
    else if (name[i] == '(' && --depth == 0) {
      size_t stop = i;
      while (stop > 0 && name[stop - 1] == ' ') --stop;
      // When nothing stands before the group, the whole name is kept rather than an empty one:
      // "(anonymous namespace)::foo" comes back unchanged.
      return stop > 0 ? name.substr(0, stop) : name;
    }
  }
  // The parentheses do not balance, as in "a(b))", so no list can be told from the name.
  return name;
}

// An opaque type is a struct or union known by declaration alone, with neither fields nor methods.
// lookup_symbol goes on looking for a fuller definition when it meets one.
bool type_is_opaque(const type *t) {
  const main_type &main = *t->main_type;
  if (main.code != TYPE_CODE_STRUCT && main.code != TYPE_CODE_UNION) return false;
  if (!main.fields.empty()) return false;
  if (main.type_specific_field == TYPE_SPECIFIC_CPLUS_STUFF && main.type_specific.cplus_stuff != nullptr &&
      !main.type_specific.cplus_stuff->fn_fieldlists.empty())
    return false;
  // Where the stub flag is not supported, being empty is evidence enough.
  return main.flag_stub || !main.flag_stub_supported;
}

// Bisects a sorted global slice for the first symbol at or above `name` by `compare`.
size_t bisect(std::span<partial_symbol *const> syms, std::string_view name, bool &java_seen,
              const std::function<int(std::string_view, std::string_view)> &compare) {
  // The slice must not be empty, or size() - 1 would wrap around. Among a, c, e, g the search for
  // "e" probes c, then e, and gives 2. For "z" it gives 3, the place of g, so the caller has to
  // compare the name found there itself.
  size_t bottom = 0, top = syms.size() - 1;
  while (top > bottom) {
    const size_t center = bottom + (top - bottom) / 2;
    if (!(center < top)) internal_error(__FILE__, __LINE__, "failed internal consistency check");
    // Just the probed symbols are noted; false does not prove that the slice holds no Java symbol.
    if (is_java(syms[center])) java_seen = true;
    if (compare(search_name(syms[center]), name) >= 0)
      top = center;
    else
      bottom = center + 1;
  }
  if (!(top == bottom)) internal_error(__FILE__, __LINE__, "failed internal consistency check");
  return top;
}

partial_symbol *lookup_partial_symbol(objfile &record, partial_symtab &pst, std::string_view name, bool global,
                                      domain_enum domain) {
  const auto syms = global ? psymtab_globals(record, pst) : psymtab_statics(record, pst);
  if (syms.empty()) return nullptr;
  const std::string_view wanted = without_params(name);
  auto linear = [&]() -> partial_symbol * {
    // Static slices are searched this way because sort_pst_symbols leaves them in the order they
    // were added.
    for (partial_symbol *psym : syms)
      if (symbol_matches_domain(psym->ginfo.language, psym->domain, domain) &&
          strcmp_iw(search_name(psym), wanted) == 0)
        return psym;
    return nullptr;
  };
  if (!global) return linear();
  bool java_seen = false;
  // The order comes from strcmp_iw_ordered, but a match is decided by strcmp_iw. Hence the step
  // back over neighbours that match as well, before the run is walked forward.
  size_t at = bisect(syms, wanted, java_seen, strcmp_iw_ordered);
  while (at > 0 && strcmp_iw(search_name(syms[at - 1]), wanted) == 0) --at;
  // One name may be filed in several domains, so a symbol of the wrong domain does not end the
  // run.
  for (; at < syms.size() && strcmp_iw(search_name(syms[at]), wanted) == 0; ++at)
    if (symbol_matches_domain(syms[at]->ginfo.language, syms[at]->domain, domain)) return syms[at];
  // A miss is final when no probed symbol was Java; otherwise the whole slice is compared one by
  // one, without relying on its order.
  return java_seen ? linear() : nullptr;
}

void fixup_psymbol_section(partial_symbol *psym, objfile *record) {
  if (record == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "objfile");
  if (psym == nullptr || psym->ginfo.section >= 0) return;
  // For these three classes the value is taken as an address, from which the section can be found.
  // Symbols of other classes keep section -1.
  if (psym->aclass == LOC_STATIC || psym->aclass == LOC_LABEL || psym->aclass == LOC_BLOCK)
    fixup_section(psym->ginfo, psym->ginfo.value.address, *record);
}

// The function of the table that best covers `pc`: the one starting closest below it.
partial_symbol *find_pc_sect_psymbol(objfile &record, partial_symtab *pst, CORE_ADDR pc, obj_section *section) {
  if (pst == nullptr) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "psymtab != NULL");
  partial_symbol *best = nullptr;
  // Starting one below the table's low address lets a function at that very address win: with
  // textlow 0x1000 the bound is 0xfff.
  CORE_ADDR best_pc = pst->textlow != 0 ? pst->textlow - 1 : 0;
  auto consider = [&](std::span<partial_symbol *const> syms) {
    for (partial_symbol *p : syms) {
      if (p->domain != VAR_DOMAIN || p->aclass != LOC_BLOCK) continue;
      const CORE_ADDR addr = p->ginfo.value.address;
      // With textlow 0 the bound cannot go below zero, so the second condition admits a function
      // at address 0, which the strict comparison would drop. Otherwise, of two functions at one
      // address the first seen stays, and globals are seen before statics.
      if (addr > pc || !(addr > best_pc || (pst->textlow == 0 && best_pc == 0 && addr == 0))) continue;
      if (section != nullptr) {
        // Sections are settled on demand, just for candidates that already passed the address test
        // and when the caller asks for a section.
        fixup_psymbol_section(p, &record);
        const obj_section *own = p->ginfo.section >= 0 && size_t(p->ginfo.section) < record.sections.size()
                                     ? &record.sections[size_t(p->ginfo.section)]
                                     : nullptr;
        if (!matching_obj_sections(own, section)) continue;
      }
      best_pc = addr;
      best = p;
    }
  };
  consider(psymtab_globals(record, *pst));
  consider(psymtab_statics(record, *pst));
  return best;
}

partial_symtab *find_pc_sect_psymtab_closer(objfile &record, CORE_ADDR pc, obj_section *section, partial_symtab *pst,
                                            const minimal_symbol *msymbol) {
  const CORE_ADDR target = msymbol->address();
  // Without a section, and with functions in address order, the first table whose range holds the
  // pc is accepted as it is.
  if (!(section != nullptr || (record.flags & OBJF_UNSORTED_CODE))) return pst;
  partial_symtab *best = nullptr;
  CORE_ADDR best_addr = pst->textlow;
  bool past = false;
  for (partial_symtab *tpst : psymtabs_of(record)) {
    // The chain is walked from its head, but tables ahead of `pst` are skipped; `pst` itself is
    // weighed again with the rest.
    if (tpst == pst) past = true;
    if (!past || pc < tpst->textlow || pc >= tpst->texthigh) continue;
    partial_symbol *p = find_pc_sect_psymbol(record, tpst, pc, section);
    // A function that starts exactly where the minimal symbol does settles the matter.
    if (p != nullptr && p->ginfo.value.address == target) return tpst;
    // A table without a fitting function competes with its low address. If one table's best
    // function starts at 0x140 and another's at 0x180, a pc of 0x190 goes to the second.
    const CORE_ADDR this_addr = p != nullptr ? p->ginfo.value.address : tpst->textlow;
    if (this_addr > best_addr) {
      best_addr = this_addr;
      best = tpst;
    }
  }
  return best != nullptr ? best : pst;
}

partial_symtab *find_pc_sect_psymtab(objfile &record, CORE_ADDR pc, obj_section *section,
                                     const minimal_symbol *msymbol) {
  // Overlay debugging is off in this system, so the map's answer is never second-guessed.
  if (record.psymtabs_addrmap != nullptr)
    if (auto *pst = record.psymtabs_addrmap->find(pc)) return pst;
  for (partial_symtab *pst : psymtabs_of(record)) {
    // A table whose addresses are kept in the map was already ruled out by the map's miss; its
    // plain low and high bounds may enclose code that belongs to others.
    if (pst->psymtabs_addrmap_supported || pc < pst->textlow || pc >= pst->texthigh) continue;
    return msymbol != nullptr ? find_pc_sect_psymtab_closer(record, pc, section, pst, msymbol) : pst;
  }
  return nullptr;
}

// Whether the table, or a shared table it depends on, holds a name of the kind; remembered for the search.
bool recursively_search_psymtabs(objfile &record, partial_symtab &pst, search_domain kind,
                                 const std::function<bool(std::string_view)> &name_matcher) {
  // The remembered answer holds for one matcher and one kind; expand_symtabs_matching clears the
  // marks before each search.
  if (pst.searched_flag != PST_NOT_SEARCHED) return pst.searched_flag == PST_SEARCHED_AND_FOUND;
  bool found = false;
  for (partial_symtab *dep : pst.dependencies) {
    quit_if_interrupted();
    // A dependency without a user is an ordinary table, which the caller's loop visits by itself.
    // Shared tables are skipped by that loop and so have to be searched here.
    if (dep->user == nullptr) continue;
    if (recursively_search_psymtabs(record, *dep, kind, name_matcher)) {
      found = true;
      break;
    }
  }
  auto wanted = [kind](const partial_symbol *p) {
    switch (kind) {
    // Variables are whatever is neither a type name nor a function, so constants are among them.
    case VARIABLES_DOMAIN: return p->aclass != LOC_TYPEDEF && p->aclass != LOC_BLOCK;
    case FUNCTIONS_DOMAIN: return p->aclass == LOC_BLOCK;
    case TYPES_DOMAIN: return p->aclass == LOC_TYPEDEF;
    case ALL_DOMAIN: return true;
    }
    return false;
  };
  for (auto syms : {psymtab_globals(record, pst), psymtab_statics(record, pst)}) {
    for (partial_symbol *p : syms) {
      // This leaves the inner loop alone; the static slice is then entered and left at once. A hit
      // in a dependency skips both slices in the same way.
      if (found) break;
      quit_if_interrupted();
      if (wanted(p) && name_matcher(search_name(p))) found = true;
    }
  }
  pst.searched_flag = found ? PST_SEARCHED_AND_FOUND : PST_SEARCHED_AND_NOT_FOUND;
  return found;
}

// Whether the name, full name or real path names the table's file.
bool psymtab_names_file(partial_symtab &pst, std::string_view name, const char *real_path) {
  if (compare_filenames_for_search(pst.filename, name)) return true;
  // Finding the full name may search for and open the source file, so differing base names end the
  // test early where they are known to be reliable.
  if (!basenames_may_differ() && filename_cmp(lbasename(name), lbasename(pst.filename)) != 0) return false;
  if (compare_fullnames_for_search(psymtab_to_fullname(pst), name)) return true;
  if (real_path == nullptr) return false;
  // Passing a real path obliges the caller to pass an absolute name with it; a breach of this is
  // an internal error, not a mismatch.
  if (!is_absolute_path(real_path))
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "IS_ABSOLUTE_PATH (real_path)");
  if (!is_absolute_path(name))
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "IS_ABSOLUTE_PATH (name)");
  return filename_cmp(psymtab_to_fullname(pst), real_path) == 0;
}

// The object has no data members: what it works on lies in the record passed in, so a single
// instance serves every record.
class psymtab_quick_functions final : public quick_symbol_functions {
public:
  // Tells what has been read so far and triggers no reading, so it is false before the partial
  // symbols are in.
  bool has_symbols(objfile &record) const override { return !record.psymtabs.empty(); }

  symtab *find_last_source_symtab(objfile &record) const override {
    require_partial_symbols(record, true);
    partial_symtab *cs = nullptr;
    for (partial_symtab *pst : psymtabs_of(record)) {
      const std::string_view name = pst->filename;
      // Each fitting table replaces the one before, so the last of the walk is taken. Headers are
      // passed over, except that a name of two characters or fewer is accepted as it is.
      if (name.size() <= 2 || (!name.ends_with(".h") && name != "<<C++-namespaces>>")) cs = pst;
    }
    if (cs == nullptr) return nullptr;
    // A damaged file can leave a table that was read in without a symbol table of its own: then it names no source,
    // which is no broken invariant of the debugger's.
    return psymtab_to_symtab(record, cs);
  }

  void forget_cached_source_info(objfile &record) const override {
    require_partial_symbols(record, true);
    // An empty full name means not yet looked for, so the next psymtab_to_fullname searches again.
    for (partial_symtab *pst : psymtabs_of(record)) pst->fullname.clear();
  }

  bool map_symtabs_matching_filename(objfile &record, std::string_view name, const char *real_path,
                                     const std::function<bool(symtab *)> &callback) const override {
    require_partial_symbols(record, true);
    for (partial_symtab *pst : psymtabs_of(record)) {
      quit_if_interrupted();
      // Tables already read in have nothing left to expand, shared ones are reached through their
      // user, and an anonymous one has no file name to match: asking for its full name is an
      // internal error.
      if (pst->readin || pst->user != nullptr || pst->anonymous) continue;
      if (!psymtab_names_file(*pst, name, real_path)) continue;
      if (pst->user != nullptr)
        internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "pst->user == NULL");
      // The tables this expansion makes are the ones now ahead of the old head of the chain.
      const size_t old_count = record.symtabs.size();
      psymtab_to_symtab(record, pst);
      // New symtabs go to the front, so a list grown from 5 to 8 has the new ones at places 0, 1
      // and 2. Just these are offered to the callback.
      const size_t made = record.symtabs.size() - old_count;
      if (iterate_over_some_symtabs(name, real_path, callback, record.symtabs, 0, made)) return true;
    }
    return false;
  }

  symtab *lookup_symbol(objfile &record, int block_index, std::string_view name, domain_enum domain) const override {
    require_partial_symbols(record, true);
    symtab *stab_best = nullptr;
    // A block index other than GLOBAL_BLOCK searches the static symbols.
    const bool global = block_index == GLOBAL_BLOCK;
    for (partial_symtab *ps : psymtabs_of(record)) {
      quit_if_interrupted();
      if (ps->readin || lookup_partial_symbol(record, *ps, name, global, domain) == nullptr) continue;
      symtab *stab = psymtab_to_symtab(record, ps);
      if (stab == nullptr || !stab->primary || stab->blockvector == nullptr) continue;
      // The partial symbol was just a hint. The name is looked up again in the full block, and the
      // table is passed over if it is not there.
      const block *b = stab->blockvector->blocks.at(size_t(block_index));
      symbol *sym = lookup_block_symbol(b, name, domain);
      if (sym == nullptr || strcmp_iw(symbol_search_name(*sym), name) != 0) continue;
      // A symbol with a complete type ends the search. One whose type is opaque is kept as a
      // fallback while later tables may still define the type; of several such, the last is
      // returned.
      if (sym->type == nullptr || !type_is_opaque(sym->type)) return stab;
      stab_best = stab;
    }
    return stab_best;
  }

  void print_stats(objfile &record) const override {
    require_partial_symbols(record, true);
    int count = 0;
    for (const partial_symtab *ps : psymtabs_of(record))
      if (!ps->readin) ++count;
    printf_filtered("  Number of psym tables (not yet expanded): %d\n", count);
  }

  void dump(objfile &record) const override {
    if (record.psymtabs.empty()) return;
    printf_filtered("Psymtabs:\n");
    for (const partial_symtab *psymtab : psymtabs_of(record)) {
      printf_filtered("%s at ", std::string(psymtab->filename).c_str());
      vesk_print_host_address(psymtab, *vesk_stdout());
      printf_filtered(", ");
      wrap_here("  ");
    }
    printf_filtered("\n\n");
  }

  void relocate(objfile &record, const std::vector<CORE_ADDR> &, const std::vector<CORE_ADDR> &delta) const override {
    require_partial_symbols(record, true);
    if (record.sect_index_text == -1) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
    // The tables' ranges move with the text section, whereas each symbol below moves with its own
    // section.
    const CORE_ADDR text_delta = delta.at(size_t(record.sect_index_text));
    for (partial_symtab *p : psymtabs_of(record)) {
      p->textlow += text_delta;
      p->texthigh += text_delta;
    }
    for (auto *list : {&record.global_psymbols, &record.static_psymbols})
      for (partial_symbol *psym : *list) {
        // The section has to be settled before the move because it selects the delta. A symbol
        // still without a section, such as a constant, keeps its value.
        fixup_psymbol_section(psym, &record);
        if (psym->ginfo.section >= 0) psym->ginfo.value.address += delta.at(size_t(psym->ginfo.section));
      }
  }

  void expand_symtabs_for_function(objfile &record, std::string_view name) const override {
    require_partial_symbols(record, true);
    for (partial_symtab *ps : psymtabs_of(record)) {
      if (ps->readin) continue;
      // The loop does not stop at the first hit: every unread table that has the name, as a global
      // or a static, is read in.
      if (lookup_partial_symbol(record, *ps, name, true, VAR_DOMAIN) != nullptr ||
          lookup_partial_symbol(record, *ps, name, false, VAR_DOMAIN) != nullptr)
        psymtab_to_symtab(record, ps);
    }
  }

  void expand_all_symtabs(objfile &record) const override {
    require_partial_symbols(record, true);
    for (partial_symtab *ps : psymtabs_of(record)) psymtab_to_symtab(record, ps);
  }

  void expand_symtabs_with_fullname(objfile &record, std::string_view fullname) const override {
    require_partial_symbols(record, true);
    for (partial_symtab *p : psymtabs_of(record)) {
      if (p->anonymous) continue;
      // As in psymtab_names_file, differing base names spare the search for the full name.
      if (!basenames_may_differ() && filename_cmp(lbasename(fullname), lbasename(p->filename)) != 0) continue;
      if (filename_cmp(fullname, psymtab_to_fullname(*p)) == 0) psymtab_to_symtab(record, p);
    }
  }

  void
  map_matching_symbols(objfile &record, std::string_view name, domain_enum domain, bool global,
                       const std::function<bool(block *, symbol *)> &callback,
                       const std::function<int(std::string_view, std::string_view)> &match,
                       const std::function<int(std::string_view, std::string_view)> &ordered_compare) const override {
    require_partial_symbols(record, true);
    const int block_kind = global ? GLOBAL_BLOCK : STATIC_BLOCK;
    for (partial_symtab *ps : psymtabs_of(record)) {
      quit_if_interrupted();
      // A table already read in skips the partial test, for getting its symtab costs nothing more
      // and its block gives the exact answer.
      if (!ps->readin && !psymtab_matches(record, *ps, name, domain, global, match, ordered_compare)) continue;
      symtab *s = psymtab_to_symtab(record, ps);
      if (s == nullptr || !s->primary || s->blockvector == nullptr) continue;
      block *b = s->blockvector->blocks.at(size_t(block_kind));
      if (map_block(name, domain, b, callback, match)) return;
      // A null symbol tells the callback that this block is done, even when nothing in it matched.
      // True from either call ends the whole walk.
      if (callback(b, nullptr)) return;
    }
  }

  void expand_symtabs_matching(objfile &record,
                               const std::function<bool(std::string_view file, bool basenames)> &file_matcher,
                               const std::function<bool(std::string_view name)> &name_matcher,
                               search_domain kind) const override {
    require_partial_symbols(record, true);
    // Marks left by an earlier search belong to another matcher and would give wrong answers here.
    for (partial_symtab *ps : psymtabs_of(record)) ps->searched_flag = PST_NOT_SEARCHED;
    for (partial_symtab *ps : psymtabs_of(record)) {
      if (ps->readin || ps->user != nullptr) continue;
      // An empty file matcher lets every file through, anonymous tables included.
      if (file_matcher) {
        if (ps->anonymous) continue;
        // The name as recorded is tried first. Failing that, the base name serves as a cheap gate
        // before the full name is worked out, unless base names may differ and the gate would
        // prove nothing.
        const bool matched = file_matcher(ps->filename, false) ||
                             ((basenames_may_differ() || file_matcher(lbasename(ps->filename), true)) &&
                              file_matcher(psymtab_to_fullname(*ps), false));
        if (!matched) continue;
      }
      if (recursively_search_psymtabs(record, *ps, kind, name_matcher)) psymtab_to_symtab(record, ps);
    }
  }

  symtab *find_pc_sect_symtab(objfile &record, const minimal_symbol *msymbol, CORE_ADDR pc, obj_section *section,
                              bool warn_if_readin) const override {
    // When the map already knows the pc, the reading of partial symbols is put off.
    if (record.psymtabs_addrmap == nullptr || record.psymtabs_addrmap->find(pc) == nullptr)
      require_partial_symbols(record, true);
    partial_symtab *ps = find_pc_sect_psymtab(record, pc, section, msymbol);
    if (ps == nullptr) return nullptr;
    // The exchange is reached when the first two conditions hold, and it sets the flag as it tests
    // it, so each table warns once however often the pc is asked for.
    if (warn_if_readin && ps->readin && !std::exchange(ps->warned_readin_pc, true)) {
      // A stop's line may be half printed; the warning goes on a line of its own.
      begin_line();
      warning("(Internal error: pc %s in read in psymtab %s, but not in symtab.)\n",
              paddress(get_objfile_arch(record), pc).c_str(), ps->filename);
    }
    return psymtab_to_symtab(record, ps);
  }

  // Neither partial nor full symbols are read on this path, so null may also mean that the unit
  // has not been read in yet.
  symtab *expanded_symtab_at(objfile &record, CORE_ADDR pc) const override {
    // The map's answer is final; a unit read in gives its symtab without reading anything.
    if (record.psymtabs_addrmap == nullptr) return nullptr;
    partial_symtab *ps = record.psymtabs_addrmap->find(pc);
    if (ps == nullptr) return nullptr;
    while (ps->user != nullptr) ps = ps->user;
    return ps->readin || ps->symtab != nullptr ? ps->symtab : nullptr;
  }

  void map_symbol_filenames(objfile &record, const std::function<void(std::string_view, std::string_view)> &fun,
                            bool need_fullname) const override {
    require_partial_symbols(record, true);
    for (partial_symtab *ps : psymtabs_of(record)) {
      quit_if_interrupted();
      if (ps->readin || ps->user != nullptr || ps->anonymous) continue;
      // The full name is passed empty unless asked for, as finding it may mean looking for each
      // source file on disk.
      fun(ps->filename, need_fullname ? psymtab_to_fullname(*ps) : std::string_view());
    }
  }

private:
  static bool psymtab_matches(objfile &record, partial_symtab &ps, std::string_view name, domain_enum domain,
                              bool global, const std::function<int(std::string_view, std::string_view)> &match,
                              const std::function<int(std::string_view, std::string_view)> &ordered_compare) {
    const auto syms = global ? psymtab_globals(record, ps) : psymtab_statics(record, ps);
    if (syms.empty()) return false;
    auto matches = [&](const partial_symbol *p) {
      return match(search_name(p), name) == 0 && symbol_matches_domain(p->ginfo.language, p->domain, domain);
    };
    // The comparison has to agree with the order in which sort_pst_symbols left the slice, or the
    // bisection lands in the wrong place. Without one, or for statics, every symbol is tried.
    if (global && ordered_compare) {
      bool java_seen = false;
      const size_t at = bisect(syms, name, java_seen, ordered_compare);
      for (size_t i = at; i < syms.size() && match(search_name(syms[i]), name) == 0; ++i)
        if (matches(syms[i])) return true;
      // Here too a miss is final unless a Java symbol was probed.
      if (!java_seen) return false;
    }
    return std::ranges::any_of(syms, matches);
  }

  static bool map_block(std::string_view name, domain_enum domain, block *b,
                        const std::function<bool(block *, symbol *)> &callback,
                        const std::function<int(std::string_view, std::string_view)> &match) {
    // The block walk takes a plain comparison; the caller's matcher is reached through this one slot.
    static thread_local const std::function<int(std::string_view, std::string_view)> *current = nullptr;
    // The callback may start another walk on the same thread, which sets the slot to its own
    // matcher. The guard puts the earlier one back on every way out, an exception included.
    const auto *saved = current;
    current = &match;
    struct restore {
      const std::function<int(std::string_view, std::string_view)> *saved;
      ~restore() { current = saved; }
    } guard{saved};
    // It captures nothing, because it is handed on as a plain comparison.
    auto compare = [](std::string_view a, std::string_view b) { return (*current)(a, b); };
    block_iterator iter;
    for (symbol *sym = block_iter_match_first(b, name, compare, iter); sym != nullptr;
         sym = block_iter_match_next(name, compare, iter))
      if (symbol_matches_domain(sym->ginfo.language, sym->domain, domain) && callback(b, sym)) return true;
    return false;
  }
};

} // namespace

void init_psymbol_list(objfile &record, int total_symbols) {
  for (auto *list : {&record.global_psymbols, &record.static_psymbols}) {
    // Swapping with an empty vector gives the memory back as well, which clear() need not do.
    // Offsets of tables made earlier mean nothing afterwards.
    std::vector<partial_symbol *>().swap(*list);
    // A tenth of the total is reserved for each list: 5000 symbols give room for 500 globals and
    // 500 statics, and fewer than 10 reserve nothing.
    if (total_symbols / 10 > 0) list->reserve(size_t(total_symbols / 10));
  }
}

void psymbol_bcache_init(objfile &record) {
  // Calling this again is harmless; the cache is made once, in the record's arena.
  if (record.psymbol_cache == nullptr)
    record.psymbol_cache = record.objfile_obstack.make<bcache>(psymbol_hash, psymbol_equal);
}

void add_psymbol_to_list(std::string_view name, bool copy_name, domain_enum domain, address_class aclass,
                         psymbol_list list, LONGEST val, CORE_ADDR coreaddr, enum language language, objfile &record) {
  partial_symbol psym;
  // A value other than zero takes precedence over the address. When both are zero the symbol gets
  // address 0.
  if (val != 0)
    psym.ginfo.value.ivalue = val;
  else
    psym.ginfo.value.address = coreaddr;
  // The section is unknown at this point; fixup_psymbol_section finds it when someone needs it.
  psym.ginfo.section = -1;
  symbol_set_language(psym.ginfo, language);
  symbol_set_names(psym.ginfo, name, copy_name, record);
  psym.domain = domain;
  psym.aclass = aclass;
  psymbol_bcache_init(record);
  bool added = false;
  // The cache holds partial symbols alone: they are hashed and compared here, in line.
  const auto *cached = static_cast<const partial_symbol *>(record.psymbol_cache->insert_hashed(
      &psym, sizeof psym, psymbol_hash(&psym, sizeof psym),
      [](const void *a, const void *b, size_t length) { return psymbol_equal(a, b, length); }, &added));
  // A global that the record already has is dropped, so it stays in the slice of the table that
  // brought it first. A static is appended even when the cache knew it, so each table's slice has
  // its own entry, while the object behind the entries is shared.
  if (list == psymbol_list::global && !added) return;
  append(list == psymbol_list::global ? record.global_psymbols : record.static_psymbols,
         const_cast<partial_symbol *>(cached));
  // Counts list entries, so a static filed by three tables adds three.
  ++record.stats.n_psyms;
}

partial_symtab *allocate_psymtab(std::string_view filename, objfile &record) {
  partial_symtab *psymtab;
  // Discarded tables are used again, the latest first, and reset to defaults so that nothing of
  // their former life shows.
  if (!record.free_psymtabs.empty()) {
    psymtab = record.free_psymtabs.back();
    record.free_psymtabs.pop_back();
    *psymtab = partial_symtab{};
  } else {
    psymtab = record.objfile_obstack.make<partial_symtab>();
  }
  psymtab->filename = record.per_orx->filename_cache->insert(filename);
  record.psymtabs.push_back(psymtab);
  return psymtab;
}

partial_symtab *start_psymtab_common(objfile &record, const std::vector<CORE_ADDR> &section_offsets,
                                     std::string_view filename, CORE_ADDR textlow) {
  partial_symtab *psymtab = allocate_psymtab(filename, record);
  psymtab->section_offsets = section_offsets;
  // The range starts empty and holds no pc until the high address is raised.
  psymtab->textlow = psymtab->texthigh = textlow;
  // With 120 globals in the list the slice starts at 120, and a count of 30 would make it cover
  // 120 to 149. The counts are not set here. Since a slice is contiguous, the symbols of another
  // table must not be added in between.
  psymtab->globals_offset = int(record.global_psymbols.size());
  psymtab->statics_offset = int(record.static_psymbols.size());
  return psymtab;
}

void sort_pst_symbols(objfile &record, partial_symtab &pst) {
  // The slice is sorted in place within the shared list, so the slices of other tables stay as
  // they are. Offset and count must both be final by now.
  const std::span slice(record.global_psymbols.begin() + pst.globals_offset, size_t(pst.n_global_syms));
  // Each search name is found once, not at every comparison, and so is whether its bytes give its order: two such
  // names are compared as bytes, which orders them as the full comparison does.
  struct key {
    text_prefix prefix;
    std::string_view name;
    bool as_bytes;
    partial_symbol *psym;
  };
  std::vector<key> keyed;
  keyed.reserve(slice.size());
  for (partial_symbol *psym : slice) {
    const std::string_view name = search_name(psym);
    const bool as_bytes = orders_as_bytes(name);
    keyed.push_back({as_bytes ? text_prefix(name) : text_prefix(), name, as_bytes, psym});
  }
  // The sort is stable: symbols with equal names stay in the order they were added, and the
  // forward walk of a lookup meets them in that order.
  std::ranges::stable_sort(keyed, [](const key &a, const key &b) {
    return a.as_bytes && b.as_bytes ? compare_texts(a.prefix, a.name, b.prefix, b.name) < 0
                                    : strcmp_iw_ordered(a.name, b.name) < 0;
  });
  std::ranges::copy(keyed | std::views::transform(&key::psym), slice.begin());
}

// The table's memory belongs to the arena and cannot be given back singly, so the table is set
// aside for allocate_psymtab. Symbols it added stay in the shared lists. A table that is not in
// the record is an internal error.
void discard_psymtab(objfile &record, partial_symtab *pst) {
  auto found = std::ranges::find(record.psymtabs, pst);
  if (found == record.psymtabs.end())
    internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "*prev_pst != NULL");
  record.psymtabs.erase(found);
  record.free_psymtabs.push_back(pst);
}

psymtab_discard_guard::psymtab_discard_guard(objfile &record) : record_(&record), saved_(record.psymtabs.size()) {}

// Unless the record pointer was cleared, the tables made since construction are discarded, newest
// first, so that a reading broken off midway leaves none of them behind.
psymtab_discard_guard::~psymtab_discard_guard() {
  if (record_ == nullptr) return;
  while (record_->psymtabs.size() > saved_) discard_psymtab(*record_, record_->psymtabs.back());
}

// Offset and count are not checked against the list. The view must not be kept across an append,
// which may move the list's storage.
std::span<partial_symbol *const> psymtab_globals(const objfile &record, const partial_symtab &pst) {
  return std::span(record.global_psymbols).subspan(size_t(pst.globals_offset), size_t(pst.n_global_syms));
}

std::span<partial_symbol *const> psymtab_statics(const objfile &record, const partial_symtab &pst) {
  return std::span(record.static_psymbols).subspan(size_t(pst.statics_offset), size_t(pst.n_static_syms));
}

objfile &require_partial_symbols(objfile &record, bool verbose) {
  if (record.flags & OBJF_PSYMS_DONE) return record;
  // The flag is set before the reading starts, so a call made in the course of it returns at once
  // instead of starting over. A reading that fails is not tried again for the same reason.
  record.flags |= OBJF_PSYMS_DONE;
  if (record.sf == nullptr || !record.sf->can_read_psymbols()) return record;
  if (verbose) {
    printf_unfiltered("Reading symbols from %s...", std::string(objfile_name(record)).c_str());
    vesk_flush(*vesk_stdout());
  }
  record.sf->sym_read_psymbols(record);
  if (verbose) {
    // This asks about the separate debug files too, so symbols found there suppress the message.
    if (!objfile_has_symbols(record)) {
      wrap_here("");
      printf_unfiltered("(no debugging symbols found)...");
      wrap_here("");
    }
    printf_unfiltered("done.\n");
  }
  return record;
}

// A depth rather than a flag, since reading one table may cause another to be read.
int &currently_reading_symtab() {
  static int count = 0;
  return count;
}

reading_symtab_guard::reading_symtab_guard() {
  vesk_assert(currently_reading_symtab() < INT_MAX);
  ++currently_reading_symtab();
}

// Being a destructor, this also brings the count down when a reader throws.
reading_symtab_guard::~reading_symtab_guard() { --currently_reading_symtab(); }

symtab *psymtab_to_symtab(objfile &record, partial_symtab *pst) {
  while (pst->user != nullptr) pst = pst->user;
  // A table marked as read in may have no symtab; it gives null here and is not read a second
  // time.
  if (pst->symtab != nullptr || pst->readin) return pst->symtab;
  if (pst->read_symtab) {
    reading_symtab_guard reading;
    // The reader is expected to fill in the table's symtab; whatever it leaves there, null
    // included, is the result.
    pst->read_symtab(*pst, record);
  }
  return pst->symtab;
}

std::string_view psymtab_to_fullname(partial_symtab &ps) {
  if (ps.anonymous) internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "!ps->anonymous");
  // The result is a view into the table's own string, good until forget_cached_source_info clears
  // it.
  if (!ps.fullname.empty()) return ps.fullname;
  // A successful search has stored the full name in the table. The descriptor itself is not needed
  // and is closed.
  if (const int fd = find_and_open_source(ps.filename, ps.dirname, ps.fullname); fd >= 0) {
    ::close(fd);
    return ps.fullname;
  }
  // When the file cannot be opened a name is still put together: directory "/src" and file "a.c"
  // give "/src/a.c", while an absolute file name or a missing directory leaves the file name
  // alone. This guess is remembered like a found name.
  std::string name = is_absolute_path(ps.filename) || ps.dirname.empty()
                         ? std::string(ps.filename)
                         : std::string(ps.dirname) + "/" + std::string(ps.filename);
  if (std::optional<std::string> rewritten = rewrite_source_path(name)) name = std::move(*rewritten);
  ps.fullname = std::move(name);
  return ps.fullname;
}

const quick_symbol_functions &psym_functions() {
  // Made at the first call and kept until the program ends, so the reference may be held.
  static const psymtab_quick_functions functions;
  return functions;
}

// With no file matcher and every kind of symbol admitted, the name alone decides what is read in.
// Records whose reader offers no quick functions are passed over.
void expand_partial_symbol_names(const std::function<bool(std::string_view)> &name_matcher) {
  for (const auto &record : current_program_space()->objfiles)
    if (record->sf != nullptr && record->sf->qf() != nullptr)
      record->sf->qf()->expand_symtabs_matching(*record, {}, name_matcher, ALL_DOMAIN);
}

// Files of units already read in are not reported, since map_symbol_filenames skips those tables.
void map_partial_symbol_filenames(const std::function<void(std::string_view, std::string_view)> &fun,
                                  bool need_fullname) {
  for (const auto &record : current_program_space()->objfiles)
    if (record->sf != nullptr && record->sf->qf() != nullptr)
      record->sf->qf()->map_symbol_filenames(*record, fun, need_fullname);
}

} // namespace vesk
