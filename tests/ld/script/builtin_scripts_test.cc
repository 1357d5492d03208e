/*
 * Asks builtin_script for the script of one combination of link options after another and checks
 * three things: the first line names the kind of link, certain pieces of text are present or
 * absent, and a new linker reads the script without complaint. Options that a row leaves out keep
 * the defaults of script_choice.
 */
#include "ld/script/builtin_scripts.h"

#include "ld/idle_linker.h"

namespace ld {
namespace {

TEST(BuiltinScripts, EachKindOfLinkGetsItsOwnValidScript) {
  struct row {
    script_choice choice;
    const char *title;
    std::vector<const char *> has;
    std::vector<const char *> lacks;
  };
  // With relro_now the text "END (0, .);" stands directly before .plt, without it directly before
  // .got, so these pieces pin the place of the statement and not just its presence.
  const row rows[] = {
      {{.relocatable = true, .build_constructors = true}, "ld -Ur:", {"SORT(CONSTRUCTORS)"}, {"ENTRY"}},
      {{.relocatable = true, .text_read_only = false},
       "ld -r:",
       {".text 0 :", "*(.text .stub)", ".eh_frame_hdr :"},
       {"CONSTRUCTORS", "PROVIDE", ". =", "DISCARD", "SEARCH_DIR", ".ctors :"}},
      {{.text_read_only = false, .shared = true}, "-N:", {".interp", ".rela.text :"}, {"DATA_SEGMENT"}},
      {{.magic_demand_paged = false}, "-n:", {"DATA_SEGMENT_ALIGN"}, {".rela.dyn"}},
      {{.pie = true, .shared = true, .relro_now = true}, "-pie -z combreloc -z now", {"END (0, .);\n  .plt"}, {}},
      {{.pie = true, .shared = true}, "-pie -z combreloc:", {"\"text-segment\", 0))", "END (0, .);\n  .got"}, {}},
      {{.pie = true, .shared = true, .combreloc = false, .relro_now = true}, "ld -pie:", {".rela.iplt :"}, {}},
      {{.shared = true, .relro_now = true}, "--shared -z combreloc -z now", {"END (0, .);\n  .plt"}, {}},
      {{.shared = true}, "--shared -z combreloc:", {".rela.dyn"}, {".interp", "PROVIDE_HIDDEN", "__executable_start"}},
      {{.shared = true, .combreloc = false}, "ld --shared:", {"\"text-segment\", 0)"}, {".rela.dyn"}},
      {{.relro_now = true}, "for -z combreloc -z now", {"END (0, .);\n  .plt"}, {"END (0, .);\n  .got"}},
      {{}, "for -z combreloc:", {"SEARCH_DIR(\"/lib\")", "0x10000"}, {".rela.data.rel.ro"}},
      {{.combreloc = false}, "Default linker script", {".rela.data.rel.ro :"}, {".rela.dyn"}},
  };
  for (const auto &[choice, title, has, lacks] : rows) {
    const std::string text = builtin_script(choice, "/lib");
    SCOPED_TRACE(title);
    // A missing title makes find return npos, the largest value, so this one comparison fails both
    // then and when the title comes after the first line.
    EXPECT_LT(text.find(title), text.find('\n'));
    for (const char *piece : has) EXPECT_NE(text.find(piece), std::string::npos) << piece;
    for (const char *piece : lacks) EXPECT_EQ(text.find(piece), std::string::npos) << piece;
    EXPECT_EQ(idle_linker().read_script(text), "");
  }
}

} // namespace
} // namespace ld
