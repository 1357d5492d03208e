/*
 * Feeds file requests, worded as a stub would send them, to remote_fileio_request() and compares
 * each reply and its effect on host files, console streams and program memory. The fixture joins
 * the debugger to a pipe whose other end it reads itself, and pushes a memory layer that holds the
 * strings and buffers the requests point to. A test places its strings in that memory first, then
 * builds the request from the addresses. The descriptor table and the connection state are shared
 * by the whole process, so they are reset around each test.
 */
#include "vesk/support/scope_exit.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/remote/remote_fileio.h"
#include "vesk/target/remote/remote_protocol.h"
#include "vesk/target/serial/serial.h"
#include "vesk/target/target.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

/// The program's memory: 32 KiB from 0x1000; anything else cannot be read or written.
class memory_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "memory"; }
  std::string_view longname() const override { return "memory"; }
  std::string_view doc() const override { return ""; }
  strata stratum() const override { return file_stratum; }
  bool has_memory() override { return true; }
  int64_t xfer_partial(target_object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    // An offset outside the block fails, but a transfer that runs over its end is shortened: 5
    // bytes at 0x8ffe give 2, as the block ends at 0x9000.
    if (offset < base || offset >= base + bytes.size()) return TARGET_XFER_E_IO;
    const size_t count = std::min<size_t>(length, base + bytes.size() - offset);
    if (readbuf) std::memcpy(readbuf, bytes.data() + (offset - base), count);
    // Counting writes lets a test show that a request left memory alone.
    if (writebuf) std::memcpy(bytes.data() + (offset - base), writebuf, count), ++writes;
    return int64_t(count);
  }
  static constexpr ULONGEST base = 0x1000;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(0x8000, 0);
  int writes = 0;
};

/// The user's typing: each read hands out the next piece, and may interrupt first.
class typed_input final : public ui_file {
public:
  int64_t read(char *buffer, size_t length) override {
    ++reads;
    // The signal comes before any text is handed out, yet the read still returns its text. That is
    // the case where typed input must survive an abandoned request.
    if (interrupt) ::raise(SIGINT);
    size_t count = std::min(length, text.size());
    std::memcpy(buffer, text.data(), count);
    text.erase(0, count);
    return int64_t(count);
  }
  std::string text;
  bool interrupt = false;
  int reads = 0;
};

/// Writes its bytes, and may interrupt as it does.
class interrupting_output final : public string_file {
public:
  void write(std::string_view bytes) override {
    // The signal arrives inside the host call, and the bytes are written all the same.
    if (interrupt) ::raise(SIGINT);
    string_file::write(bytes);
  }
  bool interrupt = false;
};

