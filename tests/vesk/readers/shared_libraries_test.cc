/*
 * Tests how the debugger's list of shared libraries follows what a target reports, how library
 * files are found and opened, and what the commands print. The fixture replaces the target's
 * library operations with a double whose list of names a test can change, and records load and
 * unload announcements through the observers. A test sets the names, then calls solib_add or runs
 * a command, and compares master_so_list, the recorded names and the error stream. The settings,
 * the callbacks and the installed operations are global, so a test that changes them puts them
 * back.
 */
#include "vesk/readers/shared_libraries.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "../symbols/symtab_fixture.h"
#include "libquarn/configuration.h"
#include "orx/targets/targets.h"
#include "vesk/commands/top_level.h"
#include "vesk/console/builtin_commands.h"
#include "vesk/printing/print_commands.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/observers.h"
#include "vesk/support/orx_handles.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

/// A target that reports whatever libraries the test names.
class listed_libraries final : public target_so_ops {
public:
  std::vector<std::unique_ptr<so_list>> current_sos() const override {
    std::vector<std::unique_ptr<so_list>> list;
    for (const auto &name : names) {
      auto so = std::make_unique<so_list>();
      // Both names start out the same. The files do not exist, so the entries are listed without
      // symbols.
      so->so_original_name = so->so_name = name;
      list.push_back(std::move(so));
    }
    return list;
  }
  // Counts the request, then throws, so the caller's handling of a failed request is exercised as
  // well. The counters are mutable because the operations are const.
  int open_symbol_file_object(int) const override {
    ++asked;
    error("No executable of process %d.", 42);
  }
  void update_breakpoints() const override { ++updates; }
  std::vector<std::string> names;
  mutable int asked = 0, updates = 0;
};

class solib_list : public testing::symtab_test {
protected:
  solib_list() {
    [[maybe_unused]] static const bool registered =
        (register_prefix_commands(), _initialize_printcmd(), _initialize_solib(), true);
    // current_target_so_ops() and current_uiout() return references, so the old values are kept
    // here and assigned back in the destructor.
    saved_ops_ = current_target_so_ops();
    current_target_so_ops() = &ops_;
    saved_uiout_ = current_uiout();
    current_uiout() = &console_;
  }
  ~solib_list() override {
    // The list is cleared while the test's operations are still installed. The observers hold this
    // object, so they must be detached before it goes away.
    clear_solib();
    observers().solib_loaded.detach(loaded_token_);
    observers().solib_unloaded.detach(unloaded_token_);
    current_target_so_ops() = saved_ops_;
    current_uiout() = saved_uiout_;
  }

  std::string run(const char *command) {
    out.rewind();
    execute_command(command, 0);
    return out.release();
  }

  cli_ui_out console_{out};
  ui_out *saved_uiout_ = nullptr;
  listed_libraries ops_;
  const target_so_ops *saved_ops_ = nullptr;
  std::vector<std::string> loaded_, unloaded_;
  // Declared after the vectors that the callbacks fill, so the vectors are built before an
  // announcement can arrive.
  observable<so_list *>::token loaded_token_ =
      observers().solib_loaded.attach([this](so_list *so) { loaded_.push_back(so->so_name); });
  observable<so_list *>::token unloaded_token_ =
      observers().solib_unloaded.attach([this](so_list *so) { unloaded_.push_back(so->so_name); });
};

TEST_F(solib_list, TheListFollowsTheTargetAndAnnouncesOnlyChanges) {
  ops_.names = {"/no/liba.so", "/no/libb.so"};
  solib_add(nullptr, 0, true);
  ASSERT_EQ(master_so_list().size(), 2u);
  EXPECT_NE(err.string().find("Could not load shared library symbols for 2 libraries, e.g. /no/liba.so."),
            std::string::npos)
      << err.string();
  // Kept to show below that the entry of a library that stays is the same object, not a new one
  // with the same name.
  const so_list *b = master_so_list()[1];

  // The same report again changes nothing.
  solib_add(nullptr, 0, true);
  // Two reports were made, yet each library was announced once.
  EXPECT_EQ(loaded_, (std::vector<std::string>{"/no/liba.so", "/no/libb.so"}));
  EXPECT_TRUE(unloaded_.empty());

  ops_.names = {"/no/libb.so"};
  solib_add(nullptr, 0, true);
  EXPECT_EQ(unloaded_, std::vector<std::string>{"/no/liba.so"});
  ASSERT_EQ(master_so_list().size(), 1u);
  EXPECT_EQ(master_so_list()[0], b);
  // The name of the unloaded library is also remembered in the program space.
  EXPECT_EQ(current_program_space()->deleted_solibs, std::vector<std::string>{"/no/liba.so"});
}

TEST_F(solib_list, AnAttachedProcessWithoutASymbolFileIsAskedForOne) {
  solib_add(nullptr, 0, true);
  EXPECT_EQ(ops_.asked, 0); // no process
  testing::process_target_double process;
  push_target(process);
  // The callback tells whether the process was attached to or started; only the former leads to a
  // request for the symbol file.
  solib_program_attached() = [] { return false; };
  solib_add(nullptr, 0, true);
  EXPECT_EQ(ops_.asked, 0); // started, not attached
  solib_program_attached() = [] { return true; };
  solib_add(nullptr, 0, true);
  (void)unpush_target(process);
  solib_program_attached() = nullptr;
  EXPECT_EQ(ops_.asked, 1);
  // The error thrown by the operations does not leave solib_add; its message is printed after a
  // heading.
  EXPECT_NE(err.string().find("Error reading attached process's symbol file.\nNo executable of process 42."),
            std::string::npos)
      << err.string();
}

