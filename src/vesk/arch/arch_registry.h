// The registry of architecture back ends, and the choice of the current architecture: a request (an executable's
// architecture, a target description's, or the one the user set) is filled from the settings, the file and the
// defaults, turned into a finished vector, and made the current inferior's.
#pragma once

#include "vesk/arch/veskarch.h"

#include <vector>

namespace vesk {

/// An architecture's finished vectors, most recently used first.
using veskarch_list = std::vector<veskarch *>;

/// A back end's init function: an existing vector of `arches`, a new one from `veskarch_alloc`, or null to refuse.
using veskarch_init_ftype = veskarch *(veskarch_info info, const veskarch_list &arches);

void veskarch_register(int orx_architecture, veskarch_init_ftype *init, veskarch_dump_tdep_ftype *dump_tdep);
void register_veskarch_init(int orx_architecture, veskarch_init_ftype *init);

/// The first vector of `arches` made for the same architecture record, byte order, OS ABI and description.
veskarch *veskarch_list_lookup_by_info(const veskarch_list &arches, const veskarch_info &info);
/// Fills the keys the request lacks from the settings, its file, its description and the defaults.
void veskarch_info_fill(veskarch_info &info);
/// The vector for the request, found or made; null when no back end takes it. It is not made current.
veskarch *veskarch_find_by_info(veskarch_info info);
/// Finds the vector for the request with the current program's file and makes it current; false when none fits.
bool veskarch_update_p(veskarch_info info);
veskarch *veskarch_from_orx(::orx *file);
/// Makes the vector for `file` current; "Architecture of file not recognized." when none fits.
void set_veskarch_from_file(::orx *file);
/// Makes a finished vector the current inferior's, and drops every register and frame.
void set_target_veskarch(veskarch *arch);
veskarch *target_veskarch();
/// The selected frame's architecture when there are frames, else the current inferior's.
veskarch *get_current_arch();

/// The printable name of every machine of every registered architecture.
std::vector<const char *> veskarch_printable_names();
/// The architecture the user forced with `set architecture`, or null.
const char *selected_architecture_name();
orx_endian selected_byte_order();

/// Selects the start-up architecture and makes `set/show architecture`; after every module's initialiser.
void initialize_current_architecture();
void _initialize_veskarch_utils();

} // namespace vesk
