/*
 * Follows `#include`, `#include_next` and `#import` from the search for a file to the text that is
 * read, using small trees of real files in a session's directory. What was found shows in the
 * token spellings, the order of entering and leaving files in `file_changes`, and failures in the
 * messages. The same setup covers what is derived from included files: dependency rules, guard
 * hints, saved file entries and precompiled headers. Directories, options and callbacks are put in
 * place before the text is started, and what is gathered from inclusions is checked after the
 * tokens have been read.
 */
#include "session.h"

#include "libquarn/output_stream.h"
#include "preproc/files.h"

#include <fcntl.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

using preproc_test::session;
using strings = std::vector<std::string>;

TEST(include_search, guarded_header_is_read_once) {
  session s;
  s.write("a.h", "#ifndef A_H\n#define A_H\nint a;\n#endif\n");
  ASSERT_TRUE(s.start_text("#include \"a.h\"\n#include \"a.h\"\nend\n"));
  EXPECT_EQ(s.spellings(), "int a ; end");
  // The second `#include` leaves no entry: `a.h` is entered once, and the reader stays in `main.c`
  // until the end.
  EXPECT_EQ(s.file_changes, (strings{"enter main.c:1", "enter a.h:1", "leave main.c:2", "end"}));
  EXPECT_TRUE(cpp_included(s.reader, "a.h"));
  EXPECT_FALSE(cpp_included(s.reader, "b.h"));
  EXPECT_TRUE(s.diagnostics.empty());
}

TEST(include_search, a_file_that_includes_itself_reads_its_own_text_both_times) {
  session s;
  // The inner reading must not free the text that the outer one is still lexing (the sanitizers see it if it does).
  s.write("a.h", "#ifndef A_H\n#define A_H\nint a;\n#endif\n");
  // `#include __FILE__` names the file being read, and AGAIN ends the recursion after one level.
  // The inner reading skips `a.h` by its guard and gives one `end`, the outer one gives the other.
  const std::string self =
      s.write("self.c", "#include \"a.h\"\n#ifndef AGAIN\n#define AGAIN\n#include __FILE__\n#endif\nend\n");
  ASSERT_TRUE(s.start(self, true));
  EXPECT_EQ(s.spellings(), "int a ; end end");
  EXPECT_TRUE(s.diagnostics.empty());
}

TEST(include_search, once_only_file_and_import_of_an_identical_copy) {
  session s;
  const std::string a = s.write("a.h", "x\n"), b = s.write("b.h", "x\n");
  // Two writes can carry different times. With equal times, and equal size and text, nothing but
  // the path tells the copies apart, and the import of `b.h` is then skipped as a repeat.
  const utimbuf same{1000000, 1000000};
  ASSERT_EQ(::utime(a.c_str(), &same), 0);
  ASSERT_EQ(::utime(b.c_str(), &same), 0);
  s.write("o.h", "#pragma once\no\n");
  ASSERT_TRUE(s.start_text("#import \"a.h\"\n#import \"b.h\"\n#import \"a.h\"\n#include \"o.h\"\n#include \"o.h\"\n"));
  EXPECT_EQ(s.spellings(), "x o");
  // One message for each `#import` line, including the two that read nothing.
  EXPECT_EQ(s.messages(), strings(3, "#import is a deprecated PELK extension"));
}

TEST(include_search, include_next_continues_after_the_including_directory) {
  session s;
  // The search resumes after `one`, the directory in which this file was found, so it reaches
  // `two/x.h` and neither finds itself again nor gets as far as `three`. Its own text follows the
  // nested inclusion, hence "two one".
  s.write("one/x.h", "#include_next <x.h>\none\n");
  s.write("two/x.h", "two\n");
  s.write("three/x.h", "three\n");
  s.add_bracket_dir(s.directory / "one");
  s.add_bracket_dir(s.directory / "two");
  s.add_bracket_dir(s.directory / "three");
  ASSERT_TRUE(s.start_text("#include <x.h>\n"));
  EXPECT_EQ(s.spellings(), "two one");
}

