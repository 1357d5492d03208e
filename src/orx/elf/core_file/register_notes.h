// Which note of a core file holds which register set.
#pragma once

#include "formats/elf/constants.h"

#include <string_view>

/// A register set beyond the general registers, and the name of the section that stands for it.
struct elf_register_note {
  std::string_view section;
  uint32_t type;
  std::string_view owner = "LINUX";
};

inline constexpr elf_register_note elf_register_notes[] = {
    {".reg2", NT_FPREGSET, "CORE"},
    {".reg-xfp", NT_PRXFPREG},
    {".reg-xstate", NT_X86_XSTATE},
    {".reg-ppc-vmx", NT_PPC_VMX},
    {".reg-ppc-vsx", NT_PPC_VSX},
    {".reg-s390-high-gprs", NT_S390_HIGH_GPRS},
    {".reg-s390-timer", NT_S390_TIMER},
    {".reg-s390-todcmp", NT_S390_TODCMP},
    {".reg-s390-todpreg", NT_S390_TODPREG},
    {".reg-s390-ctrs", NT_S390_CTRS},
    {".reg-s390-prefix", NT_S390_PREFIX},
    {".reg-s390-last-break", NT_S390_LAST_BREAK},
    {".reg-s390-system-call", NT_S390_SYSTEM_CALL},
    {".reg-s390-tdb", NT_S390_TDB},
    {".reg-arm-vfp", NT_ARM_VFP},
    {".reg-aarch-tls", NT_ARM_TLS},
    {".reg-aarch-hw-break", NT_ARM_HW_BREAK},
    {".reg-aarch-hw-watch", NT_ARM_HW_WATCH},
};
