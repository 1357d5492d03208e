#include "corvel/trasker/copier.h"

int main(int argc, char **argv) { program_main<corvel::copier>(argc, argv); }
