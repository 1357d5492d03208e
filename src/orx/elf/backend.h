// The target vector of ELF32 files, and the hooks through which a processor's back end adapts it.
#pragma once

#include "formats/elf/note.h"
#include "orx/core/relocation.h"
#include "orx/elf/file_data.h"

/// The constants of a back end.
struct elf_backend_traits {
  orx_architecture arch = orx_arch_unknown;
  uint16_t elf_machine_code = EM_NONE; ///< A generic vector has none, and accepts every machine.
  uint16_t elf_machine_alt1 = EM_NONE; ///< A second machine that it accepts.
  orx_vma minpagesize = 1;
};

/// As it stands this is the generic back end, which knows no processor.
class elf_backend_data : public orx_target, public elf_backend_traits {
public:
  bool is_generic() const { return elf_machine_code == EM_NONE; }
  bool names_machine(uint16_t machine) const {
    return machine != EM_NONE && (machine == elf_machine_code || machine == elf_machine_alt1);
  }

  // ---- The processor's hooks.

  /// Sets the machine of a file that has been read; false refuses the file.
  virtual bool elf_backend_object_p(orx &) const { return true; }
  /// The howto of a relocation type. Never null.
  virtual const reloc_howto_type *elf_info_to_howto(uint32_t r_type) const;
  /// False for a howto of another vector, whose type number means nothing here.
  virtual bool owns_howto(const reloc_howto_type &howto) const { return elf_info_to_howto(howto.type) == &howto; }
  /// The address of the PLT entry that a relocation of `.rela.plt` belongs to, when that can be told.
  virtual std::optional<orx_vma> plt_sym_val(const arelent &) const { return std::nullopt; }
  /// Takes the program and the command line from a core file's process-information note.
  virtual void elf_backend_grok_psinfo(orx &, const elf_internal_note &) const {}
  /// Gives the file header its last touches; false when the file cannot be written.
  virtual bool elf_backend_final_write_processing(orx &) const { return true; }

  // ---- The operations of every ELF vector.

  bool object_p(orx &file) const override;
  bool core_file_p(orx &file) const override;
  bool mkobject(orx &file) const override;
  bool mkcorefile(orx &file) const override { return mkobject(file); }
  bool write_object_contents(orx &file) const override;
  bool write_corefile_contents(orx &file) const override { return write_object_contents(file); }
  bool set_arch_mach(orx &file, orx_architecture architecture, unsigned long machine) const override;
  bool record_phdr(orx &file, const orx_phdr_request &request) const override;
  bool alt_mach_code(orx &file, int alternative) const override;

  asection *make_empty_section(orx &file) const override;
  bool new_section_hook(asection &section) const override;
  bool set_section_contents(asection &section, byte_view data, ufile_ptr offset) const override;
  bool is_group_section(const asection &section) const override;
  std::optional<std::string_view> group_name(const asection &section) const override;

  bool copy_private_header_data(orx &input, orx &output) const override;
  bool copy_private_orx_data(orx &input, orx &output) const override;
  bool copy_private_section_data(asection &input, asection &output) const override;
  bool copy_private_symbol_data(orx &input, asymbol &from, orx &output, asymbol &to) const override;

  asymbol *make_empty_symbol(orx &file) const override;
  std::optional<orx_symbol_table> canonicalize_symtab(orx &file) const override;
  std::optional<orx_symbol_table> canonicalize_dynamic_symtab(orx &file) const override;
  std::optional<orx_symbol_table> get_synthetic_symtab(orx &file, std::span<asymbol *const> symbols,
                                                       std::span<asymbol *const> dynamic_symbols) const override;
  void print_symbol(orx &file, output_stream &out, const asymbol &symbol, orx_print_symbol_type how) const override;
  bool is_local_label_name(std::string_view label) const override;

  std::optional<std::span<arelent>> canonicalize_reloc(asection &section,
                                                       std::span<asymbol *const> symbols) const override;
  std::optional<std::vector<arelent>> canonicalize_dynamic_reloc(orx &file,
                                                                 std::span<asymbol *const> symbols) const override;
  const reloc_howto_type *reloc_type_lookup(const orx &file, orx_reloc_code_real_type code) const override;

  bool print_private_orx_data(orx &file, output_stream &out) const override;
  std::optional<bool> sign_extend_vma() const override { return false; }

  std::optional<std::string_view> core_file_failing_command(orx &core) const override;
  int core_file_failing_signal(orx &core) const override { return elf_tdata(core).core.signal; }
  int core_file_pid(orx &core) const override { return elf_tdata(core).core.pid; }
  bool core_file_matches_executable_p(orx &core, orx &executable) const override;

protected:
  constexpr elf_backend_data(std::string_view vector_name, orx_endian order, orx_page_sizes pages,
                             const elf_backend_traits &processor)
      : orx_target({.name = vector_name,
                    .flavour = orx_target_elf_flavour,
                    .byteorder = order,
                    .header_byteorder = order,
                    .object_flags = HAS_RELOC | EXEC_P | HAS_LINENO | HAS_DEBUG | HAS_SYMS | HAS_LOCALS | DYNAMIC |
                                    WP_TEXT | D_PAGED | ORX_COMPRESS | ORX_DECOMPRESS,
                    .section_flags = SEC_ALLOC | SEC_LOAD | SEC_RELOC | SEC_READONLY | SEC_CODE | SEC_DATA |
                                     SEC_HAS_CONTENTS | SEC_DEBUGGING | SEC_EXCLUDE | SEC_SORT_ENTRIES |
                                     SEC_SMALL_DATA | SEC_MERGE | SEC_STRINGS | SEC_GROUP,
                    .archives = archive_style::system_v,
                    .match_priority = processor.elf_machine_code == EM_NONE ? generic_priority : specific_priority,
                    .page_sizes = pages}),
        elf_backend_traits(processor) {}
  ~elf_backend_data() = default;

private:
  static constexpr uint8_t specific_priority = 1, generic_priority = 2;
};

/// Only for an ELF file.
inline const elf_backend_data &get_elf_backend_data(const orx &file) {
  return static_cast<const elf_backend_data &>(*file.xvec);
}

/// The largest page size in force for `file`; never 0.
orx_vma orx_elf_maxpagesize(const orx &file);

/// The special function of most ELF howtos. For relocatable output, an entry against an ordinary symbol only moves with
/// its section; everything else is left to the engine.
orx_reloc_status_type orx_elf_generic_reloc(relocation_site &site);
