// Saving trace data: `tsave` writes a run's definitions (register block size, status, trace state variables,
// tracepoints with their actions and sources) and its raw frames through a writer, a trace file or a CTF directory.
// The definitions use the texts of the remote protocol, so their parsers, and the merging of the definitions a
// target or a trace file holds into the debugger's own, live here too.
#pragma once

#include "vesk/breakpoints/breakpoint.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/support/core_addr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct trace_status;

/// The newest record first.
using uploaded_tp_list = std::vector<std::unique_ptr<uploaded_tp>>;

/// A trace state variable as a target or a trace file describes it.
struct uploaded_tsv {
  std::optional<std::string> name;
  int number = 0;
  int64_t initial_value = 0;
  bool builtin = false;
};
using uploaded_tsv_list = std::vector<std::unique_ptr<uploaded_tsv>>;

/// Where saved trace data goes. A writer either takes the raw trace buffer as it comes, or frame by frame.
class trace_file_writer {
public:
  trace_file_writer() = default;
  trace_file_writer(const trace_file_writer &) = delete;
  trace_file_writer &operator=(const trace_file_writer &) = delete;
  virtual ~trace_file_writer() = default;

  /// Asks the target to write the data itself; true on success.
  virtual bool target_save(const char *name) = 0;
  /// Creates the output.
  virtual void start(const char *name) = 0;
  virtual void write_header() = 0;
  /// The size in bytes of a register block.
  virtual void write_regblock_type(int size) = 0;
  virtual void write_status(const trace_status &status) = 0;
  virtual void write_uploaded_tsv(const uploaded_tsv &tsv) = 0;
  virtual void write_uploaded_tp(const uploaded_tp &tp) = 0;
  virtual void write_definition_end() = 0;

  /// Whether `write_trace_buffer` takes the raw buffer; otherwise the frame operations are called.
  virtual bool writes_trace_buffer() const { return false; }
  virtual void write_trace_buffer(std::span<const uint8_t> /*bytes*/) {}

  virtual void frame_start(uint16_t /*tracepoint*/) {}
  virtual void frame_write_r_block(std::span<const uint8_t> /*bytes*/) {}
  virtual void frame_write_m_block_header(uint64_t /*address*/, uint16_t /*length*/) {}
  virtual void frame_write_m_block_memory(std::span<const uint8_t> /*bytes*/) {}
  virtual void frame_write_v_block(int32_t /*number*/, int64_t /*value*/) {}
  virtual void frame_end() {}

  virtual void end() = 0;
};

std::unique_ptr<trace_file_writer> tfile_trace_file_writer_new();
std::unique_ptr<trace_file_writer> ctf_trace_file_writer_new();

/// Saves the current target's trace data through WRITER, or has the target save it to NAME itself.
void trace_save(const char *name, trace_file_writer &writer, bool target_does_save);
void trace_save_tfile(const char *name, bool target_does_save);
void trace_save_ctf(const char *name, bool target_does_save);

/// The size of a trace frame's register block: the remote target sets it to its register packet's size, the
/// trace-file target to the file's value.
int &trace_regblock_size();

/// The text after "status ", into STATUS; a damaged item is the "Malformed trace status" error.
void parse_trace_status(std::string_view line, trace_status &status);
/// The text after "tp ", into the record of its number and address.
void parse_tracepoint_definition(std::string_view line, uploaded_tp_list &list);
/// A "V" reply's hit count and frame usage, added to TRACEPOINT's counts when given, else to UPLOADED's.
void parse_tracepoint_status(std::string_view text, breakpoint *tracepoint, uploaded_tp *uploaded);
/// The text after "tsv ", into the record of its number.
void parse_tsv_definition(std::string_view line, uploaded_tsv_list &list);
/// The record of NUMBER (and ADDRESS), made at the front of the list when there is none.
uploaded_tp &get_uploaded_tp(int number, CORE_ADDR address, uploaded_tp_list &list);
uploaded_tsv &get_uploaded_tsv(int number, uploaded_tsv_list &list);

/// "NUMBER:ADDRESS:TYPE:0:LENGTH:" and the source in hex, refused when it would not fit BUFFER_SIZE bytes.
std::string encode_source_string(int number, CORE_ADDR address, std::string_view source_type, std::string_view source,
                                 size_t buffer_size);

/// Takes the uploaded definitions as the debugger's own, creating what it lacks; the lists are emptied.
void merge_uploaded_tracepoints(uploaded_tp_list &list);
void merge_uploaded_trace_state_variables(uploaded_tsv_list &list);

void _initialize_trace_save();

} // namespace vesk
