// One program's use of the object-file library: the formats it knows, its settings, and the numbering of its handles
// and sections. `orx_init` (orx/targets/targets.h) makes one; it must outlive the handles opened with it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orx/core/hash_table.h"
#include "orx/core/target.h"
#include "orx/core/types.h"

/// The archive code, which serves every vector that names an `archive_style`.
class orx_archive_format {
public:
  virtual bool archive_p(orx &file) const = 0;
  virtual bool mkarchive(orx &file) const = 0;
  virtual bool write_archive_contents(orx &file) const = 0;

protected:
  ~orx_archive_format() = default;
};

/// Lets a configuration triple name a vector.
struct orx_target_match {
  const char *pattern; ///< A shell pattern.
  const orx_target *vector;
};

/// What a program's options can change.
struct orx_settings {
  unsigned hash_table_size = orx_default_hash_table_size; ///< The initial bucket count of a link's tables.
  unsigned srec_chunk = 16;                               ///< Data bytes in each S-record written.
  bool srec_s3_forced = false;                            ///< Write 32-bit addresses even when fewer would do.
  std::string plugin;       ///< The plug-in to offer files to; when empty, those of the installation.
  std::string program_path; ///< Locates the installation's plug-ins; when empty, they are not searched.
  /// Large inputs are mapped; a program that keeps its inputs open while other programs may rewrite them reads them.
  bool map_inputs = true;
};

class orx_library {
public:
  /// The first of `targets` is the default.
  orx_library(std::vector<const orx_target *> targets, std::vector<orx_target_match> triples,
              const orx_archive_format &archives, orx_settings initial_settings = {});
  orx_library(const orx_library &) = delete;
  orx_library &operator=(const orx_library &) = delete;

  /// Every vector, in the order in which they see a file.
  std::span<const orx_target *const> targets() const { return targets_; }
  const orx_target &default_target() const { return *default_target_; }
  void set_default_target(const orx_target &target) { default_target_ = &target; }
  const orx_archive_format &archives() const { return archives_; }

  /// The vector with that name or for that triple; null, with `orx_error_invalid_target`, when there is none.
  const orx_target *lookup(std::string_view name) const;

  /// The page sizes in force for `target`.
  orx_page_sizes page_sizes(const orx_target &target) const;
  void set_page_sizes(const orx_target &target, orx_page_sizes sizes);

  /// Makes the next `count` handles take ids from -1 downwards, which leaves the ids of all others as they would be.
  void use_reserved_ids(unsigned count) { reserved_ids_wanted_ = count; }
  unsigned take_handle_id();
  int take_section_id() { return next_section_id_++; }

  orx_settings settings;

private:
  static constexpr int first_section_id = 16;

  std::vector<const orx_target *> targets_;
  std::vector<orx_target_match> triples_;
  const orx_archive_format &archives_;
  const orx_target *default_target_;
  std::vector<std::pair<const orx_target *, orx_page_sizes>> changed_page_sizes_;
  unsigned next_handle_id_ = 0;
  unsigned last_reserved_id_ = 0;
  unsigned reserved_ids_wanted_ = 0;
  int next_section_id_ = first_section_id;
};

/// Names a vector, directly or by a triple. Nothing stands for the one in the environment variable DAVEZUZOZUZA, and
/// failing that, like "default", for the default vector with free format detection.
using orx_target_name = std::optional<std::string_view>;

/// The vector that `name` stands for, which is also attached to `file` when one is given. Null, with
/// `orx_error_invalid_target`, for an unknown name.
const orx_target *orx_find_target(const orx_library &library, orx_target_name name, orx *file = nullptr);

/// False, with `orx_error_invalid_target`, for an unknown name.
bool orx_set_default_target(orx_library &library, std::string_view name);

/// The names of all vectors.
std::vector<std::string_view> orx_target_list(const orx_library &library);

struct orx_target_info {
  const orx_target *vector;
  bool big_endian;
  char underscoring;                 ///< The leading character of symbols, or 0.
  const orx_arch_info *default_arch; ///< The architecture that the vector's name mentions, or null.
};

std::optional<orx_target_info> orx_get_target_info(const orx_library &library, orx_target_name name);

// The page sizes of a named ELF vector; 0 for any other. Setting them also sets those of its other byte order.
orx_vma orx_emul_get_maxpagesize(const orx_library &library, orx_target_name name);
orx_vma orx_emul_get_commonpagesize(const orx_library &library, orx_target_name name);
void orx_emul_set_maxpagesize(orx_library &library, orx_target_name name, orx_vma size);
void orx_emul_set_commonpagesize(orx_library &library, orx_target_name name, orx_vma size);
