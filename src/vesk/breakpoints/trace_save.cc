// Saving trace data: `tsave`, the walk over the target's raw trace buffer, and the trace-file writer.

#include "vesk/breakpoints/trace_save.h"

#include "libquarn/response_file.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_text.h"
#include "vesk/commands/command.h"
#include "vesk/commands/completion.h"
#include "vesk/commands/top_level.h"
#include "vesk/support/errors.h"
#include "vesk/support/malloced.h"
#include "vesk/support/numbers.h"
#include "vesk/support/output_file.h"
#include "vesk/support/pager.h"
#include "vesk/target/target.h"

#include <readline/tilde.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace vesk {

// Saves a trace run by driving a trace_file_writer through one fixed sequence: start, header,
// register block size, status, variables, tracepoints, end of definitions, frame data and end. The
// data takes one of two paths: a writer that wants the raw buffer gets it in pieces, while for
// others write_frames decodes it into frames and blocks. The size kept here is shared by both
// uses, being written among the definitions and needed to find the end of a register block, and it
// is returned by reference so that other code can set it. Failures are raised as errors, so end is
// reached only after everything before it has succeeded.
int &trace_regblock_size() {
  static int size = 0;
  return size;
}

namespace {

/// The most bytes asked of the target at once.
constexpr LONGEST max_trace_upload = 2000;

std::string tilde_expanded(const char *name) {
  // tilde_expand returns malloced memory, which this owner frees once the text has been copied
  // into the result.
  unique_malloced_ptr<char> expanded(tilde_expand(name));
  return expanded.get();
}

std::string address_text(CORE_ADDR address) { return phex_nz(address, int(sizeof(CORE_ADDR))); }

/// The trace file: a header, the definitions as text lines ended by an empty line, then the raw frames. It is
/// written beside the old file and put in its place at the end, so that a save that fails leaves no part of a file.
class tfile_trace_file_writer final : public trace_file_writer {
public:
  bool target_save(const char *name) override { return target_save_trace_data(name) >= 0; }

  void start(const char *name) override {
    // The expanded name is kept because later write and commit errors report it.
    pathname_ = tilde_expanded(name);
    file_ = output_file::create(pathname_);
    if (!file_)
      error("Unable to open file '%s' for saving trace data (%s)", pathname_, std::string(std::strerror(errno)));
  }

  void write_header() override {
    static constexpr char header[] = "\x7fTRACE0\n";
    // The length is given so that the terminating null stays out of the file: one byte 0x7f, six
    // for "TRACE0" and one newline make 8.
    write(std::string_view(header, 8));
  }

  // The size is in hex: 280 bytes give "R 118".
  void write_regblock_type(int size) override { write(::format("R %x\n", unsigned(size))); }

  void write_status(const trace_status &ts) override {
    std::string line = ::format("status %c;%s", ts.running ? '1' : '0', std::string(stop_reason_name(ts.stop_reason)));
    // Only these two reasons carry a description, and its field is written even when empty; for
    // the others the tracepoint number follows the reason directly.
    if (ts.stop_reason == tstop_command || ts.stop_reason == tracepoint_error)
      line += ":" + trace_hex_encode(ts.stop_desc.value_or(""));
    line += ::format(":%x", unsigned(ts.stopping_tracepoint));
    // A negative count means unknown and is left out, while zero is written. The numbers are in
    // hex, so 16 frames give ";tframes:10".
    if (ts.traceframe_count >= 0) line += ::format(";tframes:%x", unsigned(ts.traceframe_count));
    if (ts.traceframes_created >= 0) line += ::format(";tcreated:%x", unsigned(ts.traceframes_created));
    if (ts.buffer_free >= 0) line += ::format(";tfree:%x", unsigned(ts.buffer_free));
    if (ts.buffer_size >= 0) line += ::format(";tsize:%x", unsigned(ts.buffer_size));
    if (ts.disconnected_tracing) line += ::format(";disconn:%x", 1u);
    if (ts.circular_buffer) line += ::format(";circular:%x", 1u);
    // A time of 0 means that none was recorded.
    if (ts.start_time != 0) line += ";starttime:" + phex_nz(ULONGEST(ts.start_time), 8);
    if (ts.stop_time != 0) line += ";stoptime:" + phex_nz(ULONGEST(ts.stop_time), 8);
    // Free text goes out in hex, so a ';', ':' or newline in it cannot be taken for a separator.
    if (ts.notes) line += ";notes:" + trace_hex_encode(*ts.notes);
    if (ts.user_name) line += ";username:" + trace_hex_encode(*ts.user_name);
    write(line + "\n");
  }

