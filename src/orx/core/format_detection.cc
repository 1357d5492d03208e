// Finds out which target vector reads a file, by letting each one try.
//
// A named vector that accepts the file wins, and so does the default one. Among the others the lowest priority number
// wins. An archive without a map, or with members of another format, is only a fallback.

#include <algorithm>

#include "orx/core/error.h"
#include "orx/core/open.h"

namespace {

class format_detector {
public:
  explicit format_detector(orx &file) : file_(file) {}

  /// On success the handle has the winning vector and the state that its trial made.
  bool detect(std::vector<std::string_view> &matching) {
    const orx_target *named = file_.target_defaulted ? nullptr : file_.xvec;
    if (named && run_trial()) return true;
    if (named && named->is_raw_binary() && file_.format == orx_archive) return orx_fail(orx_error_file_not_recognized);

    for (const orx_target *target : file_.library.targets()) {
      if (target == named || target->is_raw_binary() || target->match_priority > best_priority_) continue;
      state() = {.flags = file_.flags & ORX_FLAGS_SAVED};
      file_.xvec = target;
      if (!run_trial()) {
        if (orx_get_error() != orx_error_wrong_format) return false;
      } else if (is_fallback()) {
        fallbacks_.push_back({target, std::move(state())});
      } else if (is_default(target)) {
        return true;
      } else {
        best_priority_ = target->match_priority;
        matches_.push_back({target, std::move(state())});
      }
    }
    return matches_.empty() ? choose_fallback() : choose_match(matching);
  }

private:
  struct candidate {
    const orx_target *target;
    orx_recognised_state state;
  };

  orx_recognised_state &state() { return file_; }
  bool is_default(const orx_target *target) const { return target == &file_.library.default_target(); }

  bool is_fallback() const {
    return file_.format == orx_archive && (!file_.has_armap || orx_get_error() == orx_error_wrong_object_format);
  }

  bool run_trial() {
    file_.where = 0;
    orx_set_error(orx_error_wrong_format);
    switch (file_.format) {
    case orx_object: return file_.xvec->object_p(file_);
    case orx_archive: return file_.library.archives().archive_p(file_);
    case orx_core: return file_.xvec->core_file_p(file_);
    case orx_unknown: break;
    }
    return false;
  }

  bool adopt(candidate &winner) {
    file_.xvec = winner.target;
    state() = std::move(winner.state);
    return true;
  }

  bool choose_fallback() {
    if (fallbacks_.empty()) return orx_fail(orx_error_file_not_recognized);
    const auto preferred = std::ranges::find_if(fallbacks_, [&](const candidate &c) { return is_default(c.target); });
    return adopt(preferred == fallbacks_.end() ? fallbacks_.front() : *preferred);
  }

  /// Only a tie in which priorities told nothing apart is ambiguous; any other goes to the first of the best.
  bool choose_match(std::vector<std::string_view> &matching) {
    const auto best = std::ranges::find(matches_, best_priority_,
                                        [](const candidate &c) { return unsigned{c.target->match_priority}; });
    if (matches_.size() == 1 || best != matches_.begin()) return adopt(*best);
    for (const candidate &match : matches_) matching.push_back(match.target->name);
    return orx_fail(orx_error_file_ambiguously_recognized);
  }

  orx &file_;
  unsigned best_priority_ = ~0U;
  std::vector<candidate> matches_; ///< Their priorities never rise.
  std::vector<candidate> fallbacks_;
};

} // namespace

bool orx_check_format_matches(orx &file, orx_format format, std::vector<std::string_view> &matching) {
  matching.clear();
  if (!file.readable()) return orx_fail(orx_error_invalid_operation);
  if (file.format != orx_unknown) return file.format == format;

  const orx_target *target = file.xvec;
  orx_recognised_state before = {.flags = file.flags, .arch_info = file.arch_info};
  file.format = format;
  if (format_detector(file).detect(matching)) {
    // A file opened for update was laid out when it was made.
    file.output_has_begun = file.direction == both_direction;
    return true;
  }
  file.format = orx_unknown;
  file.xvec = target;
  static_cast<orx_recognised_state &>(file) = std::move(before);
  return false;
}

bool orx_check_format(orx &file, orx_format format) {
  std::vector<std::string_view> matching;
  return orx_check_format_matches(file, format, matching);
}
