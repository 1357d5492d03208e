#include "pelk/wrappers/archiver_wrapper.h"

int main(int argc, char **argv) { program_main<pelk::archiver_wrapper>(argc, argv, "ranlib"); }
