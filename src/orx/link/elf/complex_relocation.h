// Complex relocations, whose symbols are named by the expression that gives their value.
#pragma once

#include <optional>

#include "orx/link/elf/backend.h"

/// The value of `expression` for a relocation of `job` at the address `dot`; nothing, after a report, when it is bad.
std::optional<orx_vma> eval_symbol(orx_link_info &info, const elf_relocation_job &job, std::string_view expression,
                                   orx_vma dot, bool is_signed);
