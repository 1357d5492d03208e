// The emulation for ELF on 32-bit SPARC.
#pragma once

#include "ld/emulation/elf_options.h"
#include "ld/emulation/elf_orphans.h"
#include "ld/emulation/emulation.h"
#include "ld/input/needed_libraries.h"

namespace ld {

class sparc_elf_emulation final : public ld_emulation {
public:
  explicit sparc_elf_emulation(linker &link) : ld_emulation(link), options_(link), orphans_(link), needed_(link) {}

  std::string_view emulation_name() const override { return "elf32_sparc"; }
  std::string_view target_name() const override { return "elf32-sparc"; }

  void before_parse() override;
  void add_options(option_tables &tables) const override { elf_options::add_to(tables); }
  bool handle_option(int code, std::optional<std::string_view> argument) override {
    return options_.handle(code, argument);
  }
  std::string_view list_options() const override { return elf_options::help(); }
  emulation_script get_script() const override;

  bool open_dynamic_archive(std::string_view arch, std::string_view directory,
                            lang_input_statement_type &input) override;
  bool recognized_file(lang_input_statement_type &input) override;
  void after_open() override;

  bool place_orphan(asection &section, section_constraint constraint) override {
    orphans_.place(section, constraint);
    return true;
  }
  void before_allocation() override;
  void after_allocation() override;

private:
  void add_stack_note();
  void add_eh_frame_hdr();
  void record_assignments();
  void size_dynamic_sections();
  void issue_file_warnings();
  void map_segments(bool need_layout);

  elf_options options_;
  elf_orphans orphans_;
  needed_libraries needed_;
};

} // namespace ld
