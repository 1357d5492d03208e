// OS ABIs: which operating system's conventions a program follows, decided by the user's `set osabi` or by
// sniffers that look at the object file, and the handlers that adjust a vector for one while it is being made.
#pragma once

#include "vesk/arch/veskarch.h"

#include <string_view>

struct asection;

namespace vesk {

/// The printable name; "<invalid>" for anything outside the known ABIs.
const char *veskarch_osabi_name(vesk_osabi osabi);
/// The ABI whose name is exactly `text`; unknown when none is.
vesk_osabi osabi_from_tdesc_string(std::string_view text);

using osabi_handler_ftype = void(veskarch_info info, veskarch *arch);
using osabi_sniffer_ftype = vesk_osabi(::orx &file);

void veskarch_register_osabi(int orx_architecture, unsigned long machine, vesk_osabi osabi,
                             osabi_handler_ftype *handler);
/// `orx_architecture` 0 (unknown) sniffs files of any architecture.
void veskarch_register_osabi_sniffer(int orx_architecture, int flavour, osabi_sniffer_ftype *sniffer);
/// The user's choice, else what the sniffers make of the file; unknown without a file.
vesk_osabi veskarch_lookup_osabi(::orx *file);
/// Runs the handler for the request's ABI on a vector that its architecture's initialiser has set up.
void veskarch_init_osabi(veskarch_info info, veskarch *arch);

vesk_osabi generic_elf_osabi_sniffer(::orx &file);
/// Looks for an identifying note in one section; a match replaces `osabi`.
void generic_elf_osabi_sniff_abi_tag_sections(::orx &file, asection &section, vesk_osabi &osabi);

void _initialize_vesk_osabi();

} // namespace vesk
