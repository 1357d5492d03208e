#include "vesk/breakpoints/scope_listing.h"

#include "vesk/arch/arch_registry.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/breakpoint.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/block.h"
#include "vesk/symbols/linespec.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/symbol.h"
#include "vesk/types/type.h"

#include <string>

namespace vesk {
namespace {

/// The architecture of the object file that holds the symbol, for its register names and addresses.
veskarch *symbol_arch(const symbol &sym) {
  if (sym.symtab != nullptr && sym.symtab->objfile != nullptr)
    if (veskarch *arch = get_objfile_arch(*sym.symtab->objfile)) return arch;
  return get_current_arch();
}

std::string register_name_of(veskarch *arch, const symbol &sym) {
  const symbol_impl &impl = symbol_impl_of(sym.aclass_index);
  const int regno =
      impl.ops_register != nullptr ? impl.ops_register->register_number(&sym, arch) : int(sym.ginfo.value.ivalue);
  const char *name = veskarch_register_name(arch, regno);
  return name != nullptr ? name : "";
}

/// How one symbol would be collected. False for a symbol of an unknown class, which does not count.
bool describe_symbol(const symbol &sym, const block &scope) {
  veskarch *arch = symbol_arch(sym);
  printf_filtered("Symbol %s is ", symbol_print_name(sym));
  const symbol_impl &impl = symbol_impl_of(sym.aclass_index);
  // A symbol that is optimized out may still have methods of its own; its description is the class's.
  if (impl.ops_computed != nullptr && impl.aclass == LOC_COMPUTED) {
    string_file description;
    impl.ops_computed->describe_location(&sym, scope.startaddr, description);
    std::string text = description.release();
    // A location list and a disassembled expression end their own last line; the length belongs on it.
    while (text.ends_with('\n')) text.pop_back();
    printf_filtered("%s", text);
  } else {
    const LONGEST value = sym.ginfo.value.ivalue;
    switch (sym.aclass()) {
    case LOC_CONST: printf_filtered("a constant with value %s (%s)", plongest(value), hex_string(value)); break;
    case LOC_CONST_BYTES:
      printf_filtered("constant bytes: ");
      if (sym.ginfo.value.bytes == nullptr)
        printf_filtered("<unavailable>");
      else if (sym.type != nullptr)
        for (ULONGEST i = 0; i < check_typedef(sym.type)->length; ++i)
          printf_filtered(" %02x", unsigned(sym.ginfo.value.bytes[i]));
      break;
    case LOC_STATIC: printf_filtered("in static storage at address %s", paddress(arch, sym.ginfo.value.address)); break;
    case LOC_REGISTER:
      if (sym.is_argument)
        printf_filtered("an argument in register $%s", register_name_of(arch, sym));
      else
        printf_filtered("a local variable in register $%s", register_name_of(arch, sym));
      break;
    case LOC_ARG: printf_filtered("an argument at stack/frame offset %s", plongest(value)); break;
    case LOC_LOCAL: printf_filtered("a local variable at frame offset %s", plongest(value)); break;
    case LOC_REF_ARG: printf_filtered("a reference argument at offset %s", plongest(value)); break;
    case LOC_REGPARM_ADDR:
      printf_filtered("the address of an argument, in register $%s", register_name_of(arch, sym));
      break;
    case LOC_TYPEDEF: printf_filtered("a typedef.\n"); return true;
    case LOC_LABEL: printf_filtered("a label at address %s", paddress(arch, sym.ginfo.value.address)); break;
    case LOC_BLOCK:
      printf_filtered("a function at address %s", paddress(arch, sym.ginfo.value.block->startaddr));
      break;
    case LOC_UNRESOLVED: {
      const bound_minimal_symbol msym = lookup_minimal_symbol(sym.ginfo.name);
      if (!msym)
        printf_filtered("Unresolved Static");
      else
        printf_filtered("static storage at address %s", paddress(arch, msym.address()));
      break;
    }
    case LOC_OPTIMIZED_OUT: printf_filtered("optimized out.\n"); return true;
    case LOC_COMPUTED:
      internal_error(__FILE__, __LINE__, "%s: %s", "info_scope_command", "LOC_COMPUTED variable missing a method");
    default: printf_filtered("a bogus symbol, class %d.\n", int(sym.aclass())); return false;
    }
  }
  // A symbol without a type still ends its line, so that the next one starts on its own.
  if (sym.type != nullptr)
    printf_filtered(", length %s.\n", pulongest(check_typedef(sym.type)->length));
  else
    printf_filtered(".\n");
  return true;
}

void info_scope_command(command_args args, int) {
  if (args == nullptr || *args == '\0') error("requires an argument (function, line or *addr) to define a scope");
  const std::string shown(args);
  const char *cursor = args;
  symtabs_and_lines sals = decode_line_1(cursor, DECODE_LINE_FUNFIRSTLINE, nullptr, 0);
  if (sals.empty()) return;
  symtab_and_line &sal = sals.front();
  resolve_sal_pc(sal);
  int count = 0;
  // From the innermost block of the function that a stop there shows out to the function's own, whose enclosing
  // blocks are the file's: the line of an inlined call is the caller's, before the copy is entered.
  for (const block *b = position_scope(sal); b != nullptr; b = b->superblock) {
    block_iterator iter;
    for (symbol *sym = block_iterator_first(b, iter); sym != nullptr; sym = block_iterator_next(iter)) {
      quit_if_interrupted();
      if (count == 0) printf_filtered("Scope for %s:\n", shown);
      ++count;
      if (symbol_print_name(*sym).empty()) continue;
      if (!describe_symbol(*sym, *b)) --count;
    }
    if (b->function != nullptr) break;
  }
  if (count <= 0) printf_filtered("Scope for %s contains no locals or arguments.\n", shown);
}

} // namespace

void _initialize_scope_listing() {
  add_cmd("scope", class_trace, info_scope_command, "List the variables local to a scope", tables().infolist);
}

} // namespace vesk
