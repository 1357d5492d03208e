#include "corvel/size/size_reporter.h"
#include "libquarn/mapped_file.h"

int main(int argc, char **argv) {
  mapped_file::map_files_from(mapped_file::small_input_size);
  program_main<corvel::size_reporter>(argc, argv);
}
