// The types that stabs refer to by number or by tag, including those that have not been defined yet.
#pragma once

#include "corvel/debuginfo/model/debug_handle.h"

#include <array>
#include <deque>

namespace corvel {

/// "(file,index)", or just the index for file 0.
struct stab_type_number {
  int32_t file = 0;
  int32_t index = 0;

  bool operator==(const stab_type_number &) const = default;
};

/// What a type without a number has in its place.
inline constexpr stab_type_number anonymous_type{-1, -1};

class stab_type_table {
public:
  /// The slots of the types that one source or include file numbers.
  using file_types = std::unordered_map<int32_t, debug_type *>;

  explicit stab_type_table(debug_handle &owner) : model(owner) { start_source_file(); }

  /// Starts the numbering afresh, with file 0.
  void start_source_file();
  /// Gives the next file number to an include file.
  file_types &add_file();
  /// The same for one whose types are known from before.
  void add_file(file_types &types) { files_.push_back(&types); }

  // These two give null, after a message, for a number that is out of range.
  debug_type *stab_find_slot(stab_type_number number);
  /// Negative numbers are built in. One that has no definition yet gives a forward reference.
  debug_type stab_find_type(stab_type_number number);

  /// The tag `name`, or else a forward reference to it. `kind` may be DEBUG_KIND_ILLEGAL.
  debug_type stab_find_tagged_type(std::string_view name, debug_type_kind kind);
  /// Makes the forward references to the tag `name` lead to `type`.
  void resolve_tag(std::string_view name, debug_type type);
  /// Declares the tags that were referred to and never defined.
  [[nodiscard]] bool declare_unresolved_tags();

  debug_handle &model;

private:
  static constexpr size_t builtin_count = 34;

  struct stab_tag {
    std::string_view name;
    debug_type_kind kind;
    debug_type *slot;
    debug_type reference;
  };

  debug_type stab_xcoff_builtin_type(int32_t index);

  std::deque<file_types> all_files_;
  std::vector<file_types *> files_; ///< By their numbers in the current source file.
  std::array<debug_type, builtin_count> builtins_{};
  std::deque<stab_tag> tags_;
  std::unordered_map<std::string_view, stab_tag *> unresolved_;
};

} // namespace corvel
