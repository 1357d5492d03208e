#include "orx/core/symbol.h"

#include "libquarn/ascii.h"
#include "libquarn/output_stream.h"
#include "orx/core/error.h"
#include "orx/core/operations.h"

namespace {

struct section_class {
  std::string_view prefix;
  char letter;
};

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
    {0x0a, "INDR"},    {0x14, "SETA"},  {0x16, "SETT"},   {0x18, "SETD"},   {0x1a, "SETB"},   {0x1c, "SETV"},
    {0x1e, "WARNING"}, {0x20, "GSYM"},  {0x22, "FNAME"},  {0x24, "FUN"},    {0x26, "STSYM"},  {0x28, "LCSYM"},
    {0x2a, "MAIN"},    {0x2c, "ROSYM"}, {0x2e, "BNSYM"},  {0x30, "PC"},     {0x32, "NSYMS"},  {0x34, "NOMAP"},
    {0x38, "OBJ"},     {0x3c, "OPT"},   {0x40, "RSYM"},   {0x42, "M2C"},    {0x44, "SLINE"},  {0x46, "DSLINE"},
    {0x48, "BSLINE"},  {0x4a, "DEFD"},  {0x4c, "FLINE"},  {0x4e, "ENSYM"},  {0x50, "EHDECL"}, {0x54, "CATCH"},
    {0x60, "SSYM"},    {0x62, "ENDM"},  {0x64, "SO"},     {0x66, "OSO"},    {0x6c, "ALIAS"},  {0x80, "LSYM"},
    {0x82, "BINCL"},   {0x84, "SOL"},   {0xa0, "PSYM"},   {0xa2, "EINCL"},  {0xa4, "ENTRY"},  {0xc0, "LBRAC"},
    {0xc2, "EXCL"},    {0xc4, "SCOPE"}, {0xd0, "PATCH"},  {0xe0, "RBRAC"},  {0xe2, "BCOMM"},  {0xe4, "ECOMM"},
    {0xe8, "ECOML"},   {0xea, "WITH"},  {0xf0, "NBTEXT"}, {0xf2, "NBDATA"}, {0xf4, "NBBSS"},  {0xf6, "NBSTS"},
    {0xf8, "NBLCS"},   {0xfe, "LENG"}};

/// The class of a local symbol in `section`: by the section's name if that is a well-known one, else by its flags.
char section_letter(const asection &section) {
  if (orx_is_abs_section(&section)) return 'a';
  for (const section_class &row : section_classes)
    if (section.name.starts_with(row.prefix)) return row.letter;

  const section_flags flags = section.flags;
  if (flags & SEC_CODE) return 't';
  if (flags & SEC_DATA) {
    if (flags & SEC_READONLY) return 'r';
    return flags & SEC_SMALL_DATA ? 'g' : 'd';
  }
  if (flags.none(SEC_HAS_CONTENTS)) return flags & SEC_SMALL_DATA ? 's' : 'b';
  if (flags & SEC_DEBUGGING) return 'N';
  return flags & SEC_READONLY ? 'n' : '?';
}

struct flag_letter {
  symbol_flags flags;
  char letter;
};

/// The letter of the first choice whose flags are all set, or a blank.
char first_letter(symbol_flags flags, std::initializer_list<flag_letter> choices) {
  for (const flag_letter &choice : choices)
    if (flags.all(choice.flags)) return choice.letter;
  return ' ';
}

} // namespace

char orx_decode_symclass(const asymbol &symbol) {
  const symbol_flags flags = symbol.flags;
  if (orx_is_com_section(symbol.section)) return 'C';
  if (orx_is_und_section(symbol.section)) {
    if (flags.none(BSF_WEAK)) return 'U';
    return flags & BSF_OBJECT ? 'v' : 'w';
  }
  if (orx_is_ind_section(symbol.section)) return 'I';
  if (flags & BSF_IFUNC) return 'i';
  if (flags & BSF_WEAK) return flags & BSF_OBJECT ? 'V' : 'W';
  if (flags & BSF_UNIQUE) return 'u';
  if (flags.none(BSF_LOCAL | BSF_GLOBAL) || !symbol.section) return '?';
  const char letter = section_letter(*symbol.section);
  return flags & BSF_GLOBAL ? ascii::to_upper(letter) : letter;
}

symbol_info orx_symbol_info(const asymbol &symbol) {
  const char type = orx_decode_symclass(symbol);
  return {.value = orx_is_undefined_symclass(type) ? 0 : symbol.address(), .type = type, .name = symbol.name};
}

void orx_print_symbol_vandf(const orx &file, output_stream &out, const asymbol &symbol) {
  const symbol_flags flags = symbol.flags;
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
  out.write(std::string_view(letters, sizeof letters));
}

bool orx_is_local_label(const orx &file, const asymbol &symbol) {
  return symbol.flags.none(BSF_GLOBAL | BSF_WEAK | BSF_SECTION_SYM | BSF_FILE) && !symbol.name.empty() &&
         orx_is_local_label_name(file, symbol.name);
}

bool orx_set_symtab(orx &file, orx_symbol_table symbols) {
  if (file.format != orx_object || file.readable()) return orx_fail(orx_error_invalid_operation);
  file.outsymbols = std::move(symbols);
  file.symcount = static_cast<unsigned>(file.outsymbols.size());
  return true;
}

std::optional<std::string_view> orx_get_stab_name(int code) {
  for (const stab_name &row : stab_names)
    if (row.code == code) return row.name;
  return std::nullopt;
}
