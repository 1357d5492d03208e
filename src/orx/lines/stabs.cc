/*
 * Finds lines through stabs, a flat list in which a record's meaning depends on those before it.
 * `load` reads and relocates the records, then makes one index entry per named function, or per
 * source file that has none, sorted by address. A query takes the last entry that begins at or
 * below the address and, on the first hit, scans its records for lines and included files. Entries
 * refer to records by position, so `stabs_` must not change once the index is built.
 */
#include "orx/lines/stabs.h"

#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/core/relocation.h"
#include "orx/core/section_contents.h"

#include <algorithm>

namespace {

constexpr orx_vma word_mask = 0xffffffff;

bool is_plain_word(const reloc_howto_type &howto) {
  return howto.rightshift == 0 && howto.size == reloc_field::word && howto.bitsize == 32 && !howto.pc_relative &&
         howto.bitpos == 0 && howto.dst_mask == word_mask;
}

bool relocate(asection &section, byte_span contents, std::span<asymbol *const> symbols) {
  const auto relocations = orx_canonicalize_reloc(section, symbols);
  if (!relocations) return false;
  for (const arelent &entry : *relocations) {
    if (entry.howto && entry.howto->dst_mask == 0) continue;
    if (!entry.howto || !is_plain_word(*entry.howto) || !range_fits(entry.address, sizeof(uint32_t), contents.size())) {
      orx_report("Unsupported .stab relocation");
      return orx_fail(orx_error_invalid_operation);
    }
    const byte_span word = contents.subspan(entry.address, sizeof(uint32_t));
    const byte_order order = section.owner->order();
    const orx_vma target = entry.symbol ? entry.symbol->address() : 0;
    // `src_mask` decides whether the stored word counts: with 0x10 stored, a symbol at 0x400 and
    // an addend of 8, a zero mask gives 0x408 and a full one 0x418.
    store_unsigned(word, (load_unsigned(word, order) & entry.howto->src_mask) + target + entry.addend, order);
  }
  return true;
}

} // namespace

// True means that nothing failed, even if the file has no stabs. After a failure `is_loaded_`
// stays false, so the next query tries again.
bool stab_find_info::load(std::span<asymbol *const> symbols) {
  if (is_loaded_) return true;
  asection *entries = orx_get_section_by_name(file_, ".stab");
  asection *names = orx_get_section_by_name(file_, ".stabstr");
  if (!entries || !names) {
    entries = orx_get_section_by_name(file_, "$VESK_SYMBOLS$");
    names = orx_get_section_by_name(file_, "$VESK_STRINGS$");
  }
  // Sections that the file holds no bytes of would read as zeros, which are no stabs, however large they claim to be.
  if (entries && names && entries->flags.any(SEC_HAS_CONTENTS) && names->flags.any(SEC_HAS_CONTENTS)) {
    const auto strings = orx_get_full_section_contents(*names);
    if (!strings || !read_stabs(*entries, symbols)) return false;
    build_index(*strings);
  }
  return is_loaded_ = true;
}

bool stab_find_info::read_stabs(asection &section, std::span<asymbol *const> symbols) {
  auto contents = orx_malloc_and_get_section(section);
  if (!contents || (section.flags.any(SEC_RELOC) && !relocate(section, *contents, symbols))) return false;
  byte_reader in(*contents, file_.order());
  stabs_.resize(in.size() / stab_record::file_size);
  for (stab_record &entry : stabs_) entry = stab_record::decode(in);
  return true;
}

