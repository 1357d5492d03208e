// Filling the SunOS dynamic sections during the final link.
#pragma once

#include "orx/link/aout/hash_table.h"

/// A relocation of an input on its way to being applied.
struct aout_link_relocation {
  reloc_ext_external record;
  asection &section; ///< The input section that holds it.
  sunos_link_hash_entry *entry = nullptr;
  orx_vma value = 0; ///< That of its target.
  bool is_undefined = false;
  bool is_left_to_loader = false;
};

class sunos_dynamic_output {
public:
  explicit sunos_dynamic_output(orx_link_info &info)
      : info_(info), table_(*sunos_hash_table(info)), sections_(table_.sections) {}

  /// False, with a report, when the link needs dynamic sections that the linker has not sized and placed.
  [[nodiscard]] bool begin();

  /// Sends a relocation through the PLT or the GOT, or passes it on to the loader, where it calls for that.
  [[nodiscard]] bool sunos_check_dynamic_reloc(const aout_link_input &input, aout_link_relocation &relocation);

  /// Fills the PLT entry and the dynamic symbol of a global symbol, if it has them.
  void sunos_write_dynamic_symbol(sunos_link_hash_entry &entry);

  /// Completes the sections and writes them.
  [[nodiscard]] bool sunos_finish_dynamic_link();

private:
  bool refuse(const orx &file) const;
  bool use_got_slot(const aout_link_input &input, aout_link_relocation &relocation);
  bool is_for_loader(const aout_link_relocation &relocation) const;
  void add_relocation(const reloc_ext_external &record);
  void write_plt_entry(const sunos_link_hash_entry &entry);
  void place_needed_list() const;
  void write_dynamic_records() const;

  orx_link_info &info_;
  sunos_link_hash_table &table_;
  const sunos_dynamic_sections &sections_;
  byte_vector relocations_;
  std::vector<bool> filled_slots_;
};