TEST_F(solib_list, InfoSharedlibraryListsWhatMatches) {
  EXPECT_EQ(run("info sharedlibrary"), "No shared libraries loaded at this time.\n");
  ops_.names = {"/no/libm.so", "/no/libc.so"};
  // The command asks the target itself: the names were just set and solib_add was not called.
  const std::string table = run("info sharedlibrary");
  EXPECT_NE(table.find("From     To       Syms Read   Shared Object Library\n"), std::string::npos) << table;
  EXPECT_NE(table.find("No          /no/libm.so\n"), std::string::npos) << table;
  EXPECT_NE(table.find("No          /no/libc.so\n"), std::string::npos) << table;
  // The argument is a pattern searched for in the names, so libc picks /no/libc.so and leaves out
  // /no/libm.so.
  const std::string one = run("info sharedlibrary libc");
  EXPECT_EQ(one.find("libm"), std::string::npos) << one;
  EXPECT_EQ(run("info sharedlibrary zzz"), "No shared libraries matched.\n");
  // The command receives a backslash and a parenthesis, a group that is not closed, and the
  // pattern is refused with an error.
  EXPECT_THROW(run("info sharedlibrary \\("), vesk_exception);
  run("nosharedlibrary");
  EXPECT_TRUE(master_so_list().empty());
}

TEST_F(solib_list, FilesAreSoughtUnderTheSystemRootAndAlongTheSearchPath) {
  const std::string dir = ::testing::TempDir() + "solib_root";
  std::filesystem::create_directories(dir + "/lib");
  std::filesystem::create_directories(dir + "/path");
  {
    std::ofstream(dir + "/lib/x.so") << "x";
  }
  {
    std::ofstream(dir + "/path/y.so") << "y";
  }
  int fd = -1;
  solib_config().sysroot = dir + "/";
  // The root ends in a slash and the name begins with one, but the result has a single slash. A
  // file that is found is left open in fd, and the caller has to close it.
  EXPECT_EQ(solib_find("/lib/x.so", &fd), dir + "/lib/x.so");
  ::close(fd);
  solib_config().sysroot.clear();
  // With neither a root nor a search path nothing is found, and the result is an empty string.
  EXPECT_EQ(solib_find("/nonexistent/y.so", &fd), "");
  solib_config().solib_search_path = "/nowhere:" + dir + "/path";
  // The directory of the requested name does not exist; y.so is found by its last part under the
  // second entry of the path, after /nowhere. The result is a canonical path, so the expected one
  // is made canonical too.
  EXPECT_EQ(solib_find("/nonexistent/y.so", &fd), std::filesystem::canonical(dir + "/path/y.so").string());
  ::close(fd);
  solib_config().solib_search_path.clear();

  // Without a system root the program's PATH and then its LD_LIBRARY_PATH are searched, and not with one.
  static std::string library_path;
  // The callback below captures nothing, so it can name this string only because it is static.
  library_path = dir + "/path";
  solib_program_environment() = [](std::string_view name) -> std::optional<std::string> {
    if (name == "LD_LIBRARY_PATH") return library_path;
    return std::nullopt;
  };
  EXPECT_EQ(solib_find("y.so", &fd), std::filesystem::canonical(dir + "/path/y.so").string());
  ::close(fd);
  // Even a root of / turns off the search through the program's environment.
  solib_config().sysroot = "/";
  EXPECT_EQ(solib_find("y.so", &fd), "");
  solib_config().sysroot.clear();
  solib_program_environment() = nullptr;
  std::filesystem::remove_all(dir);
}

TEST_F(solib_list, TheSystemRootIsASettingWithAnOldName) {
  // The old name sets the same value that show sysroot prints.
  EXPECT_EQ(run("set solib-absolute-prefix /r"), "");
  EXPECT_EQ(solib_config().sysroot, "/r");
  EXPECT_EQ(run("show sysroot"), "The current system root is \"/r\".\n");
  solib_config().sysroot.clear();
}

TEST_F(solib_list, ALibraryOfAnotherMachineIsOpenedWithAWarning) {
  testing::start_architecture();
  static orx_library library = orx_init(bare_metal_configuration);
  set_vesk_orx_library(library);
  // An executable ELF header for an x86 machine, with no sections.
  std::string header(52, '\0');
  // The ELF magic, then the 32-bit class, little-endian data and version 1. In little-endian order
  // the low byte comes first, so each field set below needs one byte and its upper bytes stay
  // zero.
  const unsigned char fields[] = {0x7f, 'E', 'L', 'F', 1, 1, 1};
  std::copy(std::begin(fields), std::end(fields), header.begin());
  header[16] = 2;  // ET_EXEC
  header[18] = 3;  // EM_386
  header[20] = 1;  // EV_CURRENT
  header[40] = 52; // e_ehsize
  header[46] = 40; // e_shentsize
  const std::string path = ::testing::TempDir() + "solib_other_machine.so";
  {
    std::ofstream(path, std::ios::binary) << header;
  }
  orx_ref handle;
  auto caught = catch_exception(RETURN_MASK_ALL, [&] { handle = solib_orx_open(path); });
  // Another architecture leads to a warning, not an error, and the handle is still returned.
  ASSERT_FALSE(caught) << caught->message;
  ASSERT_TRUE(handle);
  EXPECT_NE(err.string().find("Shared library architecture " + std::string(handle->printable_name()) +
                              " is not compatible with target architecture sparc."),
            std::string::npos)
      << err.string();
  std::filesystem::remove(path);
}

TEST_F(solib_list, TheLibraryEventBreakpointsAreTheBackEndsToRemake) {
  update_solib_breakpoints();
  EXPECT_EQ(ops_.updates, 1);
}

} // namespace
} // namespace vesk
