/*
 * Checks the two small holders of identity and ownership: the counted reference that keeps a value
 * alive, and the process and thread identifier with its special constants.
 */
#include "vesk/support/ptid.h"
#include "vesk/values/value.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(ValueRefPtr, AValueLivesWhileSomeoneHoldsIt) {
  value *v = new value;
  value_ref_ptr first(v);
  EXPECT_EQ(v->reference_count, 1);
  {
    value_ref_ptr second = first;
    EXPECT_EQ(v->reference_count, 2);
    // A move hands over the reference already counted, so the count stays at 2; a copy would make
    // it 3.
    value_ref_ptr moved = std::move(second);
    EXPECT_EQ(v->reference_count, 2);
  }
  EXPECT_EQ(v->reference_count, 1);
  value_ref_ptr parent_of_child(new value);
  // The parent link is a counted reference too, so a child keeps its parent alive.
  v->parent = parent_of_child;
  EXPECT_EQ(parent_of_child->reference_count, 2);
}

TEST(Ptid, TheSpecialIdentifiersAreNeitherProcessesNorThreads) {
  struct row {
    ptid_t id;
    bool is_pid, lwp_p, tid_p;
  };
  // An identifier with just a process number is a process; a nonzero lwp or tid makes it a thread
  // of that kind instead. The two special constants answer no to all three questions.
  for (const auto &[id, is_pid, lwp_p, tid_p] : {
           row{null_ptid, false, false, false},
           row{minus_one_ptid, false, false, false},
           row{pid_to_ptid(42), true, false, false},
           row{ptid_build(42, 7, 0), false, true, false},
           row{ptid_build(42, 0, 9), false, false, true},
       }) {
    EXPECT_EQ(id.is_pid(), is_pid) << id.pid << "." << id.lwp << "." << id.tid;
    EXPECT_EQ(id.lwp_p(), lwp_p);
    EXPECT_EQ(id.tid_p(), tid_p);
  }
}

} // namespace
} // namespace vesk
