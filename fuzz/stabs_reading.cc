// The debugger's stabs reader on damaged tables: the input is a program whose stabs are the input's, read with
// `file`, every table expanded and every symbol's type walked; then the file is discarded, so that each input starts
// afresh. Inputs that start with "S" become the symbol table and strings of an a.out file made around them, so that
// the fuzzer reaches the entries and their texts without having to find the file's header first; others are taken
// as whole files (an ELF file with `.stab` sections, an a.out file).
#include "in_process.h"
#include "in_process_debugger.h"
#include "libquarn/bytes.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/initialisers.h"
#include "vesk/support/errors.h"
#include "vesk/symbols/program_space.h"

#include <string>

namespace {

using namespace vesk;

void run(const std::string &line) {
  (void)catch_exception(RETURN_MASK_ALL, [&] { execute_command(line.c_str(), 0); });
}

void put32(std::string &out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(value >> shift));
}

/// An OMAGIC SPARC a.out file of one text word, whose symbols and strings are the input's: its first byte after
/// the "S" counts the twelve-byte entries, the rest are the strings.
std::string aout_around(std::string_view input) {
  const size_t entries = input.empty() ? 0 : std::min<size_t>(uint8_t(input[0]), (input.size() - 1) / 12);
  const std::string_view symbols = input.substr(input.empty() ? 0 : 1, entries * 12);
  const std::string_view strings = input.substr(std::min(input.size(), 1 + entries * 12));
  std::string file;
  file.push_back(0);
  file.push_back(3); // SPARC
  file.push_back(char(0407 >> 8));
  file.push_back(char(0407 & 0xff));
  for (uint32_t field : {8u, 0u, 0u, uint32_t(symbols.size()), 0u, 0u, 0u}) put32(file, field);
  put32(file, 0x81c3e008); // retl
  put32(file, 0x01000000); // nop
  file += symbols;
  put32(file, uint32_t(strings.size() + 4));
  file += strings;
  return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  start_debugger(bare_metal_configuration);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string_view input = as_text(data, size);
  const std::string bytes = input.starts_with('S') ? aout_around(input.substr(1)) : std::string(input);
  const std::string file = input_file("program", bytes);
  run("set complaints 1000");
  run("file " + file);
  run("maintenance expand-symtabs");
  run("info functions .");
  run("info types .");
  run("info variables .");
  run("maintenance print symbols /dev/null");
  run("file");
  return 0;
}
