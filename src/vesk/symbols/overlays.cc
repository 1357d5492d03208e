/*
 * Tells which sections are overlays, which of them are mapped and which one holds a pc, by
 * comparing load and run addresses over the current program space. One shared state steers it all:
 * the debugging mode, an optional update function and a copy of the program's overlay table. In
 * automatic mode a mapping query first marks stale states as unknown, then asks the update
 * function to settle the section at hand. simple_overlay_update has the signature for that and
 * reads `_ovly_table' and `_novlys' from memory. With debugging off no section counts as an
 * overlay and addresses pass through unchanged.
 */
#include "vesk/symbols/overlays.h"

#include "vesk/support/errors.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"

#include "orx/core/handle.h"
#include "orx/core/section.h"

#include <string>

namespace vesk {

// Empty slots are skipped, so a visitor may use the_orx_section unchecked. A true result ends the
// walk over the remaining records too, not just the current one.
void for_each_section(const std::function<bool(obj_section &)> &visit) {
  for (const auto &record : current_program_space()->objfiles)
    for (obj_section &section : record->sections)
      if (section.the_orx_section && visit(section)) return;
}

overlay_state &overlays() {
  static overlay_state state;
  return state;
}

namespace {

/// The size of the program's long: every architecture of this system is 32-bit.
constexpr size_t target_long_size = 4;

// lma_of and vma_of give the addresses as the file's section has them, without relocation; whoever
// compares them with a pc has to add offset_of.
CORE_ADDR offset_of(const obj_section &section) { return section.owner->section_offset(section.index()); }
CORE_ADDR lma_of(const obj_section &section) { return section.the_orx_section->lma; }
CORE_ADDR vma_of(const obj_section &section) { return section.the_orx_section->vma; }
CORE_ADDR size_of(const obj_section &section) { return section.the_orx_section->size; }

/// Reads `count` words of the program's table at `address` in the byte order of the file that holds it.
std::vector<uint32_t> read_words(CORE_ADDR address, size_t count, const objfile &record) {
  std::vector<uint8_t> bytes(count * target_long_size);
  read_memory(address, bytes.data(), bytes.size());
  // Without a handle the words are read as big-endian. The bytes 00 00 01 02 give 0x102 that way
  // and 0x02010000 in a little-endian file.
  const bool big = !record.oorx || !record.oorx->little_endian();
  std::vector<uint32_t> words(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *b = &bytes[i * target_long_size];
    words[i] = big ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                   : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
  }
  return words;
}

bound_minimal_symbol ovly_table_symbol() {
  const bound_minimal_symbol table = lookup_minimal_symbol("_ovly_table");
  if (!table)
    error("Error reading inferior's overlay table: couldn't find `_ovly_table' array\nin inferior.  Use `overlay "
          "manual' mode.");
  return table;
}

/// The number of entries that the section holding the table has room for; a count beyond it comes from a damaged
/// or hostile program and must not size a read.
size_t table_room(const bound_minimal_symbol &table) {
  constexpr size_t entry_size = 4 * target_long_size;
  const CORE_ADDR address = table.address();
  // A size on the symbol itself takes precedence, rounded down to whole entries: 40 bytes make 2
  // entries of 16. Otherwise the space up to the end of the enclosing section is the upper bound.
  if (table.minsym->has_size && table.minsym->size) return table.minsym->size / entry_size;
  for (obj_section &section : table.objfile->sections)
    if (section.the_orx_section && address >= section.addr() && address < section.endaddr())
      return size_t((section.endaddr() - address) / entry_size);
  // With no section around the table there is no room, so a count other than zero is refused.
  return 0;
}

void read_target_long_array(const bound_minimal_symbol &novlys_symbol, const bound_minimal_symbol &table) {
  overlay_state &state = overlays();
  // The old copy is dropped before anything is read, so a failed read or a refused count leaves no
  // cache rather than a stale one.
  state.cache_ovly_table.clear();
  state.has_cache = false;
  const uint32_t count = read_words(novlys_symbol.address(), 1, *novlys_symbol.objfile)[0];
  if (count > table_room(table))
    error("Error reading inferior's overlay table: `_novlys' says %u entries, but `_ovly_table' has room for %zu.",
          count, table_room(table));
  state.cache_ovly_table = read_words(table.address(), size_t(count) * 4, *table.objfile);
  state.cache_ovly_table_base = table.address();
  state.has_cache = true;
}

size_t cache_entries() { return overlays().cache_ovly_table.size() / 4; }
uint32_t cache_word(size_t entry, ovly_index index) { return overlays().cache_ovly_table[entry * 4 + index]; }

// Table words have 32 bits, so the section's addresses are cut to that width. They are compared
// without the relocation offset.
bool entry_matches(const obj_section &section, uint32_t vma, uint32_t lma) {
  return vma == uint32_t(vma_of(section)) && lma == uint32_t(lma_of(section));
}

/// Refreshes one entry from the program; false when the table has to be read again.
bool simple_overlay_update_1(obj_section &section) {
  const overlay_state &state = overlays();
  for (size_t i = 0; i < cache_entries(); ++i)
    if (entry_matches(section, cache_word(i, VMA), cache_word(i, LMA))) {
      const bound_minimal_symbol table = ovly_table_symbol();
      // Entry i lies 16 * i bytes into the table, so entry 2 is read at base + 32. Just this entry
      // is fetched, not the whole table.
      const std::vector<uint32_t> entry =
          read_words(state.cache_ovly_table_base + i * 4 * target_long_size, 4, *table.objfile);
      overlays().cache_ovly_table.at(i * 4 + MAPPED) = entry[MAPPED];
      // The program may have put another overlay into this entry since the copy was made; then the
      // fresh word does not belong to this section, and false makes the caller read the whole
      // table.
      if (entry_matches(section, entry[VMA], entry[LMA])) {
        section.ovly_mapped = int(entry[MAPPED]);
        return true;
      }
      return false;
    }
  return false;
}

} // namespace

// A load address of zero counts as none given, and one equal to the run address means that the
// section is not moved.
bool section_is_overlay(const obj_section *section) {
  if (!section || overlays().overlay_debugging == ovly_off) return false;
  const CORE_ADDR lma = lma_of(*section);
  return lma != 0 && lma != vma_of(*section);
}

bool section_is_mapped(obj_section *section) {
  if (!section_is_overlay(section)) return false;
  overlay_state &state = overlays();
  // In manual mode the state stored in the section is the whole answer; the update function is not
  // asked.
  if (state.overlay_debugging == ovly_on) return section->ovly_mapped == 1;
  if (state.overlay_update) {
    // Every overlay is set to -1, for unknown, in one go. Each is then refreshed when it is first
    // asked about, unless an update for another section has settled it already.
    if (state.overlay_cache_invalid) {
      for_each_section([](obj_section &each) {
        if (section_is_overlay(&each)) each.ovly_mapped = -1;
        return false;
      });
      state.overlay_cache_invalid = false;
    }
    if (section->ovly_mapped == -1) state.overlay_update(section);
  }
  // A section that the update leaves at -1 counts as unmapped and is asked about again at the next
  // query.
  return section->ovly_mapped == 1;
}

bool pc_in_unmapped_range(CORE_ADDR pc, const obj_section *section) {
  if (!section_is_overlay(section)) return false;
  // The range is half open and relocated: load address 0x8000, offset 0x100 and size 0x200 cover
  // 0x8100 up to but not including 0x8300.
  const CORE_ADDR start = lma_of(*section) + offset_of(*section);
  return start <= pc && pc < start + size_of(*section);
}

// Overlays may share a run range, so true does not say that this section is the one mapped there.
bool pc_in_mapped_range(CORE_ADDR pc, const obj_section *section) {
  if (!section_is_overlay(section)) return false;
  const CORE_ADDR start = vma_of(*section) + offset_of(*section);
  return start <= pc && pc < start + size_of(*section);
}

CORE_ADDR overlay_unmapped_address(CORE_ADDR pc, const obj_section *section) {
  // The relocation offset is the same on both sides and drops out. With run address 0x1000 and
  // load address 0x8000, pc 0x1010 becomes 0x8010.
  if (section_is_overlay(section) && pc_in_mapped_range(pc, section)) return pc + lma_of(*section) - vma_of(*section);
  return pc;
}

CORE_ADDR overlay_mapped_address(CORE_ADDR pc, const obj_section *section) {
  if (section_is_overlay(section) && pc_in_unmapped_range(pc, section)) return pc + vma_of(*section) - lma_of(*section);
  return pc;
}

// Expects a run address; while the section is unmapped, its contents are to be found in the load
// range instead.
CORE_ADDR symbol_overlayed_address(CORE_ADDR address, obj_section *section) {
  if (section_is_overlay(section) && !section_is_mapped(section)) return overlay_unmapped_address(address, section);
  return address;
}

obj_section *find_pc_overlay(CORE_ADDR pc) {
  if (overlays().overlay_debugging == ovly_off) return nullptr;
  obj_section *best = nullptr, *mapped = nullptr;
  for_each_section([&](obj_section &section) {
    if (!section_is_overlay(&section)) return false;
    if (pc_in_mapped_range(pc, &section)) {
      if (section_is_mapped(&section)) {
        mapped = &section;
        return true;
      }
      // Without a mapped overlay, a later candidate replaces an earlier one, so the last in
      // section order is returned.
      best = &section;
    } else if (pc_in_unmapped_range(pc, &section)) {
      best = &section;
    }
    return false;
  });
  return mapped ? mapped : best;
}

obj_section *find_pc_mapped_section(CORE_ADDR pc) {
  if (overlays().overlay_debugging == ovly_off) return nullptr;
  obj_section *found = nullptr;
  for_each_section([&](obj_section &section) {
    // The range test goes first because the mapping test may call the update function, which can
    // read the program's memory.
    if (pc_in_mapped_range(pc, &section) && section_is_mapped(&section)) {
      found = &section;
      return true;
    }
    return false;
  });
  return found;
}

void simple_overlay_update(obj_section *section) {
  overlay_state &state = overlays();
  // The quick refresh of one entry needs a section, a cache and a table still at the cached
  // address; if one of these fails, the whole table is read again.
  if (section && state.has_cache && ovly_table_symbol().address() == state.cache_ovly_table_base &&
      simple_overlay_update_1(*section))
    return;
  const bound_minimal_symbol novlys_symbol = lookup_minimal_symbol("_novlys");
  if (!novlys_symbol)
    error("Error reading inferior's overlay table: couldn't find `_novlys' variable\nin inferior.  Use `overlay "
          "manual' mode.");
  read_target_long_array(novlys_symbol, ovly_table_symbol());
  for_each_section([](obj_section &each) {
    if (!section_is_overlay(&each)) return false;
    for (size_t i = 0; i < cache_entries(); ++i)
      if (entry_matches(each, cache_word(i, VMA), cache_word(i, LMA))) {
        each.ovly_mapped = int(cache_word(i, MAPPED));
        // The first entry that fits decides. A section without an entry keeps the state it had.
        break;
      }
    return false;
  });
}

} // namespace vesk
