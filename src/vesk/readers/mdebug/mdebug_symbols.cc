// The second pass of the ECOFF reader: one partial symbol table's file read into symbols, blocks, types and lines.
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

/// Reads one file's symbols into a symbol table: one level a procedure, block or structured type being read.
class symtab_reader {
public:
  symtab_reader(objfile &record, mdebug_tables &tables, mdebug_objfile_data &data, const symloc &loc)
      : record_(record), tables_(tables), data_(data), loc_(loc),
        builder_({.allocate_symtab = allocate_symtab, .deduce_language_from_filename = deduce_language_from_filename}) {
  }

  // Control goes record by record through parse_symbol, which opens and closes entries of levels_
  // in step with the builder's context stack. Descriptors are collected before the walk because
  // open_procedure looks them up, while the externals and the leftover levels are dealt with after
  // it. A file of stabs takes the other path at once.
  symtab *read(partial_symtab &pst) {
    if (loc_.fdr_idx >= 0) {
      const FDR &file = tables_.files()[size_t(loc_.fdr_idx)];
      const std::optional<SYMR> second = tables_.local(file, 1);
      if (second && tables_.local_name(file, *second) == "@stabs") return read_stabs(pst, file);
    }
    builder_.buildsym_init();
    builder_.start_symtab(pst.filename, {}, pst.textlow);
    builder_.record_debugformat("ECOFF");
    if (loc_.fdr_idx >= 0) {
      const FDR &file = tables_.files()[size_t(loc_.fdr_idx)];
      file_ = &file;
      collect_descriptors(file);
      for (int64_t i = 0; i < file.csym;) {
        const std::optional<SYMR> sym = tables_.local(file, i);
        if (!sym) break;
        // Structures and declarations report how many records they used; the lower limit of one
        // keeps the walk moving whatever is returned.
        i += std::max<int64_t>(1, parse_symbol(*sym, i));
      }
      report_unattached_descriptors(file);
      // Waits for the end of the walk, since one readable type anywhere in the file is enough to
      // show that it has debugging information.
      give_nodebug_types();
      read_lines(file);
    }
    for (const EXTR &ext : loc_.extern_tab) parse_external(ext, pst.filename);
    report_unresolved(pst.filename);
    // Levels that the tables left open close at the end of the file's code.
    while (!levels_.empty()) close_level(pst.texthigh);
    // Runs after the open levels are closed, so that their blocks are finished before the symbol
    // table is put together. The end address is not allowed below the start.
    symtab *result = builder_.end_symtab(std::max(pst.texthigh, pst.textlow), record_, record_.sect_index_text);
    builder_.really_free_pendings();
    return result;
  }

private:
  /// A file that holds stabs: they go to the stabs reader one by one, and the file's own symbols give only lines.
  symtab *read_stabs(partial_symtab &pst, const FDR &file) {
    // The stabs reader works on shared state, which is lent this builder and record for the length
    // of the call. `restore` hands it back in its destructor, so an error or an interrupt in the
    // middle does not leave pointers to a builder that is gone.
    stabs_state &state = stabs();
    builder_.buildsym_init();
    file_ = &file;
    struct restore {
      stabs_state &state;
      symtab_builder &builder;
      symtab_builder *saved;
      bool function_relative;
      ~restore() {
        // Types still waiting for their definitions belong to this file, which is done.
        state.undef_types.clear();
        state.noname_undefs.clear();
        state.current_symbol = nullptr;
        state.block_address_function_relative = function_relative;
        state.next_symbol_text_func = nullptr;
        state.record = nullptr;
        state.section_offsets = nullptr;
        state.builder = saved;
        builder.really_free_pendings();
      }
    } restore{state, builder_, state.builder, state.block_address_function_relative};
    // The tables hold addresses, not offsets from the function.
    state.block_address_function_relative = false;
    state.builder = &builder_;
    state.record = &record_;
    state.section_offsets = &pst.section_offsets;
    // The first two records are skipped, the second being the marker. The variable is declared
    // ahead of the callback because both the callback and the loop move it.
    int64_t i = 2;
    // The text of a stab continued past a backslash is in the next symbol.
    state.next_symbol_text_func = [&]() -> const char * {
      if (i + 1 >= file.csym) return nullptr;
      // Moves the loop's index as well, so a continuation that the stabs reader has asked for is
      // not handed to it again as a new stab.
      const std::optional<SYMR> next = tables_.local(file, ++i);
      return next ? tables_.local_name(file, *next).data() : nullptr;
    };
    veskarch *arch = arch_of(record_);
    const CORE_ADDR text = text_offset();
    symtab *result = nullptr;
    bool ended = false;
    int previous = 0;
    for (; i < file.csym; ++i) {
      quit_if_interrupted();
      const std::optional<SYMR> sym = tables_.local(file, i);
      if (!sym) break;
      const std::string_view name = tables_.local_name(file, *sym);
      state.symnum = int(i);
      const bool stab = sym->index >= stabs_index_first && sym->index <= stabs_index_last;
      const int type = stab ? int(sym->index - stabs_index_first) : 0;
      if (stab && (type & N_STAB) != 0) {
        // An N_SO without a name ends the source file, unless it comes straight after another
        // N_SO. `ended` then stops the fallback after the loop from closing the table a second
        // time.
        if (type == N_SO && name.empty() && builder_.has_last_source_file() && previous != N_SO) {
          result = end_stabs_symtab(sym->value + text, record_);
          ended = true;
        } else {
          process_one_symbol(type, 0, sym->value, name.data(), record_);
          const char *colon = stab_name_end(name.data());
          // A name such as `main:F1` defines a function, by the letter after the colon. Its empty
          // descriptor is added after the stab has been processed, so that it lands among the new
          // function's local symbols, where attach_descriptors looks for it.
          if (type == N_FUN && colon != nullptr && (colon[1] == 'f' || colon[1] == 'F'))
            add_procedure_info(empty_descriptor(), 0);
        }
        previous = type;
      } else if (name.starts_with('#')) {
        process_one_symbol(N_SLINE, 0, sym->value, name.data(), record_);
      } else if (!stab && sym->st == stLabel && sym->index != indexNil) {
        if (builder_.current_subfile())
          builder_.record_line(*builder_.current_subfile(), int(sym->index),
                               veskarch_addr_bits_remove(arch, sym->value + text));
      } else if (stab || (sym->st != stProc && sym->st != stStaticProc && sym->st != stStatic && sym->st != stEnd)) {
        complaint(symfile_complaints(), "unknown stabs symbol %s", name);
      }
    }
    // Without a closing N_SO the file ends at the high bound found by the first pass. If no source
    // file was ever started, the result stays null and there are no blocks to attach descriptors
    // to.
    if (!ended && builder_.has_last_source_file()) result = end_stabs_symtab(pst.texthigh, record_);
    if (result != nullptr) attach_descriptors(*result, file);
    return result;
  }

