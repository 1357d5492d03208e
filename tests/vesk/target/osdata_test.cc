/*
 * Checks how OS data documents are turned into rows and printed as tables. Tests put XML text into
 * a map inside a fake target layer, which the fixture keeps on the target stack for the length of
 * each test. A request then goes from `info_osdata` down to that layer and comes back as table
 * output or as an exception. Warnings go to a string stream that tests can search.
 */
#include "vesk/support/cli_out.h"
#include "vesk/support/errors.h"
#include "vesk/support/pager.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/osdata.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace vesk {
namespace {

/// A live program's layer that serves OS data documents by type ("" for the list of types).
class osdata_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "osdata"; }
  std::string_view longname() const override { return "osdata"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return process_stratum; }
  // Serves one piece of a document per call. A return of 0 means the end, so an empty document
  // gives 0 at once while an unknown type gives an I/O error. With 100 bytes of text, offset 90
  // and length 64, it copies 10 bytes and returns 10.
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *, ULONGEST offset,
                       ULONGEST length) override {
    if (object != TARGET_OBJECT_OSDATA || !readbuf) return TARGET_XFER_E_IO;
    auto found = documents.find(annex ? annex : "");
    if (found == documents.end()) return TARGET_XFER_E_IO;
    const std::string &text = found->second;
    // Must precede the subtraction below, which is unsigned and would wrap for an offset past the
    // end.
    if (offset >= text.size()) return 0;
    size_t count = std::min<size_t>(length, text.size() - offset);
    std::memcpy(readbuf, text.data() + offset, count);
    return int64_t(count);
  }
  std::map<std::string, std::string> documents;
};

/// A machine-interface builder that records the table's headers and fields.
class recording_out final : public ui_out {
public:
  // With this true, `info_osdata` keeps the Title column that it drops for the command line.
  bool is_mi_like_p() const override { return true; }
  std::vector<std::string> headers, fields;

protected:
  void do_table_header(int, ui_align, std::string_view name, std::string_view header) override {
    headers.push_back(std::string(name) + "=" + std::string(header));
  }
  void do_field_string(int, int, ui_align, std::string_view name, std::string_view text) override {
    fields.push_back(std::string(name) + "=" + std::string(text));
  }
};

constexpr std::string_view types_document = R"(<?xml version="1.0"?>
<!DOCTYPE target SYSTEM "osdata.dtd">
<osdata type="types">
  <item><column name="Type">processes</column><column name="Description">Listing of all processes</column>
        <column name="Title">Processes</column></item>
  <item><column name="Type">modules</column><column name="Description">Loaded modules</column>
        <column name="Title">Modules</column></item>
</osdata>)";

// The second item has no `command` cell; the parsing and printing tests both depend on that gap.
constexpr std::string_view processes_document = R"(<osdata type="processes">
  <item><column name="pid">1</column><column name="user">root</column><column name="command">init</column></item>
  <item><column name="pid">42</column><column name="user">me</column></item>
</osdata>)";

class osdata_test : public ::testing::Test {
protected:
  // The layer is declared further down, but all members are constructed before this body runs, and
  // the destructor's body takes the layer off the stack before they are destroyed.
  osdata_test() { push_target(layer); }
  ~osdata_test() override { (void)unpush_target(layer); }

  // A null type asks for the list of types, which the layer finds under "". Exceptions pass
  // through to the caller.
  std::string printed(const char *type) {
    string_file text;
    cli_ui_out out(text);
    info_osdata(type, out);
    return text.string();
  }

  osdata_layer layer;
  // Declared before `stderr_`, which holds its address, so that the stream outlives the
  // redirection.
  string_file warnings;
  scoped_restore_ui_file stderr_{vesk_stderr(), &warnings};
};

TEST_F(osdata_test, a_document_becomes_rows_of_named_cells) {
  std::unique_ptr<osdata> table = osdata_parse(processes_document);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->type, "processes");
  ASSERT_EQ(table->items.size(), 2u);
  ASSERT_EQ(table->items[0].columns.size(), 3u);
  EXPECT_EQ(*get_osdata_column(table->items[0], "command"), "init");
  EXPECT_EQ(*get_osdata_column(table->items[1], "user"), "me");
  // A cell the row lacks gives a null pointer, not an empty string, so check before dereferencing.
  EXPECT_EQ(get_osdata_column(table->items[1], "command"), nullptr);

  EXPECT_FALSE(osdata_parse("<osdata><item/></osdata>")) << "the type is required";
  EXPECT_FALSE(osdata_parse(R"(<osdata type="x"><item><column>1</column></item></osdata>)"));
  EXPECT_FALSE(osdata_parse(R"(<osdata type="x"/><osdata type="y"/>)"));
}

TEST_F(osdata_test, info_os_prints_the_table_with_the_last_rows_columns) {
  layer.documents["processes"] = processes_document;
  // The second row has fewer cells than the first: it prints those it has; the headers are the last row's.
  EXPECT_EQ(printed("processes"), "pid        user       \n"
                                  "1          root       init\n"
                                  "42         me         \n");
}

TEST_F(osdata_test, the_list_of_types_leaves_out_titles_on_the_command_line_only) {
  layer.documents[""] = types_document;
  EXPECT_EQ(printed(nullptr), "Type       Description \n"
                              "processes  Listing of all processes \n"
                              "modules    Loaded modules \n");
  recording_out mi;
  info_osdata(nullptr, mi);
  EXPECT_EQ(mi.headers, (std::vector<std::string>{"col0=Type", "col1=Description", "col2=Title"}));
  // Two rows of three cells, stored flat in row order: index 2 is the first row's Title.
  EXPECT_EQ(mi.fields.size(), 6u);
  EXPECT_EQ(mi.fields[2], "col2=Processes");

  // The remaining headers keep their positions.
  layer.documents[""] = R"(<osdata type="types"><item><column name="Type">a</column>)"
                        R"(<column name="Title">A</column><column name="Description">d</column></item></osdata>)";
  string_file text;
  cli_ui_out out(text);
  info_osdata(nullptr, out);
  EXPECT_EQ(text.string(), "Type       Description \na          d          \n");
}

TEST_F(osdata_test, missing_empty_and_invalid_documents_are_errors) {
  // Turns the outcome into text, so that a call that fails to throw shows up as a mismatch with
  // "no error".
  auto message = [&](const char *type) {
    try {
      printed(type);
    } catch (const vesk_exception &e) {
      return e.message;
    }
    return std::string("no error");
  };
  EXPECT_EQ(message("nothing"), "Can not fetch data now.");
  layer.documents["empty"] = "";
  EXPECT_EQ(message("empty"), "Can not fetch data now.");
  // Warnings pile up over the whole test, hence a search and not a comparison.
  EXPECT_NE(warnings.string().find("Empty data returned by target.  Wrong osdata type?"), std::string::npos);
  layer.documents[""] = "";
  EXPECT_EQ(message(nullptr), "Can not fetch data now.");
  EXPECT_NE(warnings.string().find("Empty type list returned by target.  No type data?"), std::string::npos);
  // A well-formed list without items gets past the empty-data check and has its own error.
  layer.documents[""] = R"(<osdata type="types"/>)";
  EXPECT_EQ(message(nullptr), "Available types of OS data not reported.");
  layer.documents["bad"] = "<osdata";
  EXPECT_EQ(message("bad"), "Can not fetch data now.");
  // A table of no columns prints nothing.
  layer.documents["none"] = R"(<osdata type="none"><item/></osdata>)";
  EXPECT_EQ(printed("none"), "");
}

} // namespace
} // namespace vesk