void stab_find_info::build_index(byte_view strings) {
  indexentry current = {.strings = strings};
  uint32_t unit_strings_size = 0;
  std::optional<indexentry> file_without_function;
  const auto begin_at = [&](size_t i) {
    current.val = stabs_[i].value;
    current.first_stab = i + 1;
  };

  for (size_t i = 0; i < stabs_.size(); ++i) {
    const stab_record &entry = stabs_[i];
    // This reads `stabs_[i]` rather than `entry` because the N_SO case advances `i`, and its
    // second call must give the second record's name.
    const auto text = [&] { return string_at(current.strings, stabs_[i].strx); };
    if (entry.type == N_UNDF && unit_strings_size <= current.strings.size()) {
      // String offsets count from the unit's own strings. Headers with sizes 100 and 60 move the
      // view by 0 and then by 100, as each skips the strings of the unit before.
      current.strings = current.strings.subspan(std::exchange(unit_strings_size, entry.value));
    } else if (entry.type == N_SO) {
      // A file without functions gets its entry only here or after the loop, once no function of
      // its own can follow.
      if (file_without_function) index_.push_back(*std::exchange(file_without_function, std::nullopt));
      current.directory_name = current.file_name = std::nullopt;
      if (entry.strx == 0) continue;
      begin_at(i);
      if (i + 1 < stabs_.size() && stabs_[i + 1].type == N_SO && stabs_[i + 1].strx != 0) {
        current.directory_name = text();
        ++i;
      }
      current.file_name = text();
      file_without_function = current;
    } else if (entry.type == N_SOL) {
      current.file_name = text();
    } else if (entry.type == N_FUN && entry.strx != 0) {
      begin_at(i);
      const std::string_view name = text().value_or("");
      // The name ends at the colon, so `main:F1` gives `main`.
      index_.emplace_back(current).function_name = name.substr(0, name.find(':'));
      file_without_function.reset();
    }
  }
  if (file_without_function) index_.push_back(*file_without_function);

  // This must precede the sort, while neighbours are still in record order. If the next entry
  // begins at record 40, its `first_stab` is 41 and this one ends before 40.
  for (size_t i = 0; i < index_.size(); ++i)
    index_[i].end_stab = i + 1 < index_.size() ? index_[i + 1].first_stab - 1 : stabs_.size();
  std::ranges::stable_sort(index_, {}, &indexentry::val);
}

void stab_find_info::scan(indexentry &entry) const {
  // The lines of a function count from its start.
  const orx_vma base = entry.function_name ? entry.val : 0;
  orx_vma highest = 0;
  bool seen_function = false;
  for (size_t i = entry.first_stab; i < entry.end_stab; ++i) {
    const uint8_t type = stabs_[i].type;
    if (type == N_SOL) {
      entry.included_files.push_back(i);
    } else if (type == N_SLINE || type == N_DSLINE || type == N_BSLINE) {
      // The running maximum keeps the marks sorted for the binary search even when addresses step
      // back: offsets 0, 8, 4 are filed as 0, 8, 8 from the base.
      highest = std::max(highest, base + stabs_[i].value);
      entry.lines.push_back({i, highest});
    } else if (type == N_SO || type == N_FUN) {
      // One such record may pass before the first line, since the entry of a file with a directory
      // starts at its second N_SO.
      if (!entry.lines.empty() || std::exchange(seen_function, true)) break;
    }
  }
  entry.is_scanned = true;
}

std::string_view stab_find_info::full_name(std::string_view directory, std::string_view name) {
  // The prefix test must come first, as `substr` throws when the directory is longer than the
  // cached name.
  const bool is_same = last_full_name_.starts_with(directory) && last_full_name_.substr(directory.size()) == name;
  if (!is_same) last_full_name_ = file_.memory.copy(format("%s%s", directory, name));
  return last_full_name_;
}

std::optional<orx_source_line> stab_find_info::find_nearest_line(const asection &section, orx_vma offset) {
  const orx_vma address = section.vma + offset;
  const auto after = std::ranges::upper_bound(index_, address, {}, &indexentry::val);
  if (after == index_.begin()) return std::nullopt;
  indexentry &entry = *std::prev(after);
  if (!entry.is_scanned) scan(entry);

  // The stabs count up to the first line beyond the address. Code before the first line belongs to that line.
  const auto beyond = std::ranges::upper_bound(entry.lines, address, {}, &line_mark::highest_address);
  const size_t stop = beyond == entry.lines.end() ? entry.end_stab : beyond->stab;
  // With marks at 0x100 (record 7) and 0x108 (record 9), address 0x104 stops at record 9 and takes
  // its line from record 7.
  const size_t line = entry.lines.empty() ? 0 : (beyond == entry.lines.begin() ? beyond : std::prev(beyond))->stab;
  orx_source_line place = {.filename = entry.file_name, .function = entry.function_name};
  if (!entry.lines.empty()) place.line = stabs_[line].desc;

  const auto included = std::find_if(std::reverse_iterator(std::ranges::lower_bound(entry.included_files, stop)),
                                     entry.included_files.rend(), [&](size_t i) { return stabs_[i].value <= address; });
  if (included != entry.included_files.rend()) {
    place.filename = string_at(entry.strings, stabs_[*included].strx);
    // The file changed after the chosen line's record, so that number was counted in the earlier
    // file.
    if (*included > line) place.line = 0;
  }
  if (place.filename && entry.directory_name && !place.filename->starts_with('/'))
    place.filename = full_name(*entry.directory_name, *place.filename);
  return place;
}