TEST(include_search, include_next_from_a_file_named_absolutely_searches_as_include) {
  session s;
  // A file named by an absolute path was not found through a directory of the chain, so there is
  // no place to continue from. The search runs as for a plain `#include` and finds `z.h` beside
  // this file, without a message.
  const std::string y = s.write("abs/y.h", "#include_next \"z.h\"\n");
  s.write("abs/z.h", "zed\n");
  ASSERT_TRUE(s.start_text("#include \"" + y + "\"\n"));
  EXPECT_EQ(s.spellings(), "zed");
  EXPECT_TRUE(s.diagnostics.empty());
}

TEST(include_search, include_next_in_the_main_file) {
  session s;
  s.write("z.h", "zed\n");
  ASSERT_TRUE(s.start_text("#include_next \"z.h\"\n"));
  EXPECT_EQ(s.spellings(), "zed");
  EXPECT_EQ(s.messages(), strings{"#include_next in primary source file"});
}

TEST(include_search, a_directory_of_the_wanted_name_is_passed_over) {
  session s;
  // Writing a file below `one/x.h` makes `x.h` a directory, which opens by name but cannot be the
  // header.
  s.write("one/x.h/inner", "");
  s.write("two/x.h", "found\n");
  s.add_bracket_dir(s.directory / "one");
  s.add_bracket_dir(s.directory / "two");
  ASSERT_TRUE(s.start_text("#include <x.h>\n"));
  EXPECT_EQ(s.spellings(), "found");
}

TEST(include_search, missing_header_is_fatal_without_dependency_output) {
  session s;
  s.add_bracket_dir(s.folder());
  ASSERT_TRUE(s.start_text("#include <nope.h>\nafter\n"));
  (void)s.tokens();
  // An assertion and not an expectation, since the lines below index the first diagnostic.
  ASSERT_EQ(s.diagnostics.size(), 1U);
  EXPECT_EQ(s.diagnostics[0].level, CPP_DL_FATAL);
  EXPECT_EQ(s.diagnostics[0].text, "nope.h: No such file or directory");
  EXPECT_EQ(s.diagnostics[0].file, "main.c");
  EXPECT_EQ(s.diagnostics[0].line, 1);
}

// Finishes the reader and returns the dependency rule that it writes. Callers read the tokens
// first, because headers become known as they are included.
std::string dependencies_of(session &s) {
  output_stream out;
  cpp_finish(s.reader, &out);
  return out.buffer();
}

TEST(include_search, missing_header_becomes_a_dependency) {
  session s;
  s.options().deps.style = DEPS_SYSTEM;
  s.options().deps.missing_files = true;
  // Strips the session's directory from the names, so that the expected rule does not depend on
  // where that directory is.
  deps_add_vpath(*cpp_get_deps(s.reader), s.folder());
  s.add_bracket_dir(s.folder());
  ASSERT_TRUE(s.start_text("#include <nope.h>\n"));
  (void)s.tokens();
  EXPECT_TRUE(s.diagnostics.empty());
  EXPECT_EQ(dependencies_of(s), "main.o: main.c nope.h\n");
}

TEST(include_search, missing_header_with_preprocessor_output_is_still_reported) {
  session s;
  s.options().deps.style = DEPS_SYSTEM;
  s.options().deps.missing_files = true;
  // With this option set the missing header is an error again, although `missing_files` is on as
  // in the test above.
  s.options().deps.need_preprocessor_output = true;
  ASSERT_TRUE(s.start_text("#include \"nope.h\"\n"));
  (void)s.tokens();
  EXPECT_EQ(s.messages(), strings{"nope.h: No such file or directory"});
}

