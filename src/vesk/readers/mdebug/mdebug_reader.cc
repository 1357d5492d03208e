// The first pass of the ECOFF reader: minimal symbols for the external symbols and a partial symbol table for each
// source file, whose second pass (mdebug_symbols.cc) reads the file in on first need.
#include "vesk/readers/mdebug/mdebug_reader.h"

#include "vesk/readers/mdebug/mdebug_tables.h"

#include "formats/stab.h"
#include "orx/core/handle.h"
#include "orx/core/section.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/common_settings.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/registry.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symbol_lookup.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"
#include "vesk/types/type_construction.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <new>

namespace vesk {
namespace mdebug {
namespace {

// Partial symbol tables.

class psymtab_builder {
public:
  psymtab_builder(minimal_symbol_reader &reader, objfile &record, mdebug_tables &tables, mdebug_objfile_data &data)
      : reader_(reader), record_(record), tables_(tables), data_(data) {}

  // Works in two sweeps: the externals are first sorted by file, so that each table can take its
  // own list whole, and then the tables are made one after another in file order. Dependencies
  // come last because a file may refer to one that follows it, whose table does not exist until
  // the loop is over.
  void build() {
    const asection *text = record_.oorx ? orx_get_section_by_name(*record_.oorx, ".text") : nullptr;
    // Text that still has relocations may really start at address 0, so build_file then takes a
    // zero file address at its word, and read_procedure leaves the low bound alone.
    relocatable_ = text != nullptr && text->reloc_count > 0;
    elf_with_mdebug_ = record_.oorx && record_.oorx->flavour() == orx_target_elf_flavour &&
                       orx_get_section_by_name(*record_.oorx, ".mdebug") != nullptr;
    const int files = int(tables_.files().size());
    // Slot 0 takes the externals whose file index is -1 and slot f + 1 those of file f, so three
    // files need four slots.
    std::vector<std::vector<EXTR>> externals(size_t(files) + 1);
    collect_externals(files, externals);
    init_psymbol_list(record_, int(tables_.external_count()) + files);
    // The table of the external symbols of no file.
    make_table("", 0, -1, std::move(externals[0]));
    // A file with neither local symbols nor externals gets no table; resolve_dependencies finds
    // nothing under its index and passes it over.
    for (int f = 0; f < files; ++f)
      if (tables_.files()[size_t(f)].csym > 0 || !externals[size_t(f) + 1].empty())
        build_file(f, std::move(externals[size_t(f) + 1]));
    resolve_dependencies();
  }

private:
  void collect_externals(int files, std::vector<std::vector<EXTR>> &externals) {
    const int64_t strings = int64_t(tables_.info().ssext.size());
    for (size_t i = 0; i < tables_.external_count(); ++i) {
      const EXTR ext = tables_.external(i);
      if (ext.ifd < -1 || ext.ifd >= files) {
        complaint(symfile_complaints(), "bad ifd for external symbol: %d (max %ld)", int(ext.ifd), long(files));
        continue;
      }
      // Past this check an external's name is known to resolve, which is why
      // record_external_minimal_symbol and read_external_symbols dereference external_name()
      // without a test. Keep the check ahead of both the push and the recording.
      if (ext.asym.iss < 0 || ext.asym.iss >= strings || !tables_.external_name(ext.asym)) {
        complaint(symfile_complaints(), "bad iss for external symbol: %ld (max %ld)", long(ext.asym.iss),
                  long(strings));
        continue;
      }
      externals[size_t(ext.ifd + 1)].push_back(ext);
      record_external_minimal_symbol(ext);
    }
  }

