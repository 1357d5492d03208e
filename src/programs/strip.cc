#include "corvel/trasker/stripper.h"

int main(int argc, char **argv) { program_main<corvel::stripper>(argc, argv); }
