/*
 * Connects the generic link operations to the a.out code, mostly by handing the arguments on.
 */
#include "orx/link/aout/operations.h"

#include "orx/link/aout/add_symbols.h"
#include "orx/link/aout/final_link.h"
#include "orx/link/aout/hash_table.h"

// sunos_hash_table casts the table of an a.out output to this type, so no other may be returned.
std::unique_ptr<orx_link_hash_table> aout_link_operations::link_hash_table_create(orx &output) const {
  return std::make_unique<sunos_link_hash_table>(output);
}

orx_vma aout_link_operations::sizeof_headers(orx_link_info &) const { return internal_exec::file_size; }

bool aout_link_operations::final_link(orx_link_info &info) const { return aout_32_final_link(info); }

bool aout_link_operations::link_add_symbols(orx &file, orx_link_info &info) const {
  return aout_32_link_add_symbols(file, info);
}
