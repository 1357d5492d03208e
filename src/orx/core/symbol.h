// Symbols in the one form that every format's table is presented in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libquarn/flag_set.h"
#include "orx/core/section.h"
#include "orx/core/types.h"

class output_stream;

using symbol_flags = flag_set<asymbol>;

inline constexpr symbol_flags BSF_NO_FLAGS{};
inline constexpr symbol_flags BSF_LOCAL{0x1};
inline constexpr symbol_flags BSF_GLOBAL{0x2};
inline constexpr symbol_flags BSF_DEBUGGING{0x4};
inline constexpr symbol_flags BSF_FUNCTION{0x8};
inline constexpr symbol_flags BSF_KEEP{0x20}; ///< Must stay in the table, as when a relocation uses it.
inline constexpr symbol_flags BSF_WEAK{0x80};
inline constexpr symbol_flags BSF_SECTION_SYM{0x100}; ///< Stands for its section.
inline constexpr symbol_flags BSF_OLD_COMMON{0x200};  ///< Was common before the link gave it a place.
inline constexpr symbol_flags BSF_NOT_AT_END{0x400};  ///< A global that is written in place, not after the locals.
inline constexpr symbol_flags BSF_CONSTRUCTOR{0x800}; ///< An entry of a constructor or destructor table.
inline constexpr symbol_flags BSF_WARNING{0x1000};    ///< Its name is a warning about the next symbol.
inline constexpr symbol_flags BSF_INDIRECT{0x2000};
inline constexpr symbol_flags BSF_FILE{0x4000};    ///< Names a source file.
inline constexpr symbol_flags BSF_DYNAMIC{0x8000}; ///< Comes from the dynamic symbol table.
inline constexpr symbol_flags BSF_OBJECT{0x10000};
inline constexpr symbol_flags BSF_DEBUGGING_RELOC{0x20000}; ///< A debugging symbol that moves with its section.
inline constexpr symbol_flags BSF_THREAD_LOCAL{0x40000};
inline constexpr symbol_flags BSF_RELC{0x80000};       ///< Its value is a relocation expression.
inline constexpr symbol_flags BSF_SRELC{0x100000};     ///< The same, signed.
inline constexpr symbol_flags BSF_SYNTHETIC{0x200000}; ///< Made up by the library, as for a PLT entry.
inline constexpr symbol_flags BSF_IFUNC{0x400000};     ///< Its value is a resolver that returns the function.
inline constexpr symbol_flags BSF_UNIQUE{0x800000};    ///< Unique in the whole process.

/// A symbol. It lives in the arena of its handle; a format adds its own fields by derivation.
struct asymbol {
  orx *the_orx = nullptr; ///< The owner; null for the symbols of the standard sections.
  std::string_view name;
  symvalue value = 0; ///< Relative to `section`; the size of a common symbol.
  asection *section = nullptr;
  symbol_flags flags;
  uint32_t output_index = 0; ///< The number that a writer gave it in the file's table.
  user_slot udata;

  /// The value with the section's address added.
  orx_vma address() const { return section ? section->vma + value : value; }
};

/// A file's symbols, in table order.
using orx_symbol_table = std::vector<asymbol *>;

/// How much is printed of a symbol.
enum orx_print_symbol_type { orx_print_symbol_name, orx_print_symbol_more, orx_print_symbol_all };

/// What a listing shows of a symbol.
struct symbol_info {
  symvalue value = 0;
  char type = '?'; ///< The class letter; '-' for a stab, which also has the fields after `name`.
  std::string_view name;
  uint8_t stab_type = 0;
  int8_t stab_other = 0;
  int16_t stab_desc = 0;
  std::string stab_name;
};

/// One line of a function, in the formats that keep line numbers with their symbols. The first entry of a list stands
/// for the function itself and has line number 0.
struct alent {
  unsigned line_number = 0;
  orx_vma offset = 0; ///< From the start of the section.
};

/// The class letter of a symbol: 'T' for global code, 'U' for undefined, and so on.
char orx_decode_symclass(const asymbol &symbol);

constexpr bool orx_is_undefined_symclass(char letter) { return letter == 'U' || letter == 'w' || letter == 'v'; }

/// The listing record of a symbol, with nothing of its format in it.
symbol_info orx_symbol_info(const asymbol &symbol);

/// Prints the symbol's address and its seven flag letters.
void orx_print_symbol_vandf(const orx &file, output_stream &out, const asymbol &symbol);

/// Whether `symbol` is a label that the compiler made for its own use.
bool orx_is_local_label(const orx &file, const asymbol &symbol);

/// Sets the symbol table that an output object will be written with.
bool orx_set_symtab(orx &file, orx_symbol_table symbols);

/// The name of a stab type without its "N_", or nothing for an unknown code.
std::optional<std::string_view> orx_get_stab_name(int code);
