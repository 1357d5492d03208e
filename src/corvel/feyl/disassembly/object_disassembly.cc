// Chooses the instruction printer, the sections and the relocations for the disassembly of one object.
#include "corvel/common/messages.h"
#include "corvel/feyl/disassembly/section_disassembly.h"
#include "corvel/feyl/displays.h"
#include "orx/core/operations.h"

namespace corvel {
namespace {

void override_machine(orx &file, std::string_view machine) {
  const orx_arch_info *const chosen = orx_scan_arch(machine);
  if (!chosen) fatal("can't use supplied machine %s", machine);
  file.arch_info = chosen;
}

std::optional<byte_order> code_byte_order(const dumped_object &object) {
  const orx_endian asked = object.options.endian;
  const orx_endian endian = asked != ORX_ENDIAN_UNKNOWN ? asked : object.file.xvec->byteorder;
  if (endian == ORX_ENDIAN_UNKNOWN) return std::nullopt;
  return to_byte_order(endian);
}

/// A failure to read them is fatal.
std::vector<arelent> sorted_by_address(const orx &file, const auto &relocations) {
  if (!relocations) orx_fatal(file.filename);
  std::vector<arelent> sorted(relocations->begin(), relocations->end());
  std::ranges::stable_sort(sorted, {}, &arelent::address);
  return sorted;
}

bool is_shown(dumped_object &object, const asection &section) {
  if (!object.options.only_list.empty()) return object.run.filter.process_section_p(section);
  return object.options.disassemble_all || section.flags.all(SEC_CODE | SEC_HAS_CONTENTS);
}

void disassemble_section(disassembly_setting &setting, asection &section, std::span<const arelent> dynamic) {
  dumped_object &object = setting.object;
  const offset_range range = object.selected_range(section);
  if (range.empty()) return;

  std::vector<arelent> own;
  relocation_queue relocations;
  if (object.options.dump_dynamic_reloc_info) {
    relocations = {dynamic, section.vma};
  } else if (object.options.dump_reloc_info && section.flags.any(SEC_RELOC)) {
    own = sorted_by_address(object.file, orx_canonicalize_reloc(section, object.syms));
    relocations = {own, 0};
  }

  const auto contents = section.flags.any(SEC_HAS_CONTENTS) ? object.read_contents(section) : byte_view();
  std::string instruction_text;
  if (contents) section_disassembly(setting, section, *contents, relocations, instruction_text).print(range);
}

} // namespace

void disassemble_data(dumped_object &object) {
  orx &file = object.file;
  if (object.options.machine) override_machine(file, *object.options.machine);
  const auto printer =
      disassembler(file.arch() == orx_arch_sparc ? dis_architecture::sparc : dis_architecture::unknown);
  if (!printer) {
    non_fatal("can't disassemble for architecture %s\n", orx_printable_arch_mach(file.arch(), 0));
    object.run.failed = true;
    return;
  }

  std::vector<arelent> dynamic;
  if (object.options.dump_dynamic_reloc_info)
    dynamic = sorted_by_address(file, orx_canonicalize_dynamic_reloc(file, object.dynsyms));

  disassembly_setting setting{object, printer, code_byte_order(object),
                              label_table(object.syms.empty() ? object.dynsyms : object.syms, object.synthsyms),
                              source_lines(object)};
  for (asection &section : file.sections)
    if (is_shown(object, section)) disassemble_section(setting, section, dynamic);
}

} // namespace corvel
