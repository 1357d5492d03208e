// For the transcripts, since no object format here carries IEEE-695 records: the debugging information of an object,
// written as those records and read back.
//
//   ieee-round-trip [-e] [-w RECORDS] OBJECT   OBJECT's information, through records laid over its sections
//   ieee-round-trip [-e] -r RECORDS OBJECT     the records in the file RECORDS, read as if OBJECT held them
//
// What is read back is printed as declarations, or with -e as tags; -w keeps the records.
#include "corvel/debuginfo/ieee/reader.h"
#include "corvel/debuginfo/ieee/writer.h"
#include "corvel/debuginfo/printers/printers.h"
#include "corvel/debuginfo/reading.h"
#include "libquarn/configuration.h"
#include "libquarn/output_stream.h"
#include "libquarn/program.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/targets/targets.h"

#include <fstream>
#include <iterator>

namespace {

using namespace corvel;

struct request {
  bool tags = false;
  std::string keep, records, object;
};

[[noreturn]] void fail(std::string_view text) {
  standard_error().print("ieee-round-trip: %s\n", text);
  xexit(1);
}

request parse(int argc, char **argv) {
  request wanted;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-e")
      wanted.tags = true;
    else if ((argument == "-w" || argument == "-r") && i + 1 < argc)
      (argument == "-w" ? wanted.keep : wanted.records) = argv[++i];
    else if (wanted.object.empty() && !argument.starts_with('-'))
      wanted.object = argument;
    else
      fail("usage: ieee-round-trip [-e] [-w RECORDS | -r RECORDS] OBJECT");
  }
  if (wanted.object.empty()) fail("no object");
  return wanted;
}

std::string print(const request &wanted, debug_handle &model, orx &file, std::span<asymbol *const> symbols) {
  output_stream out;
  const bool ok =
      wanted.tags ? print_debugging_tags(out, model, file, symbols, auto_demangling) : print_debugging_info(out, model);
  if (!ok) fail("printing failed");
  return std::string(out.buffer());
}

byte_vector records_of(debug_handle &model, const orx &file) {
  auto records = write_ieee_debugging_info(model, file);
  if (!records) fail("writing the records failed");
  return std::move(*records);
}

void read_records(debug_handle &model, const orx &file, byte_view records) {
  if (!parse_ieee(model, file, records)) fail("reading the records failed");
}

int round_trip(const request &wanted) {
  orx_library library = orx_init(rtems_configuration);
  const std::unique_ptr<orx> file = orx_openr(library, wanted.object);
  if (!file || !orx_check_format(*file, orx_object)) fail(format("%s: %s", wanted.object, orx_errmsg()));
  const orx_symbol_table symbols = orx_canonicalize_symtab(*file).value_or(orx_symbol_table());

  debug_handle first;
  if (!wanted.records.empty()) {
    std::ifstream in(wanted.records, std::ios::binary);
    if (!in) fail(format("%s: cannot be read", wanted.records));
    const byte_vector records{std::istreambuf_iterator<char>(in), {}};
    read_records(first, *file, records);
  } else {
    debug_handle original;
    if (read_debugging_info(original, *file, symbols, false) != debug_read_result::complete) fail("nothing to write");
    const byte_vector records = records_of(original, *file);
    if (!wanted.keep.empty())
      std::ofstream(wanted.keep, std::ios::binary)
          .write(reinterpret_cast<const char *>(records.data()), std::streamsize(records.size()));
    read_records(first, *file, records);
  }
  standard_output().write(print(wanted, first, *file, symbols));
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  start_program("ieee-round-trip");
  finish_program(run_to_exit([&] { return round_trip(parse(argc, argv)); }));
}
