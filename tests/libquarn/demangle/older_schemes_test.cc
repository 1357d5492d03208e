/*
 * Pins down the texts of names in the older schemes, where a double underscore parts a function's
 * name from its class and parameters, and checks the helpers that translate operator names alone.
 * Each table goes to expect_texts under one style, because the same mark can mean different things
 * in different schemes. The helpers work without a style and are called directly.
 */
#include "libquarn/demangle/examples.h"
#include "libquarn/demangle/older/operator_names.h"

namespace {

// The digits before a class name give its length, which is how a name can hold underscores of its
// own: in f__4a__bi the four characters a__b are the class and i is the parameter. A length that
// runs past the end, as in f__9foo, refuses the whole name.
TEST(OstrelScheme, FunctionsAndSpecialForms) {
  // Both styles have to agree on the whole table, refusals included, so the automatic choice may
  // not read any of these names by another scheme.
  for (const demangling_styles style : {ostrel_demangling, auto_demangling})
    expect_texts(style, usual_options,
                 {
                     {"f__Fi", "f(int)"},
                     {"bar__3foo", "foo::bar(void)"},
                     {"bar__C3fooi", "foo::bar(int) const"},
                     {"bar__S3fooi", "foo::bar(int) static"},
                     {"bar___3foo", "foo::bar_(void)"},
                     {"foo__bar__3bazi", "baz::foo__bar(int)"},
                     {"f__4a__bi", "a__b::f(int)"},
                     {"__3foo", "foo::foo(void)"},
                     {"_$_3foo", "foo::~foo(void)"},
                     {"_._Q23foot3bar1Zi", "foo::bar<int>::~bar(void)"},
                     {"__t3foo1ZiRCT0", "foo<int>::foo(foo<int> const &)"},
                     {"__vt_3foo", "foo virtual table"},
                     {"_vt$foo$t3bar1Zi", "foo::bar<int> virtual table"},
                     {"_3foo$bar", "foo::bar"},
                     {"_12_GLOBAL_$N$a$x", "{anonymous}::x"},
                     {"__thunk_8_bar__3foo", "virtual function thunk (delta:-8) for foo::bar(void)"},
                     {"__tf3foo", "foo type_info function"},
                     {"__ti3foo", "foo type_info node"},
                     {"_GLOBAL_$I$foo", "global constructors keyed to foo"},
                     {"_GLOBAL_.D.__Q21a1b", "global destructors keyed to a::b::b(void)"},
                     {"__imp_f__Fv", "import stub for f(void)"},
                     {"__pl__3fooRC3foo", "foo::operator+(foo const &)"},
                     {"__apl__3fooi", "foo::operator+=(int)"},
                     {"op$assign_plus__3fooi", "foo::operator+=(int)"},
                     {"__opPc__3foo", "foo::operator char *(void)"},
                     {"__nw__3fooUi", "foo::operator new(unsigned int)"},
                     {"__vn__3fooUi", "foo::operator new [](unsigned int)"},
                     {"__rm__3fooi", "foo::operator->*(int)"},
                     {"__cm__3fooi", "foo::operator, (int)"},
                     {"__sz__3foo", "foo::operator sizeof (void)"},
                     {"f__H2Zii3_X01_PX01", "int * f<int, 3>(int)"},
                     {"main", refused},
                     {"__bss_start", refused},
                     {"f__", refused},
                     {"f__9foo", refused},
                     {"_$_", refused},
                 });
}

TEST(OstrelScheme, Types) {
  expect_texts(ostrel_demangling, usual_options,
               {
                   {"f__FPCc", "f(char const *)"},
                   {"f__FRi", "f(int &)"},
                   {"f__FPFi_v", "f(void (*)(int))"},
                   {"f__FPA10_i", "f(int (*)[10])"},
                   {"f__FPM1aCFi_vPO1a_i", "f(void (a::*)(int) const, int (a::*))"},
                   {"f__FiT0", "f(int, int)"},
                   {"f__FiN20", "f(int, int, int)"},
                   {"f__Fin2", "f(int, int, int)"},
                   {"f__FPFc_viT1", "f(void (*)(char), int, int)"},
                   {"f__FUlUc", "f(unsigned long, unsigned char)"},
                   {"f__FI20UI_100_", "f(int32_t, unsigned int256_t)"},
                   {"f__Fie", "f(int,...)"},
                   {"f__Fv", "f(void)"},
                   {"f__FQ23foo3bar", "f(foo::bar)"},
                   {"f__F1aQ21b1cB0Q2K01d", "f(a, b::c, a, b::d)"},
                   {"f__Ft3foo1Zi", "f(foo<int>)"},
                   {"f__Ft1a1Zt1b1Zi", "f(a<b<int> >)"},
                   {"f__Ft3foo1i3", "f(foo<3>)"},
                   {"f__Ft1a5b1c65i_m12_dm1.5e3Pi1x", "f(a<true, 'A', -12, -1.5e3, &x>)"},
                   {"f__Ft1a1PFv_v5g__Fv", "f(a<&g(void)>)"},
                   {"f__Ft1a1iE1plY01W", "f(a<(1 + T0)>)"},
                   {"f__Ft1a1z1Z1b", "f(a<template <class> class b>)"},
                   {"f__Ft3foo0", refused},
                   {"f__FiT1", refused},
                   {"f__Fn2", refused},
                   {"f__FQ21aB0", refused},
               });
}

TEST(OlderSchemes, OfOtherCompilers) {
  // Here T1 is the first parameter, not the second as in the ostrel table. A signature has to open
  // with F: x__3foo without one is a plain member, and f__3fooi is refused.
  expect_texts(lucid_demangling, usual_options,
               {
                   {"__ct__3fooFiT1", "foo::foo(int, int)"},
                   {"__dt__3fooFv", "foo::~foo(void)"},
                   {"__1local", "local"},
                   {"x__3foo", "foo::x"},
                   {"__vtbl__1a__1b", "b::a virtual table"},
                   {"f__3fooi", refused},
               });
  // Lengths nest: 17 covers the class with its template arguments, and the 7 inside it covers
  // _iXcL65, underscore included. T10 is read with both digits and counts from 1, so it repeats
  // the char in tenth place.
  expect_texts(arm_demangling, usual_options,
               {
                   {"__ct__17vec__pt__7_iXcL65Fv", "vec<int,(char)65>::vec(void)"},
                   {"vec__pt__5_cL-1", "vec<char,-1>"},
                   {"__sti__file", "global constructors keyed to file"},
                   {"f__FiiiiiiiiicT10", "f(int, int, int, int, int, int, int, int, int, char, char)"},
               });
  // In the list after X, a T opens a type, and S or U a signed or unsigned value with N or P for
  // its sign. So SN4 gives -4 and UP5 gives 5U, while SM gives the lowest 32-bit integer.
  expect_texts(hp_demangling, usual_options,
               {
                   {"__ct__3vecXTiSN4UP5SMA1x_Fv", "vec<int,-4,5U,-2147483648,&x>::vec(void)"},
                   {"max__XTi_Fi_2", "max<int>(int)"},
                   {"f__L1_3fooFv", "foo::f(void)"},
               });
  // The _i behind the first signature leaves no trace in the text.
  expect_texts(edg_demangling, usual_options,
               {
                   {"f__Q2_1a12vec__tm__2_iFv_i", "a::vec<int>::f(void)"},
                   {"f__9vec__S2_cFv", "vec<char>::f(void)"},
               });
}

TEST(OlderSchemes, Options) {
  // Without DEMANGLE_OPT_PARAMS the trailing const goes along with the parameter list. Without
  // DEMANGLE_OPT_ANSI, in the next check, the parameters stay but lose their const.
  expect_texts(ostrel_demangling, {}, {{"bar__C3fooi", "foo::bar"}});
  expect_texts(ostrel_demangling, DEMANGLE_OPT_PARAMS, {{"f__FPCc", "f(char *)"}});
  expect_texts(auto_demangling, usual_options | DEMANGLE_OPT_OSTREL | DEMANGLE_OPT_JAVA,
               {{"f__Q21a1bPt6JArray1Zi", "a.b.f(int[])"}});
  // The last argument is the character accepted between class and member, where the tables above
  // use a dollar sign.
  EXPECT_EQ(cplus_demangle("_3foo@bar", {}, ostrel_demangling, '@'), "foo::bar");
}

TEST(OlderSchemes, OperatorNamesGoBothWays) {
  EXPECT_EQ(cplus_mangle_opname("+", DEMANGLE_OPT_ANSI), "pl");
  EXPECT_EQ(cplus_mangle_opname("+", {}), "plus");
  EXPECT_FALSE(cplus_mangle_opname("<=>", {}));
  EXPECT_EQ(cplus_demangle_opname("__ls", {}), "operator<<");
  // The space at the end is part of the result, and it is the one seen before the parameters in
  // "foo::operator sizeof (void)".
  EXPECT_EQ(cplus_demangle_opname("__sz", {}), "operator sizeof ");
  EXPECT_EQ(cplus_demangle_opname("op$assign_plus", {}), "operator+=");
  // What follows type$ is an encoded type and not an operator's name, so Ui is read as it would be
  // in a parameter list.
  EXPECT_EQ(cplus_demangle_opname("type$Ui", {}), "operator unsigned int");
  EXPECT_FALSE(cplus_demangle_opname("__max", {}));
}

} // namespace
