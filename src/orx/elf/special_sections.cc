/*
 * Finds the ELF type and flags that a section name implies. `orx_elf_get_special_section` goes by
 * binary search to the families that share the name's second character, then asks `matches` about
 * them in table order until one fits. The table is constant, so a result points into it and stays
 * valid for the whole run.
 */
#include "orx/elf/special_sections.h"

#include <algorithm>

#include "formats/elf/constants.h"

namespace {

using enum orx_elf_special_section::tail;

constexpr uint32_t code = SHF_ALLOC | SHF_EXECINSTR;
constexpr uint32_t data = SHF_ALLOC | SHF_WRITE;

// Grouped by the letter after the dot. Within a letter the first match wins.
constexpr orx_elf_special_section special_sections[] = {
    {".bss", dotted, SHT_NOBITS, data},
    {".comment", none, SHT_PROGBITS, 0},
    {".data", dotted, SHT_PROGBITS, data},
    {".data1", none, SHT_PROGBITS, data},
    {".debug", none, SHT_PROGBITS, 0},
    {".debug_line", none, SHT_PROGBITS, 0},
    {".debug_info", none, SHT_PROGBITS, 0},
    {".debug_abbrev", none, SHT_PROGBITS, 0},
    {".debug_aranges", none, SHT_PROGBITS, 0},
    {".dynamic", none, SHT_DYNAMIC, SHF_ALLOC},
    {".dynstr", none, SHT_STRTAB, SHF_ALLOC},
    {".dynsym", none, SHT_DYNSYM, SHF_ALLOC},
    {".fini", none, SHT_PROGBITS, code},
    {".fini_array", none, SHT_FINI_ARRAY, data},
    {".gnu.linkonce.b", dotted, SHT_NOBITS, data},
    {".gnu.lto_", anything, SHT_PROGBITS, SHF_EXCLUDE},
    {".got", none, SHT_PROGBITS, data},
    {".gnu.version", none, SHT_GNU_versym, 0},
    {".gnu.version_d", none, SHT_GNU_verdef, 0},
    {".gnu.version_r", none, SHT_GNU_verneed, 0},
    {".gnu.liblist", none, SHT_GNU_LIBLIST, SHF_ALLOC},
    {".gnu.conflict", none, SHT_RELA, SHF_ALLOC},
    {".gnu.hash", none, SHT_GNU_HASH, SHF_ALLOC},
    {".hash", none, SHT_HASH, SHF_ALLOC},
    {".init", none, SHT_PROGBITS, code},
    {".init_array", none, SHT_INIT_ARRAY, data},
    {".interp", none, SHT_PROGBITS, 0},
    {".line", none, SHT_PROGBITS, 0},
    {".note.GNU-stack", none, SHT_PROGBITS, 0},
    {".note", anything, SHT_NOTE, 0},
    {".preinit_array", none, SHT_PREINIT_ARRAY, data},
    {".plt", none, SHT_PROGBITS, code},
    {".rodata", dotted, SHT_PROGBITS, SHF_ALLOC},
    {".rodata1", none, SHT_PROGBITS, SHF_ALLOC},
    {".rela", anything, SHT_RELA, 0},
    {".rel", anything, SHT_REL, 0},
    {".shstrtab", none, SHT_STRTAB, 0},
    {".strtab", none, SHT_STRTAB, 0},
    {".symtab", none, SHT_SYMTAB, 0},
    {".stab", suffix, SHT_STRTAB, 0, "str"},
    {".text", dotted, SHT_PROGBITS, code},
    {".tbss", dotted, SHT_NOBITS, data | SHF_TLS},
    {".tdata", dotted, SHT_PROGBITS, data | SHF_TLS},
    {".zdebug_line", none, SHT_PROGBITS, 0},
    {".zdebug_info", none, SHT_PROGBITS, 0},
    {".zdebug_abbrev", none, SHT_PROGBITS, 0},
    {".zdebug_aranges", none, SHT_PROGBITS, 0},
};

constexpr char initial(const orx_elf_special_section &family) { return family.prefix[1]; }

// The binary search relies on this grouping, so a row under the wrong letter stops the build. The
// order within a letter is not checked here: `.note.GNU-stack` has to stay before `.note`, and
// `.rela` before `.rel`, or the shorter prefix could take the name.
static_assert(std::ranges::is_sorted(special_sections, {}, initial));

bool matches(const orx_elf_special_section &family, std::string_view name, bool rela) {
  if (!name.starts_with(family.prefix)) return false;
  const std::string_view rest = name.substr(family.prefix.size());
  const bool is_dotted = rest.empty() || rest.front() == '.';
  switch (family.rest) {
  case none: return rest.empty();
  // With `rela` set, a REL family accepts dotted tails only: `.rel.text` still matches, while
  // `.relro` leaves `ro` and is refused.
  case anything: return is_dotted || !(rela && family.type == SHT_REL);
  case dotted: return is_dotted;
  // `.stabstr` matches, but a plain `.stab` does not and ends up with no family.
  case suffix: return rest.ends_with(family.suffix);
  }
  return false;
}

} // namespace

const orx_elf_special_section *orx_elf_get_special_section(std::string_view name, bool rela) {
  // `name[1]` is read below, so an empty or one-character name has to leave here.
  if (name.size() < 2) return nullptr;
  for (auto family = std::ranges::lower_bound(special_sections, name[1], {}, initial);
       family != std::end(special_sections) && initial(*family) == name[1]; ++family)
    if (matches(*family, name, rela)) return family;
  return nullptr;
}