TEST(include_search, dependency_output_by_style) {
  // DEPS_USER leaves out `sys/s.h`, which comes from a system directory; DEPS_SYSTEM lists it.
  // Phony targets add an empty rule for each header but none for the main file. `a.h` is included
  // twice and still listed once.
  for (const auto &[style, phony, wanted] : {std::tuple{DEPS_USER, false, "main.o: main.c a.h\n"},
                                             {DEPS_SYSTEM, false, "main.o: main.c a.h sys/s.h\n"},
                                             {DEPS_SYSTEM, true, "main.o: main.c a.h sys/s.h\n\na.h:\n\nsys/s.h:\n"}}) {
    session s;
    s.options().deps.style = style;
    s.options().deps.phony_targets = phony;
    deps_add_vpath(*cpp_get_deps(s.reader), s.folder());
    s.write("a.h", "#include <s.h>\n");
    s.write("sys/s.h", "s\n");
    s.add_bracket_dir(s.directory / "sys", 1);
    ASSERT_TRUE(s.start_text("#include \"a.h\"\n#include \"a.h\"\n"));
    (void)s.tokens();
    EXPECT_EQ(dependencies_of(s), wanted);
  }
}

TEST(include_search, missing_default_preinclude_is_no_error) {
  session s;
  s.add_bracket_dir(s.folder());
  ASSERT_TRUE(s.start_text("main\n"));
  // Returns false for the missing file and reports nothing, and the main file is read as usual.
  EXPECT_FALSE(cpp_push_default_include(s.reader, "nothere.h"));
  EXPECT_EQ(s.spellings(), "main");
  EXPECT_TRUE(s.diagnostics.empty());
}

TEST(include_search, bracket_chain_outside_the_quote_chain_searches_the_quote_chain) {
  session s;
  s.write("q/x.h", "quoted\n");
  const std::string q = s.directory / "q", other = s.directory / "other";
  // Neither directory is linked to the other, so the bracket chain does not lie within the quote
  // chain.
  cpp_dir quote_dir, stray_dir;
  quote_dir.name = q;
  stray_dir.name = other;
  // The chains are passed by hand here, so the steps before reading the main file are written out
  // too: options first, then character conversion, then the chains.
  cpp_post_options(s.reader);
  cpp_init_iconv(s.reader);
  cpp_set_include_chains(s.reader, &quote_dir, &stray_dir, false);
  EXPECT_EQ(s.reader->bracket_include, &quote_dir);
  ASSERT_TRUE(cpp_read_main_file(s.reader, s.write("main.c", "#include <x.h>\n")));
  EXPECT_EQ(s.spellings(), "quoted");
}

TEST(include_search, file_name_maps) {
  session s;
  s.options().remap = true;
  // Each line maps a name to its replacement; leading blanks and words after the second are
  // ignored. `x.h` thus opens `real.h` in the same directory.
  s.write("inc/header.pelk", "  x.h real.h trailing words\nsub/y.h /nowhere/y.h\n");
  s.write("inc/real.h", "real\n");
  // A name with a directory part is also looked up in the map of that subdirectory: for `sub/z.h`
  // this file turns `z.h` into `zz.h`.
  s.write("inc/sub/header.pelk", "z.h zz.h\n");
  s.write("inc/sub/zz.h", "zz\n");
  s.add_bracket_dir(s.directory / "inc");
  ASSERT_TRUE(s.start_text("#include <x.h>\n#include <sub/z.h>\n"));
  EXPECT_EQ(s.spellings(), "real zz");
}

TEST(include_search, missing_main_file) {
  session s;
  EXPECT_FALSE(s.start(s.directory / "absent.c"));
  EXPECT_EQ(s.messages(), strings{s.directory / "absent.c: No such file or directory"});
}

