// The kinds of diagnostics, and which kind the user has asked for where.
#pragma once

#include "preproc/source_location.h"

#include <vector>

class line_maps;

namespace pelk {

enum diagnostic_t {
  DK_UNSPECIFIED,
  DK_IGNORED,
  DK_FATAL,
  DK_ICE,
  DK_ERROR,
  DK_SORRY,
  DK_WARNING,
  DK_ANACHRONISM,
  DK_NOTE,
  DK_DEBUG,
  DK_PEDWARN,
  DK_PERMERROR,
  DK_LAST_DIAGNOSTIC_KIND,
  /// Only in the history of classifications.
  DK_POP
};

/// The kind that each warning option was given, on the command line or from some place in the source onward.
class diagnostic_classification {
public:
  explicit diagnostic_classification(size_t n_opts) : classify_diagnostic_(n_opts, DK_UNSPECIFIED) {}

  /// Gives the option's previous kind. `where` is unknown for the command line.
  diagnostic_t diagnostic_classify_diagnostic(int option, diagnostic_t kind, source_location where);
  void diagnostic_push_diagnostics() { push_list_.push_back(history_.size()); }
  /// From `where` on, the changes since the matching push no longer count.
  void diagnostic_pop_diagnostics(source_location where);

  /// `DK_UNSPECIFIED` when the option's messages keep their own kind at that place.
  diagnostic_t kind_at(int option, source_location where, const line_maps *maps) const;

private:
  struct diagnostic_classification_change_t {
    source_location location;
    /// For `DK_POP`, the length of the history at the push.
    int option;
    diagnostic_t kind;
  };

  bool is_classifiable(int option) const { return option >= 1 && option < std::ssize(classify_diagnostic_); }

  std::vector<diagnostic_t> classify_diagnostic_;
  std::vector<diagnostic_classification_change_t> history_;
  std::vector<size_t> push_list_;
};

} // namespace pelk
