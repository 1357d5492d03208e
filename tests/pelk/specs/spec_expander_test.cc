/*
 * Expands specs for a fixed input and compares the commands, written as one line, with the
 * expected text. Each case gets a fresh driver state filled from its own options, and a callback
 * receives the finished commands instead of running them. Diagnostics are captured, so even a spec
 * that ends in a fatal error yields a string to compare.
 */
#include "pelk/specs/spec_expander.h"

#include "pelk/captured_run.h"
#include "pelk/driver/command_line.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

/// The commands of a spec for the input dir/in.c, with commas between their arguments, then the first message.
/// Temporary files are shown as T1, T2... and their suffix.
std::string expand(std::string_view options, const std::string &spec) {
  driver_state state(bare_metal_configuration, "prog");
  std::string shown;
  // Maps the real name of a temporary file to the alias under which it is shown, so a repeated
  // name keeps its first alias.
  std::map<std::string, std::string> temporaries;
  const auto show = [&](const command_pipeline &commands) {
    for (const argument_vector &command : commands) {
      for (const std::string &word : command) {
        // The number is the next free one and is used only if the word turns out to be new,
        // because try_emplace ignores it otherwise.
        const std::string alias = format("T%d%s", temporaries.size() + 1, word.substr(without_extension(word).size()));
        shown += lbasename(word).starts_with("cc") ? temporaries.try_emplace(word, alias).first->second : word;
        // Addresses, not contents, tell whether a word or a command is the last, so equal words
        // cause no confusion.
        shown += &word != &command.back() ? "," : &command != &commands.back() ? " | " : ";";
      }
    }
    // Reports success to the expander, which then carries on with the next command.
    return true;
  };
  const captured_run run([&] {
    command_line(state, driver_language::c).process_command(command_line_of(options));
    // The inputs are set after the command line has been processed, so the options of a case need
    // not name any files. The second is an object file, which gives %o something to list beside
    // the output of the first.
    state.infiles = {{.name = "dir/in.c", .outfile = "one.o"}, {.name = "two.o", .outfile = "two.o"}};
    state.input = {"dir/in.c", 0, state.specs.lookup_compiler("in.c", std::nullopt, state.diagnostics)};
    if (!spec_expander(state, show).do_spec(spec)) shown += "failed;";
  });
  // Outside the capture, this also runs after a fatal error has cut the expansion short.
  state.temporaries.delete_temp_files();
  return shown + run.first_message();
}

struct example {
  std::string_view options;
  std::string spec;
  std::string_view expected;
};

void check(std::initializer_list<example> examples) {
  for (const auto &[options, spec, expected] : examples)
    EXPECT_EQ(expand(options, spec), expected) << options << ' ' << spec;
}

TEST(spec_expander, forms_arguments_and_commands) {
  // A newline ends a command and a backslash keeps the blank after it within the word. %n reports
  // and carries on, whereas %e makes the whole expansion fail, so the "a" before it is not shown.
  check({{"", "a%%b \t c\\ d\nnext %(no_such_spec)%G\\", "a%b,c d;next,-lpelk;"},
         {"", "%i %b %B %b%O %M", "dir/in.c,in,in.c,in.o,.;"},
         {"", "%w%b.x %o\n%V%o", "in.x,in.x,two.o;two.o;"},
         {"", "%x{-foo} %x{-foo} a %X", "a,-foo;"},
         {"--sysroot=/r", "%R/lib", "/r/lib;"},
         {"", "a %nnote\nb", "a,b;prog: note: note"},
         {"", "a %eoops\nb", "failed;prog: error: oops"},
         {"", "a %q b", "a,b;prog: error: spec failure: unrecognized spec option 'q'"},
         {"", "a %*", "a;prog: error: spec failure: '%*' has not been initialized by pattern match"},
         {"", "a none.ld%T",
          "a;prog: error: unable to locate default linker script 'none.ld' in the library search paths"},
         {"", "a /dev/null%T", "a,--script,/dev/null;"}});
}

TEST(spec_expander, names_temporary_files) {
  // %g gives the same name for the same suffix, %u a new one each time, and %U repeats the latest
  // from %u, hence T1 twice, then T2, T3 and T3. With -pipe, %| becomes a dash and %m nothing, and
  // the two commands are joined.
  check({{"", "%g.s %g.s %u.s %u.s %U.s %g%O %j", "T1.s,T1.s,T2.s,T3.s,T3.s,T4.o,/dev/null;"},
         {"", "a -o %|.s |\n b %m.s |", "a,-o,T1.s;b,T1.s;"},
         {"-pipe", "a -o %|.s |\n b %m.s", "a,-o,- | b;"},
         {"-save-temps", "%g.i %u%O", "in.i,in.o;"},
         {"-save-temps=obj -o out/x.o", "%g.i %b", "out/x.i,out/x;"}});
}