TEST(include_search, failed_read_of_standard_input_names_it) {
  session s;
  const int saved = ::dup(0);
  // Reading from a descriptor opened for writing fails with EBADF, which gives the expected
  // message text.
  const int write_only = ::open("/dev/null", O_WRONLY);
  ASSERT_GE(write_only, 0);
  ::dup2(write_only, 0);
  // The result is kept and checked later, so that standard input is restored before any check can
  // fail. An empty name stands for standard input.
  const bool started = s.start("");
  ::dup2(saved, 0);
  ::close(saved);
  ::close(write_only);
  EXPECT_TRUE(started);
  EXPECT_EQ(s.messages(), strings{"<stdin>: Bad file descriptor"});
}

TEST(include_search, missing_include_guards_are_listed) {
  session s;
  s.options().print_include_names = true;
  // Included before `a.h` but expected after it, so the list does not follow the order of
  // inclusion. `g.h` has a guard and is left out.
  s.write("b.h", "b\n");
  s.write("a.h", "a\n");
  s.write("g.h", "#ifndef G\n#define G\n#endif\n");
  ASSERT_TRUE(s.start_text("#include \"b.h\"\n#include \"a.h\"\n#include \"g.h\"\n"));
  (void)s.tokens();
  captured_output captured(standard_error());
  cpp_finish(s.reader, nullptr);
  EXPECT_EQ(captured.take(), "Multiple include guards may be useful for:\n" + (s.directory / "a.h") + "\n" +
                                 (s.directory / "b.h") + "\n");
}

TEST(precompiled_header_entries, skip_what_the_header_brought_in) {
  std::string saved;
  std::string once_path;
  {
    // This session ends with the block, so the saved bytes are what carries knowledge over to the
    // second one.
    session s;
    once_path = s.write("o.h", "#pragma once\nonce\n");
    ASSERT_TRUE(s.start_text("#include \"o.h\"\n"));
    EXPECT_EQ(s.spellings(), "once");
    output_stream out;
    ASSERT_TRUE(_cpp_save_file_entries(s.reader, out));
    saved = out.buffer();
  }
  // The main file and the header, after the 16-byte head.
  ASSERT_EQ(saved.size(), 16U + 2 * 32U);

  session s;
  s.write("o.h", "#pragma once\nonce\n");
  byte_view in = as_byte_view(saved);
  ASSERT_TRUE(_cpp_read_file_entries(s.reader, in));
  // Reading advances the view past what it used, so nothing may remain after the two entries.
  EXPECT_TRUE(in.empty());
  ASSERT_TRUE(s.start_text("#include \"o.h\"\nafter\n", "other.c"));
  // The new `o.h` is another file with the same text; the restored entry makes it count as already
  // read, and its `once` does not appear.
  EXPECT_EQ(s.spellings(), "after");
}

TEST(precompiled_header_entries, damaged_counts_are_refused) {
  session s;
  std::string header(16, '\0');
  // 2^60 entries of 32 bytes are 2^65 bytes, which wraps to 0 in 64 bits. A size formed by plain
  // multiplication would therefore seem to fit into the 64 bytes that follow the head.
  const uint64_t count = uint64_t{1} << 60;
  std::memcpy(header.data(), &count, sizeof count);
  const std::string bytes = header + std::string(64, '\0');
  byte_view in = as_byte_view(bytes);
  EXPECT_FALSE(_cpp_read_file_entries(s.reader, in));
  // The length is given because the text holds a null character, at which a C string would end.
  // Two bytes are less than the 16-byte head.
  byte_view short_head = as_byte_view(std::string_view("\x01\x00", 2));
  EXPECT_FALSE(_cpp_read_file_entries(s.reader, short_head));
}

