// The debugger's calls into the in-process agent, against a program with the agent's symbols, its memory served by a
// test process, and a helper thread that answers on the agent's socket.
#include "vesk/run/in_process_agent.h"

#include "../readers/linked_program.h"
#include "../support/process_target_double.h"
#include "vesk/run/run_settings.h"
#include "vesk/support/agent_socket.h"
#include "vesk/symbols/agent_symbols.h"
#include "vesk/symbols/minimal_symbols.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vesk {
namespace {

constexpr const char *agent_program = R"(	.text
	.global	start
start:	retl
	 nop
	.data
	.global	vesk_agent_helper_thread_id, vesk_agent_capability, vesk_agent_cmd_buf
vesk_agent_helper_thread_id:	.word	7
vesk_agent_capability:	.word	2
vesk_agent_cmd_buf:	.skip	1024)";

/// The program's process: it records the stops asked for, with the mode they were asked in, and reports each.
class agent_process final : public testing::process_target_double {
public:
  using process_target_double::process_target_double;
  struct stop_request {
    ptid_t ptid;
    bool non_stop;
  };
  std::vector<stop_request> stops;
  void stop(ptid_t ptid) override {
    stops.push_back({ptid, run_control_settings().non_stop});
    report_stop(ptid, VESK_SIGNAL_0);
  }
  /// Writes fail, as to memory that the program cannot have changed.
  bool refuse_writes = false;
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override {
    if (writebuf && refuse_writes) return TARGET_XFER_E_IO;
    return process_target_double::xfer_partial(object, annex, readbuf, writebuf, offset, length);
  }
};

/// The agent's side of its socket: for each byte it is sent, it puts its response in the command buffer, as the
/// helper thread does in the program, and answers one byte.
class helper_socket {
public:
  helper_socket(int pid, std::function<void()> respond) : path_(agent_socket_path(pid)), respond_(std::move(respond)) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path_.c_str());
    ::unlink(path_.c_str());
    if (::bind(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd_, 1) != 0)
      ADD_FAILURE() << "cannot listen on " << path_;
    thread_ = std::thread([this] {
      const int connection = ::accept(fd_, nullptr, nullptr);
      if (connection < 0) return;
      char byte;
      while (::read(connection, &byte, 1) == 1) {
        ++signals;
        respond_();
        if (::write(connection, &byte, 1) != 1) break;
      }
      ::close(connection);
    });
  }
  ~helper_socket() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
    ::unlink(path_.c_str());
  }
  std::atomic<int> signals = 0;

private:
  std::string path_;
  std::function<void()> respond_;
  int fd_;
  std::thread thread_;
};

class in_process_agent : public testing::linked_program_test {
protected:
  void SetUp() override {
    const std::string path = testing::link_program(dir_, "prog", agent_program);
    ASSERT_FALSE(path.empty());
    record_ = symbol_file_add(path, 0, nullptr, 0);
    ASSERT_NE(record_, nullptr);
    ASSERT_EQ(agent_look_up_symbols(*record_), 0);
    process_ = std::make_unique<agent_process>(record_->oorx);
    push_target(*process_);
    agent_capability_invalidate();
  }
  void TearDown() override {
    pop_all_targets();
    agent_capability_invalidate();
    agent_symbols() = {};
    linked_program_test::TearDown();
  }
  CORE_ADDR address_of(const char *name) { return lookup_minimal_symbol(name).address(); }

  objfile *record_ = nullptr;
  std::unique_ptr<agent_process> process_;
};

