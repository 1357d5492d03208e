// Conditional assembly.
#pragma once

#include "sorna/directives/directive_table.h"
#include "sorna/source/source_position.h"

#include <vector>

namespace sorna {

pseudo_table conditional_directives();

class conditional_stack {
public:
  explicit conditional_stack(assembly &as) : as_(as) {}

  /// Whether statements are being skipped.
  bool ignoring() const { return !frames_.empty() && frames_.back().ignoring; }
  /// Whether the statement at the start of `text` is to be skipped.
  bool ignore_input(std::string_view text) const { return ignoring() && !is_conditional(text); }

  /// Begins a conditional, whose first branch is taken if `condition` holds and nothing around it is skipped.
  void open(bool condition);
  /// For `.elseif`: ends a branch, and says whether the next may be taken, in which case `choose` must follow.
  [[nodiscard]] bool next_branch();
  void choose(bool condition);
  /// For `.else` and `.endif`.
  void last_branch();
  void close();

  /// Reports a conditional that is still open and began within `nest` included texts; -1 is the end of all input.
  void cond_finish_check(int nest);
  /// Drops all such conditionals without complaint.
  void cond_exit_macro(int nest);

private:
  struct conditional_frame {
    source_position if_file_line, else_file_line;
    /// How many texts were being included when it began.
    int macro_nest;
    /// It lies in a branch that is skipped.
    bool is_buried;
    /// No further branch can be taken.
    bool dead_tree;
    bool ignoring;
    bool else_seen = false;
  };

  static bool is_conditional(std::string_view text);
  conditional_frame *frame_before_else(std::string_view directive, std::string_view complaint);
  void tell_listing(const conditional_frame &frame, bool was_ignoring) const;

  assembly &as_;
  std::vector<conditional_frame> frames_;
};

} // namespace sorna
