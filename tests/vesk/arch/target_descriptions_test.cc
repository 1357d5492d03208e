/*
 * Checks target descriptions from XML text to registers on an architecture vector. Documents come
 * from strings, from files or from a fake target, and the parser turns them into a model of
 * features, types and registers, or refuses them with a warning. Other tests build the same model
 * by hand with the creation functions, print it as C source, or attach it to a vector and ask that
 * vector for names, types, groups and remote numbers. The fixture captures the error stream, where
 * the warnings arrive.
 */
#include "arch_fixture.h"
#include "vesk/arch/target_description_registers.h"
#include "vesk/arch/target_descriptions.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vesk::testing {
namespace {

// Wraps features in a complete document. `head` goes in front of them, where the architecture,
// osabi and compatible elements belong.
std::string document(std::string_view features, std::string_view head = "") {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE target SYSTEM \"vesk-target.dtd\">\n<target version=\"1.0\">\n" +
         std::string(head) + std::string(features) + "</target>\n";
}

class target_description_test : public arch_test {
protected:
  // Parses with an include reader that finds nothing, so the text has to stand on its own.
  const target_desc *parse(std::string_view text) {
    return tdesc_parse_xml(text, [](std::string_view) { return std::nullopt; });
  }
  /// The warnings printed, without the blank line that may come before each.
  std::string warnings() {
    std::string text = err_.release();
    // Each pass removes one newline of a pair until no pair is left, so "a\n\nb" becomes "a\nb".
    // Taking the text also empties the stream, so a second call returns just what was printed
    // since.
    for (size_t at; (at = text.find("\n\n")) != std::string::npos;) text.erase(at, 1);
    if (text.starts_with('\n')) text.erase(0, 1);
    return text;
  }

  string_file err_;
  // Declared after `err_`, so it is destroyed first: the error stream is restored before the
  // buffer it pointed to goes away.
  scoped_restore_ui_file stderr_{vesk_stderr(), &err_};
};

TEST_F(target_description_test, documents_that_are_refused_say_why_at_their_line) {
  struct refused {
    std::string text, message;
  };
  // Each document breaks one rule. A type must be defined before it is used, so the register
  // naming `v4f` ahead of its vector is refused. A struct of 4 bytes has bits 0 to 31, so an end
  // of 32 does not fit; in 16 bytes, 0 to 64 does fit but is 65 bits wide, one over the limit. A
  // struct with a size takes bit fields only, and a union, having no size, takes none.
  const refused cases[] = {
      {"<?xml version=\"1.0\"?>\n<target version=\"2.0\"/>", "Target description has unsupported version \"2.0\""},
      {document("", "<architecture>vax-unheard</architecture>\n"),
       "Target description specified unknown architecture \"vax-unheard\""},
      {document("<feature name=\"f\"><reg name=\"a\" bitsize=\"32\" type=\"v4f\"/>\n"
                "<vector id=\"v4f\" type=\"ieee_single\" count=\"4\"/></feature>\n"),
       "Register \"a\" has unknown type \"v4f\""},
      {document("<feature name=\"f\"><vector id=\"v\" type=\"nothing\" count=\"4\"/></feature>\n"),
       "Vector \"v\" references undefined type \"nothing\""},
      {document("<feature name=\"f\"><struct id=\"s\" size=\"4\"><field name=\"x\" start=\"0\" end=\"32\"/>"
                "</struct></feature>\n"),
       "Bitfield \"x\" does not fit in struct"},
      {document("<feature name=\"f\"><struct id=\"s\" size=\"16\"><field name=\"x\" start=\"0\" end=\"64\"/>"
                "</struct></feature>\n"),
       "Bitfield \"x\" goes past 64 bits (unsupported)"},
      {document("<feature name=\"f\"><struct id=\"s\" size=\"4\"><field name=\"x\" start=\"5\" end=\"3\"/>"
                "</struct></feature>\n"),
       "Bitfield \"x\" has start after end"},
      {document("<feature name=\"f\"><union id=\"u\"><field name=\"x\" start=\"0\" end=\"3\"/></union></feature>\n"),
       "Implicitly sized type can not contain bitfield \"x\""},
      {document("<feature name=\"f\"><struct id=\"s\" size=\"4\"><field name=\"x\" type=\"int8\"/></struct>"
                "</feature>\n"),
       "Explicitly sized type can not contain non-bitfield \"x\""},
      {document("<feature name=\"f\"><flags id=\"fl\" size=\"4\"><field name=\"x\" type=\"int8\"/></flags>"
                "</feature>\n"),
       "Cannot add typed field \"x\" to flags"},
      {document("<feature name=\"f\"><union id=\"u\"><field name=\"x\"/></union></feature>\n"),
       "Field \"x\" has neither type nor bit position"},
      {document("<feature name=\"f\"><union id=\"u\"><field name=\"x\" type=\"nothing\"/></union></feature>\n"),
       "Field \"x\" references undefined type \"nothing\""},
  };
  // The text is searched in parts because the line number in the warning differs from case to
  // case. A refused document gives null as well as the warning, so callers can go on without a
  // description.
  for (const refused &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text), nullptr);
    const std::string said = warnings();
    EXPECT_NE(said.find("while parsing target description (at line "), std::string::npos) << said;
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_NE(said.find("Could not load XML target description; ignoring"), std::string::npos) << said;
  }
}

