// The link operations of SunOS a.out.
#pragma once

#include "orx/link/operations.h"

// Offers the a.out link through the generic interface; it has no state, as that lies in the table
// it creates.
class aout_link_operations final : public orx_link_operations {
public:
  std::unique_ptr<orx_link_hash_table> link_hash_table_create(orx &output) const override;
  orx_vma sizeof_headers(orx_link_info &info) const override;
  bool final_link(orx_link_info &info) const override;
  bool link_add_symbols(orx &file, orx_link_info &info) const override;
};
