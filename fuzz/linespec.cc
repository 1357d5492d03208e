// Any text as a location specification, in process: decoded in both modes, as list, edit and info line take it,
// against a program space with one unit over a source file (two functions, a label, a variable) and a few minimal
// symbols. Each line of the input is one specification.
#include "vesk/symbols/linespec.h"
#include "in_process.h"
#include "in_process_debugger.h"
#include "vesk/arch/arch_registry.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/initialisers.h"
#include "vesk/readers/filename_languages.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/symbols/source_listing.h"
#include "vesk/symbols/symtab_builder.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/command_evaluation.h"

#include <memory>

namespace {

using namespace vesk;

void run(const std::string &line) {
  (void)catch_exception(RETURN_MASK_ALL, [&] { execute_command(line.c_str(), 0); });
}

symbol *make_symbol(objfile &record, std::string_view name, domain_enum domain, address_class aclass) {
  static objalloc arena;
  static demangled_name_table names;
  symbol *sym = allocate_symbol(record);
  sym->ginfo.language = language_c;
  symbol_set_names(sym->ginfo, name, true, {arena, names});
  sym->domain = domain;
  sym->aclass_index = aclass;
  // Every symbol a reader makes has a type: an int, or a function returning one.
  type *int_type = get_builtin_type(nullptr).builtin_int;
  sym->type = aclass == LOC_BLOCK ? lookup_function_type(int_type) : int_type;
  return sym;
}

/// One unit over "prog.c": main over [0x1000, 0x1040) with a label, helper over [0x1040, 0x1060), a variable.
void build_program() {
  std::string text;
  for (int line = 1; line <= 30; ++line) text += "int line" + std::to_string(line) + ";\n";
  const std::string source = input_file("prog.c", text);
  program_space *space = current_program_space();
  space->objfiles.push_back(std::make_unique<objfile>());
  objfile &record = *space->objfiles.back();
  record.pspace = space;
  record.own_storage = std::make_unique<objfile_per_orx_storage>();
  record.per_orx = record.own_storage.get();
  // As a program read from a SPARC file would have it, so that its prologues are analysed.
  record.per_orx->arch = target_veskarch();
  add_filename_language(".c", language_c);
  static const symtab_builder_services services{allocate_symtab, deduce_language_from_filename};
  symtab_builder builder(services);
  builder.start_symtab("prog.c", source.substr(0, source.rfind('/')), 0x1000);
  for (auto [line, pc] : {std::pair{10, 0x1000}, {11, 0x1008}, {13, 0x1010}, {20, 0x1040}, {0, 0x1060}})
    builder.record_line(*builder.current_subfile(), line, CORE_ADDR(pc));
  builder.add_symbol_to_list(make_symbol(record, "counter", VAR_DOMAIN, LOC_STATIC), &builder.global_symbols);
  const auto function = [&](const char *name, CORE_ADDR start, CORE_ADDR end, bool with_label) {
    symbol *fn = make_symbol(record, name, VAR_DOMAIN, LOC_BLOCK);
    builder.add_symbol_to_list(fn, &builder.global_symbols);
    builder.push_context(0, start).name = fn;
    if (with_label) {
      symbol *label = make_symbol(record, "again", LABEL_DOMAIN, LOC_LABEL);
      label->ginfo.value.address = start + 0x10;
      builder.add_symbol_to_list(label, &builder.local_symbols);
    }
    const context_stack cstk = builder.pop_context();
    builder.finish_block(cstk.name, &builder.local_symbols, cstk.old_blocks, cstk.start_addr, end, record);
    builder.local_symbols = cstk.locals;
  };
  function("main", 0x1000, 0x1040, true);
  function("helper", 0x1040, 0x1060, false);
  builder.end_symtab(0x1060, record, 0);
  for (symtab *s : record.symtabs) s->objfile = &record;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(rtems_configuration);
  build_program();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view input = as_text(data, size);
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string spec(input.substr(start, end - start));
    start = end + 1;
    if (spec.find('\0') != std::string::npos) continue;
    // List mode without a default is what info line decodes below.
    for (int flags : {0, int(DECODE_LINE_FUNFIRSTLINE)}) {
      (void)catch_exception(RETURN_MASK_ALL, [&] {
        const char *p = spec.c_str();
        (void)decode_line_1(p, flags, nullptr, 0);
      });
    }
    (void)catch_exception(RETURN_MASK_ALL, [&] {
      const char *p = spec.c_str();
      linespec_result result;
      decode_line_full(p, DECODE_LINE_FUNFIRSTLINE, nullptr, 0, result, multiple_symbols_all, nullptr);
    });
    run("list " + spec);
    run("info line " + spec);
  }
  clear_current_source_symtab_and_line();
  return 0;
}
