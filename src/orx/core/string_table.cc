#include "orx/core/string_table.h"

#include "libquarn/byte_writer.h"
#include "orx/core/file_io.h"

orx_size_type orx_strtab_hash::add(std::string_view string, bool share) {
  if (!share) return append(string);
  const unsigned known = shared_.count();
  shared_string &entry = *shared_.lookup(string, true, true);
  if (shared_.count() != known) entry.index = append(string);
  return entry.index;
}

orx_size_type orx_strtab_hash::append(std::string_view string) {
  byte_writer out(bytes_);
  if (xcoff_) out.unsigned_of(2, string.size() + 1);
  const orx_size_type index = out.offset();
  out.c_string(string);
  return index;
}

bool orx_strtab_hash::emit(orx &file) const { return orx_bwrite(file, bytes()); }
