#include "okal/profiler.h"

int main(int argc, char **argv) { program_main<okal::profiler>(argc, argv); }
