#include "vesk/console/startup.h"

int main(int argc, char **argv) { program_main<vesk::debugger>(argc, argv); }