TEST_F(target_description_test, a_document_builds_the_model_and_is_read_only_once) {
  // The register `pc` is given number 40 and those after it have none, which lets the test follow
  // the automatic numbering across the feature border.
  const std::string text =
      document("<feature name=\"one\">\n"
               "<vector id=\"v4f\" type=\"ieee_single\" count=\"4\"/>\n"
               "<flags id=\"fl\" size=\"4\"><field name=\"ET\" start=\"3\" end=\"3\"/><field name=\"\" start=\"7\" "
               "end=\"7\"/></flags>\n"
               "<struct id=\"s\" size=\"4\"><field name=\"lo\" start=\"0\" end=\"31\"/></struct>\n"
               "<reg name=\"pc\" bitsize=\"32\" regnum=\"40\" type=\"code_ptr\" group=\"general\"/>\n"
               "<reg name=\"v\" bitsize=\"128\" type=\"v4f\" save-restore=\"no\"/>\n"
               "</feature>\n<feature name=\"two\"><reg name=\"x\" bitsize=\"32\"/></feature>\n",
               "<architecture>sparc</architecture>\n<osabi>unheard</osabi>\n<compatible>sparc:v8plus</compatible>\n"
               "<compatible>no-such-machine</compatible>\n");
  const target_desc *desc = parse(text);
  ASSERT_NE(desc, nullptr) << warnings();
  // The comparison is exact: the unknown osabi warns but does not refuse the document, and the
  // unknown compatible machine is dropped without a word.
  EXPECT_EQ(warnings(), "warning: Target description specified unknown osabi \"unheard\"\n");
  EXPECT_EQ(tdesc_architecture(*desc)->printable_name, "sparc");
  EXPECT_EQ(tdesc_osabi(*desc), VESK_OSABI_UNKNOWN);
  // Two were listed, and the one that names no known machine was left out.
  ASSERT_EQ(desc->compatible.size(), 1u);
  EXPECT_TRUE(tdesc_compatible_p(*desc, orx_scan_arch("sparc:v8plus")));
  ASSERT_EQ(desc->features.size(), 2u);
  const tdesc_feature &one = *tdesc_find_feature(*desc, "one");
  // Numbers run on from the last one given, into the next feature.
  EXPECT_EQ(one.registers[0]->target_regnum, 40);
  // 40 was given to `pc`, so `v` gets 41 and the first register of the next feature 42.
  EXPECT_EQ(one.registers[1]->target_regnum, 41);
  EXPECT_EQ(tdesc_find_feature(*desc, "two")->registers[0]->target_regnum, 42);
  // The definition's defaults: type "int", saved and restored.
  EXPECT_EQ(tdesc_find_feature(*desc, "two")->registers[0]->type, "int");
  EXPECT_EQ(tdesc_find_feature(*desc, "two")->registers[0]->save_restore, 1);
  EXPECT_EQ(one.registers[1]->save_restore, 0);
  // Types are compared by address: a predefined type is one shared object, and a type of the
  // feature is the very object the name lookup returns.
  EXPECT_EQ(one.registers[0]->tdesc_type, tdesc_predefined_type("code_ptr"));
  EXPECT_EQ(one.registers[1]->tdesc_type, tdesc_named_type(one, "v4f"));
  const tdesc_type &flags = *tdesc_named_type(one, "fl");
  ASSERT_EQ(flags.flags.size(), 2u);
  EXPECT_EQ(flags.flags[0].start, 3);
  // A flag with an empty name is kept, so its bit still has an entry.
  EXPECT_EQ(flags.flags[1].name, "");
  // The same document, byte for byte, is the same description.
  EXPECT_EQ(parse(text), desc);
}

