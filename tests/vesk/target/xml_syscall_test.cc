/*
 * Writes small system call tables into a temporary directory and checks the lookups by number and
 * by name, the list of names and the warnings after a failed load. The fixture installs a callback
 * that returns directory_, so use() alone moves a test to another data directory. The callback and
 * the file name are global state, which the destructor puts back. Reading warnings() also empties
 * the capture, so a check sees what was printed since the one before.
 */
#include "vesk/support/ui_file.h"
#include "vesk/target/xml_syscall.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vesk {
namespace {

constexpr std::string_view no_names_warning =
    "warning: VESK will not be able to display syscall names nor to verify if\n"
    "any provided syscall numbers are valid.\n";

class xml_syscall_test : public ::testing::Test {
protected:
  xml_syscall_test() {
    root_ = std::filesystem::temp_directory_path() / ("syscalls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "one");
    std::filesystem::create_directories(root_ / "two");
    // The lambda captures this, so the destructor has to remove it before the fixture is gone.
    syscall_data_directory() = [this] { return directory_; };
  }
  ~xml_syscall_test() override {
    set_xml_syscall_file_name(nullptr);
    // Leave a directory that the next test's questions will not match.
    directory_ = "";
    syscall s;
    // Changing directory_ does nothing until the callback runs, so this question must come before
    // the callback is removed. A warning it prints still lands in err_, because members outlive
    // the destructor's body.
    get_syscall_by_number(0, s);
    syscall_data_directory() = {};
    std::filesystem::remove_all(root_);
  }

  void write_table(const char *directory, std::string_view text) {
    std::ofstream(root_ / directory / "sparc.xml") << text;
  }
  void use(const char *directory) { directory_ = (root_ / directory).string(); }
  /// The warnings printed, without the blank lines that may come before each.
  std::string warnings() {
    std::string text = err_.release();
    // A run of three newlines takes two passes to shrink to one, since every pass erases one and
    // searches from the start again.
    for (size_t at; (at = text.find("\n\n")) != std::string::npos;) text.erase(at, 1);
    if (text.starts_with('\n')) text.erase(0, 1);
    return text;
  }

  std::filesystem::path root_;
  std::string directory_;
  string_file err_;
  // Declared after err_ and so destroyed before it: the redirection ends while the buffer it
  // points to still exists.
  scoped_restore_ui_file stderr_{vesk_stderr(), &err_};
};

TEST_F(xml_syscall_test, names_and_numbers_come_from_the_table_in_the_data_directory) {
  write_table("one", R"(<?xml version="1.0"?>
<syscalls_info>
  <syscall name="exit" number="1"/>
  <syscall name="fork" number="0x2"/>
  <syscall name="read" number="3"/>
  <syscall name="again" number="3"/>
</syscalls_info>)");
  set_xml_syscall_file_name("sparc.xml");
  use("one");
  syscall s;
  get_syscall_by_number(2, s);
  EXPECT_EQ(s.number, 2);
  EXPECT_STREQ(s.name, "fork");
  // Two entries of one number: the first.
  get_syscall_by_number(3, s);
  EXPECT_STREQ(s.name, "read");
  get_syscall_by_number(99, s);
  EXPECT_EQ(s.name, nullptr);
  get_syscall_by_number(-1, s);
  EXPECT_EQ(s.name, nullptr);
  get_syscall_by_name("exit", s);
  EXPECT_EQ(s.number, 1);
  EXPECT_STREQ(s.name, "exit");
  get_syscall_by_name("exi", s);
  EXPECT_EQ(s.number, -1);
  // The list keeps both entries numbered 3, in file order, although the lookup by number finds
  // just "read".
  EXPECT_EQ(get_syscall_names(), (std::vector<std::string_view>{"exit", "fork", "read", "again"}));
  EXPECT_EQ(warnings(), "");

  // Another data directory loads again; this one has a table that is not valid.
  write_table("two", R"(<syscalls_info><syscall number="5"/></syscalls_info>)");
  use("two");
  get_syscall_by_number(2, s);
  EXPECT_EQ(s.name, nullptr);
  // A failed load gives no list at all, which callers can tell from an empty one.
  EXPECT_EQ(get_syscall_names(), std::nullopt);
  std::string text = warnings();
  EXPECT_NE(text.find("Required attribute \"name\" of <syscall> not specified"), std::string::npos) << text;
  EXPECT_NE(text.find("warning: Could not load XML syscalls info; ignoring\n"
                      "warning: Could not load the syscall XML file `" +
                      directory_ + "/sparc.xml'.\n" + std::string(no_names_warning)),
            std::string::npos)
      << text;
  // Given once per data directory.
  get_syscall_by_name("exit", s);
  EXPECT_EQ(warnings(), "");
  use("one");
  get_syscall_by_name("exit", s);
  EXPECT_EQ(s.number, 1);
}

TEST_F(xml_syscall_test, without_a_file_name_every_question_goes_unanswered_after_one_warning) {
  set_xml_syscall_file_name(nullptr);
  use("one");
  syscall s;
  get_syscall_by_number(1, s);
  // The number asked for is filled in even without a table; the null name is what marks it
  // unknown.
  EXPECT_EQ(s.number, 1);
  EXPECT_EQ(s.name, nullptr);
  EXPECT_EQ(warnings(), "warning: There is no XML file to open.\n" + std::string(no_names_warning));
  get_syscall_by_name("exit", s);
  EXPECT_EQ(s.number, -1);
  EXPECT_EQ(get_syscall_names(), std::nullopt);
  EXPECT_EQ(warnings(), "");

  // A file that is not there.
  set_xml_syscall_file_name("missing.xml");
  use("two");
  get_syscall_by_number(1, s);
  EXPECT_EQ(warnings(), "warning: Could not load the syscall XML file `" + directory_ + "/missing.xml'.\n" +
                            std::string(no_names_warning));
}

} // namespace
} // namespace vesk
