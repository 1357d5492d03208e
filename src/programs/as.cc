#include "sorna/assembly.h"

int main(int argc, char **argv) { program_main<sorna::assembly>(argc, argv); }
