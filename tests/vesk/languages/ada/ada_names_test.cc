/*
 * Ada names are converted between source and linkage spelling, stripped of their suffixes and
 * compared with patterns, and the results are checked against tables of examples. The functions
 * under test need only strings, lengths or opcodes, so there is no fixture, no state passes from
 * one test to the next, and the order of tests doesn't matter. Most tables print the failing input
 * beside the mismatch. The matching functions answer zero for a match, as a comparison does, so
 * their results are compared with 0 before being checked against the expected truth value.
 */
#include "vesk/languages/ada/ada_names.h"

#include "vesk/support/errors.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

struct conversion {
  const char *from;
  const char *to;
};

TEST(AdaNames, EncodeTurnsDotsAndOperatorsIntoLinkageForm) {
  // Only the first row names its type; the list's element type is deduced from it and the plain
  // braces after it follow. In the row with "and"xyz, whatever comes after the closing quote of
  // the operator is dropped.
  for (const conversion &c : {conversion{"pkg.proc", "pkg__proc"},
                              {"pkg.\"+\"", "pkg__Oadd"},
                              {"pkg.\"<=\"", "pkg__Ole"},
                              {"pkg.\"<\"", "pkg__Olt"},
                              {"\"-\"", "Osubtract"},
                              {"pkg.\"and\"xyz", "pkg__Oand"},
                              {"a.b.c", "a__b__c"}})
    EXPECT_EQ(ada_encode(c.from), c.to) << c.from;
  EXPECT_THROW(ada_encode("pkg.\"?\""), vesk_exception);
  try {
    ada_encode("x.\"?\"");
  } catch (const vesk_exception &e) {
    // The message quotes the name from the operator's opening quote on, without the "x." before
    // it.
    EXPECT_EQ(e.message, "invalid Ada operator name: \"?\"");
  }
}

TEST(AdaNames, FoldLowersOrKeepsQuotedText) {
  EXPECT_EQ(ada_fold_name("Pkg.Proc"), "pkg.proc");
  EXPECT_EQ(ada_fold_name("'Mixed'"), "Mixed");
  // A lone quote has no text to keep and gives an empty name.
  EXPECT_EQ(ada_fold_name("'"), "");
  EXPECT_EQ(ada_name_for_lookup("<Mixed_Case>"), "Mixed_Case");
  // Without brackets the name is folded first and then encoded: Pkg.Proc becomes pkg.proc and then
  // pkg__proc.
  EXPECT_EQ(ada_name_for_lookup("Pkg.Proc"), "pkg__proc");
}

TEST(AdaNames, DecodeDropsCompilerSuffixes) {
  // A name that can't be decoded comes back whole in angle brackets, such as pkg__Foo with its
  // capital, and one already in brackets isn't wrapped twice. Only known endings are dropped:
  // ___XVE, X and Xbn go, but ___Y and Xz make the name undecodable.
  for (const conversion &c : {
           conversion{"_ada_main", "main"},
           {"pkg__proc", "pkg.proc"},
           {"pkg__Oadd", "pkg.\"+\""},
           {"pkg__Oexpon__2", "pkg.\"**\""},
           {"pkg__proc__2", "pkg.proc"},
           {"pkg__proc.3", "pkg.proc"},
           {"pkg__proc$4", "pkg.proc"},
           {"pkg__typ___XVE", "pkg.typ"},
           {"pkg__taskTKB", "pkg.task"},
           {"pkg__tTK__x", "pkg.t.x"},
           {"pkg__t__B_12__x", "pkg.t.x"},
           {"pkg__ptN__op", "pkg.pt.op"},
           {"pkg__pt__entry_E3s", "pkg.pt.entry"},
           {"pkg__procX", "pkg.proc"},
           {"pkg__procXbn", "pkg.proc"},
           {"pkg__Foo", "<pkg__Foo>"},
           {"_internal", "<_internal>"},
           {"<already>", "<already>"},
           {"pkg__a___Y", "<pkg__a___Y>"},
           {"pkg__procXz", "<pkg__procXz>"},
           {"x", "x"},
       })
    EXPECT_EQ(ada_decode(c.from), c.to) << c.from;
}

TEST(AdaNames, OperatorNamesByOpcode) {
  EXPECT_EQ(ada_decoded_op_name(BINOP_REM), "\"rem\"");
  EXPECT_EQ(ada_decoded_op_name(UNOP_PLUS), "\"+\"");
  EXPECT_EQ(ada_decoded_op_name(BINOP_ADD), "\"+\"");
  // An opcode that isn't an operator has no name and throws.
  EXPECT_THROW(ada_decoded_op_name(OP_LONG), vesk_exception);
}