TEST_F(in_process_agent, TheCapabilitiesAreReadOnceUntilForgotten) {
  EXPECT_EQ(agent_capability_check(AGENT_CAPA_STATIC_TRACE), unsigned(AGENT_CAPA_STATIC_TRACE));
  EXPECT_EQ(agent_capability_check(AGENT_CAPA_FAST_TRACE), 0u);
  const size_t reads = process_->memory_reads();
  // The program changes its word; the cached one stands until it is forgotten, as it is before a new program.
  process_->write_word(address_of("vesk_agent_capability"), AGENT_CAPA_FAST_TRACE);
  EXPECT_EQ(agent_capability_check(AGENT_CAPA_FAST_TRACE), 0u);
  EXPECT_EQ(process_->memory_reads(), reads);
  agent_capability_invalidate();
  EXPECT_EQ(agent_capability_check(AGENT_CAPA_FAST_TRACE | AGENT_CAPA_STATIC_TRACE), unsigned(AGENT_CAPA_FAST_TRACE));
}

TEST_F(in_process_agent, ACapabilityWordThatCannotBeReadIsReadAgainNextTime) {
  agent_symbols().ipa_sym_addrs.addr_capability = 0x10;
  EXPECT_EQ(agent_capability_check(AGENT_CAPA_STATIC_TRACE), 0u);
  EXPECT_NE(err.release().find("warning: Error reading capability of agent\n"), std::string::npos);
  process_->write_word(0x10, AGENT_CAPA_STATIC_TRACE);
  EXPECT_EQ(agent_capability_check(AGENT_CAPA_STATIC_TRACE), unsigned(AGENT_CAPA_STATIC_TRACE));
  EXPECT_EQ(err.release(), "");
}

TEST_F(in_process_agent, ACommandRunsInTheHelperThreadAndItsResponseIsReadBack) {
  const int pid = int(::getpid());
  const CORE_ADDR buffer = address_of("vesk_agent_cmd_buf");
  std::string seen;
  helper_socket helper(pid, [&] {
    // The helper reads the command, and writes its response over it.
    for (CORE_ADDR at = buffer; process_->read_word(at) != 0; at += 4)
      for (int shift = 24; shift >= 0; shift -= 8)
        if (const char c = char(process_->read_word(at) >> shift)) seen += c;
    process_->write(buffer, {'O', 'K', 0});
  });
  agent_command_buffer command{};
  const std::string text = "qTfSTM";
  std::memcpy(command.data(), text.c_str(), text.size() + 1);
  ASSERT_TRUE(agent_run_command(pid, command, text.size() + 1)) << err.release();
  EXPECT_EQ(seen, text);
  EXPECT_STREQ(reinterpret_cast<const char *>(command.data()), "OK");
  EXPECT_EQ(helper.signals, 1);
  // The helper thread, named by the id the agent keeps, was resumed alone and stopped again in non-stop mode, which
  // is put back after.
  const ptid_t thread{pid, 7, 0};
  ASSERT_EQ(process_->resumes.size(), 1u);
  EXPECT_EQ(process_->resumes[0].ptid, thread);
  EXPECT_EQ(process_->resumes[0].signal, VESK_SIGNAL_0);
  ASSERT_EQ(process_->stops.size(), 1u);
  EXPECT_EQ(process_->stops[0].ptid, thread);
  EXPECT_TRUE(process_->stops[0].non_stop);
  EXPECT_FALSE(run_control_settings().non_stop);
  EXPECT_TRUE(process_->events.empty()) << "the stop was waited for";
}

TEST_F(in_process_agent, ACommandFailsWhenItCannotBeWrittenOrTheHelperCannotBeReached) {
  agent_command_buffer command{};
  process_->refuse_writes = true;
  EXPECT_FALSE(agent_run_command(int(::getpid()), command, 4));
  EXPECT_NE(err.release().find("warning: unable to write\n"), std::string::npos);
  EXPECT_TRUE(process_->resumes.empty());
  // No helper listens: the command was written and the thread resumed, but nothing is read back.
  process_->refuse_writes = false;
  const int pid = int(::getpid());
  ::unlink(agent_socket_path(pid).c_str());
  EXPECT_FALSE(agent_run_command(pid, command, 4));
  EXPECT_NE(err.release().find("warning: error connecting sync socket (" + agent_socket_path(pid) + "): "),
            std::string::npos);
  EXPECT_TRUE(process_->stops.empty());
}

} // namespace
} // namespace vesk
