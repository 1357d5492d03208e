// The symbols and the debugging information of the running executable and of the libraries loaded with it.
#pragma once

#include "backtrace/dwarf_module.h"
#include "backtrace/file_view.h"

class backtrace_program {
public:
  explicit backtrace_program(std::pmr::memory_resource &memory)
      : memory_(memory), symbol_tables_(&memory), modules_(&memory) {}

  /// `filename`, which may be null, is tried first for the executable. False after reporting a failure.
  [[nodiscard]] bool backtrace_initialize(const char *filename, backtrace_error_handler &errors);

  int dwarf_fileline(uintptr_t pc, backtrace_frame_handler &handler) const;
  std::optional<backtrace_symbol> elf_syminfo(uintptr_t pc, backtrace_error_handler &errors) const;

private:
  bool elf_add(const backtrace_view &file, uintptr_t base_address, backtrace_error_handler &errors);

  std::pmr::memory_resource &memory_;
  std::pmr::vector<std::pmr::vector<backtrace_symbol>> symbol_tables_;
  std::pmr::vector<const dwarf_module *> modules_;
};
