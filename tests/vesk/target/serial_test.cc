#include "vesk/support/errors.h"
#include "vesk/support/interrupt.h"
#include "vesk/support/ui_file.h"
#include "vesk/target/serial/serial.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vesk {
namespace {

class serial_test : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    _initialize_ser_hardwire();
    _initialize_ser_pipe();
    _initialize_ser_tcp();
  }

  /// Reads until the end of the input, or until COUNT bytes have come.
  static std::string read_all(serial &scb, size_t count = SIZE_MAX) {
    std::string text;
    for (int c; text.size() < count && (c = serial_readchar(scb, 5)) >= 0;) text += static_cast<char>(c);
    return text;
  }

  string_file errors_;
  scoped_restore_ui_file stderr_{vesk_stderr(), &errors_};
};

TEST_F(serial_test, pipe_runs_the_command_without_the_leading_blanks_and_copies_its_errors) {
  serial *scb = serial_open("|   printf abc; echo oops >&2");
  ASSERT_NE(scb, nullptr);
  EXPECT_EQ(scb->name, "|   printf abc; echo oops >&2");
  EXPECT_EQ(read_all(*scb), "abc");
  // The end sticks until the input is flushed, and flushing it then fails and keeps it.
  EXPECT_EQ(serial_readchar(*scb, 0), SERIAL_EOF);
  EXPECT_EQ(serial_flush_input(*scb), SERIAL_ERROR);
  EXPECT_EQ(serial_readchar(*scb, 0), SERIAL_EOF);
  serial_close(*scb);
  EXPECT_EQ(errors_.string(), "oops\n");
}

TEST_F(serial_test, buffered_bytes_are_taken_in_one_go_and_reading_goes_on_after_them) {
  serial *scb = serial_open("|printf 'abcdef'");
  ASSERT_NE(scb, nullptr);
  // Nothing is buffered before the first read, which fills the buffer.
  EXPECT_EQ(serial_buffered(*scb), "");
  EXPECT_EQ(serial_readchar(*scb, 5), 'a');
  const std::string ahead(serial_buffered(*scb));
  ASSERT_FALSE(ahead.empty());
  EXPECT_TRUE(std::string_view("bcdef").starts_with(ahead));
  serial_consume(*scb, 2);
  EXPECT_EQ(std::string(1, char(serial_readchar(*scb, 5))) + read_all(*scb), "def");
  EXPECT_EQ(serial_buffered(*scb), "");
  serial_close(*scb);
}

/// Whether process PID has ended: gone, or a zombie that nobody reaped yet.
bool process_ended(pid_t pid) {
  std::FILE *stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (stat == nullptr) return true;
  char state = 0;
  const bool read = std::fscanf(stat, "%*d (%*[^)]) %c", &state) == 1;
  std::fclose(stat);
  return read && (state == 'Z' || state == 'X');
}

TEST_F(serial_test, a_command_that_outlives_its_input_is_ended_with_the_shell_that_started_it) {
  // The shell stays the parent of the command, which ignores the end of its input.
  serial *scb = serial_open("|sleep 60 </dev/null & echo $!; wait");
  ASSERT_NE(scb, nullptr);
  std::string line;
  for (int c; (c = serial_readchar(*scb, 5)) >= 0 && c != '\n';) line += static_cast<char>(c);
  const pid_t command = static_cast<pid_t>(std::stol(line));
  serial_close(*scb);
  bool ended = false;
  for (int i = 0; i < 100 && !(ended = process_ended(command)); ++i) ::usleep(10000);
  EXPECT_TRUE(ended);
  if (!ended) ::kill(command, SIGKILL);
}

TEST_F(serial_test, error_output_written_while_the_pipe_closes_comes_through_whole_and_in_order) {
  // Each line is a write of its own, so that the lines fill the error channel long before their bytes would.
  serial *scb = serial_open("|cat >/dev/null; i=0; while [ $i -lt 1000 ]; do echo \"line $i\" >&2; i=$((i+1)); done");
  ASSERT_NE(scb, nullptr);
  serial_close(*scb);
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(errors_.string(), expected);
}

TEST_F(serial_test, long_error_output_comes_in_pieces_each_line_ending_in_one_newline) {
  serial *scb = serial_open("|sleep 0.2; head -c 200 /dev/zero | tr '\\0' x >&2; echo >&2; echo two >&2; echo .");
  ASSERT_NE(scb, nullptr);
  EXPECT_EQ(read_all(*scb, 2), ".\n");
  serial_close(*scb);
  EXPECT_EQ(errors_.string(), std::string(200, 'x') + "\ntwo\n");
}

