// Memory images: the formats that hold little more than bytes and their load addresses.
#pragma once

#include "orx/core/target.h"

/// Motorola S-records. `srec_chunk` and `srec_s3_forced` of `orx_settings` shape the output.
const orx_target &srec_vec();
/// S-records behind a block of symbol definitions.
const orx_target &symbolsrec_vec();
/// Intel hex.
const orx_target &ihex_vec();
/// Tektronix extended hex.
const orx_target &tekhex_vec();
/// Memory contents for hardware simulators; it can only be written.
const orx_target &verilog_vec();
/// The bare bytes.
const orx_target &binary_vec();