  void record_external_minimal_symbol(const EXTR &ext) {
    const SYMR &sym = ext.asym;
    if (is_undefined_class(sym.sc)) return;
    const std::string_view name = *tables_.external_name(sym);
    CORE_ADDR address = sym.value;
    minimal_symbol_type kind;
    switch (sym.st) {
    case stProc: kind = mst_text; break;
    case stStaticProc: kind = mst_file_text; break;
    case stGlobal:
      // A common symbol has no address of its own yet, so no minimal symbol is made from it here.
      if (is_common_class(sym.sc)) return;
      kind = is_data_class(sym.sc) ? mst_data : sym.sc == scBss || sym.sc == scSBss ? mst_bss : mst_abs;
      break;
    case stLabel:
      if (sym.sc == scText || sym.sc == scInit || sym.sc == scFini || sym.sc == scRConst) {
        // A section index of -1 means that the object has no such section, so there is nothing to
        // place the label in and it is dropped.
        if (record_.sect_index_text == -1) return;
        kind = mst_file_text;
      } else if (is_data_class(sym.sc)) {
        kind = mst_file_data;
      } else if (sym.sc == scBss || sym.sc == scSBss) {
        if (record_.sect_index_bss == -1) return;
        kind = mst_file_bss;
      } else {
        kind = mst_abs;
      }
      break;
    default:
      // Names that start with a dot and have no type or a local one are passed over quietly; other
      // unexpected types draw a complaint and are kept with an unknown kind.
      if ((sym.st == stNil || sym.st == stLocal) && name.starts_with(".")) return;
      complaint(symfile_complaints(), "unknown external symbol %s", name);
      kind = mst_unknown;
      break;
    }
    // Absolute and unknown symbols keep their raw value, the others move with their section: a
    // value of 0x1000 in a section offset by 0x20000 is recorded at 0x21000.
    if (kind != mst_abs && kind != mst_unknown) address += offset_of_class(record_, sym.sc);
    // Tested after the switch, so the complaints about odd externals still come out for an ELF
    // file although its minimal symbols are not taken from here.
    if (elf_with_mdebug_) return;
    reader_.record_full(name, false, address, kind, section_of_class(record_, sym.sc));
  }

  partial_symtab *make_table(std::string_view name, CORE_ADDR textlow, int fdr_idx, std::vector<EXTR> externals) {
    partial_symtab *pst = start_psymtab_common(record_, record_.section_offsets, name, textlow);
    auto loc = std::make_unique<symloc>();
    loc->fdr_idx = fdr_idx;
    loc->debug_swap = &tables_.swap();
    loc->debug_info = &tables_.info();
    loc->extern_tab = std::move(externals);
    // The partial table holds a bare pointer while data_.symlocs owns the object. Moving the
    // unique_ptr into that list below leaves the object where it is, so the pointer stays good as
    // long as the list keeps it.
    pst->read_symtab_private = loc.get();
    pst->read_symtab = [](partial_symtab &table, objfile &owner) { mdebug_read_symtab(table, owner); };
    data_.symlocs.push_back(std::move(loc));
    // The table of no file (-1) stays out of the map, since it has no relative file indexes to
    // resolve and no file can name it.
    if (fdr_idx >= 0) tables_of_files_[fdr_idx] = pst;
    return pst;
  }

  static void mdebug_read_symtab(partial_symtab &pst, objfile &record);

  void build_file(int f, std::vector<EXTR> externals) {
    const FDR &file = tables_.files()[size_t(f)];
    const CORE_ADDR text_offset = record_.sect_index_text == -1 ? 0 : record_.section_offset(record_.sect_index_text);
    // A zero address counts as unknown unless the object is relocatable, and a file without
    // procedures has no code range. With a file address of 0x400 and a text offset of 0x1000 the
    // table starts at 0x1400.
    const CORE_ADDR textlow = file.cpd != 0 && (relocatable_ || file.adr != 0) ? file.adr + text_offset : 0;
    partial_symtab *pst = make_table(file_name_of(tables_, file), textlow, f, std::move(externals));
    symloc &loc = *static_cast<symloc *>(pst->read_symtab_private);
    // `language_` is a member, so a file whose name tells nothing keeps the language of the file
    // built before it; the first such file falls back on C.
    if (file.lang == 10)
      language_ = language_cplus;
    else if (const enum language deduced = deduce_language_from_filename(pst->filename); deduced != language_unknown)
      language_ = deduced;
    loc.pst_language = language_;
    // The range starts empty and grows as procedures are read. The check at the end of this method
    // covers a low bound that ended up above the high one.
    pst->texthigh = pst->textlow;

    // A second symbol of this name marks a file that holds stabs. symtab_reader::read makes the
    // same test, and the two must agree or the passes would read the file by different rules.
    const std::optional<SYMR> second = tables_.local(file, 1);
    if (second && tables_.local_name(file, *second) == "@stabs") {
      read_stabs_symbols(file, *pst);
    } else {
      read_local_symbols(file, *pst);
    }
    read_external_symbols(f, *pst);
    // A file's partial symbols are one unbroken run in each of the record's two lists, so the
    // counts are the growth since the table was started. This holds only while one file is
    // finished before the next is begun.
    pst->n_global_syms = int(record_.global_psymbols.size()) - pst->globals_offset;
    pst->n_static_syms = int(record_.static_psymbols.size()) - pst->statics_offset;
    sort_pst_symbols(record_, *pst);
    if (pst->texthigh < pst->textlow) pst->texthigh = pst->textlow;
  }

