// One shared library as its program space lists it: the names it goes by, its file, its sections in the target's
// memory and the record of its symbols. The shared-library list fills and empties these; the symbol tables check
// that no library still holds a record they free.
#pragma once

#include "vesk/support/core_addr.h"
#include "vesk/support/orx_handles.h"
#include "vesk/target/section_table.h"

#include <memory>
#include <string>
#include <vector>

namespace vesk {

class objfile;
class program_space;

/// A back end's own record of one library.
struct lm_info {
  virtual ~lm_info() = default;
};

/// One loaded library.
struct so_list {
  /// The name as the target reported it, and the name of the file actually opened; at most 511 characters each.
  std::string so_original_name, so_name;
  std::unique_ptr<lm_info> lm;
  program_space *pspace = nullptr;
  orx_ref aorx;
  bool symbols_loaded = false;
  objfile *objfile = nullptr;
  /// The library's sections in the target's memory, relocated.
  std::vector<target_section> sections;
  /// The range `info sharedlibrary` shows; both 0 when unknown.
  CORE_ADDR addr_low = 0, addr_high = 0;
};

} // namespace vesk
