/*
 * Runs the library with a real plug-in, the sample one, and checks which files it claims, which
 * symbols are listed and what gets reported. The plug-in is either named in the settings or found
 * from the program's path, and this must be set before a file's format is checked. Its messages
 * arrive on standard output, while complaints of the library go to `messages`.
 */
#include "libquarn/output_stream.h"
#include "orx/fixture.h"

namespace {

class plugins : public orx_fixture {
protected:
  plugins() { put_file("ir.o", "IR code"); }

  static std::string symbols_of(orx &file) {
    // Checking the format is what offers the file to a plug-in, so it comes before the symbols are
    // read. A refusal is returned in angle brackets, which no listing begins with.
    if (!orx_check_format(file, orx_object)) return "<" + orx_errmsg() + ">";
    std::string text;
    const auto symbols = orx_canonicalize_symtab(file);
    for (const asymbol *symbol : *symbols) format_to(text, "%c:%s ", orx_decode_symclass(*symbol), symbol->name);
    return text;
  }

  static constexpr std::string_view reported = "T:def W:weak U:undef w:maybe C:common ";
  captured_output output{standard_output()};
};

TEST_F(plugins, a_named_one_lists_files_and_members_and_feeds_the_archive_map) {
  library.settings.plugin = SAMPLE_PLUGIN;
  const auto file = orx_openr(library, "ir.o");
  EXPECT_EQ(symbols_of(*file), reported);
  EXPECT_EQ(output.take(), "orx plugin: ir.o: 7 bytes at 0\n");

  auto archive = create(library, "lib.a", "plugin", orx_archive);
  archive->has_armap = true;
  // The archive gets a plain pointer, so `file` must live until the archive is closed.
  orx_set_archive_members(*archive, {file.get()});
  ASSERT_TRUE(orx_close(std::move(archive)));
  archive = orx_openr(library, "lib.a", "plugin");
  ASSERT_TRUE(orx_check_format(*archive, orx_archive));
  // The map names def, weak and common, but not the two undefined symbols. Its 32 bytes are a
  // count of 4, three offsets of 4 and 16 for the names with their terminators. The member's data
  // thus begins at 8 + 60 + 32 + 60 = 160.
  EXPECT_EQ(orx_archive_map(*archive).size(), 3U);
  EXPECT_EQ(symbols_of(*orx_get_elt_at_index(*archive, 2)), reported);
  // The magic, the map's header, its 32 bytes, and the member's header.
  EXPECT_EQ(output.take(), "orx plugin: ir.o: 7 bytes at 160\n");
}

TEST_F(plugins, those_of_the_installation_are_found_from_the_program) {
  std::filesystem::create_directories("moved/bin");
  // The inner folder is no plug-in and must be passed over without a message.
  std::filesystem::create_directories("moved/lib/orx-plugins/folder");
  std::filesystem::create_symlink(SAMPLE_PLUGIN, "moved/lib/orx-plugins/sample.so");
  put_file("moved/bin/nm", "");
  EXPECT_EQ(symbols_of(*orx_openr(library, "ir.o")), "<File format not recognized>");
  library.settings.program_path = "moved/bin/nm";
  EXPECT_EQ(symbols_of(*orx_openr(library, "ir.o")), reported);
  // The search does not make the plug-in take everything: the empty program file is still refused.
  EXPECT_EQ(symbols_of(*orx_openr(library, "moved/bin/nm")), "<File format not recognized>");
  EXPECT_EQ(messages, "");
}

TEST_F(plugins, a_symbol_of_an_unknown_kind_is_reported_and_listed_without_flags) {
  put_file("odd.o", "IR!");
  library.settings.plugin = SAMPLE_PLUGIN;
  const auto file = orx_openr(library, "odd.o");
  // With neither the global nor the local flag, the symbol has no class of its own.
  EXPECT_EQ(symbols_of(*file), std::string(reported) + "?:odd ");
  EXPECT_TRUE(messages.starts_with("ORX ")) << messages;
  EXPECT_NE(messages.find(" assertion fail "), std::string::npos) << messages;
  EXPECT_NE(messages.find("orx/plugin/plugin.cc:"), std::string::npos) << messages;
  // One bar means one report. The line number is not compared, so edits to plugin.cc do not break
  // the test.
  EXPECT_EQ(std::ranges::count(messages, '|'), 1) << messages;
}

TEST_F(plugins, one_that_does_not_load_is_reported_and_detection_goes_on) {
  library.settings.plugin = "./absent.so";
  EXPECT_EQ(recognise(library, ":00000001FF\n")->xvec->name, "ihex");
  EXPECT_TRUE(messages.starts_with("./absent.so: "));
}

} // namespace
