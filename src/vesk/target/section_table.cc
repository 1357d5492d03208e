// Section tables and the transfers they serve.

#include "vesk/target/section_table.h"

#include "orx/core/handle.h"
#include "orx/core/section_contents.h"
#include "vesk/support/errors.h"
#include "vesk/support/orx_handles.h"
#include "vesk/target/target.h"

#include <algorithm>

namespace vesk {

std::vector<target_section> build_section_table(orx &file) {
  std::vector<target_section> table;
  for (asection &section : file.sections)
    if (section.flags.any(SEC_ALLOC))
      table.push_back({.addr = section.vma, .endaddr = section.vma + section.size, .the_orx_section = &section});
  return table;
}

int64_t section_table_xfer_memory_partial(uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset, ULONGEST length,
                                          std::span<const target_section> sections, const char *section_name) {
  vesk_assert(length > 0);
  for (const target_section &section : sections) {
    asection &s = *section.the_orx_section;
    if (section_name && s.name != section_name) continue;
    if (offset < section.addr || offset >= section.endaddr) continue;
    const ULONGEST count = std::min<ULONGEST>(length, section.endaddr - offset);
    const ufile_ptr at = ufile_ptr(offset - section.addr);
    if (writebuf) {
      if (!orx_set_section_contents(s, byte_view(writebuf, count), at)) return 0;
    } else if (!s.flags.any(SEC_HAS_CONTENTS)) {
      // Space such as .bss holds zeros in the file's image of memory.
      std::fill_n(readbuf, count, uint8_t(0));
    } else if (!orx_get_section_contents(s, byte_span(readbuf, count), at)) {
      return 0;
    }
    return int64_t(count);
  }
  return 0;
}

const target_section *target_section_by_addr(target_ops &layer, CORE_ADDR address) {
  const target_section_table *table = target_get_section_table(layer);
  if (!table) return nullptr;
  for (const target_section &section : table->sections)
    if (section.addr <= address && address < section.endaddr) return &section;
  return nullptr;
}

namespace {

class orx_target final : public target_ops {
public:
  explicit orx_target(orx &file) : file_(&file) { table_.sections = build_section_table(file); }
  std::string_view shortname() const override { return "orx"; }
  std::string_view longname() const override { return "ORX backed target"; }
  std::string_view doc() const override { return "You should never see this"; }
  strata stratum() const override { return file_stratum; }
  target_section_table *get_section_table() override { return &table_; }
  int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    if (object != TARGET_OBJECT_MEMORY) return TARGET_XFER_E_IO;
    return section_table_xfer_memory_partial(readbuf, writebuf, offset, length, table_.sections, nullptr);
  }

private:
  orx_ref file_;
  target_section_table table_;
};

} // namespace

std::unique_ptr<target_ops> target_orx_reopen(orx &file) { return std::make_unique<orx_target>(file); }

void section_table_available_memory(std::vector<mem_range> &ranges, CORE_ADDR address, ULONGEST length,
                                    std::span<const target_section> sections) {
  const CORE_ADDR end = address + length;
  for (const target_section &section : sections) {
    if (!section.the_orx_section->flags.any(SEC_READONLY)) continue;
    const CORE_ADDR lo = std::max(address, section.addr), hi = std::min(end, section.endaddr);
    if (lo < hi) ranges.push_back({lo, int(hi - lo)});
  }
}

} // namespace vesk