  /// The stabs of a file that holds them, from its third symbol: each debugging entry gives its partial symbol by
  /// the stabs reader's rules.
  void read_stabs_symbols(const FDR &file, partial_symtab &pst) {
    const CORE_ADDR text_offset = record_.sect_index_text == -1 ? 0 : record_.section_offset(record_.sect_index_text);
    CORE_ADDR function_start = 0;
    for (int64_t i = 2; i < file.csym; ++i) {
      const std::optional<SYMR> sym = tables_.local(file, i);
      if (!sym) break;
      if (sym->index < stabs_index_first || sym->index > stabs_index_last) continue;
      // The range check above keeps the type between 0 and 0xff: index 0x8f324 gives 0x24, which
      // is N_FUN.
      const int type = int(sym->index - stabs_index_first);
      std::string text(tables_.local_name(file, *sym));
      // A text that ends with a backslash goes on in the next symbol's.
      while (!text.empty() && text.back() == '\\' && i + 1 < file.csym) {
        const std::optional<SYMR> next = tables_.local(file, i + 1);
        if (!next) break;
        // Moves the outer loop's own index, so that a continuation is not read again as a stab of
        // its own. The backslash goes only once the next symbol has been read.
        ++i;
        text.pop_back();
        text += tables_.local_name(file, *next);
      }
      if (type == N_FUN) {
        // A function's end gives its size: the file's code reaches at least that far.
        if (text.empty())
          pst.texthigh = std::max(pst.texthigh, function_start + sym->value);
        else
          function_start = sym->value + text_offset;
      }
      stabs_partial_symbol(record_, reader_, pst, type, sym->value, text.c_str(), language_);
    }
  }

  void add(std::string_view name, domain_enum domain, address_class aclass, psymbol_list list, CORE_ADDR address) {
    add_psymbol_to_list(name, true, domain, aclass, list, 0, address, language_, record_);
  }

  void read_local_symbols(const FDR &file, partial_symtab &pst) {
    // Every step moves on by at least one record, so the walk ends.
    for (int64_t i = 0; i < file.csym;) {
      const std::optional<SYMR> got = tables_.local(file, i);
      if (!got) break;
      SYMR sym = *got;
      const std::string_view name = tables_.local_name(file, sym);
      const int64_t next = i + 1;
      const bool stab = sym.index >= stabs_index_first && sym.index <= stabs_index_last;
      // Records without an index are dropped here unless their type can do without one, such as
      // statics outside the absolute class, procedures, ends and labels. Stabs in a file not
      // marked as holding them are dropped too.
      if (stab || is_undefined_class(sym.sc) ||
          (sym.index == indexNil && !(sym.st == stStatic && sym.sc != scAbs) && sym.st != stProc &&
           sym.st != stStaticProc && sym.st != stEnd && sym.st != stFile && sym.st != stLabel && sym.st != stLocal &&
           sym.st != stBlock)) {
        i = next;
        continue;
      }
      // The end record of a text range holds a distance from the start, not an address, so the
      // section offset must not be added to it; read_procedure adds it to a start that has been
      // moved already.
      if (sym.st != stEnd || sym.sc != scText) sym.value += uint32_t(offset_of_class(record_, sym.sc));
      switch (sym.st) {
      case stStatic:
        if (is_data_class(sym.sc))
          reader_.record_full(name, true, sym.value, mst_file_data, section_of_class(record_, sym.sc));
        else
          reader_.record_full(name, true, sym.value, mst_file_bss, section_of_class(record_, sym.sc));
        add(name, VAR_DOMAIN, LOC_STATIC, psymbol_list::statics, sym.value);
        i = next;
        break;
      case stBlock:
      case stStruct:
      case stUnion:
      case stEnum: i = read_structure(file, i, sym, name); break;
      case stTypedef:
        // The file's index is worked out from its position in the array, so FILE must be an
        // element of tables_.files() and not a copy. A typedef of an opaque type is left out, as
        // the second pass leaves it out.
        if (!name.empty() && !tables_.opaque_cross_reference(file, int(&file - tables_.files().data()), sym.index))
          add(name, VAR_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, 0);
        i = next;
        break;
      case stConstant:
        add(name, VAR_DOMAIN, LOC_CONST, psymbol_list::statics, sym.value);
        i = next;
        break;
      case stStaticProc:
        // Static procedures have no external record to supply a minimal symbol, so they get one
        // here; a plain stProc does not.
        reader_.record_full(name, true, sym.value, mst_file_text, section_of_class(record_, sym.sc));
        [[fallthrough]];
      case stProc: i = read_procedure(file, i, sym, name, pst); break;
      case stLocal:
      case stLabel:
      case stEnd:
      case stFile:
      case stIndirect: i = next; break;
      default:
        complaint(symfile_complaints(), "unknown local symbol %s", name);
        complaint(symfile_complaints(), "with type %d", int(sym.st));
        i = next;
        break;
      }
    }
  }

