#include "ld/emulation/emulation.h"

#include "ld/emulation/sparc_elf.h"
#include "ld/linker.h"
#include "libquarn/number_parsing.h"
#include "orx/link/generic/excluded_sections.h"

namespace ld {

std::string ld_emulation::choose_target() const {
  const char *from_environment = std::getenv("DAVEZUZOZUZA");
  return std::string(from_environment ? from_environment : target_name());
}

void ld_emulation::syslib(std::string_view) { link_.report.info_msg("%S SYSLIB ignored\n", link_.scanner.position()); }

void ld_emulation::hll(std::string_view) { link_.report.info_msg("%S HLL ignored\n", link_.scanner.position()); }

/// The entry symbol is wanted, so an archive member that defines it is linked.
void ld_emulation::after_parse() {
  const settings &options = link_.options;
  if (!options.entry_symbol || !(link_.link_info.executable || options.entry_from_cmdline)) return;
  const std::string &entry = *options.entry_symbol;
  const bool is_address = options.entry_from_cmdline && scan_unsigned(entry).length == entry.size();
  if (!is_address) link_.inputs.ldlang_add_undef(entry, options.entry_from_cmdline);
}

void ld_emulation::set_output_arch() {
  const std::string_view target = link_.output_orx().xvec->name;
  orx_emul_set_maxpagesize(link_.library, target, link_.options.config.maxpagesize);
  orx_emul_set_commonpagesize(link_.library, target, link_.options.config.commonpagesize);
}

void ld_emulation::before_allocation() {
  if (!link_.link_info.relocatable) link_.sizer.strip_excluded_output_sections();
}

void ld_emulation::after_allocation() { link_.sizer.lang_relax_sections(false); }

void ld_emulation::finish() {
  if (!link_.link_info.relocatable) orx_fix_excluded_sec_syms(link_.link_info);
}

std::vector<std::unique_ptr<ld_emulation>> ld_emulations(linker &link) {
  std::vector<std::unique_ptr<ld_emulation>> emulations;
  emulations.push_back(std::make_unique<sparc_elf_emulation>(link));
  return emulations;
}

std::unique_ptr<ld_emulation> ldemul_choose_mode(linker &link, std::string_view name) {
  constexpr std::string_view old_prefix = "nld";
  if (name.starts_with(old_prefix)) name.remove_prefix(old_prefix.size());
  for (auto &emulation : ld_emulations(link))
    if (emulation->emulation_name() == name) return std::move(emulation);
  link.report.fatal("%P: unrecognised emulation mode: %s\nSupported emulations: %s%F\n", name,
                    ldemul_list_emulations(link));
}

std::string ldemul_list_emulations(linker &link) {
  std::string names;
  for (const auto &emulation : ld_emulations(link))
    format_to(names, "%s%s", names.empty() ? "" : " ", emulation->emulation_name());
  return names;
}

void ldemul_list_emulation_options(linker &link, output_stream &out) {
  std::string help;
  for (const auto &emulation : ld_emulations(link))
    if (const std::string_view list = emulation->list_options(); !list.empty())
      format_to(help, "%s: \n%s", emulation->emulation_name(), list);
  out.write(help.empty() ? "  no emulation specific options.\n" : help);
}

} // namespace ld
