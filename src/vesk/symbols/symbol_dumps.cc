#include "vesk/symbols/symbol_dumps.h"

#include "libquarn/response_file.h"
#include "orx/core/handle.h"
#include "vesk/commands/command.h"
#include "vesk/support/errors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/numbers.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/minimal_symbols.h"
#include "vesk/symbols/objfile.h"
#include "vesk/symbols/program_space.h"

#include <readline/tilde.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace vesk {
namespace {

std::string tilde_expanded(const std::string &name) {
  std::unique_ptr<char, decltype(&std::free)> expanded(tilde_expand(name.c_str()), &std::free);
  return expanded ? std::string(expanded.get()) : name;
}

void dump_msymbols(objfile &record, ui_file &out) {
  fprintf_filtered(out, "\nObject file %s:\n\n", objfile_name(record));
  if (record.minimal_symbol_count == 0) {
    fprintf_filtered(out, "No minimal symbols found.\n");
    return;
  }
  int index = 0;
  for (const minimal_symbol &symbol : objfile_msymbols(record)) {
    quit_if_interrupted();
    std::string line = ::format("[%2d] %c ", index, msymbol_type_letter(symbol.type));
    line += paddress(get_objfile_arch(record), symbol.address());
    line += ::format(" %s", symbol.linkage_name());
    if (symbol.ginfo.section >= 0) {
      const size_t section = size_t(symbol.ginfo.section);
      if (section < record.sections.size() && record.sections[section].the_orx_section)
        line += ::format(" section %s", record.sections[section].the_orx_section->name);
      else
        line += ::format(" spurious section %ld", long(symbol.ginfo.section));
    }
    if (!symbol.ginfo.demangled_name.empty()) line += ::format("  %s", symbol.ginfo.demangled_name);
    if (symbol.filename) line += ::format("  %s", symbol.filename);
    line += "\n";
    fputs_filtered(line, out);
    ++index;
  }
  if (record.minimal_symbol_count != index)
    warning("internal error:  minimal symbol count %d != %d", record.minimal_symbol_count, index);
  fprintf_filtered(out, "\n");
}

void maintenance_print_msymbols(command_args args, int) {
  hooks().dont_repeat();
  if (!args) error("print-msymbols takes an output file name and optional symbol file name");
  const std::vector<std::string> words = buildargv(args);
  if (words.empty()) error("print-msymbols takes an output file name and optional symbol file name");
  const std::string filename = tilde_expanded(words[0]);
  std::optional<struct stat> wanted;
  if (words.size() > 1) {
    struct stat st{};
    const std::string real = tilde_expanded(words[1]);
    if (::stat(real.c_str(), &st) != 0) perror_with_name(real);
    wanted = st;
  }
  std::unique_ptr<ui_file> out = vesk_fopen(filename, "w");
  if (!out) perror_with_name(filename);
  for (const auto &space : program_spaces())
    for (const auto &record : space->objfiles) {
      if (wanted) {
        struct stat st{};
        if (::stat(objfile_name(*record).data(), &st) != 0 || st.st_dev != wanted->st_dev ||
            st.st_ino != wanted->st_ino)
          continue;
      }
      dump_msymbols(*record, *out);
    }
  fprintf_filtered(*out, "\n\n");
}

} // namespace

void _initialize_symmisc() {
  add_cmd("msymbols", class_maintenance, maintenance_print_msymbols,
          "Print dump of current minimal symbol definitions.\nEntries in the minimal symbol table are dumped to file "
          "OUTFILE.\nIf a SOURCE file is specified, dump only that file's minimal symbols.",
          tables().maintenanceprintlist);
}

} // namespace vesk
