/*
 * Describes symbols for listings: a one-letter class drawn from a symbol's section and flags, and
 * a fixed-width row of flag letters after its address. `orx_decode_symclass` settles the special
 * sections and flags first and leaves ordinary symbols to `section_letter`; `orx_symbol_info`
 * builds on its answer. The remaining functions recognize local labels, hand a symbol table to an
 * output handle and name stab codes from a table.
 */
#include "orx/core/symbol.h"

#include "formats/stab.h"
#include "libquarn/ascii.h"
#include "libquarn/output_stream.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"

namespace {

struct section_class {
  std::string_view prefix;
  char letter;
};

// Matched as plain prefixes, so ".debug_info" gives 'N' and ".init_array" gives 't', whatever
// their flags say. No prefix here begins another, so the order of the rows does not matter; a new
// row that breaks this must have the longer prefix first.
constexpr section_class section_classes[] = {{".bss", 'b'},    {"code", 't'},     {".data", 'd'},    {"*DEBUG*", 'N'},
                                             {".debug", 'N'},  {".drectve", 'i'}, {".edata", 'e'},   {".fini", 't'},
                                             {".idata", 'i'},  {".init", 't'},    {".pdata", 'p'},   {".rdata", 'r'},
                                             {".rodata", 'r'}, {".sbss", 's'},    {".scommon", 'c'}, {".sdata", 'g'},
                                             {".text", 't'},   {"vars", 'd'},     {"zerovars", 'b'}};

struct stab_name {
  int code;
  std::string_view name;
};

constexpr stab_name stab_names[] = {
    {N_INDR, "INDR"},     {N_SETA, "SETA"},       {N_SETT, "SETT"},   {N_SETD, "SETD"},     {N_SETB, "SETB"},
    {N_SETV, "SETV"},     {N_WARNING, "WARNING"}, {N_GSYM, "GSYM"},   {N_FNAME, "FNAME"},   {N_FUN, "FUN"},
    {N_STSYM, "STSYM"},   {N_LCSYM, "LCSYM"},     {N_MAIN, "MAIN"},   {N_ROSYM, "ROSYM"},   {N_BNSYM, "BNSYM"},
    {N_PC, "PC"},         {N_NSYMS, "NSYMS"},     {N_NOMAP, "NOMAP"}, {N_OBJ, "OBJ"},       {N_OPT, "OPT"},
    {N_RSYM, "RSYM"},     {N_M2C, "M2C"},         {N_SLINE, "SLINE"}, {N_DSLINE, "DSLINE"}, {N_BSLINE, "BSLINE"},
    {N_DEFD, "DEFD"},     {N_FLINE, "FLINE"},     {N_ENSYM, "ENSYM"}, {N_EHDECL, "EHDECL"}, {N_CATCH, "CATCH"},
    {N_SSYM, "SSYM"},     {N_ENDM, "ENDM"},       {N_SO, "SO"},       {N_OSO, "OSO"},       {N_ALIAS, "ALIAS"},
    {N_LSYM, "LSYM"},     {N_BINCL, "BINCL"},     {N_SOL, "SOL"},     {N_PSYM, "PSYM"},     {N_EINCL, "EINCL"},
    {N_ENTRY, "ENTRY"},   {N_LBRAC, "LBRAC"},     {N_EXCL, "EXCL"},   {N_SCOPE, "SCOPE"},   {N_PATCH, "PATCH"},
    {N_RBRAC, "RBRAC"},   {N_BCOMM, "BCOMM"},     {N_ECOMM, "ECOMM"}, {N_ECOML, "ECOML"},   {N_WITH, "WITH"},
    {N_NBTEXT, "NBTEXT"}, {N_NBDATA, "NBDATA"},   {N_NBBSS, "NBBSS"}, {N_NBSTS, "NBSTS"},   {N_NBLCS, "NBLCS"},
    {N_LENG, "LENG"}};

/// The class of a local symbol in `section`: by the section's name if that is a well-known one, else by its flags.
char section_letter(const asection &section) {
  if (orx_is_abs_section(&section)) return 'a';
  for (const section_class &row : section_classes)
    if (section.name.starts_with(row.prefix)) return row.letter;

  const section_flags flags = section.flags;
  // The order of these tests decides for sections with several flags: code beats data, and
  // read-only beats small data.
  if (flags & SEC_CODE) return 't';
  if (flags & SEC_DATA) {
    if (flags & SEC_READONLY) return 'r';
    return flags & SEC_SMALL_DATA ? 'g' : 'd';
  }
  // Tested before `SEC_DEBUGGING`, so a debugging section without contents gets 'b' or 's' here
  // rather than 'N'.
  if (flags.none(SEC_HAS_CONTENTS)) return flags & SEC_SMALL_DATA ? 's' : 'b';
  if (flags & SEC_DEBUGGING) return 'N';
  // What is left has contents but is neither code, data nor debugging.
  return flags & SEC_READONLY ? 'n' : '?';
}

struct flag_letter {
  symbol_flags flags;
  char letter;
};

/// The letter of the first choice whose flags are all set, or a blank.
char first_letter(symbol_flags flags, std::initializer_list<flag_letter> choices) {
  // A combination must be listed before its parts: '!' stands for local and global together, and
  // behind 'l' it would never be reached.
  for (const flag_letter &choice : choices)
    if (flags.all(choice.flags)) return choice.letter;
  return ' ';
}

} // namespace