TEST_F(serial_test, error_output_is_shown_by_the_wait_it_comes_in_and_before_the_data_that_follows_it) {
  serial *scb = serial_open("|echo one >&2; sleep 0.2; printf a; sleep 0.2; echo two >&2; sleep 0.2; printf b; cat");
  ASSERT_NE(scb, nullptr);
  EXPECT_EQ(serial_readchar(*scb, 5), 'a');
  EXPECT_EQ(errors_.string(), "one\n");
  EXPECT_EQ(serial_readchar(*scb, 5), 'b');
  EXPECT_EQ(errors_.string(), "one\ntwo\n");
  serial_close(*scb);
}

TEST_F(serial_test, a_far_side_that_only_writes_errors_still_lets_the_read_time_out) {
  // The error channel never falls silent for as long as the read waits.
  serial *scb = serial_open("|exec 3<&0; cat <&3 & while kill -0 $! 2>/dev/null; do echo x >&2; sleep 0.05; done");
  ASSERT_NE(scb, nullptr);
  EXPECT_EQ(serial_readchar(*scb, 1), SERIAL_TIMEOUT);
  EXPECT_NE(errors_.string().find("x\nx\n"), std::string::npos);
  serial_close(*scb);
}

TEST_F(serial_test, polling_an_idle_pipe_times_out_at_once) {
  serial *scb = serial_open("|cat");
  ASSERT_NE(scb, nullptr);
  EXPECT_EQ(serial_readchar(*scb, 0), SERIAL_TIMEOUT);
  EXPECT_EQ(serial_write(*scb, "x"), 0);
  EXPECT_EQ(serial_readchar(*scb, 5), 'x');
  serial_close(*scb);
}