  // Stands in until attach_descriptors puts a real descriptor in its place; a frame register of -1
  // says that none is known.
  static PDR empty_descriptor() {
    PDR pdr{};
    pdr.framereg = -1;
    return pdr;
  }

  /// Gives each described procedure of the file its descriptor, in the "__VESK_EFI_INFO__" symbol of its block.
  void attach_descriptors(symtab &unit, const FDR &file) {
    const blockvector &bv = *unit.blockvector;
    for_each_procedure(file, [&](const std::optional<PDR> &pdr) {
      const std::optional<SYMR> sym = tables_.local(file, pdr->isym);
      const std::string_view name = sym ? tables_.local_name(file, *sym) : std::string_view("<unknown>");
      symbol *function = nullptr;
      // The first two blocks of a blockvector are the global and the static one, where functions
      // are listed; the body is then the block whose function is the symbol found.
      for (size_t b = 0; b < 2 && b < bv.blocks.size() && function == nullptr; ++b)
        if (symbol *found = lookup_block_symbol(bv.blocks[b], name, VAR_DOMAIN); found && found->aclass() == LOC_BLOCK)
          function = found;
      const block *body = nullptr;
      for (const block *b : bv.blocks)
        if (function != nullptr && b->function == function) body = b;
      symbol *info = body ? lookup_block_symbol(body, "__VESK_EFI_INFO__", LABEL_DOMAIN) : nullptr;
      if (info == nullptr) {
        complaint(symfile_complaints(), "PDR for %s, but no symbol", name);
        return;
      }
      // The symbol's bytes field carries a pointer to the descriptor, not text. It is swapped for
      // a copy that starts at the block's real address, in place of the empty one.
      info->ginfo.value.bytes = reinterpret_cast<const uint8_t *>(descriptor_copy(*pdr, body->startaddr));
    });
  }

  /// Calls VISIT with each procedure descriptor of the file, up to the first that cannot be read; a file of
  /// static procedures, whose descriptors this reader cannot place, gets a complaint for each instead.
  template <typename Visit> void for_each_procedure(const FDR &file, Visit visit) {
    // VISIT is called only after the descriptor has been read, so the callbacks may dereference it
    // without a test.
    for (int64_t p = 0; p < file.cpd; ++p) {
      const std::optional<PDR> pdr = tables_.procedure(file, p);
      if (!pdr) break;
      if (file.rss == -1)
        complaint(symfile_complaints(), "can't handle PDR for static proc at 0x%lx", (unsigned long)pdr->adr);
      else
        visit(pdr);
    }
  }

  CORE_ADDR text_offset() const {
    return record_.sect_index_text == -1 ? 0 : record_.section_offset(record_.sect_index_text);
  }

  // The new symbol is on no list yet; the caller fills in its value and adds it to the scope it
  // belongs to.
  symbol *new_symbol(std::string_view name, domain_enum domain, address_class aclass, type *t) {
    symbol *sym = allocate_symbol(record_);
    ++record_.stats.n_syms;
    symbol_set_language(sym->ginfo, loc_.pst_language);
    symbol_set_names(sym->ginfo, name, true, record_);
    sym->domain = domain;
    sym->aclass_index = uint8_t(aclass);
    sym->type = t;
    return sym;
  }

  // Inside a procedure or a block this gives the local list, otherwise the file's. The answer
  // changes with push_context and pop_context, so the time of the call matters.
  pending **scope_list() {
    return builder_.context_stack_depth() > 0 ? &builder_.local_symbols : &builder_.file_symbols;
  }

