// Provisional addresses for the sections of a relocatable object. They all begin at 0, so the addresses in its
// debugging information only tell them apart when it is relocated as if they followed one another.
#pragma once

#include "orx/core/types.h"

#include <unordered_map>
#include <vector>

/// Sections whose names begin like this are further pieces of ".debug_info".
inline constexpr std::string_view linkonce_info_prefix = ".gnu.linkonce.wi.";

class section_placement {
public:
  /// `debug_file` holds the debugging information of `file`, and may be `file` itself. Only relocatable objects are
  /// placed.
  section_placement(orx &file, orx &debug_file);

  /// Where the debugging information believes `section` to be.
  orx_vma address_of(const asection &section) const;

  /// Whether the sections have moved since, so that what was relocated no longer fits a query about `section`.
  bool is_stale(const asection &section) const;

  /// The sections bear their provisional addresses for as long as this lives.
  class in_force {
  public:
    explicit in_force(const section_placement &placement);
    in_force(const in_force &) = delete;
    in_force &operator=(const in_force &) = delete;
    ~in_force();

  private:
    const section_placement &placement_;
  };

private:
  struct adjusted_section {
    asection *section;
    orx_vma adj_vma;
  };
  struct section_addresses {
    orx_vma actual;
    orx_vma provisional;
  };

  void place_sections(orx &debug_file);
  void set_debug_vma(orx &debug_file);
  bool has_moved(const asection &section) const;

  orx &file_;
  std::vector<adjusted_section> adjusted_sections_;
  std::unordered_map<const asection *, section_addresses> addresses_;
};