  void write_uploaded_tsv(const uploaded_tsv &tsv) override {
    // Variable 2 named "n" with the initial value 10 gives "tsv 2:a:0:6e". A negative value is
    // written as its 64-bit pattern, and a missing name leaves the last field empty.
    write(::format("tsv %x:%s:%x:%s\n", unsigned(tsv.number), phex_nz(ULONGEST(tsv.initial_value), 8),
                   unsigned(tsv.builtin), trace_hex_encode(tsv.name.value_or(""))));
  }

  void write_uploaded_tp(const uploaded_tp &tp) override {
    // Number and address are repeated on every line of a tracepoint, because together they name
    // the record a reader adds the line to.
    const std::string address = address_text(tp.addr);
    // Tracepoint 3 at 0x401000, enabled, with step count 0 and pass count 5, gives "tp
    // T3:401000:E:0:5".
    std::string line = ::format("tp T%x:%s:%c:%x:%x", unsigned(tp.number), address, tp.enabled ? 'E' : 'D',
                                unsigned(tp.step), unsigned(tp.pass));
    if (tp.type == bp_fast_tracepoint) line += ::format(":F%x", unsigned(tp.orig_size));
    // The condition is already hex text with two digits to a byte, so half its length is the byte
    // count: "2203" gives ":X2,2203".
    if (tp.cond) line += ::format(":X%x,%s", unsigned(tp.cond->size() / 2), *tp.cond);
    write(line + "\n");
    for (const std::string &action : tp.actions)
      write(::format("tp A%x:%s:%s\n", unsigned(tp.number), address, action));
    for (const std::string &action : tp.step_actions)
      write(::format("tp S%x:%s:%s\n", unsigned(tp.number), address, action));
    // Source lines are encoded within the buffer a stub would read them into.
    constexpr size_t source_room = 2000;
    if (tp.at_string) write("tp Z" + encode_source_string(tp.number, tp.addr, "at", *tp.at_string, source_room) + "\n");
    if (tp.cond_string)
      write("tp Z" + encode_source_string(tp.number, tp.addr, "cond", *tp.cond_string, source_room) + "\n");
    for (const std::string &command : tp.cmd_strings)
      write("tp Z" + encode_source_string(tp.number, tp.addr, "cmd", command, source_room) + "\n");
    write(::format("tp V%x:%s:%x:%s\n", unsigned(tp.number), address, unsigned(tp.hit_count),
                   phex_nz(tp.traceframe_usage, 8)));
  }

  void write_definition_end() override { write("\n"); }

  bool writes_trace_buffer() const override { return true; }
  void write_trace_buffer(std::span<const uint8_t> bytes) override {
    write(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
  }

  void end() override {
    // A frame header whose tracepoint number is 0 ends the frames.
    write(std::string_view("\0\0\0\0", 4));
    // The file is moved out first, so file_ is empty afterwards whether the commit succeeds or
    // raises an error.
    std::optional<output_file> file = std::exchange(file_, std::nullopt);
    if (!file->commit()) perror_with_name(pathname_);
  }

private:
  void write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (!file_->write(bytes)) perror_with_name(pathname_);
  }