char orx_decode_symclass(const asymbol &symbol) {
  const symbol_flags flags = symbol.flags;
  if (orx_is_com_section(symbol.section)) return 'C';
  if (orx_is_und_section(symbol.section)) {
    // An undefined weak symbol gets a small letter, where a defined one gets 'V' or 'W' below.
    if (flags.none(BSF_WEAK)) return 'U';
    return flags & BSF_OBJECT ? 'v' : 'w';
  }
  if (orx_is_ind_section(symbol.section)) return 'I';
  // Comes before the weak test, so a weak symbol with `BSF_IFUNC` is still 'i'.
  if (flags & BSF_IFUNC) return 'i';
  if (flags & BSF_WEAK) return flags & BSF_OBJECT ? 'V' : 'W';
  if (flags & BSF_UNIQUE) return 'u';
  // Also keeps a null section from being dereferenced on the next line.
  if (flags.none(BSF_LOCAL | BSF_GLOBAL) || !symbol.section) return '?';
  const char letter = section_letter(*symbol.section);
  // In ".text" a local symbol gives 't' and a global one 'T'. A '?' stays the same, and 'N' is a
  // capital even for a local symbol.
  return flags & BSF_GLOBAL ? ascii::to_upper(letter) : letter;
}

symbol_info orx_symbol_info(const asymbol &symbol) {
  const char type = orx_decode_symclass(symbol);
  // An undefined symbol has no address to report, so its value is given as 0.
  return {.value = orx_is_undefined_symclass(type) ? 0 : symbol.address(), .type = type, .name = symbol.name};
}

void orx_print_symbol_vandf(const orx &file, output_stream &out, const asymbol &symbol) {
  const symbol_flags flags = symbol.flags;
  // Each column has its own place and stays blank when unset, so the rows line up: a global
  // function gives a blank, 'g', five blanks and 'F'.
  const char letters[] = {
      ' ',
      first_letter(flags, {{BSF_LOCAL | BSF_GLOBAL, '!'}, {BSF_LOCAL, 'l'}, {BSF_GLOBAL, 'g'}, {BSF_UNIQUE, 'u'}}),
      first_letter(flags, {{BSF_WEAK, 'w'}}),
      first_letter(flags, {{BSF_CONSTRUCTOR, 'C'}}),
      first_letter(flags, {{BSF_WARNING, 'W'}}),
      first_letter(flags, {{BSF_INDIRECT, 'I'}, {BSF_IFUNC, 'i'}}),
      first_letter(flags, {{BSF_DEBUGGING, 'd'}, {BSF_DYNAMIC, 'D'}}),
      first_letter(flags, {{BSF_FUNCTION, 'F'}, {BSF_FILE, 'f'}, {BSF_OBJECT, 'O'}}),
  };
  orx_fprintf_vma(file, out, symbol.address());
  // The array has no terminating NUL, so its length is passed along.
  out.write(std::string_view(letters, sizeof letters));
}

bool orx_is_local_label(const orx &file, const asymbol &symbol) {
  // The flags rule out most candidates before the name is looked at, and an empty name never
  // reaches the test for local names.
  return symbol.flags.none(BSF_GLOBAL | BSF_WEAK | BSF_SECTION_SYM | BSF_FILE) && !symbol.name.empty() &&
         orx_is_local_label_name(file, symbol.name);
}

bool orx_set_symtab(orx &file, orx_symbol_table symbols) {
  // Checked before anything is changed, so a refused call leaves the handle's present table and
  // count in place.
  if (file.format != orx_object || file.readable()) return orx_fail(orx_error_invalid_operation);
  file.outsymbols = std::move(symbols);
  // `symcount` repeats the size of `outsymbols`, so code that replaces one must update the other.
  file.symcount = static_cast<unsigned>(file.outsymbols.size());
  return true;
}

std::optional<std::string_view> orx_get_stab_name(int code) {
  // The first row with the code wins, so a second name for the same code would never be returned.
  for (const stab_name &row : stab_names)
    if (row.code == code) return row.name;
  return std::nullopt;
}
