#include "vesk/console/builtin_commands.h"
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
  const std::string marker = ::testing::TempDir() + "shell-marker", listing = ::testing::TempDir() + "shell-listing";
  // Not close-on-exec, so only the child's closing keeps it from the shell.
  const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  shell_escape(("ls -l /proc/self/fd > " + listing).c_str(), 0);
  ::close(fd);
  const std::string seen = contents(listing);
  EXPECT_NE(seen.find("shell-listing"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("shell-marker"), std::string::npos) << seen;
  ::unlink(marker.c_str());
  ::unlink(listing.c_str());
}

} // namespace
} // namespace vesk