class remote_fileio_test : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    _initialize_ser_pipe();
  }

  void SetUp() override {
    serial *pair[2];
    ASSERT_EQ(serial_pipe(pair), 0);
    // The debugger keeps pair[0] and the test plays the stub on pair[1].
    stub_ = pair[1];
    ::fcntl(stub_->fd, F_SETFL, O_NONBLOCK);
    remote_state &rs = get_remote_state_raw();
    rs.remote_desc = pair[0];
    // Nobody answers with acknowledgements on the stub's end, so the connection must not expect
    // them.
    rs.noack_mode = true;
    push_target(memory);
    remote_fileio_reset();
    // The process number keeps test processes that run at the same time out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() / ("fileio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }

  void TearDown() override {
    // The reset closes files a test left open, before their directory is removed below.
    remote_fileio_reset();
    remote_fileio_system_call_allowed() = 0;
    (void)unpush_target(memory);
    remote_state &rs = get_remote_state_raw();
    rs.noack_mode = false;
    serial_close(*rs.remote_desc);
    rs.remote_desc = nullptr;
    serial_close(*stub_);
    std::filesystem::remove_all(dir_);
  }

  /// The reply to one request, without its framing.
  std::string reply_to(std::string request, bool ctrlc_pending = false) {
    remote_fileio_request(request, ctrlc_pending);
    std::string text;
    char chunk[512];
    // The stub's end does not block, so the read fails once the pipe is empty and the loop ends.
    // The reply is already there, since remote_fileio_request() has returned.
    for (ssize_t got; (got = ::read(stub_->fd, chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(got));
    if (text.empty() || text.front() != '$') {
      ADD_FAILURE() << "no reply to " << request << ": " << text;
      return text;
    }
    EXPECT_EQ(text.find('$', 1), std::string::npos) << "more than one reply: " << text;
    // The text between '$' and '#' is kept and the checksum dropped: in "$F3#79" the '#' is at 3,
    // so two characters from 1 give "F3".
    return text.substr(1, text.find('#') - 1);
  }

  /// Places TEXT with its terminating zero at ADDRESS: the "pointer/length" argument naming it.
  std::string place(CORE_ADDR address, const std::string &text) {
    // The length counts the terminating zero and both numbers are hexadecimal: "hello" at 0x3000
    // gives "3000/6". The text must fit inside the memory block, as nothing here checks it.
    std::memcpy(&memory.bytes[address - memory_layer::base], text.c_str(), text.size() + 1);
    return hexnumstr(address) + "/" + hexnumstr(text.size() + 1);
  }

  std::string at(CORE_ADDR address, size_t length) const {
    return std::string(reinterpret_cast<const char *>(&memory.bytes[address - memory_layer::base]), length);
  }
  uint64_t be_at(CORE_ADDR address, int size) const {
    uint64_t value = 0;
    // The first byte ends up highest: 00 00 01 00 reads as 256. A size above 8 would push the
    // first bytes out.
    for (int i = 0; i < size; ++i) value = value << 8 | memory.bytes[address - memory_layer::base + size_t(i)];
    return value;
  }

  std::string make_file(const std::string &name, const std::string &contents) {
    std::string path = (dir_ / name).string();
    // The unnamed stream closes at the end of this statement, so the contents are on disk before
    // the path is used.
    std::ofstream(path) << contents;
    return path;
  }

  memory_layer memory;
  serial *stub_ = nullptr;
  std::filesystem::path dir_;
};

TEST_F(remote_fileio_test, descriptors_follow_the_console_and_are_reused_after_close) {
  std::string name = place(0x1000, make_file("data", "hello, world"));
  // 0, 1 and 2 belong to the console, so the first file gets 3.
  EXPECT_EQ(reply_to("Fopen," + name + ",0,0"), "F3");
  EXPECT_EQ(reply_to("Fopen," + name + ",0,0"), "F4");
  EXPECT_EQ(reply_to("Fread,3,2000,5"), "F5");
  EXPECT_EQ(at(0x2000, 5), "hello");
  // The stub's count is larger than the file: the read gives what there is.
  EXPECT_EQ(reply_to("Fread,3,2000,7fffffffffffffff"), "F7");
  EXPECT_EQ(at(0x2000, 7), ", world");
  EXPECT_EQ(reply_to("Fread,3,2000,10"), "F0");
  // Two before the end of a 12-byte file is position 10, written "a", as numbers in requests and
  // replies are hexadecimal.
  EXPECT_EQ(reply_to("Flseek,3,-2,2"), "Fa");
  EXPECT_EQ(reply_to("Fclose,0"), "F0");
  // The lowest free number is given out, even one that belonged to the console.
  EXPECT_EQ(reply_to("Fopen," + name + ",0,0"), "F0");
  // Seven free entries remain; the eighth open grows the table.
  for (int fd = 5; fd < 10; ++fd) EXPECT_EQ(reply_to("Fopen," + name + ",0,0"), "F" + hexnumstr(fd));
  EXPECT_EQ(reply_to("Fopen," + name + ",0,0"), "Fa");
  // A new connection closes them all.
  remote_fileio_reset();
  EXPECT_EQ(reply_to("Fopen," + name + ",0,0"), "F3");
}

TEST_F(remote_fileio_test, failures_reply_the_protocols_error_numbers) {
  std::string name = place(0x1000, make_file("data", "x"));
  std::string missing = place(0x1100, (dir_ / "missing").string());
  std::string directory = place(0x1200, dir_.string());
  std::string device = place(0x1300, "/dev/null");
  ASSERT_EQ(reply_to("Fopen," + name + ",0,0"), "F3");
  // The number after "F-1," is the error in hexadecimal: a directory opened for writing gives 15,
  // decimal 21. The same device gives 13 when opened or unlinked but d when examined or renamed.
  // Console descriptors work in one direction, so writing to 0 and reading from 1 fail like a
  // closed descriptor. A malformed pointer gets the same 5 as memory that cannot be reached.
  const std::pair<std::string, std::string> cases[] = {
      {"Fopen," + missing + ",0,0", "F-1,2"},
      {"Fopen," + directory + ",2,0", "F-1,15"},
      {"Fopen," + device + ",0,0", "F-1,13"},
      {"Funlink," + device, "F-1,13"},
      {"Fstat," + device + ",0", "F-1,d"},
      {"Frename," + device + "," + missing, "F-1,d"},
      {"Fwrite,0,1000,1", "F-1,9"},
      {"Fread,1,1000,1", "F-1,9"},
      {"Fread,3,1000,-1", "F-1,5"},
      {"Fclose,20", "F-1,9"},
      {"Fclose,-1", "F-1,9"},
      {"Flseek,1,0,0", "F-1,1d"},
      {"Flseek,3,0,3", "F-1,16"},
      {"Fgettimeofday,4000,1", "F-1,16"},
      {"Ffoo,1", "F-1,58"},
      {"F", "F-1,58"},
      {"Fread,3,zz,1", "F-1,5"},
      {"Fread,3,,1", "F-1,5"},
      {"Fopen,1000,0,0", "F-1,5"},
      // Memory that cannot be read or written.
      {"Fopen,100/9,0,0", "F-1,5"},
      {"Fread,3,100,1", "F-1,5"},
      {"Fstat," + name + ",100", "F-1,5"},
  };
  for (const auto &[request, reply] : cases) EXPECT_EQ(reply_to(request), reply) << request;
}

TEST_F(remote_fileio_test, a_failing_close_sends_its_error_once_and_frees_the_entry) {
  std::string path = make_file("closed", "x");
  std::string name = place(0x1000, path);
  ASSERT_EQ(reply_to("Fopen," + name + ",0,0"), "F3");
  // Close the host descriptor behind the table's back, so that the host close fails.
  struct stat wanted{};
  ASSERT_EQ(::stat(path.c_str(), &wanted), 0);
  // The table's 3 need not be the host's number, so the file is found by inode and device. The
  // standard streams below 3 are left out.
  for (int fd = 3; fd < 1024; ++fd) {
    struct stat st{};
    if (::fstat(fd, &st) == 0 && st.st_ino == wanted.st_ino && st.st_dev == wanted.st_dev) ::close(fd);
  }
  EXPECT_EQ(reply_to("Fclose,3"), "F-1,9");
  // The first 9 came from the failing host close, this one from the entry being free already. The
  // open that follows gets 3 again.
  EXPECT_EQ(reply_to("Fclose,3"), "F-1,9");
  EXPECT_EQ(reply_to("Fopen," + name + ",0,0"), "F3");
}

TEST_F(remote_fileio_test, numbers_take_any_run_of_signs) {
  // A sign without digits counts as 0 and two minus signs cancel out, so both of these name a
  // console descriptor. -1 and the unopened 9 are answered with 0, not with an error.
  EXPECT_EQ(reply_to("Fisatty,-"), "F1");
  EXPECT_EQ(reply_to("Fisatty,--+1"), "F1");
  EXPECT_EQ(reply_to("Fisatty,-1"), "F0");
  EXPECT_EQ(reply_to("Fisatty,9"), "F0");
}

TEST_F(remote_fileio_test, files_are_written_renamed_and_removed) {
  std::string path = (dir_ / "out").string();
  std::string name = place(0x1000, path);
  std::string renamed = place(0x1100, path + ".new");
  // Create, write only, truncate; permission bits beyond the nine are dropped.
  ASSERT_EQ(reply_to("Fopen," + name + ",601,71ff"), "F3");
  EXPECT_EQ(reply_to("Fwrite,3,2000,0"), "F0");
  place(0x2000, "abcdef");
  EXPECT_EQ(reply_to("Fwrite,3,2000,6"), "F6");
  EXPECT_EQ(reply_to("Fclose,3"), "F0");
  EXPECT_EQ(std::filesystem::file_size(path), 6u);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::set_uid,
            std::filesystem::perms::none);
  // Exclusive creation of a file that exists.
  EXPECT_EQ(reply_to("Fopen," + name + ",a01,1b6"), "F-1,11");
  EXPECT_EQ(reply_to("Frename," + name + "," + renamed), "F0");
  EXPECT_TRUE(std::filesystem::exists(path + ".new"));
  EXPECT_EQ(reply_to("Funlink," + renamed), "F0");
  EXPECT_EQ(reply_to("Funlink," + renamed), "F-1,2");
}

TEST_F(remote_fileio_test, status_records_are_big_endian_in_the_protocols_layout) {
  std::string path = make_file("status", "twelve bytes");
  ::chmod(path.c_str(), 0664);
  std::string name = place(0x1000, path);
  // The pattern makes bytes that were not written stand out. It also wipes the path, which is
  // therefore placed again.
  memory.bytes.assign(memory.bytes.size(), 0xAA);
  place(0x1000, path);
  EXPECT_EQ(reply_to("Fstat," + name + ",3000"), "F0");
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(be_at(0x3000, 4), 0u);
  // The record has four bytes for the inode number, so a larger one is cut to its low 32 bits.
  EXPECT_EQ(be_at(0x3004, 4), uint32_t(st.st_ino));
  EXPECT_EQ(be_at(0x3008, 4), 0100664u);
  EXPECT_EQ(be_at(0x300c, 4), 1u);
  EXPECT_EQ(be_at(0x3010, 4), st.st_uid);
  EXPECT_EQ(be_at(0x301c, 8), 12u);
  EXPECT_EQ(be_at(0x3038, 4), uint32_t(st.st_mtime));
  // The record covers 0x3000 to 0x303f; the byte after it must still hold the pattern.
  EXPECT_EQ(be_at(0x3040, 1), 0xAAu) << "the record is 64 bytes";

  EXPECT_EQ(reply_to("Fstat," + place(0x1000, dir_.string()) + ",3000"), "F0");
  EXPECT_EQ(be_at(0x3008, 4) & 0170000, 040000u);

  // The console is a character device of the debugger's user.
  EXPECT_EQ(reply_to("Ffstat,0,3000"), "F0");
  EXPECT_EQ(be_at(0x3000, 4), 1u);
  // The type bits of a character device with read permission for the owner. Descriptor 2 below has
  // write permission instead.
  EXPECT_EQ(be_at(0x3008, 4), 020400u);
  EXPECT_EQ(be_at(0x3010, 4), ::getuid());
  EXPECT_EQ(be_at(0x3024, 8), 512u);
  EXPECT_EQ(reply_to("Ffstat,2,3000"), "F0");
  EXPECT_EQ(be_at(0x3008, 4), 020200u);

  int writes = memory.writes;
  EXPECT_EQ(reply_to("Fgettimeofday,0,0"), "F0");
  // A null address means that no time is wanted, so the request succeeds without touching memory.
  EXPECT_EQ(memory.writes, writes);
  EXPECT_EQ(reply_to("Fgettimeofday,4000,0"), "F0");
  EXPECT_NEAR(double(be_at(0x4000, 4)), double(::time(nullptr)), 5);
  EXPECT_LT(be_at(0x4004, 8), 1000000u);
}

TEST_F(remote_fileio_test, the_console_reads_typed_lines_and_keeps_the_rest) {
  typed_input typed;
  typed.text = "a line longer than sixteen\n";
  string_file out, err;
  scoped_restore_ui_file in_{vesk_stdtargin(), &typed};
  scoped_restore_ui_file out_{vesk_stdtarg(), &out};
  scoped_restore_ui_file err_{vesk_stdtargerr(), &err};
  EXPECT_EQ(reply_to("Fread,0,2000,10"), "F10");
  EXPECT_EQ(at(0x2000, 16), "a line longer th");
  // The line has 27 characters with its line break: 16 went with the first read and 11, "b", are
  // left.
  EXPECT_EQ(reply_to("Fread,0,2000,10"), "Fb");
  EXPECT_EQ(at(0x2000, 11), "an sixteen\n");
  // The second request was served from the kept rest, without asking the user again.
  EXPECT_EQ(typed.reads, 1);

  place(0x3000, "hello");
  EXPECT_EQ(reply_to("Fwrite,1,3000,5"), "F5");
  EXPECT_EQ(reply_to("Fwrite,2,3000,4"), "F4");
  EXPECT_EQ(out.string(), "hello");
  EXPECT_EQ(err.string(), "hell");
}

TEST_F(remote_fileio_test, an_interrupt_abandons_a_request_before_its_host_call_and_marks_one_after) {
  // The signal's own action, whatever the process was started with (a job started in the background ignores it).
  struct sigaction own{}, started{};
  // The tests below raise SIGINT for real, and the last check expects the default action to be
  // back, so the starting point is fixed here.
  own.sa_handler = SIG_DFL;
  sigaction(SIGINT, &own, &started);
  const scope_exit restore_started([&] { sigaction(SIGINT, &started, nullptr); });
  std::string path = make_file("kept", "x");
  std::string name = place(0x1000, path);
  // Pending before the request came: nothing is done.
  EXPECT_EQ(reply_to("Funlink," + name, true), "F-1,4,C");
  EXPECT_TRUE(std::filesystem::exists(path));

  typed_input typed;
  typed.text = "typed\n";
  typed.interrupt = true;
  interrupting_output out;
  out.interrupt = true;
  scoped_restore_ui_file in_{vesk_stdtargin(), &typed};
  scoped_restore_ui_file out_{vesk_stdtarg(), &out};
  // While the console read waits: the request is abandoned, and what was typed is kept for the next read.
  EXPECT_EQ(reply_to("Fread,0,2000,10"), "F-1,4,C");
  typed.interrupt = false;
  EXPECT_EQ(reply_to("Fread,0,2000,10"), "F6");
  EXPECT_EQ(at(0x2000, 6), "typed\n");
  // During the write itself: the write stands and the reply is marked.
  place(0x3000, "hello");
  // The result 5 stands, 0 says there was no error, and "C" reports the interrupt.
  EXPECT_EQ(reply_to("Fwrite,1,3000,5"), "F5,0,C");
  EXPECT_EQ(out.string(), "hello");
  // The next request starts unmarked, and the signal's own action is back.
  out.interrupt = false;
  EXPECT_EQ(reply_to("Fwrite,1,3000,5"), "F5");
  struct sigaction action{};
  sigaction(SIGINT, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(remote_fileio_test, the_host_shell_runs_only_when_allowed) {
  std::string command = place(0x5000, "exit 3");
  // A null command asks whether a shell can be used: 0 while it is forbidden, 1 at the end once it
  // is allowed.
  EXPECT_EQ(reply_to("Fsystem,0/0"), "F0");
  EXPECT_EQ(reply_to("Fsystem," + command), "F-1,1");
  remote_fileio_system_call_allowed() = 1;
  // The reply is the command's exit status, not the raw value of the host call.
  EXPECT_EQ(reply_to("Fsystem," + command), "F3");
  EXPECT_EQ(reply_to("Fsystem,0/0"), "F1");
}

} // namespace
} // namespace vesk
