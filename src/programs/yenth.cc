#include "pelk/yenth/coverage_tool.h"

int main(int argc, char **argv) { program_main<pelk::coverage_tool>(argc, argv); }
