#include "corvel/strings/strings_finder.h"

int main(int argc, char **argv) { program_main<corvel::strings_finder>(argc, argv); }
