/*
 * Keeps lists of delayed actions and runs or discards them. A thread has two independent lists, a
 * plain and an intermediate one, and an inferior has one. The add functions append to a list, and
 * the run functions empty it before its first action runs, then work from the last one added back
 * to the first. The functions for all threads go through those for one thread, which select the
 * thread while its actions run.
 */
#include "vesk/run/continuations.h"

#include "vesk/support/scoped_restore.h"

#include <utility>

namespace vesk {
namespace {

// Takes the list by value, so what an action adds to the thread or inferior cannot disturb the
// loop. Each action leaves the list before it is called; if one throws, the remaining ones are
// destroyed without being run.
void run_newest_first(std::vector<continuation> taken, bool error) {
  while (!taken.empty()) {
    continuation action = std::move(taken.back());
    taken.pop_back();
    action(error);
  }
}

void run_for_thread(thread_info &thread, std::vector<continuation> thread_info::*list, bool error) {
  // A thread with nothing to run is left before inferior_ptid is switched.
  if ((thread.*list).empty()) return;
  scoped_restore selected(inferior_ptid(), thread.ptid);
  run_newest_first(std::exchange(thread.*list, {}), error);
}

/// Each thread in the list's order; the list is copied first, since a continuation may add or remove threads.
template <class Each> void for_each_thread(Each &&each) {
  std::vector<thread_info *> threads;
  for (const auto &thread : thread_list()) threads.push_back(thread.get());
  for (thread_info *thread : threads) each(*thread);
}

} // namespace

void add_continuation(thread_info &thread, continuation action) { thread.continuations.push_back(std::move(action)); }

void add_intermediate_continuation(thread_info &thread, continuation action) {
  thread.intermediate_continuations.push_back(std::move(action));
}

// Without a current inferior the action is dropped and never runs.
void add_inferior_continuation(continuation action) {
  if (inferior *current = current_inferior()) current->continuations.push_back(std::move(action));
}

void do_all_continuations_thread(thread_info &thread, bool error) {
  run_for_thread(thread, &thread_info::continuations, error);
}

void do_all_intermediate_continuations_thread(thread_info &thread, bool error) {
  run_for_thread(thread, &thread_info::intermediate_continuations, error);
}

void do_all_continuations(bool error) {
  for_each_thread([&](thread_info &thread) { do_all_continuations_thread(thread, error); });
}

void do_all_intermediate_continuations(bool error) {
  for_each_thread([&](thread_info &thread) { do_all_intermediate_continuations_thread(thread, error); });
}

void do_all_inferior_continuations(bool error) {
  if (inferior *current = current_inferior()) run_newest_first(std::exchange(current->continuations, {}), error);
}

void discard_all_continuations_thread(thread_info &thread) { thread.continuations.clear(); }
void discard_all_intermediate_continuations_thread(thread_info &thread) { thread.intermediate_continuations.clear(); }

void discard_all_continuations() {
  for (const auto &thread : thread_list()) discard_all_continuations_thread(*thread);
}

void discard_all_intermediate_continuations() {
  for (const auto &thread : thread_list()) discard_all_intermediate_continuations_thread(*thread);
}

void discard_all_inferior_continuations(inferior &inferior) { inferior.continuations.clear(); }

} // namespace vesk