TEST(AdaNames, SuffixRemovers) {
  // The removers take a name and its length and return the length to keep, so 6 of "pkg__f__12"
  // leaves pkg__f. Digits go only after a separator, which is why abc12 stays at 5.
  EXPECT_EQ(ada_remove_trailing_digits("pkg__f__12", 10), 6u);
  EXPECT_EQ(ada_remove_trailing_digits("pkg__f.3", 8), 6u);
  EXPECT_EQ(ada_remove_trailing_digits("f___3", 5), 1u);
  EXPECT_EQ(ada_remove_trailing_digits("abc12", 5), 5u);
  EXPECT_EQ(ada_remove_po_subprogram_suffix("protN", 5), 4u);
  // Nothing is removed here, although the name ends in N as protN does.
  EXPECT_EQ(ada_remove_po_subprogram_suffix("PN", 2), 2u);
  EXPECT_EQ(ada_remove_Xbn_suffix("procXbn", 7), 4u);
  EXPECT_EQ(ada_remove_Xbn_suffix("X", 1), 1u);
  EXPECT_EQ(ada_name_prefix_len("pkg__r___XVE"), 6u);
  EXPECT_EQ(ada_name_prefix_len("pkg"), 3u);
  EXPECT_TRUE(is_suffix("pkg___XVE", "___XVE"));
  EXPECT_FALSE(is_suffix("XVE", "___XVE"));
}

struct match_case {
  const char *name;
  const char *pattern;
  bool matches;
};

TEST(AdaNames, WildMatchFindsTheLastComponent) {
  // The pattern must fill a whole component: put_lines is too long for put_line, and the b of
  // a_b__b counts after the double underscore, not after the single one. The suffixes __2 and TKB
  // are ignored, while ___XVE prevents a match.
  for (const match_case &c : {
           match_case{"pkg__put_line", "put_line", true},
           {"ada__text_io__put_line", "put_line", true},
           {"put_line__2", "put_line", true},
           {"put_line", "put_line", true},
           {"_ada_main", "main", true},
           {"_ada_main", "_ada_main", true},
           {"_ada_main", "_ada_mai", false},
           {"pkg__Put_Line", "put_line", false},
           {"pkg__put_lines", "put_line", false},
           {"_pkg__x", "x", false},
           {"pkg__x___XVE", "x", false},
           {"pkg__xTKB", "x", true},
           {"a_b__b", "b", true},
       })
    EXPECT_EQ(wild_match(c.name, c.pattern) == 0, c.matches) << c.name << " ~ " << c.pattern;
}

TEST(AdaNames, FullMatchIgnoresOnlySuffixes) {
  // Unlike a wild match, the pattern has to cover the name from its start, apart from a leading
  // _ada_. Among the triple-underscore endings, ___XR_x and ___JM are ignored but ___XVE is not.
  for (const match_case &c : {
           match_case{"pkg__proc__3", "pkg__proc", true},
           {"pkg__proc$2", "pkg__proc", true},
           {"pkg__procTKB", "pkg__proc", true},
           {"pkg__proc", "pkg__proc", true},
           {"_ada_proc", "proc", true},
           {"pkg__procx", "pkg__proc", false},
           {"pkg__proc___XVE", "pkg__proc", false},
           {"pkg__proc___XR_x", "pkg__proc", true},
           {"pkg__proc___JM", "pkg__proc", true},
       })
    EXPECT_EQ(full_match(c.name, c.pattern) == 0, c.matches) << c.name << " ~ " << c.pattern;
}

TEST(AdaNames, CompareNamesOrdersAndMatchesSuffixes) {
  // The first name may carry a suffix that the second lacks and still compare equal; an ordinary
  // extra letter, as in pkg__fx, may not.
  EXPECT_EQ(compare_names("pkg__f__2", "pkg__f"), 0);
  EXPECT_LT(compare_names("abc", "abd"), 0);
  EXPECT_GT(compare_names("abd", "abc"), 0);
  EXPECT_NE(compare_names("pkg__fx", "pkg__f"), 0);
  // Case is only a tie-breaker.
  EXPECT_LT(compare_names("ABC", "abd"), 0);
  EXPECT_NE(compare_names("Abc", "abc"), 0);
}

} // namespace
} // namespace vesk
