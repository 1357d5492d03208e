#include "corvel/feyl/dumper.h"

int main(int argc, char **argv) { program_main<corvel::dumper>(argc, argv); }