  int64_t read_structure(const FDR &file, int64_t i, const SYMR &sym, std::string_view name) {
    // The index of a structure's first record is the record after its last, which lets the walk
    // jump over the members. A value that does not lead forward inside the file is refused, since
    // the loop would otherwise stall or leave the file's records.
    const int64_t end = int64_t(sym.index);
    if (!(sym.sc == scInfo || is_common_class(sym.sc)) || name.empty()) return i + 1;
    if (end <= i || end > file.csym) {
      complaint(symfile_complaints(), "bad aux index at block symbol %s", name);
      return i + 1;
    }
    if (end > i + 1) {
      add(name, STRUCT_DOMAIN, LOC_TYPEDEF, psymbol_list::statics, 0);
      const std::optional<SYMR> first = tables_.local(file, i + 1);
      bool enumerators = sym.st == stEnum;
      // A plain block does not say whether it is an enumeration, so its first member decides: no
      // type at all, or an unqualified nil or void type, means enumerators. An unqualified enum
      // type counts as well when the member's value is 0.
      if (!enumerators && sym.st == stBlock && first && first->st == stMember) {
        if (first->index == indexNil || (first->index == 0 && first->value == 0)) {
          enumerators = true;
        } else if (const std::optional<TIR> tir = tables_.aux_tir(file, first->index)) {
          enumerators =
              tir->tq0 == tqNil && (tir->bt == btNil || tir->bt == btVoid || (tir->bt == btEnum && first->value == 0));
        }
      }
      if (enumerators)
        for (int64_t m = i + 1; m < end; ++m) {
          const std::optional<SYMR> member = tables_.local(file, m);
          if (!member) break;
          if (member->st == stMember)
            add(tables_.local_name(file, *member), VAR_DOMAIN, LOC_CONST, psymbol_list::statics, member->value);
        }
    }
    return end;
  }

  int64_t read_procedure(const FDR &file, int64_t i, const SYMR &sym, std::string_view name, partial_symtab &pst) {
    // A procedure's index leads to an auxiliary entry holding the record after its end; if that
    // entry is 20, the end record is 19 and the walk goes on at 20. Locals and nested blocks are
    // thus skipped in this pass.
    const std::optional<int32_t> after = tables_.aux_int(file, sym.index);
    if (!after) {
      complaint(symfile_complaints(), "bad aux index at symbol %s", name);
      return i + 1;
    }
    if (*after <= i || *after > file.csym) {
      complaint(symfile_complaints(), "bad proc end in aux found from symbol %s", name);
      return i + 1;
    }
    if (sym.st == stStaticProc)
      add(name, VAR_DOMAIN, LOC_BLOCK, psymbol_list::statics, sym.value);
    else if (sym.sc == scText)
      add(name, VAR_DOMAIN, LOC_BLOCK, psymbol_list::global, sym.value);
    if (const std::optional<SYMR> end = tables_.local(file, *after - 1); end && end->st == stEnd) {
      // The end record's value is the procedure's length: a start of 0x1400 and a value of 0x60
      // give 0x1460.
      const CORE_ADDR high = sym.value + end->value;
      if (high > pst.texthigh) pst.texthigh = high;
      if (!relocatable_ && sym.value < pst.textlow) pst.textlow = sym.value;
    }
    return *after;
  }

