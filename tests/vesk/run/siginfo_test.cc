// `$_siginfo`: the target's signal information of the selected thread, read afresh each time, and refused while the
// thread runs.
#include "vesk/run/signals.h"

#include "../arch/arch_fixture.h"
#include "../support/process_target_double.h"
#include "vesk/run/thread.h"
#include "vesk/target/target.h"
#include "vesk/types/builtin_types.h"
#include "vesk/types/type_construction.h"
#include "vesk/values/internalvar.h"
#include "vesk/values/value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vesk {
namespace {

// The one thread that the fixture adds and selects.
constexpr ptid_t signalled{4, 1, 0};

/// Serves the signal information object over the process below it.
class siginfo_layer final : public target_ops {
public:
  std::string_view shortname() const override { return "siginfo"; }
  std::string_view longname() const override { return "siginfo"; }
  std::string_view doc() const override { return ""; }
  // Sits above the process layer, so transfers reach this layer first.
  strata stratum() const override { return thread_stratum; }
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override {
    if (object != TARGET_OBJECT_SIGNAL_INFO)
      return beneath->xfer_partial(object, annex, readbuf, writebuf, offset, length);
    // Also keeps the subtraction below from wrapping around when offset lies past the end.
    if (offset >= info.size()) return 0;
    const size_t count = std::min<size_t>(length, info.size() - offset);
    if (readbuf) std::memcpy(readbuf, info.data() + offset, count);
    if (writebuf) std::memcpy(info.data() + offset, writebuf, count);
    return int64_t(count);
  }
  // Open to the tests, which change or shorten the object between reads.
  std::vector<uint8_t> info;
};

// Held in a global because the architecture hook is a plain function that cannot reach the
// fixture.
type *siginfo_type = nullptr;
type *get_siginfo_type(veskarch *) { return siginfo_type; }

class siginfo_test : public testing::arch_test {
protected:
  siginfo_test() {
    // A fixture is built for each test, but the static makes this registration run once per
    // process.
    [[maybe_unused]] static const bool registered = [] {
      _initialize_signal_handling();
      return true;
    }();
    siginfo_type = alloc_type_arch(sparc());
    siginfo_type->main_type->code = TYPE_CODE_STRUCT;
    // Matches the eight bytes in layer_.info; the type needs no fields, as the tests look at raw
    // bytes.
    siginfo_type->length = 8;
    set_veskarch_get_siginfo_type(sparc(), get_siginfo_type);
    layer_.info = {0, 0, 0, 11, 0, 0, 0, 1};
    push_target(process_);
    push_target(layer_);
    init_thread_list();
    add_thread_silent(signalled);
    inferior_ptid() = signalled;
  }
  // The hook, the selected thread, the thread list and the target stack outlive the fixture. They
  // are reset here, while the two target members still exist.
  ~siginfo_test() override {
    set_veskarch_get_siginfo_type(sparc(), nullptr);
    inferior_ptid() = null_ptid;
    init_thread_list();
    pop_all_targets();
  }

  value_ref_ptr siginfo() {
    const builtin_type &b = get_builtin_type(sparc());
    value_ref_ptr v =
        value_of_internalvar(lookup_internalvar("_siginfo"), {b.builtin_void, b.builtin_int, b.internal_fn});
    // A lazy value has not been read yet; fetching it here makes a read error surface inside this
    // call, where error_of_reading can catch it.
    if (v->lazy) value_fetch_lazy(*v);
    return v;
  }
  // Gives the message of the error, or an empty string when the read succeeds.
  std::string error_of_reading() {
    auto caught = catch_exception(RETURN_MASK_ERROR, [&] { siginfo(); });
    return caught ? caught->message : std::string();
  }

  testing::process_target_double process_;
  siginfo_layer layer_;
};

TEST_F(siginfo_test, ReadsTheTargetsObjectEachTime) {
  value_ref_ptr first = siginfo();
  ASSERT_EQ(first->type, siginfo_type);
  EXPECT_EQ(value_contents(*first)[3], 11);
  // The object changes after the first read, so seeing 5 next shows that the variable is not
  // cached.
  layer_.info[3] = 5;
  EXPECT_EQ(value_contents(*siginfo())[3], 5);
}

TEST_F(siginfo_test, IsVoidWithoutAThreadAndRefusedWhileItRuns) {
  set_running(signalled, true);
  EXPECT_EQ(error_of_reading(), "Selected thread is running.");
  // The thread must be stopped again, or the next check would meet the same refusal and not the
  // short read.
  set_running(signalled, false);
  // Four bytes cannot fill the eight-byte type.
  layer_.info.resize(4);
  EXPECT_EQ(error_of_reading(), "Unable to read siginfo");
  // The object is still too short here, so a void value shows that the missing thread is noticed
  // before any read is tried.
  inferior_ptid() = null_ptid;
  EXPECT_EQ(siginfo()->type->code(), TYPE_CODE_VOID);
}

} // namespace
} // namespace vesk
