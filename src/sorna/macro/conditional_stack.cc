/*
 * Keeps a stack of frames for nested conditionals, of which the innermost decides whether
 * statements are skipped. `open` folds the state of the enclosing branch into the new frame, so
 * asking the top one is enough. Later branches pass through `frame_before_else`, which settles
 * whether one may still be taken, and then `choose`, which sets the state and tells the listing.
 */
#include "sorna/macro/conditional_stack.h"

#include "libquarn/ascii.h"
#include "sorna/assembly.h"
#include "sorna/listing/listing.h"

namespace sorna {

// Compares beginnings, so `.ifdef` and `.elseif` match too. These must be obeyed within a skipped
// branch, or an inner `.endif` would close the outer conditional.
bool conditional_stack::is_conditional(std::string_view text) {
  constexpr std::string_view beginnings[] = {".if", ".else", ".endif", ".endc"};
  return std::ranges::any_of(beginnings, [text](std::string_view beginning) {
    return ascii::equal_ignoring_case(text.substr(0, beginning.size()), beginning);
  });
}

void conditional_stack::open(bool condition) {
  const bool is_buried = ignoring();
  // A buried frame starts with `dead_tree` set, so that its own `.else` cannot switch assembly
  // back on.
  frames_.push_back({.if_file_line = as_.input.as_where(),
                     .macro_nest = as_.input.macro_nest(),
                     .is_buried = is_buried,
                     .dead_tree = is_buried,
                     .ignoring = is_buried || !condition});
  tell_listing(frames_.back(), false);
}

/// The innermost conditional, if it can have another branch; otherwise null, after the errors.
conditional_stack::conditional_frame *conditional_stack::frame_before_else(std::string_view directive,
                                                                           std::string_view complaint) {
  if (frames_.empty()) {
    as_bad(as_, "\"%s\" without matching \".if\"", directive);
    return nullptr;
  }
  conditional_frame &frame = frames_.back();
  if (frame.else_seen) {
    as_bad(as_, "%s", complaint);
    as_bad_where(as_, frame.else_file_line, "here is the previous \".else\"");
    as_bad_where(as_, frame.if_file_line, "here is the previous \".if\"");
    return nullptr;
  }
  frame.else_file_line = as_.input.as_where();
  // A branch that was being assembled rules out later ones: after `.if 0` and `.elseif 1`,
  // `ignoring` is false at `.else`, so `dead_tree` is set and the `.else` is skipped.
  frame.dead_tree |= !frame.ignoring;
  return &frame;
}

bool conditional_stack::next_branch() {
  const conditional_frame *const frame = frame_before_else(".elseif", "\".elseif\" after \".else\"");
  if (frame != nullptr && frame->dead_tree) choose(false);
  return frame != nullptr && !frame->dead_tree;
}

void conditional_stack::choose(bool condition) {
  conditional_frame &frame = frames_.back();
  tell_listing(frame, std::exchange(frame.ignoring, !condition));
}

void conditional_stack::last_branch() {
  conditional_frame *const frame = frame_before_else(".else", "duplicate \".else\"");
  if (frame == nullptr) return;
  frame->else_seen = true;
  choose(!frame->dead_tree);
}

void conditional_stack::close() {
  if (frames_.empty()) return as_bad(as_, "\".endif\" without \".if\"");
  // Turns the listing on again if the last branch was skipped, which needs the frame still in
  // place.
  choose(true);
  frames_.pop_back();
}

/// The listing shows the directives of a conditional, but not the branches that are skipped.
void conditional_stack::tell_listing(const conditional_frame &frame, bool was_ignoring) const {
  if (frame.is_buried || as_.options.listing.none(list_no_false_conditionals)) return;
  if (frame.ignoring != was_ignoring)
    as_.listing->listing_list(frame.ignoring ? listing_switch::off_after_this_line : listing_switch::on);
  else if (frame.ignoring)
    as_.listing->listing_list(listing_switch::on_for_this_line);
}

void conditional_stack::cond_finish_check(int nest) {
  if (frames_.empty() || frames_.back().macro_nest < nest) return;
  const conditional_frame &frame = frames_.back();
  as_bad(as_, "end of %s inside conditional", nest < 0 ? "file" : "macro");
  as_bad_where(as_, frame.if_file_line, "here is the start of the unterminated conditional");
  if (frame.else_seen) as_bad_where(as_, frame.else_file_line, "here is the \"else\" of the unterminated conditional");
}

// With `nest` 2, frames begun at 1, 2 and 2 shrink to the first. `.mexit` relies on this, as the
// `.endif` lines it jumps over are not read.
void conditional_stack::cond_exit_macro(int nest) {
  while (!frames_.empty() && frames_.back().macro_nest >= nest) frames_.pop_back();
}

} // namespace sorna
