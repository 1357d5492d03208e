#include "float_branches.h"

#include "assembly_lines.h"
#include "opcodes/opcode_table.h"

#include <algorithm>

namespace standin {
namespace {

/// Whether the assembler's first row for the mnemonic, without its ",a" or prediction, has `flag`, as it checks.
bool has_flag(const line &l, sparc_opcode_flags flag) {
  if (l.kind != line_kind::instruction) return false;
  const std::string_view mnemonic = l.word.substr(0, l.word.find(','));
  const std::span<const sparc_opcode> rows = sparc_opcode_lookup(mnemonic);
  return !rows.empty() && rows.front().flags.any(flag);
}

} // namespace

std::string separate_float_branches(std::string_view assembly) {
  std::string separated;
  separated.reserve(assembly.size());
  const line *last_instruction = nullptr;
  for (const line &here : lines_of(assembly)) {
    if (here.kind == line_kind::instruction) {
      if (!here.own && last_instruction && has_flag(here, SPARC_F_FLOAT_BRANCH) &&
          has_flag(*last_instruction, SPARC_F_FLOAT))
        separated.append("\tnop\n");
      last_instruction = &here;
    }
    separated.append(here.text);
  }
  return separated;
}

} // namespace standin
