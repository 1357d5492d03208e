// COFF is linked by the generic linker; only its headers and its rule for duplicate sections are its own.
#pragma once

#include "orx/link/operations.h"

class coff_link_operations final : public orx_link_operations {
public:
  orx_vma sizeof_headers(orx_link_info &info) const override;
  bool section_already_linked(asection &section, orx_link_info &info) const override;
};
