/*
 * Finds the code that a GNU indirect function resolves to, from addresses already learned, from
 * bound GOT slots, or by calling the resolver in the running program. Callers go through the table
 * that gnu_ifunc() points to, which is a stub that raises errors until install_elf_gnu_ifunc_fns
 * replaces it. Results are kept by name in a cache attached to the object file that holds the
 * target code. The resolver call and the breakpoint handling are reached through pointers that
 * start out null and are checked before use.
 */
#include "vesk/readers/elf/gnu_ifunc.h"

#include "orx/core/handle.h"
#include "orx/core/operations.h"
#include "orx/core/section.h"
#include "vesk/arch/veskarch.h"
#include "vesk/support/errors.h"
#include "vesk/support/numbers.h"
#include "vesk/symbols/function_start.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include <array>
#include <string>
#include <unordered_map>

namespace vesk {
namespace {

/// The resolved targets of one object file's indirect functions, by name.
using ifunc_cache = std::unordered_map<std::string, CORE_ADDR>;

/// Registered before any record is made, since a record's slots are counted when it is made.
registry_key<objfile, ifunc_cache> cache_key_instance;
registry_key<objfile, ifunc_cache> &cache_key() { return cache_key_instance; }

class elf_gnu_ifunc_fns final : public gnu_ifunc_fns {
public:
  // Tries the cache and the GOT before calling the resolver, so a target already known needs no
  // call into the program.
  CORE_ADDR gnu_ifunc_resolve_addr(veskarch *arch, CORE_ADDR pc) const override {
    std::string_view name;
    CORE_ADDR start = 0, end = 0;
    // The name counts only when pc is the function's first address. For a pc further inside,
    // nothing is looked up or recorded by name, and the resolver is called directly.
    const bool named = find_pc_partial_function(pc, &name, &start, &end) && start == pc;
    const std::string function(name);
    if (named)
      if (std::optional<CORE_ADDR> known = gnu_ifunc_resolve_name(function)) return *known;
    if (gnu_ifunc_resolver_call() == nullptr)
      error("Cannot resolve the indirect function at %s without a running program", paddress(arch, pc));
    // The call gives the code's address, already through the architecture's function-pointer conversion.
    const CORE_ADDR target = gnu_ifunc_resolver_call()(arch, pc);
    // The result is ignored on purpose: the cache may refuse the address, and the target is still
    // the answer.
    if (named) elf_gnu_ifunc_record_cache(function, target);
    return target;
  }

  std::optional<CORE_ADDR> gnu_ifunc_resolve_name(std::string_view name) const override {
    // The cache comes first because it reads no target memory. A hit in the GOT is recorded on the
    // way, so the next lookup of that name ends here.
    if (std::optional<CORE_ADDR> cached = elf_gnu_ifunc_resolve_by_cache(name)) return cached;
    return elf_gnu_ifunc_resolve_by_got(name);
  }

  void gnu_ifunc_resolver_stop(breakpoint &b) const override {
    if (gnu_ifunc_resolver_stops() == nullptr)
      internal_error(__FILE__, __LINE__, "%s", "no breakpoints to catch the resolver's return");
    gnu_ifunc_resolver_stops()->resolver_stop(b);
  }