  // Holds a file only between start and end; write uses it unchecked, so no write may come outside
  // that span.
  std::optional<output_file> file_;
  std::string pathname_;
};

/// Reads LENGTH bytes of raw trace data at OFFSET, all of them or the buffer error.
void read_exactly(uint8_t *buffer, ULONGEST offset, LONGEST length) {
  if (length == 0) return;
  // A short read and a negative result both fall below the length, so callers need not check for
  // either.
  if (target_get_raw_trace_data(buffer, offset, length) < length) error("Failure to get requested trace buffer data");
}

// Takes the most significant byte first, whichever end it lies at: the little-endian bytes 34 12
// are read from index 1 down to 0 and give 0x1234. A length above 8 would push the leading bytes
// out of the value.
uint64_t extract_unsigned(const uint8_t *bytes, int length, bool big_endian) {
  uint64_t value = 0;
  for (int i = 0; i < length; ++i) {
    const int index = big_endian ? i : length - 1 - i;
    value = value << 8 | bytes[index];
  }
  return value;
}

// A frame is a 2-byte tracepoint number, a 4-byte size and that many bytes of blocks, each led by
// a type letter. The offset runs through the whole buffer and done through the current frame, so
// both must move by the same amount. A frame at offset 0 with a single 'V' block has size 1 + 12 =
// 13, which puts the next header at offset 19.
void write_frames(trace_file_writer &writer) {
  const bool big_endian = target_ctx().big_endian();
  std::vector<uint8_t> buffer(static_cast<size_t>(max_trace_upload));
  ULONGEST offset = 0;
  for (;;) {
    std::array<uint8_t, 6> header{};
    const LONGEST got = target_get_raw_trace_data(header.data(), offset, 6);
    // No data at a frame boundary is the normal end; a header cut short is an error.
    if (got == 0) break;
    if (got < 6) error("Failure to get requested trace buffer data");
    const auto tracepoint = uint16_t(extract_unsigned(header.data(), 2, big_endian));
    const auto size = uint32_t(extract_unsigned(header.data() + 2, 4, big_endian));
    writer.frame_start(tracepoint);
    offset += 6;
    uint32_t done = 0;
    while (done < size) {
      uint8_t type = 0;
      read_exactly(&type, offset, 1);
      offset += 1;
      done += 1;
      switch (type) {
      case 'R': {
        // The block lies within its frame, and is read as the target hands it out: a size that no data backs
        // takes no memory.
        const auto regblock = uint32_t(std::max(trace_regblock_size(), 0));
        // The type byte is already counted and done is then at most size, so the subtraction
        // cannot wrap. With size 100 and done 1 there are 99 bytes left, and a block of 280 is
        // refused.
        if (regblock > size - done) error("Failure to get requested trace buffer data");
        std::vector<uint8_t> block;
        while (block.size() < regblock) {
          const size_t have = block.size();
          // A block of 4500 bytes is read as 2000, 2000 and 500. The offset stays at the start of
          // the block meanwhile, so each piece is read at offset plus what is already there.
          const auto piece = size_t(std::min<LONGEST>(regblock - have, max_trace_upload));
          block.resize(have + piece);
          read_exactly(block.data() + have, offset + have, LONGEST(piece));
        }
        writer.frame_write_r_block(block);
        offset += regblock;
        done += regblock;
        break;
      }
      case 'M': {
        // Eight bytes of address and two of length, both in the target's byte order.
        std::array<uint8_t, 10> block_header{};
        read_exactly(block_header.data(), offset, 10);
        offset += 10;
        done += 10;
        const uint64_t address = extract_unsigned(block_header.data(), 8, big_endian);
        const auto length = uint16_t(extract_unsigned(block_header.data() + 8, 2, big_endian));
        writer.frame_write_m_block_header(address, length);
        // The length can reach 65535, more than the buffer holds, so the memory is passed on in
        // pieces after a single header. Unlike in the register block, the offset moves with each
        // piece.
        for (uint32_t left = length; left > 0;) {
          const auto piece = uint32_t(std::min<LONGEST>(left, max_trace_upload));
          read_exactly(buffer.data(), offset, piece);
          writer.frame_write_m_block_memory(std::span<const uint8_t>(buffer.data(), piece));
          offset += piece;
          done += piece;
          left -= piece;
        }
        break;
      }
      case 'V': {
        std::array<uint8_t, 12> block{};
        read_exactly(block.data(), offset, 12);
        offset += 12;
        done += 12;
        // The four bytes are read as unsigned and then turned into a signed number of the same
        // width, so ff ff ff ff becomes -1.
        const auto number = int32_t(uint32_t(extract_unsigned(block.data(), 4, big_endian)));
        const auto value = int64_t(extract_unsigned(block.data() + 4, 8, big_endian));
        writer.frame_write_v_block(number, value);
        break;
      }
      // The length of a block follows from its type, so an unknown one cannot be skipped and the
      // save ends here.
      default: error("Unknown block type '%c' (0x%x) in trace frame", char(type), unsigned(type));
      }
    }
    writer.frame_end();
  }
}

void tsave_command(const char *args, int from_tty) {
  if (args == nullptr || *args == '\0') error_no_arg("file in which to save trace data");
  bool target_does_save = false, ctf = false;
  // Options may stand before or after the name, and of several names the last one counts.
  std::optional<std::string> filename;
  for (const std::string &word : buildargv(args)) {
    if (word == "-r")
      target_does_save = true;
    else if (word == "-ctf")
      ctf = true;
    else if (word.starts_with('-'))
      error("unknown option `%s'", word);
    else
      filename = word;
  }
  // Reached when only options were given, as in "tsave -r".
  if (!filename) error_no_arg("file in which to save trace data");
  std::unique_ptr<trace_file_writer> writer = ctf ? ctf_trace_file_writer_new() : tfile_trace_file_writer_new();
  trace_save(filename->c_str(), *writer, target_does_save);
  if (from_tty) printf_filtered("Trace data saved to %s '%s'.\n", ctf ? "directory" : "file", *filename);
}

} // namespace

