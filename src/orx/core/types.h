// The scalar types and the forward declarations that the whole object-file library shares.
#pragma once

#include <cstdint>

#include "libquarn/bytes.h"

using orx_vma = uint64_t;       ///< An address or a value of the target.
using orx_signed_vma = int64_t; ///< Its signed counterpart.
using orx_size_type = uint64_t; ///< A size in bytes.
using file_ptr = int64_t;       ///< A position in a file.
using ufile_ptr = uint64_t;
using symvalue = orx_vma;

class orx;
class orx_library;
class orx_target;
struct arelent;
struct asection;
struct asymbol;
struct orx_arch_info;
struct reloc_howto_type;

/// What a handle holds.
enum orx_format : uint8_t { orx_unknown, orx_object, orx_archive, orx_core };

/// Lets a client of the library hang a record of its own on a handle, a section or a symbol. It owns nothing, and the
/// client reads it back as the type that it stored.
class user_slot {
public:
  template <class T> user_slot &operator=(T *record) {
    record_ = record;
    return *this;
  }

  template <class T> T *get() const { return static_cast<T *>(record_); }

  void reset() { record_ = nullptr; }
  explicit operator bool() const { return record_ != nullptr; }

private:
  void *record_ = nullptr;
};