TEST_F(target_description_test, includes_are_read_beside_the_file) {
  // The process number in the name keeps test programs that run at the same time out of each
  // other's files.
  const auto root = std::filesystem::temp_directory_path() / ("tdesc-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before it is read below.
  std::ofstream(root / "top.xml") << "<?xml version=\"1.0\"?>\n<!DOCTYPE target SYSTEM \"vesk-target.dtd\">\n"
                                     "<target version=\"1.0\"><xi:include href=\"core.xml\"/></target>\n";
  // An included document has `feature` as its root element, not `target`.
  std::ofstream(root / "core.xml") << "<?xml version=\"1.0\"?>\n<!DOCTYPE feature SYSTEM \"vesk-target.dtd\">\n"
                                      "<feature name=\"core\"><reg name=\"g0\" bitsize=\"32\"/></feature>\n";
  // The include names just "core.xml"; it is found because it is looked up in the directory of the
  // including file, not in the working directory.
  const target_desc *desc = file_read_description_xml((root / "top.xml").string());
  ASSERT_NE(desc, nullptr) << warnings();
  EXPECT_TRUE(tdesc_has_registers(desc));
  // A file that cannot be opened gives null and one warning, not an error.
  EXPECT_EQ(file_read_description_xml((root / "none.xml").string()), nullptr);
  EXPECT_EQ(warnings(), "warning: Could not open \"" + (root / "none.xml").string() + "\"\n");
  std::filesystem::remove_all(root);
}

/// A target whose available-features object holds two documents, and which counts what is asked of it.
class described_target final : public target_ops {
public:
  std::string_view shortname() const override { return "described"; }
  std::string_view longname() const override { return "described"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  // Serves the documents piece by piece. At or past the end it returns 0, which tells the reader
  // the object is complete, while an unknown annex is an error. A request for 4096 bytes at offset
  // 0 of a 200-byte text returns 200, and the next one, at offset 200, returns 0.
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *, ULONGEST offset,
                       ULONGEST length) override {
    if (object != TARGET_OBJECT_AVAILABLE_FEATURES || readbuf == nullptr) return TARGET_XFER_E_IO;
    // Recorded before the name is checked, so requests for annexes that do not exist are listed
    // too.
    annexes.emplace_back(annex);
    const std::string *text = annexes.back() == "target.xml" ? &top : annexes.back() == "other.xml" ? &other : nullptr;
    if (text == nullptr) return TARGET_XFER_E_IO;
    if (offset >= text->size()) return 0;
    const size_t count = std::min<size_t>(length, text->size() - offset);
    std::memcpy(readbuf, text->data() + offset, count);
    return int64_t(count);
  }
  // The main document, which names the other one in its include.
  std::string top = "<?xml version=\"1.0\"?>\n<!DOCTYPE target SYSTEM \"vesk-target.dtd\">\n"
                    "<target version=\"1.0\"><architecture>sparc</architecture><xi:include href=\"other.xml\"/>"
                    "</target>\n";
  std::string other = "<?xml version=\"1.0\"?>\n<!DOCTYPE feature SYSTEM \"vesk-target.dtd\">\n"
                      "<feature name=\"remote.other\"><reg name=\"x\" bitsize=\"32\"/></feature>\n";
  std::vector<std::string> annexes;
};

TEST_F(target_description_test, a_targets_description_reads_its_includes_from_the_same_object) {
  described_target target;
  // The target is handed over directly and never pushed, so nothing has to be popped at the end.
  const target_desc *desc = target_read_description_xml(target);
  ASSERT_NE(desc, nullptr) << warnings();
  EXPECT_NE(tdesc_find_feature(*desc, "remote.other"), nullptr);
  // Finding the feature shows that the include was resolved; this shows that it was asked of the
  // target and not taken from a file.
  EXPECT_NE(std::find(target.annexes.begin(), target.annexes.end(), "other.xml"), target.annexes.end());
}

TEST_F(target_description_test, c_output_names_the_file_and_omits_an_unknown_osabi) {
  auto desc = allocate_target_description();
  // An architecture is set but no osabi, so the output has a line for the first and none for the
  // second.
  set_tdesc_architecture(*desc, orx_scan_arch("sparc"));
  tdesc_feature *feature = tdesc_create_feature(*desc, "core");
  tdesc_type *s = tdesc_create_struct(*feature, "s");
  tdesc_add_field(*s, "a", tdesc_named_type(*feature, "uint32"));
  // The struct `s` must exist by now, since the register refers to it by name. The output keeps
  // that order: it creates the type before the register.
  tdesc_create_reg(*feature, "g0", 0, 1, nullptr, 32, "s");
  string_file out;
  // The directory is dropped from the path for the header comment. For the variable name the
  // extension goes too and the hyphen becomes an underscore, so sparc-leon3.xml gives
  // tdesc_sparc_leon3, a valid C identifier.
  print_c_tdesc(*desc, "/some/where/sparc-leon3.xml", out);
  EXPECT_EQ(out.release(), "/* THIS FILE IS GENERATED.  -*- buffer-read-only: t -*- vi:set ro:\n"
                           "  Original: sparc-leon3.xml */\n\n"
                           "#include \"defs.h\"\n#include \"osabi.h\"\n#include \"target-descriptions.h\"\n\n"
                           "struct target_desc *tdesc_sparc_leon3;\n"
                           "static void\ninitialize_tdesc_sparc_leon3 (void)\n{\n"
                           "  struct target_desc *result = allocate_target_description ();\n"
                           "  struct tdesc_feature *feature;\n"
                           "  struct tdesc_type *field_type;\n"
                           "  struct tdesc_type *type;\n\n"
                           "  set_tdesc_architecture (result, orx_scan_arch (\"sparc\"));\n\n"
                           "  feature = tdesc_create_feature (result, \"core\");\n"
                           "  type = tdesc_create_struct (feature, \"s\");\n"
                           "  field_type = tdesc_named_type (feature, \"uint32\");\n"
                           "  tdesc_add_field (type, \"a\", field_type);\n\n"
                           "  tdesc_create_reg (feature, \"g0\", 0, 1, NULL, 32, \"s\");\n\n"
                           "  tdesc_sparc_leon3 = result;\n}\n");
}

TEST_F(target_description_test, misuse_of_the_creation_functions_is_an_internal_error) {
  auto desc = allocate_target_description();
  tdesc_add_compatible(*desc, orx_scan_arch("sparc"));
  // Null is accepted without an error.
  tdesc_add_compatible(*desc, nullptr);
  // The same architecture a second time is refused, as is a second value for the same property key
  // below. The first value has been read back before that.
  EXPECT_EQ(internal_error_of([&] { tdesc_add_compatible(*desc, orx_scan_arch("sparc")); }).has_value(), true);
  set_tdesc_property(*desc, "k", "v");
  EXPECT_EQ(*tdesc_property(*desc, "k"), "v");
  EXPECT_TRUE(internal_error_of([&] { set_tdesc_property(*desc, "k", "w"); }).has_value());
  // A flags type does not accept a field through the bit-field function.
  tdesc_type *flags = tdesc_create_flags(*tdesc_create_feature(*desc, "f"), "fl", 4);
  EXPECT_TRUE(internal_error_of([&] { tdesc_add_bitfield(*flags, "x", 0, 1); }).has_value());
}

/// Registers the back end does not number, answered from the description on a vector of their own.
TEST_F(target_description_test, described_registers_get_types_groups_and_numbers) {
  // Static because the vector made below stays in the registry after the test and refers to this
  // description, which must therefore live as long.
  static std::unique_ptr<target_desc> desc = [] {
    auto made = allocate_target_description();
    tdesc_feature *f = tdesc_create_feature(*made, "extra");
    tdesc_type *s = tdesc_create_struct(*f, "bits");
    // Eight bytes, matching the 64 bits of register `b` that uses this type.
    tdesc_set_struct_size(*s, 8);
    tdesc_add_bitfield(*s, "low", 0, 3);
    tdesc_create_reg(*f, "d", 100, 1, "float", 64, "float");
    tdesc_create_reg(*f, "e", 101, 1, nullptr, 80, "float");
    tdesc_create_reg(*f, "w", 102, 0, "vector", 32, "int");
    tdesc_create_reg(*f, "b", 103, 1, nullptr, 64, "bits");
    return made;
  }();
  veskarch *arch = sparc();
  // The back end numbers registers below `base`; described registers it does not know are added
  // from there in order, so `d`, `e`, `w` and `b` become base to base + 3.
  const int base = veskarch_num_regs(arch);
  // A vector made for a description is one the registry never hands out again for another.
  veskarch_info info;
  // The description is part of the request, so the lookup makes a separate vector and the shared
  // one keeps its registers.
  info.tdesc = desc.get();
  veskarch *described = veskarch_find_by_info(info);
  ASSERT_NE(described, nullptr);
  ASSERT_NE(described, arch);
  tdesc_use_registers(described, desc.get(), tdesc_data_alloc());
  ASSERT_EQ(veskarch_num_regs(described), base + 4);
  EXPECT_STREQ(veskarch_register_name(described, base), "d");
  // `w` was created with remote number 102, which has nothing to do with its place on the vector.
  EXPECT_EQ(veskarch_remote_register_number(described, base + 2), 102);
  // Register 0 comes from the back end and not from the description, so there is no remote number
  // to give.
  EXPECT_EQ(tdesc_remote_register_number(described, 0), -1);
  const builtin_type &b = get_builtin_type(described);
  EXPECT_EQ(veskarch_register_type(described, base), b.builtin_double);
  // No float type of 80 bits is at hand, so the register falls back to double with a warning
  // instead of failing.
  EXPECT_EQ(veskarch_register_type(described, base + 1), b.builtin_double);
  EXPECT_EQ(warnings(), "warning: Register \"e\" has an unsupported size (80 bits)\n");
  EXPECT_EQ(veskarch_register_type(described, base + 2), b.builtin_long);
  type *bits = veskarch_register_type(described, base + 3);
  ASSERT_EQ(bits->fields().size(), 1u);
  EXPECT_EQ(bits->length, 8u);
  EXPECT_EQ(bits->fields()[0].bitsize, 4u);
  // On this big-endian target, bit positions count from the most significant end: the field starts
  // at bit 0 and is 4 wide in a type of 64 bits, so its position is 64 - 0 - 4 = 60.
  EXPECT_EQ(bits->fields()[0].loc.bitpos, 60);
  EXPECT_EQ(bits->fields()[0].type, b.builtin_uint64);
  // `w` names its group as "vector", which settles the question for all three groups: 1 for that
  // one and 0 for the others.
  EXPECT_EQ(tdesc_register_in_reggroup_p(described, base + 2, vector_reggroup), 1);
  EXPECT_EQ(tdesc_register_in_reggroup_p(described, base + 2, general_reggroup), 0);
  EXPECT_EQ(tdesc_register_in_reggroup_p(described, base + 2, float_reggroup), 0);
  EXPECT_EQ(tdesc_register_in_reggroup_p(described, base + 1, save_reggroup), 1);
  // The answer has three values. `e` names no group, so -1 says that the description does not
  // decide and the caller must. The save group is different: it follows the save-restore flag,
  // which is 1 for `e`.
  EXPECT_EQ(tdesc_register_in_reggroup_p(described, base + 1, general_reggroup), -1);
}

} // namespace
} // namespace vesk::testing