  void read_external_symbols(int f, partial_symtab &pst) {
    const symloc &loc = *static_cast<symloc *>(pst.read_symtab_private);
    for (const EXTR &ext : loc.extern_tab) {
      // collect_externals sorted the list by this very index, so a mismatch is a fault of the
      // reader and not of the object's tables.
      if (ext.ifd != f) internal_error(__FILE__, __LINE__, "%s", "failed internal consistency check");
      const SYMR &sym = ext.asym;
      if (is_undefined_class(sym.sc)) continue;
      const std::string_view name = *tables_.external_name(sym);
      const CORE_ADDR address = sym.value + offset_of_class(record_, sym.sc);
      switch (sym.st) {
      // Procedures need nothing here, as read_procedure adds them from the local symbols.
      case stNil:
      case stProc:
      case stStaticProc: break;
      case stGlobal:
        if (!is_common_class(sym.sc)) add(name, VAR_DOMAIN, LOC_STATIC, psymbol_list::global, address);
        break;
      case stLabel: add(name, VAR_DOMAIN, LOC_LABEL, psymbol_list::global, address); break;
      default:
        complaint(symfile_complaints(), "unknown external symbol %s", name);
        if (!is_common_class(sym.sc)) add(name, VAR_DOMAIN, LOC_STATIC, psymbol_list::global, address);
        break;
      }
    }
  }

  void resolve_dependencies() {
    for (const auto &[f, pst] : tables_of_files_) {
      const FDR &file = tables_.files()[size_t(f)];
      // A file with at most one relative index has no other file to depend on here, as the loop
      // below passes over a file's reference to itself.
      if (file.crfd <= 1) continue;
      for (int64_t r = 0; r < file.crfd; ++r) {
        // A count past the end of the table ends there.
        const std::optional<int32_t> other = tables_.relative_file(file, r);
        if (!other) break;
        if (*other == f) continue;
        const auto found = tables_of_files_.find(*other);
        if (found != tables_of_files_.end() &&
            std::find(pst->dependencies.begin(), pst->dependencies.end(), found->second) == pst->dependencies.end())
          pst->dependencies.push_back(found->second);
      }
    }
  }

  minimal_symbol_reader &reader_;
  objfile &record_;
  mdebug_tables &tables_;
  mdebug_objfile_data &data_;
  bool relocatable_ = false, elf_with_mdebug_ = false;
  enum language language_ = language_c;
  std::map<int, partial_symtab *> tables_of_files_;
};

// Full symbols.

} // namespace

void psymtab_builder::mdebug_read_symtab(partial_symtab &pst, objfile &record) {
  if (pst.readin) return;
  const bool verbose = common().info_verbose;
  if (verbose) {
    printf_filtered("Reading in symbols for %s...", pst.filename);
    vesk_flush(*vesk_stdout());
  }
  // A read that fails leaves no symbols waiting for their addresses, since the record may go first.
  struct forget_pending {
    // Set only once the common variables have their addresses, so that an error thrown by either
    // step below runs the clean-up on the way out.
    bool done = false;
    ~forget_pending() {
      if (!done) stabsread_new_init();
    }
  } forget;
  expand(pst, record, 0);
  // Common variables take the addresses of their minimal symbols.
  scan_file_globals(record);
  forget.done = true;
  if (verbose) printf_filtered("done.\n");
}

} // namespace mdebug

using mdebug::data_of;
using mdebug::mdebug_objfile_data;
using mdebug::mdebug_tables;
using mdebug::psymtab_builder;

void mdebug_build_psymtabs(minimal_symbol_reader &reader, objfile &record, const ecoff_debug_swap &swap,
                           ecoff_debug_info &info) {
  mdebug_objfile_data &data = data_of(record);
  mdebug_tables tables(swap, info);
  // Clears symbols still waiting for an address from an earlier read, which must not be matched
  // against this record.
  stabsread_new_init();
  psymtab_builder(reader, record, tables, data).build();
}

void elfmdebug_build_psymtabs(objfile &record, const ecoff_debug_swap &swap, asection &section) {
  orx &file = *record.oorx;
  minimal_symbol_reader reader(record);
  // The header lies in the section; the offsets in it count from the start of the file.
  ecoff_debug_read read = read_ecoff_debug_info(file.image, size_t(section.filepos), swap);
  if (!read.info) error("Error reading ECOFF debugging information: %s", read.error);
  mdebug_objfile_data &data = data_of(record);
  // The record's data owns the tables from here on, because each symloc points at them and is
  // followed when a file is expanded, long after this function has returned.
  data.info = std::make_unique<ecoff_debug_info>(std::move(*read.info));
  mdebug_build_psymtabs(reader, record, swap, *data.info);
  // mdebug_build_psymtabs records into the reader but does not install it; that is left to the
  // function that made the reader, after the build.
  reader.install();
}

} // namespace vesk
