// Complex relocations, whose symbols are named by the expression that gives their value.
#pragma once

#include <optional>

#include "orx/core/relocation.h"
#include "orx/link/elf/backend.h"

/// The value of `expression` for a relocation of `job` at the address `dot`; nothing, after a report, when it is bad.
std::optional<orx_vma> eval_symbol(orx_link_info &info, const elf_relocation_job &job, std::string_view expression,
                                   orx_vma dot, bool is_signed);

/// Puts `value` into the field that the addend of `reloc` describes. It is stored even when it does not fit; nothing is
/// when the description makes no sense or the word lies outside `contents`.
orx_reloc_status_type orx_elf_perform_complex_relocation(byte_span contents, byte_order order,
                                                         const elf_internal_rela &reloc, orx_vma value);
