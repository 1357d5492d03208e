#include "corvel/size/size_reporter.h"

int main(int argc, char **argv) { program_main<corvel::size_reporter>(argc, argv); }