TEST_F(serial_test, unknown_drivers_and_hosts_open_nothing) {
  EXPECT_EQ(serial_open("pc"), nullptr);
  EXPECT_EQ(serial_open("lpt1"), nullptr);
  EXPECT_EQ(serial_open("/no/such/device"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(serial_open("no-such-host.invalid:1"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(errors_.string(), "no-such-host.invalid: unknown host\n");
  EXPECT_THROW(serial_open("tcp:nocolon"), vesk_exception);
}

/// A listening socket on the loopback, and its port.
struct listener {
  listener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(fd, 4);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~listener() { ::close(fd); }
  int fd;
  unsigned port;
};

TEST_F(serial_test, a_colon_and_a_port_connect_to_this_machine_with_or_without_the_tcp_prefix) {
  listener server;
  for (std::string name : {":" + std::to_string(server.port), "tcp::" + std::to_string(server.port),
                           "localhost:" + std::to_string(server.port)}) {
    SCOPED_TRACE(name);
    serial *scb = serial_open(name);
    ASSERT_NE(scb, nullptr);
    int peer = ::accept(server.fd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    EXPECT_EQ(serial_write(*scb, "+$?#3f"), 0);
    char got[6];
    ASSERT_EQ(::read(peer, got, 6), 6);
    EXPECT_EQ(std::string_view(got, 6), "+$?#3f");
    ::write(peer, "OK", 2);
    ::close(peer);
    EXPECT_EQ(read_all(*scb), "OK");
    EXPECT_EQ(serial_readchar(*scb, 1), SERIAL_EOF);
    serial_close(*scb);
  }
}

TEST_F(serial_test, a_command_or_a_connection_that_reads_nothing_ends_a_write_at_its_timeout) {
  // Their sends return when the line is full without the descriptor being made not to wait, which it stays.
  const std::string block(1 << 16, 'x');
  listener server;
  for (const std::string &name : {std::string("| exec sleep 3"), ":" + std::to_string(server.port)}) {
    SCOPED_TRACE(name);
    serial *scb = serial_open(name);
    ASSERT_NE(scb, nullptr);
    const int peer = name.starts_with('|') ? -1 : ::accept(server.fd, nullptr, nullptr);
    scb->write_timeout = 1;
    while (serial_write(*scb, block.data(), block.size()) == 0) {
    }
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_EQ(::fcntl(scb->fd, F_GETFL) & O_NONBLOCK, 0);
    if (peer >= 0) ::close(peer);
    serial_close(*scb);
  }
}

TEST_F(serial_test, a_refused_connection_fails_at_once_or_after_the_connect_timeout) {
  unsigned port;
  {
    listener closed;
    port = closed.port;
  }
  std::string name = ":" + std::to_string(port);
  tcp_auto_retry() = false;
  EXPECT_EQ(serial_open(name), nullptr);
  EXPECT_EQ(errno, ECONNREFUSED);
  tcp_auto_retry() = true;
  tcp_connect_timeout() = 1;
  EXPECT_EQ(serial_open(name), nullptr);
  EXPECT_EQ(errno, ETIMEDOUT);
  tcp_connect_timeout() = 15;
}

TEST_F(serial_test, a_pipe_pair_carries_bytes_both_ways) {
  serial *pair[2];
  ASSERT_EQ(serial_pipe(pair), 0);
  EXPECT_EQ(serial_write(*pair[0], "ping"), 0);
  EXPECT_EQ(read_all(*pair[1], 4), "ping");
  serial_close(*pair[0]);
  EXPECT_EQ(serial_readchar(*pair[1], 1), SERIAL_EOF);
  serial_close(*pair[1]);
}

// A connection's buffer is made at its first read: before it the connection is open and holds nothing, and a flush
// of what it holds leaves it open and reading.
TEST_F(serial_test, a_connection_is_open_before_its_first_read_and_reads_on_after_a_flush) {
  serial *pair[2];
  ASSERT_EQ(serial_pipe(pair), 0);
  EXPECT_TRUE(serial_is_open(*pair[1]));
  EXPECT_EQ(serial_buffered(*pair[1]), "");
  EXPECT_EQ(serial_flush_input(*pair[1]), 0);
  EXPECT_TRUE(serial_is_open(*pair[1]));
  EXPECT_EQ(serial_write(*pair[0], "xyz"), 0);
  EXPECT_EQ(read_all(*pair[1], 1), "x");
  EXPECT_EQ(serial_flush_input(*pair[1]), 0);
  EXPECT_EQ(serial_buffered(*pair[1]), "");
  EXPECT_EQ(serial_write(*pair[0], "w"), 0);
  EXPECT_EQ(read_all(*pair[1], 1), "w");
  serial_close(*pair[0]);
  EXPECT_EQ(serial_readchar(*pair[1], 1), SERIAL_EOF);
  serial_close(*pair[1]);
}

TEST_F(serial_test, a_termination_request_ends_a_write_to_a_peer_that_reads_nothing_and_a_read_that_waits) {
  // The request comes as the termination signal does: a handler that raises the flag and interrupts the call.
  struct sigaction action{}, saved{};
  action.sa_handler = [](int) { set_termination_flag(); };
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR1, &action, &saved);
  serial *pair[2];
  ASSERT_EQ(serial_pipe(pair), 0);
  const pthread_t waiting = pthread_self();
  std::thread outside([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pthread_kill(waiting, SIGUSR1);
    // A call that went on after the request is let go, for the test to say so instead of hanging.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    clear_termination_flag();
    serial_close(*pair[1]);
  });
  const std::string block(1 << 16, 'x');
  int written = 0;
  while ((written = serial_write(*pair[0], block.data(), block.size())) == 0) {
  }
  const int error_number = errno;
  const bool requested = termination_requested();
  outside.join();
  EXPECT_TRUE(requested);
  EXPECT_EQ(error_number, EINTR);
  serial_close(*pair[0]);

  ASSERT_EQ(serial_pipe(pair), 0);
  std::thread again([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pthread_kill(waiting, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    clear_termination_flag();
    (void)serial_write(*pair[1], "x", 1);
  });
  EXPECT_EQ(serial_readchar(*pair[0], -1), SERIAL_ERROR);
  again.join();
  clear_termination_flag();
  serial_close(*pair[0]);
  serial_close(*pair[1]);
  sigaction(SIGUSR1, &saved, nullptr);
}

TEST_F(serial_test, a_write_that_the_peer_takes_nothing_of_ends_at_its_timeout_or_at_a_press_of_the_key) {
  const std::string block(1 << 16, 'x');
  const auto fill = [&](serial &scb) {
    while (serial_write(scb, block.data(), block.size()) == 0) {
    }
    return errno;
  };
  serial *pair[2];
  ASSERT_EQ(serial_pipe(pair), 0);
  pair[0]->write_timeout = 1;
  EXPECT_EQ(fill(*pair[0]), ETIMEDOUT);

  // Without a time limit, a press counted by a wait that handles the key itself ends the write, and so does one that
  // came while the wait acted on the press before.
  pair[0]->write_timeout = -1;
  set_counted_interrupts(0);
  std::thread pressing([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    count_interrupt();
  });
  EXPECT_EQ(fill(*pair[0]), EINTR);
  pressing.join();
  set_presses_acted_on(0);
  EXPECT_EQ(fill(*pair[0]), EINTR);
  set_presses_acted_on(std::nullopt);
  set_counted_interrupts(0);

  // The peer takes the bytes again: the write goes through.
  std::thread reading([&] { (void)read_all(*pair[1], 4 * block.size()); });
  pair[0]->write_timeout = 5;
  EXPECT_EQ(serial_write(*pair[0], block.data(), block.size()), 0);
  serial_close(*pair[0]);
  reading.join();
  serial_close(*pair[1]);
}

TEST_F(serial_test, a_press_while_part_of_a_write_is_out_lets_the_rest_go_out) {
  // The write is larger than the line holds, so that part of it waits for room when the press comes. A peer that
  // reads again then gets every byte; one that never does ends the write at its time limit, or a second after the
  // press where writes have none, never with a frame cut short that is reported as given up.
  const std::string block(1 << 22, 'x');
  const struct {
    const char *name;
    void (*press)();
    int timeout;
    bool peer_reads;
    int ends_with;
  } cases[] = {
      {"a press that a wait counts, the peer reading again", [] { count_interrupt(); }, -1, true, 0},
      {"a pending interrupt, the peer reading again", [] { set_quit_flag(); }, 5, true, 0},
      {"a press, the peer reading no more, with a time limit", [] { count_interrupt(); }, 1, false, ETIMEDOUT},
      {"a press, the peer reading no more, without one", [] { count_interrupt(); }, -1, false, ETIMEDOUT},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    serial *pair[2];
    ASSERT_EQ(serial_pipe(pair), 0);
    pair[0]->write_timeout = c.timeout;
    set_counted_interrupts(0);
    std::string received;
    std::thread peer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      c.press();
      if (!c.peer_reads) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      received = read_all(*pair[1], block.size());
    });
    const int result = serial_write(*pair[0], block.data(), block.size());
    const int error_number = errno;
    peer.join();
    EXPECT_EQ(result == 0 ? 0 : error_number, c.ends_with);
    if (c.peer_reads) EXPECT_EQ(received.size(), block.size());
    clear_quit_flag();
    set_counted_interrupts(0);
    serial_close(*pair[0]);
    serial_close(*pair[1]);
  }
}

TEST_F(serial_test, a_pending_interrupt_ends_a_read_only_while_an_interrupt_is_to_end_it_at_once) {
  serial *pair[2];
  ASSERT_EQ(serial_pipe(pair), 0);
  set_quit_flag();
  EXPECT_EQ(serial_readchar(*pair[0], 0), SERIAL_TIMEOUT);
  ++immediate_quit();
  EXPECT_EQ(serial_readchar(*pair[0], 5), SERIAL_ERROR);
  EXPECT_EQ(errno, EINTR);
  immediate_quit() = 0;
  clear_quit_flag();
  (void)serial_flush_input(*pair[0]);
  serial_close(*pair[0]);
  serial_close(*pair[1]);
}

TEST_F(serial_test, a_command_deaf_to_the_termination_signal_is_killed_and_an_interrupt_or_request_to_end_stays) {
  // Each comes as the debugger's own signal handlers raise it, interrupting the wait.
  struct request {
    void (*raise)(int);
    bool (*pending)();
    void (*clear)();
  };
  const request requests[] = {
      {[](int) { set_termination_flag(); }, termination_requested, clear_termination_flag},
      {[](int) { set_quit_flag(); }, quit_flag_pending, clear_quit_flag},
  };
  for (const request &request : requests) {
    struct sigaction action{}, saved{};
    action.sa_handler = request.raise;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &saved);
    serial *scb = serial_open("|trap '' TERM; echo $$; exec sleep 60");
    ASSERT_NE(scb, nullptr);
    std::string line;
    for (int c; (c = serial_readchar(*scb, 5)) >= 0 && c != '\n';) line += static_cast<char>(c);
    const pid_t command = static_cast<pid_t>(std::stol(line));
    // The signal comes while the close waits for the command. Should the close never return, the command is killed
    // from here after a while, for the test to fail instead of hanging.
    const pthread_t waiting = pthread_self();
    std::atomic<bool> closed = false, rescued = false;
    std::thread outside([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      pthread_kill(waiting, SIGUSR1);
      for (int i = 0; i < 200 && !closed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!closed) {
        rescued = true;
        ::kill(command, SIGKILL);
      }
    });
    serial_close(*scb);
    closed = true;
    const bool still_pending = request.pending();
    const bool ended = process_ended(command);
    outside.join();
    request.clear();
    sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_FALSE(rescued);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(still_pending);
  }
}

} // namespace
} // namespace vesk