  /// One symbol record; the number of records it took.
  int64_t parse_symbol(const SYMR &raw, int64_t at) {
    // Works on a copy, because the value is moved by the section offset below. An end record in
    // text is left as it is, since it holds a distance that end_level adds to a start already
    // moved.
    SYMR sym = raw;
    if (sym.index >= stabs_index_first && sym.index <= stabs_index_last) return 1;
    const std::string_view name = tables_.local_name(*file_, sym);
    if (sym.st != stEnd || sym.sc != scText) sym.value += uint32_t(offset_of_class(record_, sym.sc));
    switch (sym.st) {
    case stNil: return 1;
    case stGlobal:
    case stStatic: {
      symbol *s = new_symbol(name, VAR_DOMAIN, LOC_STATIC, symbol_type(sym, name));
      s->ginfo.value.address = sym.value;
      // A common variable's value is its size; its address is the minimal symbol's, once the whole file is read.
      if (sym.st == stStatic && is_common_class(sym.sc))
        stabs().global_sym_chain[size_t(hashname(s->ginfo.name))].push_back(s);
      builder_.add_symbol_to_list(s, sym.st == stGlobal ? &builder_.global_symbols : scope_list());
      return 1;
    }
    case stLocal: {
      symbol *s = new_symbol(name, VAR_DOMAIN, LOC_LOCAL, symbol_type(sym, name));
      if (sym.sc == scRegister) s->aclass_index = uint8_t(register_index());
      // Offsets are signed 32-bit numbers kept in an unsigned field, so 0xfffffff8 must become -8
      // before it is widened to 64 bits.
      s->ginfo.value.ivalue = int64_t(int32_t(sym.value));
      builder_.add_symbol_to_list(s, scope_list());
      return 1;
    }
    case stLabel: {
      symbol *s = new_symbol(name, LABEL_DOMAIN, LOC_LABEL, get_builtin_type(arch_of(record_)).builtin_int);
      s->ginfo.value.address = sym.value;
      builder_.add_symbol_to_list(s, scope_list());
      return 1;
    }
    case stParam: {
      // The storage class says how the argument is passed: by reference in memory, as an address
      // in a register, as a value in a register, or plainly on the argument list. The two register
      // forms then get the class index of their own register functions in place of the plain one.
      const address_class aclass = sym.sc == scVar           ? LOC_REF_ARG
                                   : sym.sc == scVarRegister ? LOC_REGPARM_ADDR
                                   : sym.sc == scRegister    ? LOC_REGISTER
                                                             : LOC_ARG;
      const bool is_this = name.size() == 2 && (name[0] == '$' || name[0] == '.') && name[1] == 't';
      symbol *s = new_symbol(is_this ? "this" : name, VAR_DOMAIN, aclass, parse_type(sym.index, nullptr, name));
      if (aclass == LOC_REGISTER) s->aclass_index = uint8_t(register_index());
      if (aclass == LOC_REGPARM_ADDR) s->aclass_index = uint8_t(regparm_index());
      s->is_argument = true;
      // The search runs outwards from the innermost level, so a parameter listed after a block or
      // file level still counts for the nearest procedure around it. close_level builds the
      // function's argument types from this list.
      for (auto level = levels_.rbegin(); level != levels_.rend(); ++level)
        if (level->kind == level_kind::procedure) {
          if (level->info) ++level->info->numargs;
          level->parameters.push_back(s->type);
          break;
        }
      s->ginfo.value.ivalue = int64_t(int32_t(sym.value));
      builder_.add_symbol_to_list(s, &builder_.local_symbols);
      return 1;
    }
    case stProc:
    case stStaticProc: return open_procedure(sym, name, at);
    case stBlock:
      if (sym.sc == scInfo || is_common_class(sym.sc)) return parse_structure(sym, name, at);
      open_block(sym);
      return 1;
    case stEnd: end_level(sym); return 1;
    case stTypedef: {
      if (name.empty() || tables_.opaque_cross_reference(*file_, loc_.fdr_idx, sym.index)) return 1;
      // A forward reference to this record made its type already.
      type *t = pending_type(loc_.fdr_idx, at);
      // Entered under this record's number, so that later references to the typedef share one type
      // with it.
      if (t == nullptr) t = remember(loc_.fdr_idx, at, parse_type(sym.index, nullptr, name));
      symbol *s = new_symbol(name, VAR_DOMAIN, LOC_TYPEDEF, t);
      // An unnamed type takes the typedef's name, unless it is a structure or union still without fields: one
      // typedef of a forward-declared tag must not name every use of it.
      const bool fieldless_aggregate =
          (t->code() == TYPE_CODE_STRUCT || t->code() == TYPE_CODE_UNION) && t->fields().empty();
      if (t->name().empty() && t->code() != TYPE_CODE_PTR && t->code() != TYPE_CODE_FUNC && !fieldless_aggregate)
        t->main_type->name = s->ginfo.name;
      builder_.add_symbol_to_list(s, scope_list());
      return 1;
    }
    case stStruct:
    case stUnion:
    case stEnum: return parse_structure(sym, name, at);
    case stFile: levels_.push_back({level_kind::file, false, procedure_address_}); return 1;
    case stMember:
    case stIndirect:
    case stConstant: return 1;
    default:
      // Types below 16 that have no case here are skipped silently; only the higher ones are
      // reported.
      if (sym.st >= 16) complaint(symfile_complaints(), "unknown symbol type 0x%x", unsigned(sym.st));
      return 1;
    }
  }

  type *symbol_type(const SYMR &sym, std::string_view name) {
    // Without a type in the tables the symbol counts as data of unknown type rather than as an
    // int.
    if (sym.sc == scUndefined || sym.sc == scSUndefined || sym.index == indexNil)
      return get_objfile_type(&record_).nodebug_data_symbol;
    return parse_type(sym.index, nullptr, name);
  }

  int64_t open_procedure(const SYMR &sym, std::string_view name, int64_t at) {
    // With the procedure at record 10, parameters at 11 and 12 and the end at 13, the loop stops
    // at 13 and 4 is returned, so the walk goes on at 14. No level is opened, hence the end record
    // must be used up here too.
    if (sym.st == stProc && sym.sc != scText) {
      // A declaration: its parameters, up to its end, are counted and skipped.
      int64_t i = at + 1;
      for (std::optional<SYMR> next; (next = tables_.local(*file_, i)) && next->st != stEnd; ++i)
        if (next->st != stParam) complaint(symfile_complaints(), "unknown symbol type 0x%x", unsigned(next->st));
      return i - at + 1;
    }
    veskarch *arch = arch_of(record_);
    // A return type alone does not say that the file was compiled for debugging.
    const bool found_before = found_ecoff_debugging_info_;
    // The first auxiliary entry of a procedure holds its end, as read_procedure uses it; the
    // return type follows in the next one.
    type *returns =
        sym.sc == scUndefined ? get_builtin_type(arch).builtin_int : parse_type(int64_t(sym.index) + 1, nullptr, name);
    found_ecoff_debugging_info_ = found_before;
    // A malloc described as returning nothing is given `void *`, so that its result can be used as
    // an address.
    if (name == "malloc" && returns->code() == TYPE_CODE_VOID)
      returns = lookup_pointer_type(get_builtin_type(arch).builtin_void);
    type *function_type = lookup_function_type(returns);
    if (loc_.pst_language == language_cplus) function_type->main_type->flag_prototyped = true;
    symbol *function = new_symbol(name, VAR_DOMAIN, LOC_BLOCK, function_type);
    function->ginfo.value.address = sym.value;
    // A global procedure nested in another one (as Pascal's are) belongs to the enclosing block, unless it is the
    // enclosing procedure's own entry.
    const bool global = sym.st == stProc && (builder_.context_stack_depth() == 0 || sym.value == procedure_address_);
    context_stack &level = builder_.push_context(0, sym.value);
    level.name = function;
    // The enclosing procedure's address is saved in the level and put back by close_level, which
    // keeps the sums right after a nested procedure ends.
    levels_.push_back({level_kind::procedure, global, procedure_address_});
    procedure_address_ = sym.value;
    // Looked up by the procedure's record number and erased once used, so whatever is left at the
    // end had no procedure. The context is open by now, which puts the descriptor's symbol among
    // this procedure's locals.
    if (const auto described = descriptors_.find(at); described != descriptors_.end()) {
      levels_.back().info = add_procedure_info(described->second, sym.value);
      descriptors_.erase(described);
      described_functions_.push_back(function);
    }
    return 1;
  }

