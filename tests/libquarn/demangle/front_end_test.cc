/*
 * Drives cplus_demangle through its choice of a scheme and through generated names that nest or
 * expand enormously. Short names go through expect_texts, which also demangles their cut-off
 * beginnings. The generated ones call cplus_demangle directly, because cutting a megabyte at each
 * length would copy about half a terabyte.
 */
#include "libquarn/demangle/examples.h"

namespace {

std::string repeated(std::string_view text, size_t count) {
  std::string result;
  for (size_t i = 0; i < count; ++i) result += text;
  return result;
}

TEST(Styles, ChooseTheScheme) {
  // The automatic choice reads the _Z scheme and the older one but not D names, so _Dmain is
  // refused here. The D style in turn still reads f__Fi.
  expect_texts(auto_demangling, usual_options, {{"_Z1fv", "f()"}, {"f__Fi", "f(int)"}, {"_Dmain", refused}});
  expect_texts(ostrel_demangling, usual_options, {{"_Z1fv", refused}});
  expect_texts(dlang_demangling, usual_options, {{"f__Fi", "f(int)"}});
  // A style among the options wins, except over "none".
  expect_texts(ombrin_demangling, usual_options | DEMANGLE_OPT_OSTREL_V3, {{"_Z1fv", "f()"}, {"f__Fi", refused}});
  expect_texts(no_demangling, usual_options | DEMANGLE_OPT_OSTREL_V3, {{"_Z1fv", "_Z1fv"}});

  demangling_styles setting = auto_demangling;
  EXPECT_EQ(cplus_demangle_set_style(setting, cplus_demangle_name_to_style("ostrel-v3")), ostrel_v3_demangling);
  // A name that matches no style gives unknown_demangling, and the failed call leaves the setting
  // as the call before it made it.
  EXPECT_EQ(cplus_demangle_set_style(setting, cplus_demangle_name_to_style("OSTREL")), unknown_demangling);
  EXPECT_EQ(setting, ostrel_v3_demangling);
}

TEST(HostileNames, AMegabyteOfNestingIsRefused) {
  const struct {
    demangling_styles style;
    std::string_view start, level, end;
  } cases[] = {
      {auto_demangling, "_Z1f", "P", "i"},      {auto_demangling, "_Z1f", "K", "i"},
      {auto_demangling, "_Z1f", "1aI", "i"},    {auto_demangling, "_Z1fI", "J", ""},
      {auto_demangling, "_ZN", "1a", "E"},      {auto_demangling, "_Z", "Z", ""},
      {auto_demangling, "_Z", "GA", "1a"},      {auto_demangling, "_Z1fDT", "ng", "fp_E"},
      {auto_demangling, "_Z1f", "NUl", ""},     {auto_demangling, "f__F", "PF", "v"},
      {auto_demangling, "f__F", "t1a1Z", "i"},  {auto_demangling, "f__F", "Q1", "1a"},
      {auto_demangling, "f__Ft1a1", "z1", "Z"}, {auto_demangling, "f__FA", "E", ""},
      {auto_demangling, "", "__thunk_1_", "?"}, {auto_demangling, "", "a__", "?"},
      {dlang_demangling, "_D1fF", "A", "i"},    {dlang_demangling, "_D1fF", "C1aF", ""},
      {dlang_demangling, "_D", "9__T", "1a"},   {dlang_demangling, "_D9__T1aVi", "A1", "1"},
  };
  for (const auto &[style, start, level, end] : cases) {
    // The count shrinks as the level grows, so each name holds about a megabyte: "1aI" is repeated
    // 349525 times. Recursion without a limit would exhaust the stack before the expectation could
    // fail.
    const std::string name = std::string(start).append(repeated(level, (1 << 20) / level.size())).append(end);
    EXPECT_FALSE(cplus_demangle(name, usual_options, style)) << start << level;
  }
}

TEST(HostileNames, AnEnormousExpansionIsRefused) {
  // Each parameter is a pair of the one before it.
  std::string doubling = "_Z1f1p1a";
  // S_ stands for p and S0_ for a, so the first step appends S_IS0_S0_E, which is p<a, a> and
  // becomes S1_ for the next step. After 36 steps the last parameter would hold 2^36 copies of a.
  for (const char id : std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
    doubling += "S_I" + repeated({"S" + std::string(1, id) + "_"}, 2) + "E";
  std::string older_doubling = "f__F1a";
  for (int id = 0; id < 60; ++id)
    older_doubling += "t1p2" + repeated("ZB" + std::to_string(id) + (id > 9 ? "_" : ""), 2);
  // Each level of these is read twice.
  const std::string backtracking = "_ZN1a" + repeated("cvT_IN1a", 60) + repeated("EE", 60) + "Ev";

  for (const std::string &name :
       {doubling, older_doubling, backtracking, std::string("f__FiN2147483647_0"), std::string("f__Fin2147483647_"),
        std::string("f__FQ_2147483647_"), std::string("f__Ft1a1z2147483647_")})
    EXPECT_FALSE(cplus_demangle(name, usual_options)) << name;
  EXPECT_FALSE(cplus_demangle("_D1fFB2147483647", {}, dlang_demangling));
  // One step is ten characters long, so this cut ends after eight whole steps, where the last
  // parameter holds 256 copies of a and is still accepted.
  EXPECT_TRUE(cplus_demangle(doubling.substr(0, 8 + 8 * 10), usual_options));
  EXPECT_TRUE(cplus_demangle(older_doubling.substr(0, 6 + 8 * 10), usual_options));
}

TEST(HostileNames, LongHonestOnesAreNotRefused) {
  EXPECT_EQ(cplus_demangle("_Z1f" + repeated("i", 5000), usual_options), "f(int" + repeated(", int", 4999) + ")");
  EXPECT_EQ(cplus_demangle("_Z1f" + repeated("1aI", 200) + "i" + repeated("E", 200), usual_options),
            "f(" + repeated("a<", 200) + "int>" + repeated(" >", 199) + ")");
}

} // namespace
