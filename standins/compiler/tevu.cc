/*
 * Hands the command line to the shared program_main, instantiated with command_translation for C.
 */
#include "command_translation.h"

int main(int argc, char **argv) { program_main<standin::command_translation>(argc, argv, standin::language::c); }
