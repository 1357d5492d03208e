// The program that was profiled.
#pragma once

#include "okal/settings.h"
#include "orx/core/handle.h"

#include <memory>

class orx_library;

namespace okal {

/// A line of source. The names live as long as the executable.
struct source_place {
  std::string_view file;
  std::string_view function;
  unsigned line = 0;

  bool operator==(const source_place &) const = default;
};

class executable {
public:
  static constexpr unsigned instruction_size = 4;

  /// Opens `options.a_out_name` and reads its symbols, or ends the run.
  executable(orx_library &library, const settings &options);

  orx &file() const { return *core_orx_; }
  byte_order order() const { return core_orx_->order(); }
  char leading_char() const { return core_orx_->xvec->symbol_leading_char; }
  asection &text() const { return *core_text_sect_; }
  uint64_t text_end() const { return core_text_sect_->vma + core_text_sect_->size; }
  /// The end of the code that the file holds. A damaged section may claim more, which is no code to look at.
  uint64_t code_end() const;
  const orx_symbol_table &symbols() const { return core_syms_; }

  /// Nothing unless the file, the function and the line are all known.
  std::optional<source_place> get_src_info(uint64_t address) const;

private:
  tracer trace_;
  std::unique_ptr<orx> core_orx_;
  asection *core_text_sect_ = nullptr;
  orx_symbol_table core_syms_;
};

} // namespace okal
