/*
 * Covers several small, unrelated helpers with one test each: process identifiers, XML escaping,
 * directory lists, library loading and the check of a socket's peer. The tests share no state, and
 * the last closes the descriptors it opens.
 */
#include "vesk/support/agent_socket.h"
#include "vesk/support/directory_list.h"
#include "vesk/support/dynamic_library.h"
#include "vesk/support/errors.h"
#include "vesk/support/ptid.h"
#include "vesk/support/xml_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace vesk {
namespace {

TEST(SmallServices, ProcessIdentifiersTellProcessesFromThreads) {
  EXPECT_TRUE(ptid_is_pid(pid_to_ptid(5)));
  EXPECT_FALSE(ptid_is_pid(minus_one_ptid));
  EXPECT_FALSE(ptid_is_pid(null_ptid));
  // A thread part, whether the second or the third number, stops an identifier from naming a whole
  // process; the special values -1 and null do not name one either.
  EXPECT_FALSE(ptid_is_pid(ptid_build(5, 7, 0)));
  EXPECT_TRUE(ptid_lwp_p(ptid_build(5, 7, 0)));
  EXPECT_TRUE(ptid_tid_p(ptid_build(5, 0, 3)));
  EXPECT_FALSE(ptid_tid_p(minus_one_ptid));
  EXPECT_TRUE(ptid_equal(ptid_build(1, 2, 3), ptid_build(1, 2, 3)));
}

TEST(SmallServices, XmlEscapingReplacesTheFiveSpecialCharacters) {
  EXPECT_EQ(xml_escape_text("a<b&c"), "a&lt;b&amp;c");
  EXPECT_EQ(xml_escape_text("\"'>"), "&quot;&apos;&gt;");
  // The explicit length keeps the zero byte inside the string; built from the bare literal it
  // would end after "x".
  EXPECT_EQ(xml_escape_text(std::string("x\0y", 3)), std::string("x\0y", 3));
}

TEST(SmallServices, DirectoryListsKeepEmptyPieces) {
  using names = std::vector<std::string>;
  // A list has one piece more than it has separators, so an empty text gives one empty piece, not
  // an empty list.
  EXPECT_EQ(dirnames_to_char_ptr_vec(""), names{""});
  EXPECT_EQ(dirnames_to_char_ptr_vec("a::b"), (names{"a", "", "b"}));
  EXPECT_EQ(dirnames_to_char_ptr_vec("x:"), (names{"x", ""}));
  names list{"first"};
  dirnames_to_char_ptr_vec_append(list, "/usr/src:.");
  EXPECT_EQ(list, (names{"first", "/usr/src", "."}));
}

TEST(SmallServices, LoadingAMissingLibraryNamesIt) {
  auto caught = catch_exception(RETURN_MASK_ERROR, [] { (void)vesk_dlopen("/nonexistent/libjit.so"); });
  ASSERT_TRUE(caught);
  // Only the start is compared, since the reason after the colon depends on the system.
  EXPECT_TRUE(caught->message.starts_with("Could not load /nonexistent/libjit.so: ")) << caught->message;
}

TEST(SmallServices, TheAgentsSocketIsTrustedOnlyWhenItsPeerIsOurUser) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // This process made both ends, so the peer's user is its own effective user; the next id up has
  // to be refused.
  EXPECT_TRUE(socket_peer_is_user(pair[0], geteuid()));
  EXPECT_FALSE(socket_peer_is_user(pair[0], geteuid() + 1));
  close(pair[0]);
  close(pair[1]);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  EXPECT_FALSE(socket_peer_is_user(pipe_ends[0], geteuid())) << "not a socket at all";
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  EXPECT_EQ(agent_socket_path(1234), "/tmp/vesk_ust1234");
}

} // namespace
} // namespace vesk
