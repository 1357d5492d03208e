#include "corvel/ar/index_builder.h"

int main(int argc, char **argv) { program_main<corvel::index_builder>(argc, argv); }
