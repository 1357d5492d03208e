// The two hash tables through which the dynamic linker finds the symbols of `.dynsym`.
#pragma once

#include <span>

#include "orx/link/generic/link_info.h"

/// Sizes `.hash` and writes its counts; the final link fills its buckets and chains.
void elf_size_sysv_hash(orx_link_info &info);

/// Builds `.gnu.hash`, which moves the symbols that it holds to the end of `.dynsym`, bucket by bucket.
void elf_build_gnu_hash(orx_link_info &info);

/// The number of buckets for symbols with these hash values, in a link with `dynsymcount` dynamic symbols. With
/// `optimize` it is searched for; otherwise it comes from a table of primes.
size_t compute_bucket_count(std::span<const uint32_t> hashes, size_t dynsymcount, bool optimize, bool gnu_hash);
