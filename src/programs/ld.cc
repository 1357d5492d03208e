#include "ld/linker.h"

int main(int argc, char **argv) { program_main<ld::linker>(argc, argv); }
