// A program space with one object file whose units the tests build through the symbol-table builder, as a reader
// would: symbols named through the record's name cache, scopes opened and closed, lines recorded.
#pragma once

#include "../support/console_fixture.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/complaints.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/symbol.h"
#include "vesk/symbols/symtab_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace vesk::testing {

class symtab_test : public console_test {
protected:
  symtab_test() {
    saved_pspace_ = current_program_space();
    current_program_space() = &pspace_;
    record_ = add_objfile();
    stop_whining() = 10;
    symfile_complaints().clear(false, false);
  }
  ~symtab_test() override {
    current_program_space() = saved_pspace_;
    stop_whining() = 0;
    symfile_complaints().clear(false, false);
    internal_error_problem() = saved_error_;
  }

  objfile *add_objfile() {
    pspace_.objfiles.push_back(std::make_unique<objfile>());
    objfile *record = pspace_.objfiles.back().get();
    record->pspace = &pspace_;
    record->own_storage = std::make_unique<objfile_per_orx_storage>();
    record->per_orx = record->own_storage.get();
    return record;
  }

  /// A symbol named through the cache that all the test's records share.
  symbol *make_symbol(std::string_view name, domain_enum domain = VAR_DOMAIN, address_class aclass = LOC_STATIC,
                      enum language lang = language_c, objfile *record = nullptr) {
    symbol *sym = allocate_symbol(record != nullptr ? *record : *record_);
    sym->ginfo.language = lang;
    symbol_set_names(sym->ginfo, name, true, {names_arena_, names_});
    sym->domain = domain;
    sym->aclass_index = aclass;
    return sym;
  }

  symbol *add(std::string_view name, pending **list, domain_enum domain = VAR_DOMAIN,
              address_class aclass = LOC_STATIC) {
    symbol *sym = make_symbol(name, domain, aclass);
    builder_.add_symbol_to_list(sym, list);
    return sym;
  }

  /// Opens a function's scope; `close_function` makes its block.
  symbol *open_function(std::string_view name, CORE_ADDR start, bool global = true) {
    symbol *fn = make_symbol(name, VAR_DOMAIN, LOC_BLOCK);
    builder_.add_symbol_to_list(fn, global ? &builder_.global_symbols : &builder_.file_symbols);
    builder_.push_context(0, start).name = fn;
    return fn;
  }
  block *close_scope(CORE_ADDR end) {
    const context_stack cstk = builder_.pop_context();
    block *b =
        builder_.finish_block(cstk.name, &builder_.local_symbols, cstk.old_blocks, cstk.start_addr, end, *record_);
    builder_.local_symbols = cstk.locals;
    builder_.using_directives = cstk.using_directives;
    return b;
  }

  /// Raises internal errors as plain quits, without asking.
  bool raises_internal_error(const std::function<void()> &fn) {
    internal_error_problem().should_quit = internal_problem_no;
    internal_error_problem().should_dump_core = internal_problem_no;
    auto caught = catch_exception(RETURN_MASK_ALL, fn);
    return caught && caught->reason == RETURN_QUIT;
  }

  program_space pspace_;
  program_space *saved_pspace_ = nullptr;
  objfile *record_ = nullptr;
  objalloc names_arena_;
  demangled_name_table names_;
  static const symtab_builder_services &services() {
    static const symtab_builder_services made = [] {
      // The extensions the tests' file names use.
      add_filename_language(".c", language_c);
      add_filename_language(".cc", language_cplus);
      return symtab_builder_services{allocate_symtab, deduce_language_from_filename};
    }();
    return made;
  }

  symtab_builder builder_{services()};
  const internal_problem saved_error_ = internal_error_problem();
};

} // namespace vesk::testing
