#include "pelk/driver/driver.h"

int main(int argc, char **argv) { program_main<pelk::driver>(argc, argv, pelk::driver_language::cxx); }