std::unique_ptr<trace_file_writer> tfile_trace_file_writer_new() { return std::make_unique<tfile_trace_file_writer>(); }

void trace_save(const char *name, trace_file_writer &writer, bool target_does_save) {
  if (target_does_save) {
    // On this path the target does all the work, so the writer's start and end are not called.
    if (!writer.target_save(name)) error("Target failed to save trace data to '%s'.", std::string(name));
    return;
  }
  trace_status &ts = current_trace_status();
  // The status is asked for again here, so that the file describes the run as it stands at the
  // time of the save.
  target_get_trace_status(ts);
  writer.start(name);
  writer.write_header();
  writer.write_regblock_type(trace_regblock_size());
  writer.write_status(ts);

  uploaded_tsv_list variables;
  target_upload_trace_state_variables(variables);
  for (const auto &tsv : variables) writer.write_uploaded_tsv(*tsv);
  variables.clear();

  uploaded_tp_list tracepoints;
  target_upload_tracepoints(tracepoints);
  // The counts are fetched before any tracepoint is written, since the writer puts hit count and
  // frame usage on a line of their own. Null is passed because no tracepoint of the debugger is
  // involved; the uploaded record takes the counts.
  for (const auto &tp : tracepoints) target_get_tracepoint_status(nullptr, tp.get());
  for (const auto &tp : tracepoints) writer.write_uploaded_tp(*tp);
  tracepoints.clear();
  // Marks where the text lines stop, so it must come after the last definition and before the
  // first frame byte.
  writer.write_definition_end();

  if (writer.writes_trace_buffer()) {
    std::vector<uint8_t> buffer(static_cast<size_t>(max_trace_upload));
    ULONGEST offset = 0;
    for (;;) {
      // A short piece does not end the loop, only an empty one does. Reads of 2000, 700 and 0
      // bytes leave the offset at 2700.
      const LONGEST got = target_get_raw_trace_data(buffer.data(), offset, max_trace_upload);
      if (got < 0) error("Failure to get requested trace buffer data");
      if (got == 0) break;
      writer.write_trace_buffer(std::span<const uint8_t>(buffer.data(), size_t(got)));
      offset += ULONGEST(got);
    }
  } else {
    write_frames(writer);
  }
  // An error in a step above skips this call, so an incomplete save is not finished as if it were
  // whole.
  writer.end();
}

void trace_save_tfile(const char *name, bool target_does_save) {
  std::unique_ptr<trace_file_writer> writer = tfile_trace_file_writer_new();
  trace_save(name, *writer, target_does_save);
}

void trace_save_ctf(const char *name, bool target_does_save) {
  std::unique_ptr<trace_file_writer> writer = ctf_trace_file_writer_new();
  trace_save(name, *writer, target_does_save);
}

void _initialize_trace_save() {
  cmd_list_element *c =
      add_com("tsave", class_trace, tsave_command,
              "Save the trace data to a file.\nUse the '-ctf' option to save the data to CTF format.\n"
              "Use the '-r' option to direct the target to save directly to the file,\nusing its "
              "own filesystem.");
  // Completes the argument of the command as a file name.
  set_cmd_completer(c, filename_completer);
}

} // namespace vesk