  /// A copy of a procedure's descriptor on the record's arena, with START for its address.
  mdebug_extra_func_info *descriptor_copy(const PDR &pdr, CORE_ADDR start) {
    auto *info = record_.objfile_obstack.make<mdebug_extra_func_info>(pdr, 0);
    // The address in the file's descriptor gives way to the start passed in; the field has 32
    // bits, so higher bits are cut off.
    info->pdr.adr = uint32_t(start);
    return info;
  }

  /// The procedure's "__VESK_EFI_INFO__" symbol in its block, with a copy of its descriptor whose address is the
  /// block's start.
  mdebug_extra_func_info *add_procedure_info(const PDR &pdr, CORE_ADDR start) {
    mdebug_extra_func_info *info = descriptor_copy(pdr, start);
    symbol *s =
        new_symbol("__VESK_EFI_INFO__", LABEL_DOMAIN, LOC_CONST_BYTES, get_builtin_type(arch_of(record_)).builtin_void);
    s->ginfo.value.bytes = reinterpret_cast<const uint8_t *>(info);
    builder_.add_symbol_to_list(s, &builder_.local_symbols);
    return info;
  }

  /// The descriptors of the file's procedures by the procedure's symbol; a stripped file's name their externals,
  /// which this reader does not attach.
  void collect_descriptors(const FDR &file) {
    // If two descriptors name the same symbol the first is kept, because emplace does not
    // overwrite.
    for_each_procedure(file, [&](const std::optional<PDR> &pdr) { descriptors_.emplace(pdr->isym, *pdr); });
  }

  /// In a file without debugging information, the procedures that have a descriptor and say they return nothing
  /// are code of unknown type, as minimal symbols of text are.
  void give_nodebug_types() {
    if (!found_ecoff_debugging_info_)
      for (symbol *function : described_functions_)
        if (function->type->code() == TYPE_CODE_FUNC && function->type->target() != nullptr &&
            function->type->target()->code() == TYPE_CODE_VOID)
          function->type = get_objfile_type(&record_).nodebug_text_symbol;
    described_functions_.clear();
  }

  /// Descriptors whose procedure never came.
  void report_unattached_descriptors(const FDR &file) {
    for (const auto &[isym, pdr] : descriptors_) {
      const std::optional<SYMR> sym = tables_.local(file, isym);
      complaint(symfile_complaints(), "PDR for %s, but no symbol",
                sym ? tables_.local_name(file, *sym) : std::string_view("<unknown>"));
    }
    descriptors_.clear();
  }

  /// A lexical block: the first inside a procedure is the procedure's own.
  void open_block(const SYMR &sym) {
    // A shared block opens no builder context, so its symbols fall into the procedure's own list
    // and close_level must not pop one for it. Later blocks of the same procedure get a context of
    // their own.
    if (!levels_.empty() && levels_.back().kind == level_kind::procedure && !levels_.back().has_block) {
      levels_.back().has_block = true;
      levels_.push_back({level_kind::shared_block, false, procedure_address_});
      return;
    }
    builder_.push_context(0, sym.value + procedure_address_);
    levels_.push_back({level_kind::block, false, procedure_address_});
  }

  void end_level(const SYMR &sym) {
    if (levels_.empty() || (sym.sc != scText && sym.sc != scInfo && !is_common_class(sym.sc))) {
      complaint(symfile_complaints(), "stEnd with storage class %d not handled", int(sym.sc));
      return;
    }
    // End records do not say what they end, so the innermost level is closed. For a procedure the
    // value is its length: a start of 0x400100 and a value of 0x60 end it at 0x400160.
    const level_kind kind = levels_.back().kind;
    close_level(kind == level_kind::procedure ? procedure_address_ + sym.value : sym.value + procedure_address_);
  }

  void close_level(CORE_ADDR end) {
    // Copied before the pop, because the parameters and the saved address are still needed below.
    const level top = levels_.back();
    levels_.pop_back();
    switch (top.kind) {
    case level_kind::file:
    case level_kind::shared_block: return;
    case level_kind::block: {
      context_stack level = builder_.pop_context();
      // A block without symbols of its own leaves no trace in the block structure; its context is
      // dropped all the same.
      if (builder_.local_symbols)
        builder_.finish_block(nullptr, &builder_.local_symbols, level.old_blocks, level.start_addr, end, record_);
      builder_.local_symbols = level.locals;
      return;
    }
    case level_kind::procedure: {
      context_stack level = builder_.pop_context();
      // A function type without parameters takes them from the procedure's arguments.
      if (level.name && level.name->type->fields().empty() && !top.parameters.empty()) {
        type *with_parameters = nullptr;
        type *last = top.parameters.back();
        // For parameters (int, void) the list is copied field by field, so both stay visible. A
        // single void goes the other way and is read as an empty prototype.
        if (top.parameters.size() > 1 && last != nullptr && check_typedef(last)->code() == TYPE_CODE_VOID) {
          // A void parameter after others is no "(void)" prototype: the parameters stay as the tables give them.
          with_parameters = make_function_type(level.name->type->target(), nullptr);
          allocate_fields(*with_parameters->main_type, top.parameters.size());
          for (size_t i = 0; i < top.parameters.size(); ++i)
            with_parameters->main_type->fields[i].type = top.parameters[i];
        } else {
          with_parameters = lookup_function_type_with_arguments(level.name->type->target(), top.parameters);
        }
        with_parameters->main_type->flag_prototyped = level.name->type->main_type->flag_prototyped;
        level.name->type = with_parameters;
      }
      block *procedure =
          builder_.finish_block(level.name, &builder_.local_symbols, level.old_blocks, level.start_addr, end, record_);
      // Blocks whose bounds the tables left at the procedure's start cover the whole procedure.
      for (pending_block *p = builder_.pending_blocks; p != nullptr && p != level.old_blocks; p = p->next)
        if (p->block != procedure && p->block->superblock == procedure && p->block->startaddr == procedure->startaddr &&
            p->block->endaddr == procedure->startaddr) {
          p->block->startaddr = procedure->startaddr;
          p->block->endaddr = procedure->endaddr;
        }
      builder_.local_symbols = level.locals;
      // Added after pop_context and after the enclosing locals are back, so that scope_list()
      // means the scope around the procedure and not its own.
      builder_.add_symbol_to_list(level.name, top.global ? &builder_.global_symbols : scope_list());
      procedure_address_ = top.saved_procedure_address;
      return;
    }
    }
  }

