// The one place that knows which formats have a linker of their own.
#include "orx/core/handle.h"
#include "orx/elf/backend.h"
#include "orx/link/aout/operations.h"
#include "orx/link/coff/operations.h"
#include "orx/link/elf/operations.h"
#include "orx/link/sparc/operations.h"

// The operation tables are static, so the returned reference stays valid after `file` has been
// closed.
const orx_link_operations &orx_link_operations_of(const orx &file) {
  static constexpr orx_link_operations generic;
  static constexpr generic_elf_link_operations generic_elf;
  static constexpr coff_link_operations coff;
  static constexpr aout_link_operations aout;
  if (file.flavour() == orx_target_aout_flavour) return aout;
  if (file.flavour() == orx_target_coff_flavour) return coff;
  // The a.out and COFF flavours are settled above; this test makes sure that get_elf_backend_data
  // is asked only about ELF files.
  if (!orx_is_elf(file)) return generic;
  if (get_elf_backend_data(file).is_generic()) return generic_elf;
  return sparc_elf_link_operations();
}
