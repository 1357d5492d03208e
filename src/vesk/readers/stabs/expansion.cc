// Expanding a partial symbol table of stabs: its range of entries is read again and becomes the full symbol table,
// with its source and included files, functions and their nested blocks, line tables, symbols and types.
#include "formats/stab.h"
#include "libquarn/file_name.h"
#include "vesk/arch/veskarch.h"
#include "vesk/commands/common_settings.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/stabs/stabs_state.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/cplus_names.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/partial_symtab.h"
#include "vesk/symbols/symtab_builder.h"

#include <cstring>

namespace vesk {
namespace {

/// What the symbol processor keeps from one entry to the next.
struct processor_state {
  // Kept in step with the kind of file. Where block addresses are not function-relative,
  // process_one_symbol sets it to the text offset on each call. Elsewhere define_here sets it to
  // the function's address, and function_end or a new source file puts it back to 0.
  CORE_ADDR function_start_offset = 0;
  CORE_ADDR last_function_start = 0;
  // True until a named N_FUN or N_FNAME clears it, so a line outside any function is never taken
  // for a function's first.
  bool sline_found_in_function = true;
  // While set, N_LBRAC and N_RBRAC entries with a desc of 1 are skipped. Each N_SO clears it.
  bool n_opt_found = false;
  int function_stab_type = 0;
  // Lets source_file tell the second N_SO of a directory and file pair from an N_SO that ends the
  // open file.
  int previous_stab_code = 0;
  /// The N_BINCLs of the open source file not yet ended by an N_EINCL.
  int open_includes = 0;
};
// One state serves every expansion, so what a table leaves here is still there for the next one,
// apart from what source_file and end_stabs_symtab reset.
processor_state &processor() {
  static processor_state state;
  return state;
}

symtab_builder_services builder_services() {
  return {.allocate_symtab = allocate_symtab, .deduce_language_from_filename = deduce_language_from_filename};
}

// Needs stabs().builder to be set. dbx_psymtab_to_symtab_1 does so before a range is read and puts
// the former pointer back afterwards.
symtab_builder &builder() { return *stabs().builder; }

CORE_ADDR addr_bits_remove(objfile &record, CORE_ADDR address) {
  veskarch *arch = get_objfile_arch(record);
  return arch ? veskarch_addr_bits_remove(arch, address) : address;
}

/// The offset of a section for the table being expanded: its own, which the ELF markers may have set, else the
/// record's.
CORE_ADDR section_offset_or_zero(const objfile &record, int index) {
  // An index beyond the table's own offsets falls back to the record's, and one that neither
  // holds, such as -1 for a section the record lacks, gives 0.
  const std::vector<CORE_ADDR> *own = stabs().section_offsets;
  if (own && index >= 0 && size_t(index) < own->size()) return (*own)[size_t(index)];
  return index >= 0 && index < record.num_sections() ? record.section_offset(index) : 0;
}

// A record without a text section is an internal error here, not an offset of 0, since function,
// block and line addresses all build on this value.
CORE_ADDR table_text_offset(const objfile &record) {
  if (record.sect_index_text < 0) internal_error(__FILE__, __LINE__, "sect_index_text not initialized");
  return section_offset_or_zero(record, record.sect_index_text);
}

void lbrac_mismatch_complaint(int symnum) {
  complaint(symfile_complaints(), "N_LBRAC/N_RBRAC symbol mismatch at symtab pos %d", symnum);
}

// A symbol with no demangled name, or a null block, is left without a scope.
void cp_set_block_scope(const symbol *sym, block *b, objfile &record) {
  const std::string_view demangled = symbol_demangled_name(sym->ginfo);
  if (demangled.empty() || !b) return;
  const size_t prefix = cp_entire_prefix_len(demangled);
  block_set_scope(*b, demangled.substr(0, prefix), record.objfile_obstack);
}

} // namespace

// Closes the source file that the builder has open and returns its symbol table. It is reached
// from source_file when an N_SO ends the file, and from read_ofile_symtab when the range runs out
// with the file still open.
symtab *end_stabs_symtab(CORE_ADDR end, objfile &record) {
  // Blocks left open inside a function end with the file, so that the function still gets its block.
  while (builder().context_stack_depth() > 1) {
    lbrac_mismatch_complaint(stabs().symnum);
    context_stack ctx = builder().pop_context();
    // The block takes the symbols gathered so far; only then may the outer scope's list, saved
    // when the context was pushed, come back into local_symbols.
    builder().finish_block(ctx.name, &builder().local_symbols, ctx.old_blocks, ctx.start_addr, end, record);
    builder().local_symbols = ctx.locals;
  }
  // Undefined types and pending globals are dealt with before end_symtab, which closes what the
  // builder has gathered.
  cleanup_undefined_stabs_types(record);
  finish_global_stabs(record);
  symtab *made = builder().end_symtab(end, record, record.sect_index_text);
  end_stabs();
  processor().previous_stab_code = 0;
  return made;
}

namespace {

/// Closes the open function's block at `end`.
void finish_function_block(CORE_ADDR end, objfile &record) {
  // Popping first gives the function's symbol, its start and the outer list of locals. That list
  // is restored only after finish_block has used the function's own.
  context_stack ctx = builder().pop_context();
  block *b = builder().finish_block(ctx.name, &builder().local_symbols, ctx.old_blocks, ctx.start_addr, end, record);
  builder().local_symbols = ctx.locals;
  if (ctx.name && ctx.name->ginfo.language == language_cplus) cp_set_block_scope(ctx.name, b, record);
}

// Defines the symbol in NAME. A descriptor of `f` or `F` also opens a function: any function still
// open is closed at the new one's start, and a new context is pushed for its locals and blocks.
void define_here(int type, int desc, CORE_ADDR valu, const char *name, objfile &record) {
  processor_state &ps = processor();
  stabs_state &state = stabs();
  const char *colon = stab_name_end(name);
  if (colon && (colon[1] == 'f' || colon[1] == 'F')) {
    ps.function_stab_type = type;
    veskarch *arch = get_objfile_arch(record);
    // An address equal to the text offset means that the entry's own value was 0, which some
    // targets write for every function. The address is then looked up by name among the minimal
    // symbols, and kept as it was if nothing is found.
    if (type == N_FUN && valu == table_text_offset(record) && arch && veskarch_sofun_address_maybe_missing(arch)) {
      const std::string file = builder().get_last_source_file();
      if (CORE_ADDR found = find_stab_function_addr(name, file.c_str(), record)) valu = found;
    }
    // Set after the lookup, so that block and line offsets count from the address that was found.
    if (state.block_address_function_relative) ps.function_start_offset = valu;
    builder().within_function = true;
    // A depth above 1 means that blocks of the former function are still open, so this function is
    // not defined. A depth of 1 is only a function without an end entry: with one open at 0x100
    // and the next at 0x140, the first gets the block from 0x100 to 0x140.
    if (builder().context_stack_depth() > 1) {
      complaint(symfile_complaints(), "unmatched N_LBRAC before symtab pos %d", state.symnum);
      return;
    }
    if (builder().context_stack_depth() > 0) finish_function_block(valu, record);
    // The context is pushed before define_symbol runs, so that what it adds falls in the new
    // function's scope, not in the one outside it.
    context_stack &ctx = builder().push_context(0, valu);
    ctx.name = define_symbol(valu, name, desc, type, record);
    return;
  }
  define_symbol(valu, name, desc, type, record);
}

/// A function's end: an N_FUN without a name, whose value is the function's size.
void function_end(CORE_ADDR size, objfile &record) {
  processor_state &ps = processor();
  symtab_builder &b = builder();
  if (b.context_stack_depth() <= 0) return lbrac_mismatch_complaint(stabs().symnum);
  if (ps.sline_found_in_function && b.current_subfile())
    b.record_line(*b.current_subfile(), 0, addr_bits_remove(record, ps.last_function_start + size));
  b.within_function = false;
  // The start comes from the context, which holds the looked-up address when the entry's own was
  // missing.
  const CORE_ADDR start = b.innermost_context()->start_addr;
  finish_function_block(start + size, record);
  // Entries after the function must not count from it any more.
  if (stabs().block_address_function_relative) ps.function_start_offset = 0;
}

/// A block's end (N_RBRAC) at END, which closes the scope of depth DEPTH.
void block_end(int depth, CORE_ADDR end, objfile &record) {
  symtab_builder &b = builder();
  const int symnum = stabs().symnum;
  // A function's own context is closed by its end, never by a block's.
  if (b.context_stack_depth() <= 0 || b.innermost_context()->name != nullptr) return lbrac_mismatch_complaint(symnum);
  context_stack ctx = b.pop_context();
  // A wrong depth is only complained of; the innermost block is closed all the same.
  if (depth != ctx.depth) lbrac_mismatch_complaint(symnum);
  // The block's symbols come before its N_LBRAC; any after it have no block.
  if (b.local_symbols)
    complaint(symfile_complaints(), "misplaced N_LBRAC entry; discarding local symbols which have no enclosing block");
  // Pushing the context set aside the symbols read before the N_LBRAC. Taking them back makes the
  // block's own symbols the current list for finish_block.
  b.local_symbols = ctx.locals;
  // The depth is counted after the pop. With the function at 1 and its outer pair at 2, closing
  // that pair leaves 1 and the symbols stay with the function. A pair nested in it leaves 2 and
  // gets a block.
  if (b.context_stack_depth() <= 1) {
    // The outermost pair of a function adds no block of its own.
    b.within_function = false;
    return;
  }
  // A block without symbols is not made.
  if (!b.local_symbols) return;
  // An inverted range is reduced to an empty one at its end, so the block never has a start above
  // its end.
  if (ctx.start_addr > end) {
    complaint(symfile_complaints(), "block start larger than block end");
    ctx.start_addr = end;
  }
  b.finish_block(nullptr, &b.local_symbols, ctx.old_blocks, ctx.start_addr, end, record);
}

/// A source file's name (N_SO) at START: it ends the open symbol table and begins the next; a name that follows
/// another N_SO is its directory's.
void source_file(const char *name, CORE_ADDR start, objfile &record) {
  processor_state &ps = processor();
  symtab_builder &b = builder();
  ps.n_opt_found = false;
  if (b.has_last_source_file()) {
    // For the pair `/src/` and `a.c`, the first N_SO has already started a symbol table named
    // `/src/`. The second passes `a.c` to patch_subfile_names and starts nothing new.
    if (ps.previous_stab_code == N_SO) {
      if (b.current_subfile()) b.patch_subfile_names(*b.current_subfile(), name);
      return;
    }
    end_stabs_symtab(start, record);
  }
  // An N_SO without a name only ends the file before it.
  if (*name == 0) return;
  if (stabs().block_address_function_relative) ps.function_start_offset = 0;
  ps.open_includes = 0;
  start_stabs();
  b.start_symtab(name, {}, start);
  b.record_debugformat("stabs");
}

/// The start of a header file's entries (N_BINCL): its lines go to a subfile of its own.
void header_file_begins(const char *name, CORE_ADDR instance) {
  processor_state &ps = processor();
  symtab_builder &b = builder();
  add_new_header_file(name, instance);
  // Damaged tables may name no file, or include where no file is open: the header's types still count.
  if (!*name || !b.current_subfile() || b.current_subfile()->name.empty()) {
    complaint(symfile_complaints(), "N_BINCL %s not in entries for any file, at symtab pos %d", name, stabs().symnum);
    return;
  }
  // Pushed before the header's subfile starts, so that pop_subfile in header_file_ends gives back
  // the including file. The count goes up only with a push, which keeps the two in step.
  b.push_subfile();
  ++ps.open_includes;
  b.start_subfile(name, b.current_subfile()->dirname);
}

/// The end of a header file's entries (N_EINCL): the lines go back to the file that included it.
void header_file_ends() {
  processor_state &ps = processor();
  symtab_builder &b = builder();
  // An N_EINCL whose N_BINCL was refused or absent must not pop, as there may be nothing on the
  // stack.
  if (ps.open_includes == 0) {
    complaint(symfile_complaints(), "N_EINCL without an open N_BINCL at symtab pos %d", stabs().symnum);
    return;
  }
  --ps.open_includes;
  // Copied into a string of its own, because the current subfile changes before the directory is
  // used.
  const std::string dir(b.current_subfile() ? b.current_subfile()->dirname : std::string_view());
  const std::string restored = b.pop_subfile();
  b.start_subfile(restored, dir);
}

} // namespace

// Handles one debugging entry. Each case moves VALU by the offset its type calls for, then either
// changes the structure (files, blocks, lines) or sets `define`, which hands the entry's text to
// define_here after the switch.
void process_one_symbol(int type, int desc, CORE_ADDR valu, const char *name, objfile &record) {
  processor_state &ps = processor();
  stabs_state &state = stabs();
  symtab_builder &b = builder();
  if (!state.block_address_function_relative) ps.function_start_offset = table_text_offset(record);
  // Until an N_SO has opened a source file there is no symbol table to add to, so other entries
  // are dropped.
  if (!b.has_last_source_file() && type != N_SO) return;
  const CORE_ADDR text = table_text_offset(record);
  bool define = false;

  switch (type) {
  case N_FUN:
  case N_FNAME:
    if (*name == 0) {
      function_end(valu, record);
      break;
    }
    // Makes the next N_SLINE count as the function's first.
    ps.sline_found_in_function = false;
    valu = addr_bits_remove(record, valu + text);
    ps.last_function_start = valu;
    define = true;
    break;
  case N_LBRAC:
    // N_RBRAC has the same test. The two must skip alike, or the contexts would no longer pair up.
    if (ps.n_opt_found && desc == 1) break;
    // The base is the function or the start of the source file, as the format has it. In a
    // function at 0x2000, a function-relative value of 0x10 gives 0x2010.
    valu += state.block_address_function_relative ? ps.function_start_offset : b.last_source_start_addr;
    b.push_context(desc, valu);
    break;
  case N_RBRAC:
    if (ps.n_opt_found && desc == 1) break;
    valu += state.block_address_function_relative ? ps.function_start_offset : b.last_source_start_addr;
    block_end(desc, valu, record);
    break;
  case N_FN:
  case N_FN_SEQ: valu += text; break;
  case N_SO:
    valu += text;
    source_file(name, valu, record);
    break;
  case N_SOL:
    valu += text;
    if (*name) b.start_subfile(name, b.current_subfile() ? std::string_view(b.current_subfile()->dirname) : "");
    break;
  case N_BINCL: header_file_begins(name, valu); break;
  case N_EINCL: header_file_ends(); break;
  case N_EXCL: add_old_header_file(name, valu); break;
  case N_SLINE: {
    valu += ps.function_start_offset;
    if (!b.current_subfile()) break;
    if (b.within_function && !ps.sline_found_in_function) {
      const CORE_ADDR at = state.processing_pelk_compilation == 2 ? ps.last_function_start : valu;
      b.record_line(*b.current_subfile(), desc, addr_bits_remove(record, at));
      ps.sline_found_in_function = true;
    } else {
      b.record_line(*b.current_subfile(), desc, addr_bits_remove(record, valu));
    }
    break;
  }
  case N_BCOMM: common_block_start(name, record); break;
  case N_ECOMM: common_block_end(record); break;
  case N_STSYM:
  case N_LCSYM:
  case N_ROSYM: {
    const char *colon = std::strchr(name, ':');
    // In a file without relocations, a static marked `S` moves with the text offset whatever its
    // type. The rest move with the data, bss or read-only data section that the type names.
    if (!state.symfile_relocatable && colon && colon[1] == 'S') {
      valu += text;
    } else {
      const int index = type == N_STSYM   ? record.sect_index_data
                        : type == N_LCSYM ? record.sect_index_bss
                                          : record.sect_index_rodata;
      valu += section_offset_or_zero(record, index);
    }
    define = true;
    break;
  }
  case N_DSLINE:
    valu += section_offset_or_zero(record, record.sect_index_data);
    define = true;
    break;
  case N_BSLINE:
    valu += section_offset_or_zero(record, record.sect_index_bss);
    define = true;
    break;
  case N_ENTRY:
    valu += text;
    define = true;
    break;
  case N_MAIN: set_main_name(name); break;
  case N_OPT:
    if (std::strcmp(name, "pelk2_compiled.") == 0)
      state.processing_pelk_compilation = 2;
    else
      ps.n_opt_found = true;
    break;
  case N_OBJ:
  case N_PATCH:
  case N_ENDM:
  case N_ALIAS: break;
  case N_GSYM:
  case N_NSYMS:
  case N_NOMAP:
  case N_RSYM:
  case N_DEFD:
  case N_SSYM:
  case N_LSYM:
  case N_PSYM:
  case N_LENG: define = true; break;
  default:
    // An unknown type is still offered to define_here, with its value unrelocated.
    complaint(symfile_complaints(), "unknown symbol type %s", ::format("0x%x", unsigned(type)));
    define = true;
    break;
  }
  if (define && *name) define_here(type, desc, valu, name, record);

  if (name[0] == '#') {
    const char *p = name;
    // A text that begins with `#` may define a numbered reference. The first definition of a
    // number is kept, and it is added with no symbol yet, only its text and value.
    const int refnum = symbol_reference_defined(p);
    if (refnum >= 0 && !ref_search(refnum)) ref_add(refnum, nullptr, name, valu);
  }
  ps.previous_stab_code = type;
}

void add_this_object_header_file(int i) { stabs().this_object_header_files.push_back(i); }

// Adds a header file without looking for an equal one, then notes its index for the current
// object. N_BINCL and N_EXCL both append to that list, so its order is the order of their entries.
void add_new_header_file(const char *name, unsigned long instance) {
  dbx_symfile_info &info = dbx_symfile_info_make(*stabs().record);
  header_file h;
  h.name = name;
  h.instance = instance;
  h.vector.assign(10, nullptr);
  info.header_files.push_back(std::move(h));
  add_this_object_header_file(int(info.header_files.size() - 1));
}

// Name and instance must both match, since one header can yield different entries from one object
// to another. The first match is used, and a miss only leaves a complaint.
void add_old_header_file(const char *name, unsigned long instance) {
  dbx_symfile_info &info = dbx_symfile_info_make(*stabs().record);
  for (size_t i = 0; i < info.header_files.size(); ++i)
    if (filename_cmp(info.header_files[i].name, name) == 0 && info.header_files[i].instance == instance) {
      add_this_object_header_file(int(i));
      return;
    }
  complaint(symfile_complaints(), "\"repeated\" header file %s not previously seen, at symtab pos %d", name,
            stabs().symnum);
}

namespace {

/// Reads the table's range of entries into its full symbol table.
void read_ofile_symtab(objfile &record, partial_symtab &pst) {
  stabs_state &state = stabs();
  dbx_symfile_info &info = *dbx_symfile_info_of(record);
  const symloc &loc = *static_cast<const symloc *>(pst.read_symtab_private);
  const size_t size = size_t(loc.symbol_size);
  // The range must start on an entry and lie within the table. The length is compared with what
  // remains, so that no sum can overflow: with 12-byte entries in 1200 bytes, an offset of 1140
  // leaves 60, and a length of 120 is refused.
  if (size == 0 || loc.ldsymoff % size != 0 || loc.ldsymoff > info.entries.size() ||
      loc.ldsymlen > info.entries.size() - loc.ldsymoff)
    error("Premature end of file reading symbol table");
  const CORE_ADDR text_low = pst.textlow;
  const int text_size = int(pst.texthigh - pst.textlow);
  size_t next = loc.ldsymoff / size;
  const size_t end = next + loc.ldsymlen / size;
  // The string table in the shared state may be another record's, so it is set again for each
  // range.
  state.stringtab = info.stringtab;
  state.stringtab_size = info.stringtab_size;
  state.file_string_table_offset = loc.file_string_offset;
  state.symbol_size = loc.symbol_size;
  // Shares `next` with the loop below, so an entry fetched as a continuation is not processed a
  // second time. Its bound is the whole table, not this range.
  state.next_symbol_text_func = [&]() -> const char * {
    if (next >= info.entries.size() / size) return nullptr;
    state.symnum = int(next);
    ++record.stats.n_stabs;
    return set_namestring(record, decode_nlist(info, next++));
  };
  struct reset {
    ~reset() {
      // Runs on an error too. The function refers to locals of this call and must not outlast
      // them.
      stabs().next_symbol_text_func = nullptr;
      stabs().record = nullptr;
      stabs().section_offsets = nullptr;
    }
  } reset;
  state.record = &record;
  state.section_offsets = &pst.section_offsets;

  state.processing_pelk_compilation = 0;
  // The compiler's marker is an N_TEXT entry just before the range: for a range from entry 40,
  // entry 39 is examined. A range at entry 0 has none before it.
  if (!state.processing_acc_compilation && next > 0) {
    const internal_nlist before = decode_nlist(info, next - 1);
    if (before.n_type == N_TEXT) {
      const std::string_view name = set_namestring(record, before);
      if (name == "pelk_compiled.")
        state.processing_pelk_compilation = 1;
      else if (name == "pelk2_compiled." || name.starts_with("__ostrel_compiled"))
        state.processing_pelk_compilation = 2;
    }
  }
  if (next >= end || decode_nlist(info, next).n_type != N_SO)
    error("First symbol in segment of executable not a source symbol");

  while (next < end) {
    quit_if_interrupted();
    state.symnum = int(next);
    const internal_nlist nlist = decode_nlist(info, next++);
    ++record.stats.n_stabs;
    const char *namestring = set_namestring(record, nlist);
    if (nlist.n_type & N_STAB) {
      CORE_ADDR value = nlist.n_value;
      // These values are signed 32-bit offsets, so they are sign-extended: 0xfffffff8 becomes -8.
      if (nlist.n_type == N_LSYM || nlist.n_type == N_PSYM) value = CORE_ADDR(int64_t(int32_t(uint32_t(value))));
      process_one_symbol(nlist.n_type, nlist.n_desc, value, namestring, record);
    } else if (nlist.n_type == N_TEXT) {
      if (std::strcmp(namestring, "pelk_compiled.") == 0)
        state.processing_pelk_compilation = 1;
      else if (std::strcmp(namestring, "pelk2_compiled.") == 0)
        state.processing_pelk_compilation = 2;
    }
  }
  symtab_builder &b = builder();
  // A start of 0 counts as unknown, and one above the table's lowest text address is brought down
  // to it.
  if (b.last_source_start_addr == 0 || b.last_source_start_addr > text_low) b.last_source_start_addr = text_low;
  if (b.has_last_source_file()) pst.symtab = end_stabs_symtab(text_low + CORE_ADDR(text_size), record);
  end_stabs();
}

void dbx_psymtab_to_symtab_1(objfile &record, partial_symtab &pst, int depth) {
  if (pst.readin) {
    fprintf_unfiltered(*vesk_stderr(), "Psymtab for %s already read in.  Shouldn't happen.\n", pst.filename);
    return;
  }
  // Each nested dependency adds a level of recursion. A chain deeper than 256 ends in an error
  // before it can use up the stack.
  if (depth > 256) error("stabs dependencies nested too deeply at %s", pst.filename);
  for (size_t i = 0; i < pst.dependencies.size(); ++i) {
    partial_symtab &dep = *pst.dependencies[i];
    if (dep.readin) continue;
    announce_dependency_read(dep.filename);
    dbx_psymtab_to_symtab_1(record, dep, depth + 1);
  }
  // Marked first, so that a cycle of dependencies ends.
  pst.readin = true;
  const symloc *loc = static_cast<const symloc *>(pst.read_symtab_private);
  if (loc && loc->ldsymlen > 0) {
    symtab_builder b(builder_services());
    b.buildsym_init();
    symtab_builder *saved = stabs().builder;
    stabs().builder = &b;
    // Declared after the builder, so it runs first on the way out, also on an error: pending
    // symbols are freed while the builder still exists, and the former builder comes back.
    struct cleanup {
      symtab_builder &b;
      symtab_builder *saved;
      ~cleanup() {
        b.really_free_pendings();
        stabs().builder = saved;
      }
    } cleanup{b, saved};
    read_ofile_symtab(record, pst);
  }
}

} // namespace

void dbx_read_symtab(partial_symtab &pst, objfile &record) {
  if (pst.readin) {
    fprintf_unfiltered(*vesk_stderr(), "Psymtab for %s already read in.  Shouldn't happen.\n", pst.filename);
    return;
  }
  const symloc *loc = static_cast<const symloc *>(pst.read_symtab_private);
  // Nothing to read, neither here nor in a dependency; the table is not marked as read.
  if ((!loc || loc->ldsymlen == 0) && pst.dependencies.empty()) return;
  if (common().info_verbose) {
    printf_filtered("Reading in symbols for %s...", pst.filename);
    vesk_flush(*vesk_stdout());
  }
  // A read that fails leaves no symbols or types of the record waiting to be completed, since the record may go
  // first.
  struct forget_pending {
    bool done = false;
    ~forget_pending() {
      if (done) return;
      stabsread_new_init();
      stabs().undef_types.clear();
      stabs().noname_undefs.clear();
      stabs().current_symbol = nullptr;
    }
  } forget;
  dbx_psymtab_to_symtab_1(record, pst, 0);
  scan_file_globals(record);
  // Set only once the tables and the globals are both done, so a failure in either one still
  // clears the pending work.
  forget.done = true;
  if (common().info_verbose) printf_filtered("done.\n");
}

} // namespace vesk