  int64_t parse_structure(const SYMR &sym, std::string_view name, int64_t at) {
    // The index is the record after the structure's end record. For a structure at 5 with index 9,
    // the members are 6 and 7, the end is 8, and 4 records are reported as used.
    const int64_t end = int64_t(sym.index);
    if (end <= at || end > file_->csym) {
      complaint(symfile_complaints(), "bad aux index at block symbol %s", name);
      return 1;
    }
    std::vector<SYMR> members;
    bool has_value = false;
    for (int64_t i = at + 1; i < end - 1; ++i) {
      const std::optional<SYMR> m = tables_.local(*file_, i);
      if (!m) break;
      if (m->st == stMember) {
        members.push_back(*m);
        has_value |= m->value != 0;
      } else if (m->st == stBlock || m->st == stStruct || m->st == stUnion || m->st == stEnum) {
        // A nested structure's members are not this one's. The loop's own increment adds the one
        // taken off here, so reading resumes at the record after the nested end.
        if (int64_t(m->index) > i) i = int64_t(m->index) - 1;
      } else if (m->st != stTypedef && m->st != stIndirect) {
        complaint(symfile_complaints(), "declaration block contains unhandled symbol type %d", int(m->st));
      }
    }
    type *t = pending_type(loc_.fdr_idx, at);
    // Entered before the members are parsed, so a member that points back to the structure finds
    // this same type. A type already made by a reference is filled in where it stands, which
    // completes it for whoever holds it.
    if (t == nullptr) t = remember(loc_.fdr_idx, at, init_type(TYPE_CODE_UNDEF, 0, 0, nullptr, &record_));
    bool enumeration = sym.st == stEnum;
    if (sym.st == stBlock && !members.empty()) {
      const SYMR &first = members.front();
      // Members without a type are enumerators. This looks at the first member only, and only for
      // a plain block, since the other record types state their kind.
      enumeration = first.index == indexNil || (first.index == 0 && first.value == 0);
    }
    // A plain block is told apart by its members' positions: two members at 0 and 32 make a
    // structure, two at 0 and 0 a union. One member or none counts as a structure.
    t->main_type->code = enumeration                        ? TYPE_CODE_ENUM
                         : sym.st == stUnion                ? TYPE_CODE_UNION
                         : sym.st == stStruct               ? TYPE_CODE_STRUCT
                         : members.size() <= 1 || has_value ? TYPE_CODE_STRUCT
                                                            : TYPE_CODE_UNION;
    if (!name.empty() && !name.starts_with(".")) t->main_type->tag_name = t->main_type->name = intern(name);
    t->length = sym.value;
    std::vector<field> fields;
    bool negative = false;
    for (const SYMR &m : members) {
      field f;
      f.name = intern(tables_.local_name(*file_, m));
      if (enumeration) {
        f.loc_kind = FIELD_LOC_KIND_ENUMVAL;
        f.loc.enumval = int32_t(m.value);
        // A single negative value is enough to make the whole enumeration signed.
        negative |= int32_t(m.value) < 0;
        symbol *constant = new_symbol(f.name, VAR_DOMAIN, LOC_CONST, t);
        constant->ginfo.value.ivalue = int32_t(m.value);
        builder_.add_symbol_to_list(constant, scope_list());
      } else {
        int bitsize = 0;
        f.loc.bitpos = int32_t(m.value);
        // Passing the address of `bitsize` lets parse_type hand back a bit-field's width; it stays
        // 0 for an ordinary member.
        f.type = parse_type(m.index, &bitsize, f.name);
        f.bitsize = uint32_t(bitsize);
      }
      fields.push_back(f);
    }
    set_fields(*t->main_type, fields);
    if (enumeration) {
      // A size of 0, or one equal to the number of enumerators, is not taken as a size in bytes:
      // three enumerators with a size of 3 get the size of an int instead.
      if (t->length == 0 || t->length == members.size()) t->length = uint32_t(veskarch_int_bit(arch_of(record_)) / 8);
      t->main_type->flag_unsigned = !negative;
    }
    symbol *tag = new_symbol(name, STRUCT_DOMAIN, LOC_TYPEDEF, t);
    if (!name.empty()) builder_.add_symbol_to_list(tag, scope_list());
    return end - at;
  }

  // Names are copied to the record's arena, so types and fields do not depend on the bytes of the
  // string tables.
  std::string_view intern(std::string_view text) { return record_.objfile_obstack.copy(text); }

  type *pending_type(int fdr, int64_t record) {
    // The map belongs to the record and not to this reader, so a type made for a reference in one
    // file is found again when the file that defines it is expanded. The key pairs file index and
    // record number, as record numbers start over in each file.
    const auto found = data_.pending.find({fdr, record});
    return found == data_.pending.end() ? nullptr : found->second;
  }
  type *remember(int fdr, int64_t record, type *t) {
    data_.pending[{fdr, record}] = t;
    return t;
  }

