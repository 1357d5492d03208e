#include "corvel/nm/symbol_lister.h"

int main(int argc, char **argv) { program_main<corvel::symbol_lister>(argc, argv); }
