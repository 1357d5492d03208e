/*
 * Checks XML reading in three parts: documents matched against a table of expected elements, the
 * expansion of XInclude directives, and the fetching of built-in or on-disk files with the
 * escaping of text. The fixture's element tables hold handlers that append a line to seen_, so a
 * test compares the handlers' order and values at once. Faults in a document come back as -1 or an
 * empty result plus a warning on the error stream, which the tests read and empty between cases.
 */
#include "vesk/support/xml/xml_support.h"

#include "console_fixture.h"
#include "support/scratch_directory.h"
#include "vesk/support/errors.h"

#include <map>

namespace vesk {
namespace {

/// A reader of target descriptions' outline: what each handler saw, one line each.
class xml_documents : public testing::console_test {
protected:
  // Built from the innermost element outwards: target_children_ takes a copy of feature_[0], so
  // the feature has to be complete, with reg_ in it, before that assignment.
  xml_documents() {
    // Static, so the table is still there when a test parses after the constructor has returned.
    static const vesk_xml_enum yes_no[] = {{"yes", 1}, {"no", 0}};
    reg_attributes_ = {{
        {"name"},
        {"bitsize", VESK_XML_AF_NONE, vesk_xml_parse_attr_ulongest},
        {"save-restore", VESK_XML_AF_OPTIONAL, vesk_xml_parse_attr_enum, yes_no},
        {"type", VESK_XML_AF_OPTIONAL},
    }};
    reg_[0] = {"reg",
               reg_attributes_,
               {},
               VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE,
               [this](vesk_xml_parser &, const vesk_xml_element &, const std::vector<vesk_xml_value> &values) {
                 std::string line = "reg";
                 // A value is either a number or text, and the variant has to be asked first:
                 // bitsize='0x20' is printed as 32, while a name is printed as it stands.
                 for (const vesk_xml_value &v : values)
                   line += " " + std::string(v.name) + "=" +
                           (std::holds_alternative<uint64_t>(v.value) ? std::to_string(v.number()) : v.text());
                 seen_.push_back(line);
               }};
    feature_[0] = {"feature", feature_attributes_, reg_, VESK_XML_EF_OPTIONAL | VESK_XML_EF_REPEATABLE};
    target_children_ = {
        vesk_xml_element{"architecture",
                         {},
                         {},
                         VESK_XML_EF_OPTIONAL,
                         {},
                         [this](vesk_xml_parser &, const vesk_xml_element &, std::string_view body) {
                           seen_.push_back("architecture [" + std::string(body) + "]");
                         }},
        feature_[0],
    };
    target_[0] = {"target", {}, target_children_};
  }

  /// The warnings printed, without the blank line that may come first.
  std::string warnings() {
    // Releasing also empties the stream, so each case sees its own warning alone.
    std::string text = err.release();
    if (text.starts_with('\n')) text.erase(0, 1);
    return text;
  }

  int parse(std::string_view text) {
    // Each parse starts with no lines, so a test can parse twice and check the second by itself.
    seen_.clear();
    return vesk_xml_parse_quick("target description", "vesk-target.dtd", target_, text);
  }

