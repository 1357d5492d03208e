/*
 * Checks which branch of a conditional is assembled, what each test directive accepts, and where
 * faults are reported. The branches write distinct bytes, so the output shows which one was taken.
 */
#include "sorna/assembled.h"

namespace {

TEST(conditional, takes_one_branch) {
  // Once a branch has been taken, later conditions are not evaluated, so the malformed ".elseif )"
  // does no harm. Skipped text is searched only for conditionals: the inner .if is counted, and
  // its .else does not end the outer skipping.
  check_bytes({
      {".if 0\n.byte 1\n.else\n.byte 2\n.endif", "02"},
      {".if 1; .byte 1; .elseif 1; .byte 2; .else; .byte 3; .endif", "01"},
      {".if 0; .byte 1; .elseif 0; .byte 2; .ELSEIF 5; .byte 3; .elseif ); .byte 4; .elsec; .byte 5; .endc", "03"},
      {".if 0; x: nop; .if ); .byte 1; .else; .byte 2; .endif; nonsense; .endif; .byte 3", "03"},
  });
}

TEST(conditional, tests) {
  const std::pair<std::string_view, bool> cases[] = {
      {".ifeq 0", true},
      {".ifne 0", false},
      {".iflt -1", true},
      {".ifle 1", false},
      {".ifge 0", true},
      {".ifgt 0", false},
      {".ifdef known", true},
      {".ifdef used", false},
      {".ifndef unknown", true},
      {".ifnotdef known", false},
      {".ifb", true},
      {".ifnb x", true},
      {".ifc a b , a b", true},
      {".ifc a,A", false},
      {".ifnc ,x", true},
      {".ifeqs \"a\", \"\\141\"", true},
      {".ifnes \"a\", \"a\"", false},
  };
  // The label makes "known" defined, while .globl only mentions "used", which must still count as
  // undefined.
  for (const auto &[test, holds] : cases)
    check_bytes({{format("known: .globl used\n%s\n.byte 1\n.else\n.byte 0\n.endif", test), holds ? "01" : "00"}});
}

TEST(conditional, faults_point_to_the_start) {
  check_messages({
      {".if x\n.endif", "1: Error: non-constant expression in \".if\" statement\n"},
      {".else\n.endif", "1: Error: \".else\" without matching \".if\"\n2: Error: \".endif\" without \".if\"\n"},
      {".if 1\n.else\n.else\n.endif", "3: Error: duplicate \".else\"\n2: Error: here is the previous \".else\"\n"
                                      "1: Error: here is the previous \".if\"\n"},
      {".ifdef 1", "1: Error: invalid identifier for \".ifdef\"\n"},
      {".ifc a\n.endif", "1: Error: bad format for ifc or ifnc\n"},
      {".if 0\n.ifxyz\n.endif", "2: Error: unknown pseudo-op: `.ifxyz'\n"},
      {"\n.if 1",
       " Error: end of file inside conditional\n2: Error: here is the start of the unterminated conditional\n"},
      {".macro m\n.if 1\n.endm\nm\n.endif",
       "4: Error: end of macro inside conditional\n4: Error: here is the start of the unterminated conditional\n"},
  });
}

} // namespace