  void gnu_ifunc_resolver_return_stop(breakpoint &b) const override {
    if (gnu_ifunc_resolver_stops() == nullptr)
      internal_error(__FILE__, __LINE__, "%s", "no breakpoints to move to the resolved function");
    gnu_ifunc_resolver_stops()->resolver_return_stop(b);
  }
};

/// The data pointer in the slot, read in the file's byte order; nothing when the memory cannot be read.
std::optional<CORE_ADDR> read_pointer(const orx &file, CORE_ADDR address, size_t size) {
  std::array<uint8_t, 8> bytes{};
  // The size test must come before the read, which would otherwise run past the buffer.
  if (size > bytes.size() || !target_read_memory(address, bytes.data(), size)) return std::nullopt;
  CORE_ADDR value = 0;
  for (size_t i = 0; i < size; ++i) {
    // Bytes are taken from the most significant down. The little-endian bytes 78 56 34 12 are
    // picked as 12, 34, 56, 78 and give 0x12345678.
    const uint8_t byte = file.big_endian() ? bytes[i] : bytes[size - 1 - i];
    value = (value << 8) | byte;
  }
  return value;
}

} // namespace

namespace {

/// The table before the ELF reader registers: every question fails.
class stub_gnu_ifunc_fns final : public gnu_ifunc_fns {
public:
  CORE_ADDR gnu_ifunc_resolve_addr(veskarch *arch, CORE_ADDR pc) const override {
    error("VESK cannot resolve STT_GNU_IFUNC symbol at address %s without the ELF support compiled in.",
          paddress(arch, pc));
  }
  std::optional<CORE_ADDR> gnu_ifunc_resolve_name(std::string_view name) const override {
    error("VESK cannot resolve STT_GNU_IFUNC symbol \"%s\" without the ELF support compiled in.", std::string(name));
  }
  void gnu_ifunc_resolver_stop(breakpoint &) const override {
    internal_error(__FILE__, __LINE__, "%s", "elf_gnu_ifunc_resolver_stop cannot be reached.");
  }
  void gnu_ifunc_resolver_return_stop(breakpoint &) const override {
    internal_error(__FILE__, __LINE__, "%s", "elf_gnu_ifunc_resolver_return_stop cannot be reached.");
  }
};

} // namespace

const gnu_ifunc_fns &stub_gnu_ifunc() {
  static const stub_gnu_ifunc_fns stub;
  return stub;
}

// Returns the pointer itself by reference so that installing a table is a plain assignment. It
// starts at the stub, so callers need no null check.
const gnu_ifunc_fns *&gnu_ifunc() {
  static const gnu_ifunc_fns *installed = &stub_gnu_ifunc();
  return installed;
}

const ifunc_resolver_stops *&gnu_ifunc_resolver_stops() {
  static const ifunc_resolver_stops *installed = nullptr;
  return installed;
}

ifunc_resolver_call &gnu_ifunc_resolver_call() {
  static ifunc_resolver_call installed = nullptr;
  return installed;
}

// Accepts an address only if a minimal symbol starts exactly there, and returns false otherwise
// without storing anything.
bool elf_gnu_ifunc_record_cache(std::string_view name, CORE_ADDR address) {
  const bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc(address);
  if (!msymbol || msymbol.address() != address) return false;
  // An address in the PLT is a stub that is not bound yet.
  const int index = msymbol.minsym->ginfo.section;
  // A symbol whose section index is out of range skips the PLT test and is accepted.
  if (index >= 0 && size_t(index) < msymbol.objfile->sections.size()) {
    const asection *section = msymbol.objfile->sections[size_t(index)].the_orx_section;
    if (section != nullptr && section->name == ".plt") return false;
  }
  // The entry belongs to the object file that contains the target, which may differ from the one
  // defining the indirect function.
  ifunc_cache &cache = msymbol.objfile->registry_data.emplace(cache_key());
  const auto [entry, added] = cache.try_emplace(std::string(name), address);
  if (!added && entry->second != address) {
    const veskarch *arch = get_objfile_arch(*msymbol.objfile);
    warning("gnu-indirect-function \"%s\" has changed its resolved function_address from %s to %s", name,
            paddress(arch, entry->second), paddress(arch, address));
    // Overwritten only after the warning, which prints the old address.
    entry->second = address;
  }
  return true;
}

std::optional<CORE_ADDR> elf_gnu_ifunc_resolve_by_cache(std::string_view name) {
  // Any object file may hold the entry, so all are searched and the first match wins.
  for (const auto &record : current_program_space()->objfiles)
    if (const ifunc_cache *cache = record->registry_data.get(cache_key()))
      if (auto found = cache->find(std::string(name)); found != cache->end()) return found->second;
  return std::nullopt;
}

std::optional<CORE_ADDR> elf_gnu_ifunc_resolve_by_got(std::string_view name) {
  const std::string slot_name = std::string(name) + "@got.plt";
  for (const auto &record : current_program_space()->objfiles) {
    if (record->oorx == nullptr || orx_get_section_by_name(*record->oorx, ".plt") == nullptr) continue;
    // A 32-bit file gives 32 / 8 = 4, the size elf_rel_plt_read sets on its slots; a slot of
    // another size is passed over.
    const size_t pointer_size = orx_get_arch_size(*record->oorx) / 8;
    minimal_symbol *slot = nullptr;
    iterate_over_minimal_symbols(*record, slot_name, [&](minimal_symbol *candidate) {
      if (slot == nullptr && candidate->type == mst_slot_got_plt && candidate->linkage_name() == slot_name)
        slot = candidate;
    });
    if (slot == nullptr || slot->size != pointer_size) continue;
    const std::optional<CORE_ADDR> pointer = read_pointer(*record->oorx, slot->address(), pointer_size);
    if (!pointer) continue;
    const CORE_ADDR target =
        veskarch_convert_from_func_ptr_addr(get_objfile_arch(*record), *pointer, &current_target());
    // A slot not yet bound still leads into the PLT and is refused here, so the search goes on to
    // the next object file.
    if (elf_gnu_ifunc_record_cache(name, target)) return target;
  }
  return std::nullopt;
}

void install_elf_gnu_ifunc_fns() {
  static const elf_gnu_ifunc_fns fns;
  gnu_ifunc() = &fns;
}

} // namespace vesk
