/*
 * Builds the table that turns a directive's name into its handler, from the rows that the families
 * list beside their handlers. The families are added in a fixed order that also settles clashes: a
 * name met again leaves the earlier row in force, so moving a family in the list can change which
 * handler runs.
 */
#include "sorna/directives/directive_table.h"

#include "sorna/debug/call_frames.h"
#include "sorna/debug/line_table.h"
#include "sorna/debug/stabs_writer.h"
#include "sorna/directives/common.h"
#include "sorna/directives/data.h"
#include "sorna/directives/elf_symbols.h"
#include "sorna/directives/relocations.h"
#include "sorna/directives/sections.h"
#include "sorna/directives/source.h"
#include "sorna/directives/space.h"
#include "sorna/directives/symbols.h"
#include "sorna/listing/listing.h"
#include "sorna/macro/conditional_stack.h"
#include "sorna/macro/macro_processor.h"
#include "sorna/sparc/encoder.h"

namespace sorna {

// The braced list of spans lives until the outer loop ends, and taking a span by value copies no
// rows.
directive_table::directive_table() : rows_(256) {
  // The first row of a name is the one that counts, so what SPARC defines holds over the rest.
  for (const pseudo_table family :
       {md_pseudo_table(), section_directives(), elf_symbol_directives(), common_directives(), line_directives(),
        data_directives(), space_directives(), symbol_directives(), relocation_directives(), source_directives(),
        macro_directives(), conditional_directives(), listing_directives(), stabs_directives(), cfi_pseudo_table()})
    for (const pseudo_op &row : family) rows_.insert(row);
}

} // namespace sorna
