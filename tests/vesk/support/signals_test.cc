/*
 * Checks the debugger's own signal numbering against its symbols, names and descriptions, and
 * against the host's signal numbers. The first two tests go from number to text and from text to
 * number; the last converts to the host's numbers and back. The directions are not exact inverses,
 * and the tests pin down where they differ.
 */
#include "vesk/support/signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace vesk {
namespace {

TEST(Signals, NamesAndDescriptionsFollowTheNumbering) {
  struct row {
    vesk_signal sig;
    std::string_view symbol, name, description;
  };
  // The real-time signals are not in one run: 33 to 63 sit 12 above their own number (45 is 33, 75
  // is 63), 32 stands apart at 77, and 127 is at 141, 14 above.
  const row rows[] = {
      {VESK_SIGNAL_0, "VESK_SIGNAL_0", "0", "Signal 0"},
      {VESK_SIGNAL_INT, "VESK_SIGNAL_INT", "SIGINT", "Interrupt"},
      {VESK_SIGNAL_PRIO, "VESK_SIGNAL_PRIO", "SIGPRIO", "SIGPRIO"},
      {vesk_signal(45), "VESK_SIGNAL_REALTIME_33", "SIG33", "Real-time event 33"},
      {vesk_signal(75), "VESK_SIGNAL_REALTIME_63", "SIG63", "Real-time event 63"},
      {vesk_signal(77), "VESK_SIGNAL_REALTIME_32", "SIG32", "Real-time event 32"},
      {vesk_signal(141), "VESK_SIGNAL_REALTIME_127", "SIG127", "Real-time event 127"},
      {VESK_SIGNAL_UNKNOWN, "VESK_SIGNAL_UNKNOWN", "?", "Unknown signal"},
      {VESK_SIGNAL_DEFAULT, "VESK_SIGNAL_DEFAULT", "?", "Internal error: printing VESK_SIGNAL_DEFAULT"},
      {VESK_EXC_BREAKPOINT, "VESK_EXC_BREAKPOINT", "EXC_BREAKPOINT", "Breakpoint"},
      {VESK_SIGNAL_LAST, "VESK_SIGNAL_LAST", "?", "VESK_SIGNAL_LAST"},
  };
  for (const row &r : rows) {
    EXPECT_EQ(vesk_signal_to_symbol_string(r.sig), r.symbol);
    EXPECT_EQ(vesk_signal_to_name(r.sig), r.name);
    EXPECT_EQ(vesk_signal_to_string(r.sig), r.description);
  }
  // A number without an entry gets the texts of the unknown signal.
  EXPECT_EQ(vesk_signal_to_name(vesk_signal(200)), "?");
  EXPECT_EQ(vesk_signal_to_string(vesk_signal(200)), "Unknown signal");
}

TEST(Signals, NamesAreMatchedExactlyAndZeroNever) {
  EXPECT_EQ(vesk_signal_from_name("SIGINT"), VESK_SIGNAL_INT);
  EXPECT_EQ(vesk_signal_from_name("SIG127"), VESK_SIGNAL_REALTIME_127);
  EXPECT_EQ(vesk_signal_from_name("EXC_BREAKPOINT"), VESK_EXC_BREAKPOINT);
  EXPECT_EQ(vesk_signal_from_name("sigint"), VESK_SIGNAL_UNKNOWN);
  // "0" is what signal 0 prints as, yet looking it up gives the unknown signal, so that name does
  // not survive a round trip.
  EXPECT_EQ(vesk_signal_from_name("0"), VESK_SIGNAL_UNKNOWN);
  EXPECT_EQ(vesk_signal_from_name("SIGIN"), VESK_SIGNAL_UNKNOWN);
}

TEST(Signals, HostNumbersConvertBothWays) {
  struct pair {
    int host;
    vesk_signal sig;
  };
  // The Linux numbers: the pollable-event signal is the input/output one, real-time signals run from 32 to 64.
  const pair pairs[] = {
      {0, VESK_SIGNAL_0},           {1, VESK_SIGNAL_HUP},  {2, VESK_SIGNAL_INT},          {17, VESK_SIGNAL_CHLD},
      {29, VESK_SIGNAL_IO},         {30, VESK_SIGNAL_PWR}, {32, VESK_SIGNAL_REALTIME_32}, {40, VESK_SIGNAL_REALTIME_40},
      {64, VESK_SIGNAL_REALTIME_64}};
  for (const pair &p : pairs) {
    EXPECT_EQ(vesk_signal_from_host(p.host), p.sig) << p.host;
    EXPECT_TRUE(vesk_signal_to_host_p(p.sig)) << p.host;
    EXPECT_EQ(vesk_signal_to_host(p.sig), p.host);
  }
  // Host signal 40 becomes 40 + 12 = 52 here, so a plain cast between the two numberings would be
  // wrong.
  EXPECT_EQ(int(VESK_SIGNAL_REALTIME_40), 52);
  // Two signals share host number 29: both convert to it, but 29 converts back to VESK_SIGNAL_IO.
  EXPECT_EQ(vesk_signal_to_host(VESK_SIGNAL_POLL), 29);
  EXPECT_EQ(vesk_signal_from_host(16), VESK_SIGNAL_UNKNOWN);
  EXPECT_EQ(vesk_signal_from_host(65), VESK_SIGNAL_UNKNOWN);
  // Callers can ask first whether a signal has a host number. Real-time 65 has none because the
  // host's range ends at 64.
  for (vesk_signal none : {VESK_SIGNAL_EMT, VESK_SIGNAL_LOST, VESK_SIGNAL_INFO, VESK_SIGNAL_REALTIME_65,
                           VESK_SIGNAL_UNKNOWN, VESK_EXC_BAD_ACCESS, VESK_SIGNAL_LAST})
    EXPECT_FALSE(vesk_signal_to_host_p(none)) << int(none);
}

} // namespace
} // namespace vesk
