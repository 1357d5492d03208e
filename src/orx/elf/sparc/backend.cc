// The vector "elf32-sparc".
#include "orx/elf/backend.h"

#include "orx/core/error.h"
#include "orx/core/operations.h"
#include "orx/elf/copy/private_data.h"
#include "orx/elf/sparc/relocations.h"
#include "orx/elf/vectors.h"

#include <algorithm>

namespace {

/// A machine that runs 32-bit programs with the V9 instructions, and how the header of its files says so.
struct v8plus_machine {
  unsigned long machine;
  uint32_t own_flag;
  uint32_t all_flags;
};

/// The most capable first.
constexpr v8plus_machine v8plus_machines[] = {
    {orx_mach_sparc_v8plusb, EF_SPARC_SUN_US3, EF_SPARC_32PLUS | EF_SPARC_SUN_US1 | EF_SPARC_SUN_US3},
    {orx_mach_sparc_v8plusa, EF_SPARC_SUN_US1, EF_SPARC_32PLUS | EF_SPARC_SUN_US1},
    {orx_mach_sparc_v8plus, EF_SPARC_32PLUS, EF_SPARC_32PLUS},
};

bool is_64_bit(unsigned long machine) { return machine >= orx_mach_sparc_v9 && machine != orx_mach_sparc_v8plusb; }

/// A form of the process-information note, known by its size.
struct psinfo_layout {
  static constexpr size_t program_size = 16, command_size = 80;

  size_t size;
  size_t program_offset; ///< The command line follows the program's name.
};

constexpr psinfo_layout psinfo_layouts[] = {{260, 84}, {336, 88}};

bool merge_machine(const orx &input, orx &output) {
  if (is_64_bit(input.mach())) {
    orx_error_handler("%B: compiled for a 64 bit system and target is 32 bit", input);
    return false;
  }
  if (input.flags.none(DYNAMIC) && output.mach() < input.mach())
    orx_set_arch_mach(output, orx_arch_sparc, input.mach());
  return true;
}

bool merge_data_byte_order(const orx &input, const orx &output) {
  const bool is_little = (elf_elfheader(input).e_flags & EF_SPARC_LEDATA) != 0;
  const std::optional<bool> previous = std::exchange(elf_output(output).little_endian_data, is_little);
  if (previous.value_or(is_little) == is_little) return true;
  orx_error_handler("%B: linking little endian files with big endian files", input);
  return false;
}

bool merge_attributes(const orx &input, const orx &output) {
  const elf_object_attributes &from = elf_tdata(input).attributes;
  elf_object_attributes &to = elf_tdata(output).attributes;
  if (!std::exchange(elf_output(output).has_merged_input, true)) {
    to.copy_from(from);
    return true;
  }
  for (const uint32_t tag : {Tag_GNU_Sparc_HWCAPS, Tag_GNU_Sparc_HWCAPS2})
    to.add_int(tag, to.get(tag).i | from.get(tag).i);
  return orx_elf_merge_object_attributes(input, output);
}

class sparc_elf_backend final : public elf_backend_data {
public:
  constexpr sparc_elf_backend()
      : elf_backend_data("elf32-sparc", ORX_ENDIAN_BIG, {.maxpagesize = 0x10000, .commonpagesize = 0x2000},
                         {.arch = orx_arch_sparc,
                          .elf_machine_code = EM_SPARC,
                          .elf_machine_alt1 = EM_SPARC32PLUS,
                          .minpagesize = 0x2000}) {}

  bool elf_backend_object_p(orx &file) const override;
  bool elf_backend_final_write_processing(orx &file) const override;
  void elf_backend_grok_psinfo(orx &file, const elf_internal_note &note) const override;
  bool merge_private_orx_data(orx &input, orx &output) const override;

  const reloc_howto_type *elf_info_to_howto(uint32_t r_type) const override {
    return orx_sparc_elf_info_to_howto_ptr(r_type);
  }
  bool owns_howto(const reloc_howto_type &howto) const override {
    return orx_sparc_elf_find_howto(howto.type) == &howto;
  }
  const reloc_howto_type *reloc_type_lookup(const orx &, orx_reloc_code_real_type code) const override {
    return orx_sparc_elf_reloc_type_lookup(code);
  }
  const reloc_howto_type *reloc_name_lookup(std::string_view relocation) const override {
    return orx_sparc_elf_reloc_name_lookup(relocation);
  }
  /// The loader patches the PLT entry itself, so that is where its relocation points.
  std::optional<orx_vma> plt_sym_val(const arelent &relocation) const override { return relocation.address; }
};

bool sparc_elf_backend::elf_backend_object_p(orx &file) const {
  const elf_internal_ehdr &header = elf_elfheader(file);
  if (header.e_machine != EM_SPARC32PLUS)
    return orx_default_set_arch_mach(file, arch,
                                     header.e_flags & EF_SPARC_LEDATA ? orx_mach_sparc_sparclite_le : orx_mach_sparc);
  for (const v8plus_machine &each : v8plus_machines)
    if (header.e_flags & each.own_flag) return orx_default_set_arch_mach(file, arch, each.machine);
  return false;
}

bool sparc_elf_backend::elf_backend_final_write_processing(orx &file) const {
  if (file.arch() != arch || is_64_bit(file.mach())) {
    orx_error_handler("%B: machine `%s' cannot be represented in %s", file, file.printable_name(), name);
    return orx_fail(orx_error_bad_value);
  }
  elf_internal_ehdr &header = elf_elfheader(file);
  if (file.mach() == orx_mach_sparc_sparclite_le) header.e_flags |= EF_SPARC_LEDATA;
  const auto *v8plus = std::ranges::find(v8plus_machines, file.mach(), &v8plus_machine::machine);
  if (v8plus != std::end(v8plus_machines)) {
    header.e_machine = EM_SPARC32PLUS;
    header.e_flags = (header.e_flags & ~EF_SPARC_32PLUS_MASK) | v8plus->all_flags;
  }
  return true;
}

void sparc_elf_backend::elf_backend_grok_psinfo(orx &file, const elf_internal_note &note) const {
  const auto *layout = std::ranges::find(psinfo_layouts, note.descriptor.size(), &psinfo_layout::size);
  if (layout == std::end(psinfo_layouts)) return;
  byte_reader in(note.descriptor.subspan(layout->program_offset));
  elf_core_data &core = elf_tdata(file).core;
  core.program = string_at(in.bytes(psinfo_layout::program_size), 0);
  core.command = string_at(in.bytes(psinfo_layout::command_size), 0);
}

bool sparc_elf_backend::merge_private_orx_data(orx &input, orx &output) const {
  if (!orx_is_elf(input)) return true;
  const bool machine_fits = merge_machine(input, output);
  if (!merge_data_byte_order(input, output) || !machine_fits || !merge_attributes(input, output))
    return orx_fail(orx_error_bad_value);
  return true;
}

constexpr sparc_elf_backend sparc_backend;

} // namespace

const orx_target &sparc_elf32_vec() { return sparc_backend; }
