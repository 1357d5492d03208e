/*
 * Builds the library's list of formats and the table that leads from machine triples to them.
 * `orx_init` draws up the vectors first and then looks up each triple pattern's target by name in
 * that same list, so a triple can only lead to a vector that is configured.
 */
#include "orx/targets/targets.h"

#include <algorithm>

#include "orx/aout/target.h"
#include "orx/archive/archive.h"
#include "orx/coff/target.h"
#include "orx/elf/vectors.h"
#include "orx/image/vectors.h"
#include "orx/plugin/plugin.h"

namespace {

/// The vectors, in the order in which they see a file. The first is the default.
std::vector<const orx_target *> configured_targets(const target_configuration &configuration) {
  std::vector<const orx_target *> targets = {&sparc_elf32_vec(), &sparc_aout_sunos_be_vec(),
                                             &sparc_coff_vec(),  &elf32_le_vec(),
                                             &elf32_be_vec(),    &plugin_vec(),
                                             &srec_vec(),        &symbolsrec_vec(),
                                             &verilog_vec(),     &tekhex_vec(),
                                             &binary_vec(),      &ihex_vec()};
  if (!configuration.has_coff)
    std::erase_if(targets, [](const orx_target *target) { return target->flavour == orx_target_coff_flavour; });
  return targets;
}

// `target` is compared with the vector's `name`, so the two must be spelled alike; a row whose
// name is not found is dropped without a message.
struct triple_pattern {
  const char *pattern;
  std::string_view target;
};

constexpr std::string_view elf = "elf32-sparc", aout = "a.out-sunos-big", coff = "coff-sparc";

/// The first match counts; a row for a vector that is not configured is left out.
constexpr triple_pattern triple_patterns[] = {
    {"m68*-*-sunos*", aout},    {"m68*-*-os68k*", aout},    {"m68*-*-vxworks*", aout},   {"m68*-netx-*", aout},
    {"m68*-*-bsd*", aout},      {"m68*-*-vsta*", aout},     {"m68*-ericsson-*", aout},   {"sparclet-*-aout*", aout},
    {"sparc86x-*-aout*", aout}, {"sparclite-*-elf*", elf},  {"sparc86x-*-elf*", elf},    {"sparc*-*-chorus*", elf},
    {"sparc-*-linux-*", elf},   {"sparcv*-*-linux-*", elf}, {"sparc-*-netbsdelf*", elf}, {"sparc-*-openbsd*", elf},
    {"sparc-*-elf*", elf},      {"sparc-*-sysv4*", elf},    {"sparc-*-netware*", elf},   {"sparc64-*-aout*", aout},
    {"sparc*-*-coff*", coff},   {"sparc-*-rtems*", elf},    {"sparc*-*-*", aout}};

// Keeps the order of the rows, on which the result depends: "sparc-unknown-linux-gnu" fits
// "sparc-*-linux-*" before it reaches the catch-all "sparc*-*-*". Without COFF the
// "sparc*-*-coff*" row is gone, and "sparc-unknown-coff" falls through to the catch-all and gets
// a.out.
std::vector<orx_target_match> configured_triples(std::span<const orx_target *const> targets) {
  std::vector<orx_target_match> triples;
  for (const triple_pattern &row : triple_patterns)
    if (const auto found = std::ranges::find(targets, row.target, &orx_target::name); found != targets.end())
      triples.push_back({row.pattern, *found});
  return triples;
}

} // namespace

orx_library orx_init(const target_configuration &configuration) {
  const std::vector<const orx_target *> targets = configured_targets(configuration);
  return {targets, configured_triples(targets), orx_generic_archive_format()};
}
