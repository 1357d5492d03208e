// All that the command line has said, and all that the specs read and change.
#pragma once

#include "pelk/options/option_processor.h"
#include "pelk/run/stage_runner.h"
#include "pelk/run/temporary_files.h"
#include "pelk/specs/input_list.h"
#include "pelk/specs/switch_list.h"

namespace pelk {

enum save_temps { SAVE_TEMPS_NONE, SAVE_TEMPS_CWD, SAVE_TEMPS_OBJ };

/// With "-fcompare-debug" each input is compiled twice, to see that debugging options change no instruction.
struct compare_debug_state {
  bool enabled = false;
  /// Whether the specs are being expanded for the second compilation.
  bool in_second = false;
  /// The options of the second compilation, as a spec.
  std::string options;
  /// The dumps to compare: the first compilation's and the second's.
  std::array<std::optional<std::string>, 2> dump_names;
};

struct driver_state {
  driver_state(const target_configuration &configuration, std::string_view progname)
      : configuration(configuration), diagnostics(progname), options({configuration.system, CLF_DRIVER}, diagnostics),
        specs(configuration.system), paths(configuration.triple), temporaries(options.opts, diagnostics),
        runner(options.opts, paths, diagnostics) {}

  bool verbose() const { return options.opts.x_verbose_flag; }

  const target_configuration &configuration;
  diagnostic_context diagnostics;
  option_processor options;
  spec_table specs;
  search_paths paths;
  temporary_files temporaries;
  stage_runner runner;

  switch_list switches;
  std::vector<infile> infiles;
  current_input input;
  /// What `%Y`, `%Z` and `%X` stand for.
  argument_vector assembler_options, preprocessor_options, linker_options;

  /// Lists of files are passed on in response files, as they came in one.
  bool at_file_supplied = false;
  /// `%i` stands for all the inputs of the current compiler.
  bool combine_inputs = false;
  save_temps save_temps_flag = SAVE_TEMPS_NONE;
  /// With "-save-temps=obj", the output's name without its extension; otherwise empty.
  std::string save_temps_prefix;
  compare_debug_state compare_debug;
};

} // namespace pelk
