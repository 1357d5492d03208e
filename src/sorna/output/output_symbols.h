// Choosing the symbols that the object lists, and giving them their ELF sizes and versions.
#pragma once

namespace sorna {

class assembly;

/// Drops the undefined symbols that were only declared weak or given a version, and never used.
void elf_frob_file_before_adjust(assembly &as);

/// Takes out of the chain every symbol that the object can do without. Fix-ups have been settled.
void select_symbols(assembly &as);

/// Makes the chain the object's symbol table.
void set_symtab(assembly &as);

} // namespace sorna
