// Preprocesses a C file into tokens and prints how many there were: what the benchmark of the preprocessor times.
//
//   preprocess-file FILE
#include "libquarn/output_stream.h"
#include "preproc/charset.h"
#include "preproc/macro_expansion.h"
#include "preproc/reader.h"

#include <cstdio>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fputs("usage: preprocess-file FILE\n", stderr);
    return 2;
  }
  line_maps maps;
  cpp_reader *reader = cpp_create_reader(CLK_OSTRELC99, nullptr, &maps);
  int errors = 0;
  // Captures `errors` by reference, so what later calls on the reader report decides the exit
  // status.
  reader->cb.error = [&errors](cpp_reader *, cpp_message_level level, cpp_warning_option, source_location, unsigned,
                               std::string_view format, std::span<const format_argument> arguments) {
    // Notes are excluded by name, since the comparison alone could let them through; warnings are
    // neither printed nor counted.
    if (level >= CPP_DL_ERROR && level != CPP_DL_NOTE) {
      std::string text;
      vformat_to(text, format, arguments);
      standard_error().print("preprocess-file: %s\n", text);
      ++errors;
    }
    return true;
  };
  cpp_post_options(reader);
  cpp_init_iconv(reader);
  cpp_set_include_chains(reader, nullptr, nullptr, false);
  cpp_init_builtins(reader, true);
  uint64_t tokens = 0;
  // If this returns false the loop is skipped, and a count of 0 is still printed.
  if (cpp_read_main_file(reader, argv[1])) {
    // Padding only carries spacing around macro expansions, so it is fetched but not counted; the
    // end-of-file token stops the loop uncounted.
    for (const cpp_token *token = cpp_get_token(reader); token->type != CPP_EOF; token = cpp_get_token(reader))
      tokens += token->type != CPP_PADDING;
  }
  cpp_finish(reader, nullptr);
  standard_output().print("%u tokens\n", tokens);
  standard_output().flush();
  return errors ? 1 : 0;
}