  /// The type that the auxiliary entries at INDEX of the current file describe; `int` for what cannot be read.
  type *parse_type(int64_t index, int *bitsize, std::string_view name, int depth = 0) {
    type *fallback = get_builtin_type(arch_of(record_)).builtin_int;
    if (index == indexNil) return fallback;
    std::optional<TIR> tir = tables_.aux_tir(*file_, index);
    // The depth limit stops typedefs that lead to one another in a circle, which would otherwise
    // recurse without end.
    if (!tir || depth > 16) {
      complaint(symfile_complaints(), "bad aux index at symbol %s", name);
      return fallback;
    }
    found_ecoff_debugging_info_ = true;
    // `at` is the next entry to read. cross_reference and upgrade_type take it by reference and
    // move it past what they use, so an entry read too many or too few there would shift
    // everything after it.
    int64_t at = index + 1;
    type *t = nullptr;
    switch (tir->bt) {
    case btStruct:
    case btUnion:
    case btEnum:
    case btSet:
    case btTypedef:
    case btIndirect:
    case btRange: t = cross_reference(at, tir->bt, name, depth); break;
    default:
      t = mdebug_basic_type(tir->bt, record_);
      if (t == nullptr) {
        complaint(symfile_complaints(), "cannot map ECOFF basic type 0x%x for %s", unsigned(tir->bt), name);
        t = fallback;
      }
      break;
    }
    if (tir->fBitfield) {
      // The width is used up even if the caller did not ask for it. A two-byte integer of width 8
      // is then turned into a character type of the same signedness, an enumeration ignores the
      // width, and other types draw a complaint.
      const std::optional<int32_t> width = tables_.aux_int(*file_, at++);
      if (bitsize != nullptr && width) {
        *bitsize = *width;
      } else if (width && *width == 8 && t->code() == TYPE_CODE_INT && t->length == 2) {
        t = mdebug_basic_type(t->is_unsigned() ? 3 : 2, record_);
      } else if (t->code() != TYPE_CODE_ENUM) {
        complaint(symfile_complaints(), "can't handle TIR fBitfield for %s", name);
      }
    }
    // Qualifiers apply from the inside out: tqPtr then tqProc gives a function that returns a
    // pointer to the type. The first tqNil ends an entry's list, and the limit of 16 entries
    // bounds a chain that never stops continuing.
    for (int entries = 0; tir && entries < 16; ++entries) {
      for (uint8_t tq : {tir->tq0, tir->tq1, tir->tq2, tir->tq3, tir->tq4, tir->tq5}) {
        if (tq == tqNil) break;
        t = upgrade_type(t, tq, at, name);
      }
      if (!tir->continued) return t;
      tir = tables_.aux_tir(*file_, at++);
    }
    complaint(symfile_complaints(), "illegal TIR continued for %s", name);
    return t;
  }

  type *upgrade_type(type *t, uint8_t tq, int64_t &at, std::string_view name) {
    switch (tq) {
    case tqPtr: return lookup_pointer_type(t);
    case tqProc: return lookup_function_type(t);
    case tqArray: {
      // An array takes four entries, index type, low bound, high bound and stride, or five when
      // the file index is escaped into one more. All are stepped over even when one cannot be
      // read.
      const std::optional<RNDXR> index = tables_.aux_rndx(*file_, at++);
      if (!index) complaint(symfile_complaints(), "illegal array index type for %s, assuming int", name);
      if (index && index->rfd == rfd_escape) ++at;
      // The two bounds are separate declarators, which C++ evaluates from left to right, so the
      // low one is read first.
      const std::optional<int32_t> low = tables_.aux_int(*file_, at++), high = tables_.aux_int(*file_, at++);
      ++at; // The stride.
      type *index_type = get_builtin_type(arch_of(record_)).builtin_int;
      // Bounds of 0 and 9 give ten elements. An unreadable high bound becomes -1, which with a low
      // bound of 0 makes an empty range.
      type *range = create_range_type(nullptr, index_type, low.value_or(0), high.value_or(-1));
      type *array = create_array_type(nullptr, t, range);
      // An element without a size is not complete yet, so the array is marked to have its own
      // length worked out later.
      if (t->length == 0) array->main_type->flag_target_stub = true;
      return array;
    }
    case tqVol:
    case tqConst: return t;
    default: complaint(symfile_complaints(), "unknown type qualifier 0x%x", unsigned(tq)); return t;
    }
  }

  /// The type a relative index at AT names, made empty of the expected code when it is not yet known.
  type *cross_reference(int64_t &at, uint8_t bt, std::string_view name, int depth) {
    const std::optional<RNDXR> reference = tables_.aux_rndx(*file_, at++);
    // References that are not to unions or enumerations get the structure code, for want of a
    // better one, when an empty type has to be made.
    type_code code = bt == btUnion ? TYPE_CODE_UNION : bt == btEnum ? TYPE_CODE_ENUM : TYPE_CODE_STRUCT;
    if (!reference) return get_builtin_type(arch_of(record_)).builtin_int;
    int64_t file_index = loc_.fdr_idx;
    if (reference->rfd == rfd_escape) {
      const std::optional<int32_t> escaped = tables_.aux_int(*file_, at++);
      // An escaped index of -1 names no file at all, so the stub is not remembered: there is no
      // record that could ever complete it.
      if (!escaped || *escaped == -1) {
        type *stub = init_type(code, 0, TYPE_FLAG_STUB, "<undefined>", &record_);
        return stub;
      }
      file_index = file_->crfd == 0 ? loc_.fdr_idx : tables_.relative_file(*file_, *escaped).value_or(-1);
    } else if (file_->crfd != 0) {
      // Through the file's relative file indexes; a file without them refers only to itself.
      file_index = tables_.relative_file(*file_, reference->rfd).value_or(-1);
    }
    if (bt == btRange) {
      (void)tables_.aux_int(*file_, at++);
      (void)tables_.aux_int(*file_, at++);
    }
    if (file_index < 0 || uint64_t(file_index) >= tables_.files().size()) {
      complaint(symfile_complaints(), "bad rfd entry for %s: file %d, index %d", name, int(file_index),
                int(reference->index));
      return init_type(code, 0, TYPE_FLAG_STUB, "<illegal>", &record_);
    }
    // Looked up before the target is read, so repeated references give one type and a circle
    // through a structure ends here.
    if (type *known = pending_type(int(file_index), reference->index)) return known;
    const FDR &target_file = tables_.files()[size_t(file_index)];
    const std::optional<SYMR> target = tables_.local(target_file, reference->index);
    if (!target) {
      complaint(symfile_complaints(), "bad rfd entry for %s: file %d, index %d", name, int(file_index),
                int(reference->index));
      return init_type(code, 0, TYPE_FLAG_STUB, "<illegal>", &record_);
    }
    // A typedef is followed only inside the current file, because parse_type reads auxiliary
    // entries through `file_` and another file's index would land on the wrong ones.
    const std::string_view target_name = tables_.local_name(target_file, *target);
    if (target->st == stTypedef && !target_name.empty() && int64_t(file_index) == loc_.fdr_idx)
      return remember(int(file_index), reference->index, parse_type(target->index, nullptr, target_name, depth + 1));
    if (bt != btStruct && bt != btUnion && bt != btEnum && bt != btSet && target->st == stTypedef) {
      complaint(symfile_complaints(), "unable to cross ref btTypedef for %s", name);
      return get_builtin_type(arch_of(record_)).builtin_int;
    }
    // The stub is remembered under its file and record, and parse_structure fills in this very
    // object when it comes to that record. Names that start with a dot are treated as no name.
    type *made = init_type(
        code, 0, TYPE_FLAG_STUB,
        target_name.empty() || target_name.starts_with(".") ? nullptr : std::string(target_name).c_str(), &record_);
    if (!target_name.empty() && !target_name.starts_with(".")) made->main_type->tag_name = made->main_type->name;
    return remember(int(file_index), reference->index, made);
  }

