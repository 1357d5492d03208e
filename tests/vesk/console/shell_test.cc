#include "vesk/console/builtin_commands.h"

#include "support/scratch_directory.h"
#include "vesk/support/file_descriptors.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vesk {
namespace {

std::string contents(const std::string &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShellEscape, TheShellInheritsNoDescriptorThatTheDebuggerOpenedAfterStart) {
  notice_open_fds();
  // Files of its own: another run of the tests at the same time lists and removes its own.
  const scratch_directory dir;
  const std::string marker = dir / "shell-marker", listing = dir / "shell-listing";
  // Not close-on-exec, so only the child's closing keeps it from the shell.
  const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  shell_escape(("ls -l /proc/self/fd > " + listing).c_str(), 0);
  ::close(fd);
  const std::string seen = contents(listing);
  EXPECT_NE(seen.find("shell-listing"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("shell-marker"), std::string::npos) << seen;
}

} // namespace
} // namespace vesk
