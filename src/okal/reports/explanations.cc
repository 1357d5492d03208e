/*
 * Holds the explanatory texts that the flat profile and the call graph print when descriptions are
 * wanted. They describe the columns by hand, so a change to the headers or lines of those reports
 * needs the same change here. Including the header matters for linking: a constexpr variable at
 * namespace scope has internal linkage unless an earlier declaration says extern, and the reports
 * could not reach the texts without it.
 */
#include "okal/reports/explanations.h"

namespace okal {

// The first raw literal opens with a line break straight after the parenthesis, so the output
// starts with an empty line. Escapes mean nothing inside a raw literal, which is why the form feed
// comes from an ordinary one that is joined on. The text holds percent signs and must not be used
// as a format string: hist_print hands it over as the argument of a %s or through write.
constexpr std::string_view flat_blurb = R"(
 %         This function's share of the whole running time,
time       in percent.

cumulative The seconds of this line added to those of all the
 seconds   lines above it.

 self      The seconds spent in this function's own code.
seconds    The table is sorted by this column first.

calls      How often the function was entered. Blank unless it
           was compiled for profiling.)"
                                        "\n \n"
                                        R"( self      The milliseconds that an average call spent in the
ms/call    function's own code. Blank unless it is profiled.

 total     The milliseconds that an average call took, with all
ms/call    that it called in turn. Blank unless it is profiled.

name       The function; lines that are otherwise equal are
           sorted by it. An index after the name leads to its
           entry in the call graph, or, in parentheses, to the
           place that the entry would have if it were printed.
)"
                                        "\f\n";

// Goes with the headings that call_graph_listing prints in the traditional layout; cg_print writes
// it ahead of them. The starred notes match print_arc, where times are left blank within a cycle
// and the number after the slash comes from the head of the child's cycle. A parent line with 3/12
// means that this parent made 3 of the function's 12 calls and is charged a quarter of its time.
constexpr std::string_view bsd_callg_blurb = R"(


call graph profile:
          Entries are sorted by self and descendants
          added together.

          function entries:

index     The number of the entry, to find it by.

%time     The share of the whole running time that went to
          this function and to all that it called.

self      Seconds in the function's own code.

descendents
          Seconds that other functions spent working for it.

called    How often it was called, not counting recursion.

self      How often it called itself.

name      The function, and its cycle if it is in one.

index     The number of the entry once more.


          parent listings:

self*     The part of the function's own seconds that this
          parent's calls account for.

descendents*
          The part of its descendants' seconds that this
          parent's calls account for.

called**  The calls that this parent made. Time is shared among
          parents by a fraction, and this is its numerator.

total*    The calls that all parents made: the denominator.

parents   The parent, and its cycle if it is in one.

index     The number of the parent's entry.


          children listings:

self*     The part of the child's own seconds that this
          function's calls account for.

descendent*
          The part of the seconds of the child's descendants
          that this function's calls account for.

called**  The calls that this function made to the child: the
          numerator of its share of the child's time.

total*    The calls that the child had from anywhere: the
          denominator.

children  The child, and its cycle if it is in one.

index     The number of the child's entry.


          * Left blank for a parent or child in the function's
          own cycle. For a member of a cycle, the times and the
          denominator are those of the whole cycle.

          ** A parent or child whose call is in the code but was
          never made has a count of 0.


          cycle listings:

          A cycle has an entry of its own, with the fields of a
          function's. Its members follow, each with what it adds
          to the cycle's time and calls.
)"
                                             "\f\n";

// Written after the listing in the default layout. Here the text is a row of ordinary literals,
// one per printed line, which are joined with nothing in between, so a line that loses its \n runs
// into the next. The '+' and '/' that it explains come from print_calls and print_arc, and the
// paragraph on cycles describes what print_cycle prints.
constexpr std::string_view tarn_callg_blurb =
    "\n"
    " The table shows who called whom. The functions that took longest,\n"
    " counting all that they called, come first.\n"
    "\n"
    " An entry is about the function on the line that begins with an index.\n"
    " Its callers stand above that line, and its callees below. The line has:\n"
    "     index\tThe number of the entry. Entries are in this order, and\n"
    "\t\tevery name is followed by its number.\n"
    "     % time\tThe share of the whole time that went to the function\n"
    "\t\tand its children. The shares overlap, and functions may\n"
    "\t\tbe left out, so they need not add up to 100%.\n"
    "     self\tThe time spent in the function's own code.\n"
    "     children\tThe time that its children pass up to it.\n"
    "     called\tHow often it was called. Calls from itself are counted\n"
    "\t\tapart, after a '+'.\n"
    "     name\tThe function, its cycle if it is in one, and its index.\n"
    "\n"
    " The line of a parent has:\n"
    "     self\tThe function's own time that goes to this parent.\n"
    "     children\tThe time of its children that goes to this parent.\n"
    "     called\tThe calls from this parent, a '/', and all the calls of\n"
    "\t\tthe function but those from itself.\n"
    "     name\tThe parent, its cycle if it is in one, and its index.\n"
    "\n"
    " A function with no known parent has a line that is blank but for the\n"
    " word <spontaneous>.\n"
    "\n"
    " The line of a child has:\n"
    "     self\tThe child's own time that goes to the function.\n"
    "     children\tThe time of the child's children that goes to it.\n"
    "     called\tThe calls from the function, a '/', and all the calls of\n"
    "\t\tthe child but those from itself.\n"
    "     name\tThe child, its cycle if it is in one, and its index.\n"
    "\n"
    " Functions that call each other in a circle form a cycle, which has an\n"
    " entry as a whole: those who call into it are its parents, and its\n"
    " members are listed as its children. The count after its '+' is that of\n"
    " the calls within the cycle, and a member's count has the calls from the\n"
    " other members.\n"
    "\f\n";

} // namespace okal
