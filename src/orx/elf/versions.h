// The symbol versions that a shared object defines and needs.
#pragma once

#include "formats/elf/version_records.h"
#include "orx/core/types.h"

#include <optional>
#include <string_view>
#include <vector>

struct elf_internal_verdaux : elf_verdaux {
  std::string_view vda_nodename;
};

struct elf_internal_verdef : elf_verdef {
  orx *vd_orx = nullptr;                       ///< Null in the place of an index that no definition has.
  std::optional<std::string_view> vd_nodename; ///< The name of the first auxiliary.
  std::vector<elf_internal_verdaux> auxiliaries;
  unsigned vd_exp_refno = 0; ///< For the linker.
};

struct elf_internal_vernaux : elf_vernaux {
  std::string_view vna_nodename;
};

struct elf_internal_verneed : elf_verneed {
  orx *vn_orx = nullptr;
  std::string_view vn_filename;
  std::vector<elf_internal_vernaux> auxiliaries;
};

/// Reads the version sections of `file` into the `verdef` and `verref` of its ELF data; false when they are damaged.
/// With a `default_version`, one more definition of that name is added, numbered above all that the file uses.
[[nodiscard]] bool orx_elf_slurp_version_tables(orx &file, std::optional<std::string_view> default_version = {});

/// The same without a default version, unless they have been read already.
[[nodiscard]] bool orx_elf_need_version_tables(orx &file);
