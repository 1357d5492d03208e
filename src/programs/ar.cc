#include "corvel/ar/archiver.h"

int main(int argc, char **argv) { program_main<corvel::archiver>(argc, argv); }