  void read_lines(const FDR &file) {
    if (file.cline <= 0 || !builder_.current_subfile()) return;
    const byte_view lines = tables_.file_lines(file);
    std::vector<PDR> procedures;
    for (int64_t p = 0; p < file.cpd; ++p)
      if (const std::optional<PDR> pdr = tables_.procedure(file, p)) procedures.push_back(*pdr);
    if (procedures.empty()) return;
    // Addresses are taken relative to the lowest procedure, which is placed at the file's start:
    // with a start of 0x400000 and a lowest address of 0x1000, a procedure at 0x1040 begins at
    // 0x400040.
    CORE_ADDR lowest = procedures.front().adr;
    for (const PDR &pdr : procedures) lowest = std::min<CORE_ADDR>(lowest, pdr.adr);
    const CORE_ADDR start = file.adr + text_offset();
    // One allowance of twice the file's line count is shared by its procedures. Each takes its
    // entries off it, and the decoder returns no more than it is given, so the subtraction below
    // cannot wrap.
    size_t room = size_t(std::max(file.cline, 1)) * 2;
    for (size_t p = 0; p < procedures.size(); ++p) {
      const PDR &pdr = procedures[p];
      // Skipped only here and not while collecting, because the neighbour before it still needs
      // this descriptor's offset to know where its own bytes end.
      if (pdr.iline == -1 || pdr.lnLow == -1 || pdr.lnHigh == -1) continue;
      const int64_t begin = pdr.cbLineOffset;
      // A procedure's bytes run up to the next one's offset, and the last one's to the end of the
      // file's lines. Descriptors whose offsets go backwards or past the end are passed over.
      const int64_t end = p + 1 < procedures.size() ? procedures[p + 1].cbLineOffset : int64_t(lines.size());
      if (begin < 0 || end < begin || uint64_t(end) > lines.size()) continue;
      bool overflow = false;
      const auto entries = decode_packed_lines(lines.subspan(size_t(begin), size_t(end - begin)), pdr.lnLow,
                                               start + (pdr.adr - lowest), room, overflow);
      for (const mdebug_line_entry &entry : entries)
        builder_.record_line(*builder_.current_subfile(), entry.line, entry.address);
      room -= entries.size();
      if (overflow) {
        complaint(symfile_complaints(), "guessed size of linetable for %s incorrectly", file_name_of(tables_, file));
        return;
      }
    }
  }

  /// An external symbol of the file: a defined variable or label is a global symbol; an undefined one is counted.
  void parse_external(const EXTR &ext, std::string_view file_name) {
    const SYMR &sym = ext.asym;
    if (is_undefined_class(sym.sc) && sym.st != stNil) {
      const char *what = "symbol";
      switch (sym.st) {
      case stGlobal: what = "variable", ++unresolved_variables_; break;
      case stLabel: what = "label", ++unresolved_labels_; break;
      case stProc:
      case stStaticProc: what = "procedure", ++unresolved_procedures_; break;
      default: break;
      }
      ++unresolved_;
      if (common().info_verbose)
        printf_filtered("Warning: %s `%s' is undefined (in %s)\n", what, tables_.external_name(sym).value_or(""),
                        file_name);
      return;
    }
    if (is_undefined_class(sym.sc) || is_common_class(sym.sc)) return;
    // Procedures get no symbol here, since their local records supply one through open_procedure.
    if (sym.st != stGlobal && sym.st != stLabel) return;
    const std::string_view name = tables_.external_name(sym).value_or("");
    symbol *s = new_symbol(name, sym.st == stLabel ? LABEL_DOMAIN : VAR_DOMAIN,
                           sym.st == stLabel ? LOC_LABEL : LOC_STATIC, get_objfile_type(&record_).nodebug_data_symbol);
    s->ginfo.value.address = sym.value + offset_of_class(record_, sym.sc);
    builder_.add_symbol_to_list(s, &builder_.global_symbols);
  }

  void report_unresolved(std::string_view file_name) {
    if (!common().info_verbose || unresolved_ == 0) return;
    printf_filtered("File %s contains %d unresolved references:", file_name, unresolved_);
    printf_filtered("\n\t%4d variables\n\t%4d procedures\n\t%4d labels\n", unresolved_variables_,
                    unresolved_procedures_, unresolved_labels_);
    unresolved_ = unresolved_variables_ = unresolved_procedures_ = unresolved_labels_ = 0;
  }

  enum class level_kind { file, procedure, block, shared_block };
  // One entry for each open construct. The file and shared block kinds have no builder context
  // behind them; the procedure and block kinds have exactly one, which close_level pops.
  struct level {
    level_kind kind;
    bool global;
    CORE_ADDR saved_procedure_address;
    bool has_block = false;
    mdebug_extra_func_info *info = nullptr;
    std::vector<type *> parameters;
  };

  objfile &record_;
  mdebug_tables &tables_;
  mdebug_objfile_data &data_;
  const symloc &loc_;
  symtab_builder builder_;
  // Points into tables_.files() while a file is read and stays null for the table of externals
  // without a file.
  const FDR *file_ = nullptr;
  CORE_ADDR procedure_address_ = 0;
  std::vector<level> levels_;
  std::map<int64_t, PDR> descriptors_;
  std::vector<symbol *> described_functions_;
  bool found_ecoff_debugging_info_ = false;
  int unresolved_ = 0, unresolved_variables_ = 0, unresolved_procedures_ = 0, unresolved_labels_ = 0;
};

} // namespace

