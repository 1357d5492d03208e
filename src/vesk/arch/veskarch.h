// The architecture vector: everything the debugger knows about one architecture, byte order and OS ABI, as data and
// as methods. A vector is made by its architecture's initialiser, validated by the registry, and never changed after.
#pragma once

#include "libquarn/objalloc.h"
#include "vesk/support/byte_order.h"
#include "vesk/support/registry.h"

#include <memory>
#include <vector>

class orx;
struct orx_arch_info;

namespace vesk {

class ui_file;
struct target_desc;
struct veskarch_tdep;

/// The OS ABIs that an architecture may be refined for.
enum vesk_osabi : int;

/// The keys from which a vector is chosen.
struct veskarch_info {
  const orx_arch_info *arch = nullptr;
  orx_endian byte_order = ORX_ENDIAN_UNKNOWN;
  orx_endian byte_order_for_code = ORX_ENDIAN_UNKNOWN;
  ::orx *abfd = nullptr;
  const target_desc *tdesc = nullptr;
  int osabi = 0;
};

class veskarch {
public:
  veskarch(const veskarch &) = delete;
  veskarch &operator=(const veskarch &) = delete;

  /// Set by the registry once the vector is validated; from then on nothing changes it.
  bool initialized_p = false;
  /// The vector's own memory.
  objalloc obstack;
  const orx_arch_info *arch_info = nullptr;
  orx_endian byte_order = ORX_ENDIAN_BIG;
  orx_endian byte_order_for_code = ORX_ENDIAN_BIG;
  int osabi = 0;
  const target_desc *tdesc = nullptr;
  /// The architecture's private data, owned by its initialiser.
  veskarch_tdep *tdep = nullptr;
  void (*dump_tdep)(veskarch &, ui_file &) = nullptr;
  /// The data that other modules keep for each architecture.
  registry_fields<veskarch> data;

  // The components come after the bookkeeping: each is declared once, in the table of components, from which the
  // class, the defaults and the dump of the vector are all made.

protected:
  veskarch() = default;
};

} // namespace vesk
