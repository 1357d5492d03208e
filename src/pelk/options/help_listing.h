// The listings of options and parameters that a front end prints; the drivers have a text of their own.
#pragma once

#include "pelk/options/option_processor.h"

namespace pelk {

/// A listing shows the rows that have all of `include` or some of `any`, and none of `exclude`.
struct help_selection {
  option_flags include, exclude, any;
};

/// One listing with its heading. An option is shown only once in a run.
void print_specific_help(option_processor &processor, help_selection selection);
/// The listings of all the languages and classes.
void print_general_help(option_processor &processor);
/// The listing for the argument of "--help=".
void print_help_on_classes(option_processor &processor, std::string_view classes, source_location location);

/// Prints `item` with `help` beside it, in as many lines of `columns` as that takes.
void wrap_help(std::string_view help, std::string_view item, int columns);
/// Prints the heading and the spellings of an enumeration.
void print_enumeration_help(const cl_enum &enumeration, int columns);

} // namespace pelk