TEST(precompiled_headers, are_probed_and_read) {
  session s;
  s.write("p.h", "not read\n");
  s.write("p.h.pkh", "image");
  std::vector<std::string> probed, read;
  s.reader->cb.valid_pch = [&](cpp_reader *, std::string_view name, int) {
    probed.push_back(s.relative(name));
    return 1;
  };
  // The callback receives an open descriptor and closes it here. Since the image stands in for the
  // header, the text "not read" must not turn up among the tokens.
  s.reader->cb.read_pch = [&](cpp_reader *, std::string_view name, int fd, std::string_view original) {
    read.push_back(s.relative(name) + " " + s.relative(original));
    ::close(fd);
  };
  ASSERT_TRUE(s.start_text("#include \"p.h\"\nafter\n"));
  EXPECT_EQ(s.spellings(), "after");
  EXPECT_EQ(probed, strings{"p.h.pkh"});
  EXPECT_EQ(read, strings{"p.h.pkh p.h"});
}

TEST(precompiled_headers, any_result_but_zero_is_valid) {
  session s;
  s.write("p.h", "not read\n");
  s.write("p.h.pkh", "image");
  s.reader->cb.valid_pch = [](cpp_reader *, std::string_view, int) { return 2; };
  bool read = false;
  s.reader->cb.read_pch = [&](cpp_reader *, std::string_view, int fd, std::string_view) {
    read = true;
    ::close(fd);
  };
  ASSERT_TRUE(s.start_text("#include \"p.h\"\nafter\n"));
  EXPECT_EQ(s.spellings(), "after");
  EXPECT_TRUE(read);
}

TEST(precompiled_headers, invalid_ones_are_reported_when_the_header_is_missing) {
  session s;
  // Makes `p.h.pkh` a directory with one candidate in it, and there is no `p.h` to fall back on.
  s.write("p.h.pkh/one", "image");
  s.reader->cb.valid_pch = [](cpp_reader *, std::string_view, int) { return 0; };
  ASSERT_TRUE(s.start_text("#include \"p.h\"\n"));
  (void)s.tokens();
  EXPECT_EQ(s.messages(), (strings{"one or more PCH files were found, but they were invalid",
                                   "use -Winvalid-pch for more information", "p.h: No such file or directory"}));
}

TEST(missing_header_callback, may_give_a_path) {
  session s;
  const std::string elsewhere = s.write("elsewhere/m.h", "from callback\n");
  s.reader->cb.missing_header = [&](cpp_reader *, std::string_view header, cpp_dir **) {
    // An empty optional means that the callback has no path to offer for that name.
    return header == "m.h" ? std::optional(elsewhere) : std::nullopt;
  };
  ASSERT_TRUE(s.start_text("#include \"m.h\"\n"));
  EXPECT_EQ(s.spellings(), "from callback");
}

TEST(missing_header_callback, a_header_that_it_finds_for_a_system_header_is_a_system_header) {
  session s;
  const std::string elsewhere = s.write("elsewhere/m.h", "from callback\n");
  s.write("sys/s.h", "#include \"m.h\"\n");
  s.add_bracket_dir(s.directory / "sys", 1);
  s.reader->cb.missing_header = [&](cpp_reader *, std::string_view header, cpp_dir **) {
    return header == "m.h" ? std::optional(elsewhere) : std::nullopt;
  };
  ASSERT_TRUE(s.start_text("#include <s.h>\n"));
  EXPECT_EQ(s.spellings(), "from callback");
  // Entry 0 is `main.c` and entry 1 is `sys/s.h`. The directory `elsewhere` was never marked as a
  // system one, so the flag must come from the including header.
  EXPECT_EQ(s.file_changes[2], "enter elsewhere/m.h:1 system 1");
}

} // namespace

namespace {

TEST(include_search, a_file_named_by_a_line_marker_is_read_from_its_directory_when_included) {
  preproc_test::session s;
  const std::string x = s.write("x.h", "from x\n");
  // The first marker claims to enter `x.h` and the second to return to `main.c`, with no file
  // opened. The name is thus known to the reader before the real `#include`, which must still find
  // and read the text.
  ASSERT_TRUE(s.start_text("# 1 \"" + x + "\" 1\n# 2 \"main.c\" 2\n#include \"" + x + "\"\n"));
  EXPECT_EQ(s.spellings(), "from x");
}

} // namespace
