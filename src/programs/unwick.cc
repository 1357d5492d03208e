#include "corvel/unwick/demangling_filter.h"

int main(int argc, char **argv) { program_main<corvel::demangling_filter>(argc, argv); }
