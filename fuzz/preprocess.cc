// Any text as the main file of the preprocessor, read to its end in each of its modes: ISO C and C++, traditional,
// already preprocessed, directives only and assembler. The file may include itself and the headers beside it.
#include "in_process.h"
#include "preproc/charset.h"
#include "preproc/files.h"
#include "preproc/lexer.h"
#include "preproc/macro_expansion.h"
#include "preproc/reader.h"
#include "preproc/traditional.h"

namespace {

struct mode {
  c_lang lang;
  void (*configure)(cpp_options &);
};

constexpr mode modes[] = {
    {CLK_OSTRELC99, [](cpp_options &o) { o.cpp_pedantic = true; }},
    {CLK_CXX11, [](cpp_options &o) { o.discard_comments = false; }},
    {CLK_OSTRELC89, [](cpp_options &o) { o.traditional = true; }},
    {CLK_OSTRELC99, [](cpp_options &o) { o.preprocessed = true; }},
    {CLK_OSTRELC99, [](cpp_options &o) { o.directives_only = true; }},
    {CLK_ASM, [](cpp_options &o) { o.track_macro_expansion = 0; }},
};

// Each call makes and destroys its own reader and line maps, so macros and once-only marks from
// one mode never reach the next.
void preprocess(const mode &m, const std::string &path) {
  line_maps maps;
  cpp_reader *reader = cpp_create_reader(m.lang, nullptr, &maps);
  // Diagnostics are dropped here, yet reported back as issued.
  reader->cb.error = [](cpp_reader *, cpp_message_level, cpp_warning_option, source_location, unsigned,
                        std::string_view, std::span<const format_argument>) { return true; };
  // Runs over the defaults that m.lang gave the reader, and before cpp_post_options settles the
  // options that depend on one another.
  m.configure(reader->opts);
  reader->opts.deps.style = DEPS_USER;
  reader->opts.deps.missing_files = true;
  cpp_post_options(reader);
  cpp_init_iconv(reader);
  cpp_dir here;
  const std::string folder = scratch() / "";
  here.name = folder;
  // One folder heads both chains, so quoted and angled includes search the same place; here and
  // folder stay alive until after cpp_destroy.
  cpp_set_include_chains(reader, &here, &here, false);
  cpp_init_builtins(reader, true);
  if (cpp_read_main_file(reader, path)) {
    if (reader->opts.traditional) {
      while (_cpp_read_logical_line_trad(reader)) {
      }
    } else {
      while (cpp_get_token(reader)->type != CPP_EOF) {
      }
    }
  }
  // Reached even when the main file could not be read, so the reader is still finished and
  // destroyed.
  output_stream deps;
  cpp_finish(reader, &deps);
  cpp_destroy(reader);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  (void)input_file("guarded.h", "#ifndef GUARDED\n#define GUARDED\n#define TWICE(x) x x\n#endif\n");
  (void)input_file("once.h", "#pragma once\nint once;\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = input_file("input.c", as_text(data, size));
  for (const mode &m : modes) preprocess(m, path);
  return 0;
}
