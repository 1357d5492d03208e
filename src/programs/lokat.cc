#include "corvel/lokat/address_translator.h"

int main(int argc, char **argv) { program_main<corvel::address_translator>(argc, argv); }
