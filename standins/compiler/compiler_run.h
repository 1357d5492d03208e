// One run of clang as a child: its output goes where the stand-in was told to write, checked at every write, and its
// messages are told in the stand-in's words, without its notes about the host or its reports of its own crashes.
#pragma once

#include "libquarn/program.h"

#include <optional>
#include <string>
#include <string_view>

namespace standin {

class compiler_run {
public:
  /// `output` is a file's name; nothing or "-" is the standard output. With `fills_tail_call_slots`, the output is
  /// assembly that clang wrote without filling delay slots, and its tail calls are made whole. With
  /// `separates_float_branches`, the output is assembly for a processor before V9, and its floating-point branches
  /// wait for their condition codes (float_branches.h).
  compiler_run(std::string_view program, std::optional<std::string> output, bool verbose,
               bool fills_tail_call_slots = false, bool separates_float_branches = false)
      : program_(program), output_(std::move(output)), verbose_(verbose), fills_tail_call_slots_(fills_tail_call_slots),
        separates_float_branches_(separates_float_branches) {}

  /// Runs `command`, whose first word names the compiler and which writes to its standard output; gives the status
  /// for the stand-in to exit with.
  int run(const argument_vector &command);

  /// What a line of clang's error stream becomes; nothing when it is to be left out.
  std::optional<std::string> message(std::string_view line);

private:
  class output_sink;

  void pump(int output, int errors, output_sink &sink);
  /// Whether the output is mended once it is whole, rather than passed on as it comes.
  bool mends_output() const { return fills_tail_call_slots_ || separates_float_branches_; }
  bool write_mended(output_sink &sink);
  void take_errors(std::string_view bytes);
  bool is_host_note(std::string_view line);

  std::string_view program_;
  std::optional<std::string> output_;
  bool verbose_, fills_tail_call_slots_, separates_float_branches_;
  /// The whole output, while it is to be mended: a tail call's three lines may fall across two reads.
  std::string assembly_;
  std::string pending_;
  bool in_search_list_ = false, crashed_ = false;
};

} // namespace standin