TEST(spec_expander, tests_and_substitutes_switches) {
  // In a list of alternatives the first match wins, so "-S -c" gives X and not Y. A star makes the
  // body run once for each matching switch, with %* as the remainder. Of -O2 and -O0 the later one
  // counts: once %{O2:X} has been tested, the earlier switch is no longer passed on.
  check({{"-DA -c -UB -DC", "%{U*&D*}", "-D,A,-U,B,-D,C;"},
         {"-c -o x.o", "%{c|S:%{o*:%*}} %{o*:%.d%*} %{o*}", "x.o,x.d,-o,x.o;"},
         {"-S -c", "%{S:X;c:Y;:Z}", "X;"},
         {"-c", "%{S:X; c :Y ;:Z}.", "Y.;"},
         {"", "%{S:X;c:Y;:Z} %{!S|c:N} %{.c:C}%{.h:H} %{,c:L}%{,c++:P}", "Z,N,C,L;"},
         {"-DFOO", "%{DFOO:a} %{DF*:b} %{DF:c} %{UFOO:d}", "a,b;"},
         {"-mcpu=v8 -mcpu=v9", "%{mcpu=*:-A%*}", "-Av8,-Av9;"},
         {"-O2 -O0", "%{O*} %{O2:X} %{O0:Y} %{O*}", "-O2,-O0,Y,-O0;"},
         {"-fno-foo -ffoo", "%{f*} %{fno-foo:X} %{ffoo:Y} %{f*}", "-fno-foo,-ffoo,Y,-ffoo;"},
         {"-c -S -MP", "%{c:a} %<c %<S %<M* %{c:b} %{S:c} %{c} %{MP}", "a,b;"}});
}

TEST(spec_expander, calls_functions) {
  // The blank and the percent sign must survive: a value from the environment is neither split
  // into words nor expanded again.
  setenv("SPEC_TEST", "/a b%c", true);
  // Versions are compared by component, so 10.10 is above 10.2 although it would sort below it as
  // text. Without the switch only the negated operators !< and !> hold. For %:pass-through-libs,
  // "-l c" is joined to "-lc", while the object file and the final -l without a name are dropped.
  check({{"", "%:getenv(SPEC_TEST /x)", "/a b%c/x;"},
         {"", "a%:if-exists(/dev/null) %:if-exists(.) %:if-exists-else(/none crt0.o)", "a/dev/null,crt0.o;"},
         {"", "%:replace-extension(dir.x/file .dwo) %:replace-extension(a.b.c .o)", "dir.x/file.dwo,a.b.o;"},
         {"-o %b|x.o", "%:replace-extension(%{o*:%*} .d) %:find-file(a\\ b)", "%b|x.d,a b;"},
         {"", "%:replace-outfile(one.o 1.o)%:remove-outfile(two.o)%o", "1.o;"},
         {"", "%:pass-through-libs(-l c foo.a bar.o -l)",
          "-plugin-opt=-pass-through=-lc,-plugin-opt=-pass-through=foo.a;"},
         {"-mfoo=10.10",
          "%:version-compare(>= 10.2 mfoo= a) %:version-compare(< 10.2 mfoo= b) "
          "%:version-compare(>< 10 11 mfoo= c) %:version-compare(<> 10 11 mfoo= d)",
          "a,c;"},
         {"", "%:version-compare(!< 4 mfoo= a) %:version-compare(>= 4 mfoo= b) %:version-compare(!> 4 mfoo= c)",
          "a,c;"}});
}

TEST(spec_expander, refuses_malformed_specs) {
  std::string deep;
  // Without -c each condition is true, so the expander really descends into all the levels, and it
  // has to give up with a message before the stack runs out.
  for (int level = 0; level < 1000; ++level) deep = "%{!c:" + deep + "}";
  const std::pair<std::string, std::string_view> faults[] = {
      {"a%", "spec 'a%' invalid"},
      {"%(lib", "spec '%(lib' invalid"},
      {"%x{a", "spec '%x{a' invalid"},
      {"%xa", "spec '%xa' has invalid '%xa'"},
      {"%Wa", "spec '%Wa' has invalid '%Wa'"},
      {"%g%Ox", "spec '%g%Ox' has invalid '%0x'"},
      {"%{a&b:X} more", "braced spec 'a&b:X}' is invalid at ':'"},
      {"%{S|T}", "braced spec 'S|T}' is invalid at '}'"},
      {"%{a:%*}", "braced spec 'a:%*}' is invalid at '}'"},
      {"%{a:x;:y;b:z}", "braced spec 'a:x;:y;b:z}' is invalid at ';'"},
      {"%{a:{x}", "braced spec body '{x}' is invalid"},
      {"%:a.b()", "malformed spec function name"},
      {"%:getenv", "no arguments for spec function"},
      {"%:getenv(()", "malformed spec function arguments"},
      {"%:if-exists(a\nb)", "malformed spec function arguments"},
      {"%:frob()", "unknown spec function 'frob'"},
      {"%:getenv(SPEC_UNSET x)", "environment variable 'SPEC_UNSET' not defined"},
      {"%:find-file()", "too few arguments to %:find-file"},
      {"%:include(a b)", "too many arguments to %:include"},
      {"%:replace-outfile(a)", "too few arguments to %:replace-outfile"},
      {"%:remove-outfile()", "too few arguments to %:remove-outfile"},
      {"%:find-plugindir(x)", "too many arguments to %:find-plugindir"},
      {"%:version-compare(>= 1 mfoo= a)", "invalid version number '1.02'"},
      {"%:version-compare(== 1 mbar= a)", "unknown operator '==' in %:version-compare"},
      {"%x{}%:version-compare(%X 1 mbar= a)", "unknown operator '' in %:version-compare"},
      {deep, "spec '%{!c:"}};
  for (const auto &[spec, message] : faults) {
    const std::string expected = concat("prog: fatal error: ", message);
    // Only the beginning is compared, as a message may quote the whole spec. The expected text
    // starts with the program name, so the spec must not have delivered a command before it
    // failed.
    EXPECT_EQ(expand("-mfoo=1.02", spec).substr(0, expected.size()), expected);
  }
}

} // namespace
} // namespace pelk