void expand(partial_symtab &pst, objfile &record, int depth) {
  if (pst.readin) return;
  // Set before the dependencies are followed, so two files that depend on each other do not expand
  // for ever.
  pst.readin = true;
  for (partial_symtab *dependency : pst.dependencies) {
    // Beyond 64 levels a dependency is left unread rather than risking the stack; it keeps its
    // unread mark and can still be expanded on its own.
    if (dependency->readin || depth >= 64) continue;
    announce_dependency_read(dependency->filename);
    expand(*dependency, record, depth + 1);
  }
  auto *loc = static_cast<symloc *>(pst.read_symtab_private);
  // A table with no symbols, no code range, no externals and no file has nothing to give, so it
  // counts as read without a symbol table.
  if (loc == nullptr || (pst.n_global_syms == 0 && pst.n_static_syms == 0 && pst.textlow == pst.texthigh &&
                         loc->extern_tab.empty() && loc->fdr_idx < 0))
    return;
  mdebug_tables tables(*loc->debug_swap, *loc->debug_info);
  symtab_reader reader(record, tables, data_of(record), *loc);
  pst.symtab = reader.read(pst);
}

} // namespace mdebug

std::vector<mdebug_line_entry> decode_packed_lines(byte_view bytes, int first_line, CORE_ADDR start, size_t room,
                                                   bool &overflow) {
  std::vector<mdebug_line_entry> entries;
  overflow = false;
  int line = first_line;
  CORE_ADDR address = start;
  std::optional<int> previous;
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t byte = bytes[i++];
    // The upper four bits are a signed line step and the lower four the instruction count less
    // one. Byte 0x23 moves on 2 lines and covers 4 instructions, 16 bytes; 0xf0 goes back one line
    // and covers one.
    int delta = int8_t(byte) >> 4;
    const unsigned count = (byte & 0xf) + 1u;
    // A step of -8 is an escape: the real one follows in two bytes, high byte first, so 0x80 0x01
    // 0x00 moves on 256 lines. If those bytes are cut off, decoding stops with the entries found
    // so far.
    if (delta == -8) {
      if (i + 2 > bytes.size()) break;
      delta = int16_t(uint16_t(bytes[i]) << 8 | bytes[i + 1]);
      i += 2;
    }
    line += delta;
    // Neighbouring runs on the same line become one entry at the first address. The first run is
    // entered even when its step is 0, as there is no previous line yet.
    if (!previous || *previous != line) {
      if (entries.size() == room) {
        overflow = true;
        break;
      }
      entries.push_back({line == 0 ? 1 : line, address});
      previous = line;
    }
    // Counts are in instructions of four bytes. The address moves on even when no entry was made.
    address += CORE_ADDR(count) * 4;
  }
  return entries;
}

type *mdebug_basic_type(int bt, objfile &record) {
  using namespace mdebug;
  if (bt < 0 || bt >= 64) return nullptr;
  // A reference into the record's table, so each assignment below also fills the cache. Codes
  // without a type leave their slot null and give null again on the next call.
  type *&slot = data_of(record).basic_types[size_t(bt)];
  if (slot != nullptr) return slot;
  veskarch *arch = arch_of(record);
  const builtin_type &builtin = get_builtin_type(arch);
  const auto integer = [&](unsigned length, bool is_unsigned, const char *name) {
    return init_type(TYPE_CODE_INT, length, is_unsigned ? TYPE_FLAG_UNSIGNED : 0, name, &record);
  };
  const auto pointer = [&](unsigned length, const char *name) {
    // The width is fixed by the basic type and not taken from the architecture, as it is for the
    // integers above; only the floating types and the fixed decimal ask the architecture for a
    // size.
    type *t = init_type(TYPE_CODE_PTR, length, TYPE_FLAG_UNSIGNED, name, &record);
    t->main_type->target_type = get_objfile_type(&record).builtin_void;
    return t;
  };
  const unsigned float_size = unsigned(veskarch_float_bit(arch) / 8),
                 double_size = unsigned(veskarch_double_bit(arch) / 8);
  switch (bt) {
  case 0:
  case 26: slot = get_objfile_type(&record).builtin_void; break;
  case 1: slot = pointer(4, "adr_32"); break;
  case 2: slot = integer(1, false, "char"); break;
  case 3: slot = integer(1, true, "unsigned char"); break;
  case 4: slot = integer(2, false, "short"); break;
  case 5: slot = integer(2, true, "unsigned short"); break;
  case 6: slot = integer(4, false, "int"); break;
  case 7: slot = integer(4, true, "unsigned int"); break;
  case 8: slot = integer(4, false, "long"); break;
  case 9: slot = integer(4, true, "unsigned long"); break;
  case 10: slot = init_type(TYPE_CODE_FLT, float_size, 0, "float", &record); break;
  case 11: slot = init_type(TYPE_CODE_FLT, double_size, 0, "double", &record); break;
  case 18:
    slot = init_type(TYPE_CODE_COMPLEX, 2 * float_size, 0, "complex", &record);
    // The component type comes from this same table, so a complex number shares its part type with
    // plain float variables of the record.
    slot->main_type->target_type = mdebug_basic_type(10, record);
    break;
  case 19:
    slot = init_type(TYPE_CODE_COMPLEX, 2 * double_size, 0, "double complex", &record);
    slot->main_type->target_type = mdebug_basic_type(11, record);
    break;
  case 21: slot = integer(unsigned(veskarch_int_bit(arch) / 8), false, "fixed decimal"); break;
  case 22: slot = init_type(TYPE_CODE_ERROR, double_size, 0, "floating decimal", &record); break;
  case 23: slot = init_type(TYPE_CODE_STRING, 1, 0, "string", &record); break;
  case 30: slot = integer(8, false, "long"); break;
  case 31: slot = integer(8, true, "unsigned long"); break;
  case 32: slot = integer(8, false, "long long"); break;
  case 33: slot = integer(8, true, "unsigned long long"); break;
  case 34: slot = pointer(8, "adr_64"); break;
  case 35: slot = integer(8, false, "int"); break;
  case 36: slot = integer(8, true, "unsigned int"); break;
  default: return nullptr;
  }
  (void)builtin;
  return slot;
}

} // namespace vesk
