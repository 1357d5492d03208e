// The maintenance dumps of the symbol tables.
#pragma once

namespace vesk {

/// The two halves of maintenance print statistics: each record's counters and memory, then its byte caches.
void print_objfile_statistics();
void print_symbol_bcache_statistics();

/// Registers the dumps of full and minimal symbol tables and object-file records, and the checks and expansion.
void _initialize_symmisc();

} // namespace vesk
