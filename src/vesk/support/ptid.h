// Process and thread identifiers, as run control and the targets pass them around.
#pragma once

#include <cstddef>

namespace vesk {

struct ptid_t {
  int pid = 0;
  long lwp = 0;
  long tid = 0;

  friend constexpr bool operator==(const ptid_t &, const ptid_t &) = default;

  /// Only a process: no lightweight process or thread, and neither of the two special values.
  constexpr bool is_pid() const;
  constexpr bool lwp_p() const;
  constexpr bool tid_p() const;
};

/// No process or thread.
inline constexpr ptid_t null_ptid{0, 0, 0};
/// Every process and thread.
inline constexpr ptid_t minus_one_ptid{-1, 0, 0};

constexpr ptid_t ptid_build(int pid, long lwp, long tid) { return {pid, lwp, tid}; }
constexpr ptid_t pid_to_ptid(int pid) { return {pid, 0, 0}; }
constexpr int ptid_get_pid(ptid_t ptid) { return ptid.pid; }
constexpr long ptid_get_lwp(ptid_t ptid) { return ptid.lwp; }
constexpr long ptid_get_tid(ptid_t ptid) { return ptid.tid; }
constexpr bool ptid_equal(ptid_t a, ptid_t b) { return a == b; }

constexpr bool ptid_t::is_pid() const { return *this != null_ptid && *this != minus_one_ptid && lwp == 0 && tid == 0; }
constexpr bool ptid_t::lwp_p() const { return *this != null_ptid && *this != minus_one_ptid && lwp != 0; }
constexpr bool ptid_t::tid_p() const { return *this != null_ptid && *this != minus_one_ptid && tid != 0; }

constexpr bool ptid_is_pid(ptid_t ptid) { return ptid.is_pid(); }
constexpr bool ptid_lwp_p(ptid_t ptid) { return ptid.lwp_p(); }
constexpr bool ptid_tid_p(ptid_t ptid) { return ptid.tid_p(); }

/// Hashes an identifier for the tables that are looked up by thread.
struct ptid_hash {
  size_t operator()(const ptid_t &ptid) const {
    size_t h = size_t(unsigned(ptid.pid));
    h = h * 1000003 ^ size_t(ptid.lwp);
    return h * 1000003 ^ size_t(ptid.tid);
  }
};

static_assert(ptid_is_pid({5, 0, 0}) && !ptid_is_pid(minus_one_ptid) && !ptid_is_pid(null_ptid));
static_assert(!ptid_is_pid({5, 7, 0}) && ptid_lwp_p({5, 7, 0}) && !ptid_lwp_p({-1, 0, 0}));

} // namespace vesk