  static constexpr vesk_xml_attribute feature_attributes_[] = {{"name"}};
  std::array<vesk_xml_attribute, 4> reg_attributes_;
  std::array<vesk_xml_element, 1> reg_, feature_, target_;
  std::array<vesk_xml_element, 2> target_children_;
  std::vector<std::string> seen_;
};

TEST_F(xml_documents, DefaultsOfTheBuiltInDefinitionReachTheHandlers) {
  EXPECT_EQ(parse("<target><architecture>  0x10 \n</architecture>"
                  "<feature name='f'><reg name='r0' bitsize='0x20'/><reg name='r1' bitsize='8' "
                  "save-restore='NO' type='code_ptr'/></feature></target>"),
            0);
  // The first register names neither save-restore nor type; the built-in definition supplies
  // "yes", which the table maps to 1, and "int". The 'NO' of the second matches "no" whatever its
  // case and gives 0. The architecture's text arrives without the space around it.
  EXPECT_EQ(seen_, (std::vector<std::string>{"architecture [0x10]", "reg name=r0 bitsize=32 save-restore=1 type=int",
                                             "reg name=r1 bitsize=8 save-restore=0 type=code_ptr"}));
  EXPECT_EQ(err.release(), "");
}

TEST_F(xml_documents, StructuralFaultsAreWarningsWithTheLine) {
  const struct {
    const char *text, *warning;
  } cases[] = {
      {"<target>\n<feature/></target>",
       "warning: while parsing target description (at line 2): Required attribute \"name\" of <feature> not "
       "specified\n"},
      {"<target><architecture/>\n<architecture/></target>",
       "warning: while parsing target description (at line 2): Element <architecture> only expected once\n"},
      {"<target><feature name='f'><reg name='r' bitsize='x1'/></feature></target>",
       "warning: while parsing target description (at line 1): Can't convert bitsize=\"x1\" to an integer\n"},
      {"<target><feature name='f'><reg name='r' bitsize='1' save-restore='maybe'/></feature></target>",
       "warning: while parsing target description (at line 1): Unknown attribute value save-restore=\"maybe\"\n"},
      {"<target><feature name='f'>", "warning: while parsing target description: no element found\n"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(parse(c.text), -1) << c.text;
    EXPECT_EQ(warnings(), c.warning) << c.text;
  }
}

TEST_F(xml_documents, UnknownElementsAreSkippedWithWhatTheyHold) {
  // Skipping is no fault, so the result is 0. A known element inside an unknown one is skipped
  // with it: the inner target is not taken for the root.
  EXPECT_EQ(parse("<other><target><architecture>x</architecture></target></other>"), 0);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(parse("<target><extra><architecture>x</architecture></extra></target>"), 0);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(xml_documents, RequiredChildrenMustBeThere) {
  // Without the optional flag an element must occur, and the check comes when its parent ends.
  static const vesk_xml_element child[] = {{"needed"}};
  static const vesk_xml_element root[] = {{"root", {}, child}};
  EXPECT_EQ(vesk_xml_parse_quick("test", nullptr, root, "<root/>"), -1);
  EXPECT_EQ(warnings(), "warning: while parsing test (at line 1): Required element <needed> is missing\n");
}

TEST(xml_includes, IncludedDocumentsReplaceTheirDirectives) {
  std::map<std::string, std::string> files = {
      {"a.xml", "<?xml version=\"1.0\"?><!DOCTYPE feature><feature name='a'/>"},
      {"deep.xml", "<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"deep.xml\"/>"},
  };
  const xml_fetch_another fetch = [&](std::string_view name) -> std::optional<std::string> {
    const auto found = files.find(std::string(name));
    if (found == files.end()) return std::nullopt;
    return found->second;
  };
  const std::string top = "<?xml version=\"1.0\"?>\n<target>before<xi:include "
                          "xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"a.xml\"/>after</target>";
  // The XML declaration and DOCTYPE are dropped from the result, in the included document as in
  // the outer one. The line break after the outer declaration stays, hence the leading one here.
  EXPECT_EQ(xml_process_xincludes("target description", top, fetch, 0),
            "\n<target>before<feature name='a'/>after</target>");

  scoped_restore_ui_file quiet(vesk_stderr(), nullptr);
  string_file err;
  // Declared after err, so the error stream stops pointing to err before err is destroyed.
  scoped_restore_ui_file capture(vesk_stderr(), &err);
  EXPECT_EQ(xml_process_xincludes("target description", files["deep.xml"], fetch, 0), std::nullopt);
  EXPECT_NE(err.string().find("Maximum XInclude depth (30) exceeded"), std::string::npos) << err.string();
  // Emptied so that the next search cannot find the depth message.
  err.rewind();
  EXPECT_EQ(xml_process_xincludes("target description",
                                  "<t><xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"none\"/></t>",
                                  fetch, 0),
            std::nullopt);
  EXPECT_NE(err.string().find("Could not load XML document \"none\""), std::string::npos) << err.string();
}

TEST(xml_files, BuiltInFilesAndFilesOnDisk) {
  EXPECT_TRUE(fetch_xml_builtin("library-list.dtd"));
  EXPECT_FALSE(fetch_xml_builtin("none.dtd"));
  std::array<uint8_t, 8> buffer{};
  // The transfer returns how many bytes it copied from the given offset: -1 for an unknown file, 8
  // when the buffer is filled, and 0 at the end of the text.
  EXPECT_EQ(xml_builtin_xfer_partial("none.dtd", buffer, 0), -1);
  const std::string_view text = *fetch_xml_builtin("threads.dtd");
  EXPECT_EQ(xml_builtin_xfer_partial("threads.dtd", buffer, 1), 8);
  EXPECT_EQ(std::string_view(reinterpret_cast<const char *>(buffer.data()), 8), text.substr(1, 8));
  EXPECT_EQ(xml_builtin_xfer_partial("threads.dtd", buffer, text.size()), 0);

  scratch_directory dir;
  const std::string big(10000, 'x');
  dir.write("big.xml", big);
  EXPECT_EQ(xml_fetch_content_from_file("big.xml", dir / ""), big);
  EXPECT_EQ(xml_fetch_content_from_file("none.xml", dir / ""), std::nullopt);

  std::string out;
  const std::string_view texts[] = {"a<b>&\"'"};
  // Just %s is replaced, with the five special characters escaped; %d stays as it is written.
  obstack_xml_printf(out, "<x name=\"%s\" n=\"%d\"/>", texts);
  EXPECT_EQ(out, "<x name=\"a&lt;b&gt;&amp;&quot;&apos;\" n=\"%d\"/>");
}

} // namespace
} // namespace vesk
