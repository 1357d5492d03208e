// Settling the fix-ups that the assembler can, and making relocations of the rest and of what `.reloc` asks for.
#pragma once

#include "orx/core/relocation.h"
#include "sorna/model/symbol.h"

#include <unordered_map>

namespace sorna {

class assembly;
struct explicit_relocation;
class fixup_prefetcher;

/// Its steps are taken in the order of their declarations, once all symbols have final values.
class relocation_writer {
public:
  explicit relocation_writer(assembly &as) : as_(as) {}

  void resolve_reloc_expr_symbols();
  void settle_fixups();
  /// The object has its symbol table by now.
  void write_relocs();

private:
  struct relocation {
    symbol *target;
    uint64_t address;
    int64_t addend;
    const reloc_howto_type *howto;
    source_position where;
    fragment *frag = nullptr;
  };

  void resolve_request(const explicit_relocation &request);
  void adjust_reloc_syms(const segment &section, fixup &fix);
  bool must_keep_symbol(const segment &section, const fixup &fix) const;
  void settle(const segment &section, fixup &fix);
  void subtract_symbol(fixup &fix);
  void check_field_size(const fixup &fix, int64_t value);

  void write_relocs(segment &section, fixup_prefetcher &ahead);
  std::vector<relocation> placed_requests(const segment &section);
  void install_reloc(segment &section, const relocation &entry);
  symbol &abs_section_sym();

  assembly &as_;
  std::unordered_map<const segment *, std::vector<relocation>> requests_;
  std::vector<arelent> entries_;
};

} // namespace sorna
