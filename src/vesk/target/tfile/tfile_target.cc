/*
 * Presents a recorded trace file as a process layer whose registers, memory and variable values
 * come from one selected frame. `open` checks the header, pushes the layer, reads the text
 * definitions up to an empty line and remembers the position after it, where the frames begin.
 * `trace_find` steps over the frames by their sizes and leaves the chosen frame's place in
 * `cur_offset_` and `cur_data_size_`, from which `walk_blocks` finds the typed blocks that the
 * fetching methods want. They share one descriptor and its file position, so the order of seeks
 * and reads matters.
 */
#include "vesk/target/tfile/tfile_target.h"

#include "orx/core/handle.h"
#include "orx/core/section_contents.h"
#include "vesk/arch/regcache.h"
#include "vesk/arch/veskarch.h"
#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_frames.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/breakpoints/trace_text.h"
#include "vesk/breakpoints/tracepoint.h"
#include "vesk/commands/completion.h"
#include "vesk/run/inferior.h"
#include "vesk/run/infrun.h"
#include "vesk/run/thread.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/hooks.h"
#include "vesk/support/malloced.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/pager.h"
#include "vesk/symbols/program_space.h"
#include "vesk/target/target.h"
#include "vesk/values/target_integer.h"

#include <readline/tilde.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unistd.h>

namespace vesk {
namespace {

// The first byte is 0x7f, then come `TRACE0` and a newline: 8 characters without the terminating
// null, which is not part of the header in the file.
constexpr char trace_file_header[] = "\x7fTRACE0\n";
/// Definition lines are read into a buffer of this many characters.
constexpr size_t definition_line_room = 1000;

class tfile_target final : public target_ops {
public:
  std::string_view shortname() const override { return "tfile"; }
  std::string_view longname() const override { return "Local trace dump file"; }
  std::string_view doc() const override {
    return "Use a trace file as a target.  Specify the filename of the trace file.";
  }
  strata stratum() const override { return process_stratum; }

  void open(const char *args, int from_tty) override;
  void close() override;
  void fetch_registers(regcache &cache, int regno) override;
  int64_t xfer_partial(target_object object, const char *annex, uint8_t *readbuf, const uint8_t *writebuf,
                       ULONGEST offset, ULONGEST length) override;
  void files_info() override { printf_filtered("\t`%s'\n", filename_); }
  int get_trace_status(trace_status &) override { return -1; }
  void get_tracepoint_status(breakpoint *, uploaded_tp *) override {}
  int trace_find(int type, int number, CORE_ADDR address1, CORE_ADDR address2, int &tracepoint) override;
  int get_trace_state_variable_value(int number, LONGEST &value) override;
  std::shared_ptr<struct traceframe_info> traceframe_info() override;
  int upload_tracepoints(std::vector<std::unique_ptr<uploaded_tp>> &list) override;
  int upload_trace_state_variables(std::vector<std::unique_ptr<uploaded_tsv>> &list) override;
  LONGEST get_raw_trace_data(uint8_t *buffer, ULONGEST offset, LONGEST length) override;
  bool has_all_memory() override { return true; }
  bool has_memory() override { return true; }
  // Stack and registers exist only inside a selected frame, while memory is offered without one
  // too, because the executable's read-only sections can still answer.
  bool has_stack() override { return get_traceframe_number() != -1; }
  bool has_registers() override { return get_traceframe_number() != -1; }
  int thread_alive(ptid_t) override { return 1; }

private:
  void read(void *buffer, size_t count);
  void seek(off_t offset);
  off_t position();
  uint64_t read_number(int length);
  void read_definitions(uploaded_tp_list &tracepoints, uploaded_tsv_list &variables);
  /// Walks the selected frame's blocks from POS: answers the position after the type byte of the first block whose
  /// type WANTED accepts (the file is then at its data), or -1 at the end.
  long walk_blocks(const std::function<bool(char type)> &wanted, long pos);
  /// The address of the tracepoint that recorded frames of target tracepoint NUMBER, 0 when none is known.
  CORE_ADDR frame_address(int number);

  // -1 while no file is open, which is how `close` knows that there is nothing to undo.
  int fd_ = -1;
  held_input hold_;
  std::string filename_;
  // File position of the first frame's header, directly after the empty line that ends the
  // definitions.
  off_t frames_offset_ = 0;
  // Where the selected frame's data begins, after its 6-byte header. Only a successful
  // `trace_find` sets it and the size below, so both mean something only while a frame is
  // selected.
  off_t cur_offset_ = 0;
  long cur_data_size_ = 0;
  /// Where the frames end (at the header whose tracepoint number is 0); -1 until found.
  off_t frames_end_ = -1;
  /// The definitions as the file gave them, for saving the data again.
  std::vector<uploaded_tp> tracepoints_;
  std::vector<uploaded_tsv> variables_;
};

// The single layer is created on first use and held here through a plain pointer, so no static
// destructor runs for it at exit.
tfile_target &layer() {
  static tfile_target *target = new tfile_target;
  return *target;
}

bool big_endian() { return target_ctx().big_endian(); }

/// Reads COUNT bytes from FD at its position, again where a read is interrupted: how many it read, fewer only at the
/// end of the file; none where reading fails, with errno set.
std::optional<size_t> read_fully(int fd, void *buffer, size_t count) {
  auto *p = static_cast<uint8_t *>(buffer);
  size_t done = 0;
  while (done < count) {
    // A read may deliver less than was asked for, so the loop goes on from where it stopped: if 3
    // of 8 bytes arrive, the next call asks for 5 at `p + 3`.
    const ssize_t got = ::read(fd, p + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    done += size_t(got);
  }
  return done;
}

/// Reads the first bytes of the file open on FD: whether they are a trace file's header. The file is left after them.
bool starts_with_trace_file_header(int fd) {
  std::array<char, 8> header{};
  if (read_fully(fd, header.data(), header.size()) != header.size()) return false;
  return std::string_view(header.data(), header.size()) == std::string_view(trace_file_header, header.size());
}

// Either fills the whole buffer or throws, so callers use the bytes without a check of their own.
void tfile_target::read(void *buffer, size_t count) {
  const std::optional<size_t> got = read_fully(fd_, buffer, count);
  if (!got) perror_with_name(filename_);
  if (*got < count) error("Premature end of file while reading trace file");
}

// Moving past the end of a regular file is no error for `lseek`; a position that is too large
// shows only at the next `read`, as a premature end.
void tfile_target::seek(off_t offset) {
  if (::lseek(fd_, offset, SEEK_SET) < 0) perror_with_name(filename_);
}

off_t tfile_target::position() {
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) perror_with_name(filename_);
  return at;
}

// Reads an unsigned number of at most 8 bytes, the room in `bytes`, in the target's byte order.
// The most significant byte is taken first: on a little-endian target the bytes 34 12 are taken
// from index 1 down and give 0x1234. Callers narrow the result, or make it signed, themselves.
uint64_t tfile_target::read_number(int length) {
  std::array<uint8_t, 8> bytes{};
  read(bytes.data(), size_t(length));
  uint64_t value = 0;
  for (int i = 0; i < length; ++i) value = value << 8 | bytes[size_t(big_endian() ? i : length - 1 - i)];
  return value;
}

// Reads one character at a time without buffering ahead, so that the file is left exactly after
// the empty line; `open` takes that position as the start of the frames.
void tfile_target::read_definitions(uploaded_tp_list &tracepoints, uploaded_tsv_list &variables) {
  std::string line;
  for (;;) {
    char c = 0;
    read(&c, 1);
    if (c != '\n') {
      line += c;
      // The test follows the append, so a line fails at its 1000th character and the longest
      // accepted one has 999.
      if (line.size() >= definition_line_room) error("Excessively long lines in trace file");
      continue;
    }
    // `line` is cleared after each definition, so a newline that finds it empty is the blank line
    // that ends them.
    if (line.empty()) break;
    const std::string_view text = line;
    if (text.starts_with("R ")) {
      std::string_view digits = text.substr(2);
      const std::optional<uint64_t> size = trace_read_hex(digits);
      // Nothing may follow the digits, and the size has to fit the `int` it is kept in. `R 1f4`
      // gives 500 bytes.
      if (!size || !digits.empty() || *size > uint64_t(std::numeric_limits<int>::max()))
        error("Malformed register block size in trace file: %s", line);
      trace_regblock_size() = int(*size);
    } else if (text.starts_with("status ")) {
      // This writes straight into the shared status, which is why `open` resets that before
      // reading the definitions and not after.
      parse_trace_status(text.substr(7), current_trace_status());
    } else if (text.starts_with("tp ")) {
      parse_tracepoint_definition(text.substr(3), tracepoints);
    } else if (text.starts_with("tsv ")) {
      parse_tsv_definition(text.substr(4), variables);
    } else {
      warning("Ignoring trace file definition \"%s\"", line);
    }
    line.clear();
  }
}

// Checks what it can before it disturbs the session. Until the descriptor is stored in `fd_`, each
// failure here has to close it; afterwards `close` releases it. The layer is pushed before the
// definitions are read, so a failure in them has to take it off the stack again.
void tfile_target::open(const char *args, int from_tty) {
  if (args == nullptr || *args == '\0') error("No trace file specified.");
  // The tilde goes first: an expanded home directory begins with a slash and so does not get the
  // current directory put before it.
  unique_malloced_ptr<char> expanded(tilde_expand(args));
  std::string name = expanded ? std::string(expanded.get()) : std::string(args);
  if (!name.starts_with('/')) name = hooks().current_directory() + "/" + name;

  const int fd = vesk_open_cloexec(name.c_str(), O_RDONLY, 0);
  if (fd < 0) perror_with_name(name);
  // Only a trace file ends the session with the program being debugged: its header is read first.
  if (!starts_with_trace_file_header(fd)) {
    ::close(fd);
    error("File is not a valid trace file.");
  }
  if (auto caught = catch_exception(RETURN_MASK_ALL, [&] { target_preopen(from_tty); })) {
    ::close(fd);
    throw_exception(*caught);
  }

  // Another trace file goes first, and its file with it.
  (void)unpush_target(*this);
  // These are set only after the earlier file has been taken off, because `close` resets `fd_`,
  // `hold_` and `filename_`.
  fd_ = fd;
  hold_ = held_input::of_descriptor(fd);
  filename_ = name;
  frames_end_ = -1;

  push_target(*this);
  // Zero marks the size as not yet read, which is how a file without an `R ` line is noticed
  // below.
  trace_regblock_size() = 0;
  trace_status &ts = current_trace_status();
  ts = trace_status();
  ts.filename = filename_;
  ts.running_known = false;
  ts.stop_reason = trace_stop_reason_unknown;
  ts.traceframe_count = -1;
  ts.buffer_free = 0;
  ts.disconnected_tracing = false;
  ts.circular_buffer = false;

  uploaded_tp_list tracepoints;
  uploaded_tsv_list variables;
  if (auto failed = catch_exception(RETURN_MASK_ALL, [&] {
        read_definitions(tracepoints, variables);
        // This has to come directly after the definitions, before anything else moves the file
        // position.
        frames_offset_ = position();
        if (trace_regblock_size() == 0) error("No register block size recorded in trace file");
      })) {
    (void)unpush_target(*this);
    throw_exception(std::move(*failed));
  }

  // The copies are made before the lists are handed to the merging functions, so what is kept does
  // not depend on what those do to them.
  tracepoints_.clear();
  for (const auto &utp : tracepoints) tracepoints_.push_back(*utp);
  variables_.clear();
  for (const auto &utsv : variables) variables_.push_back(*utsv);

  // The file has no live process, so process 1 with a single thread takes its place. The number
  // must not be 0, since `close` ends the inferior only for a nonzero pid.
  inferior_appeared(*current_inferior(), 1);
  inferior_ptid() = pid_to_ptid(1);
  add_thread_silent(inferior_ptid());

  if (ts.traceframe_count <= 0) warning("No traceframes present in this file.");

  // The variables first, so that the actions can refer to them.
  merge_uploaded_trace_state_variables(variables);
  merge_uploaded_tracepoints(tracepoints);
  post_create_inferior(this, from_tty);
}

// Does nothing when no file is open, so a second call is harmless. `frames_end_` and the frame
// positions keep their old values here; `open` resets the first, and a new selection sets the
// others.
void tfile_target::close() {
  if (fd_ < 0) return;
  // The pid is saved first because the next line clears the variable it comes from.
  const int pid = inferior_ptid().pid;
  inferior_ptid() = null_ptid;
  if (pid != 0) exit_inferior_silent(pid);
  ::close(fd_);
  fd_ = -1;
  hold_ = {};
  filename_.clear();
  tracepoints_.clear();
  variables_.clear();
  // The status read from the file goes with it: another target reports its own.
  current_trace_status().filename.reset();
  trace_reset_local_state();
}

// POS counts from the start of the frame's data and has to be at a type byte. To go on after an
// answer, the caller adds the size of that block's contents: an `M` block at 0 with 16 bytes of
// memory gives 1, and the next block is at 1 + 10 + 16 = 27.
long tfile_target::walk_blocks(const std::function<bool(char type)> &wanted, long pos) {
  seek(cur_offset_ + pos);
  while (pos < cur_data_size_) {
    char type = 0;
    read(&type, 1);
    ++pos;
    // The question is put for every block reached, before it is skipped, so a callback can also
    // take note of types it turns down.
    if (wanted(type)) return pos;
    switch (type) {
    case 'R':
      // A register block does not carry its own length; it comes from the `R ` definition, without
      // which the blocks after it could not be found.
      seek(cur_offset_ + pos + trace_regblock_size());
      pos += trace_regblock_size();
      break;
    case 'M': {
      // The contents are an 8-byte address, a 2-byte length and then that many bytes of memory.
      seek(cur_offset_ + pos + 8);
      const auto length = uint16_t(read_number(2));
      seek(cur_offset_ + pos + 10 + length);
      pos += 10 + length;
      break;
    }
    case 'V':
      // The contents are a 4-byte variable number and an 8-byte value.
      seek(cur_offset_ + pos + 12);
      pos += 12;
      break;
    // The length of an unknown block is unknown too, so the walk cannot get past it.
    default: error("Unknown block type '%c' (0x%x) in trace frame", type, unsigned(static_cast<unsigned char>(type)));
    }
  }
  return -1;
}

// Frames carry the target's tracepoint numbers, so the lookup goes by those and not by the
// debugger's own.
CORE_ADDR tfile_target::frame_address(int number) {
  tracepoint *t = get_tracepoint_by_number_on_target(number);
  if (t == nullptr || t->loc.empty()) return 0;
  return t->loc[0]->address;
}

// Answers the index of the matching frame, counted from 0, and stores its tracepoint's target
// number; both are -1 when none matches or NUMBER is -1. The scan starts at the first header each
// time. With frames at 100 and a first size of 20, the first data is at 106 and the next header at
// 126.
int tfile_target::trace_find(int type, int number, CORE_ADDR address1, CORE_ADDR address2, int &tracepoint) {
  if (number == -1) {
    tracepoint = -1;
    return -1;
  }
  seek(frames_offset_);
  int frame = 0;
  off_t offset = frames_offset_;
  for (;;) {
    // The end is a header whose tracepoint number is 0, and it has no size after it.
    const auto tpnum = int16_t(uint16_t(read_number(2)));
    if (tpnum == 0) {
      tracepoint = -1;
      return -1;
    }
    const uint32_t size = uint32_t(read_number(4));
    offset += 6;
    bool found = false;
    if (type == tfind_number) {
      // A search by number may go back to any frame; the other kinds accept only frames after the
      // selected one. With none selected the current number is -1, so frame 0 qualifies.
      found = frame == number;
    } else if (frame > get_traceframe_number()) {
      const CORE_ADDR address = type == tfind_tp ? 0 : frame_address(tpnum);
      switch (type) {
      case tfind_pc: found = address == address1; break;
      // The caller gives the target's number of the tracepoint.
      case tfind_tp: found = tpnum == number; break;
      case tfind_range: found = address1 <= address && address <= address2; break;
      case tfind_outside: found = address < address1 || address > address2; break;
      default: internal_error(__FILE__, __LINE__, "unknown tfind type");
      }
    }
    if (found) {
      tracepoint = tpnum;
      // Stored only on a match, so a search that fails leaves the earlier frame's position as it
      // was.
      cur_offset_ = offset;
      cur_data_size_ = long(size);
      return frame;
    }
    offset += off_t(size);
    seek(offset);
    ++frame;
  }
}

// Serves memory from one block or section per call and may return less than LENGTH. For a block at
// 0x1000 of 16 bytes, a request for 8 bytes at 0x100c gets the last 4, read from 12 bytes into the
// block's memory.
int64_t tfile_target::xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf,
                                   ULONGEST offset, ULONGEST length) {
  if (object != TARGET_OBJECT_MEMORY) return TARGET_XFER_E_IO;
  if (writebuf != nullptr) error("tfile_xfer_partial: trace file is read-only");
  if (length == 0) return 0;

  if (get_traceframe_number() != -1) {
    long pos = 0;
    for (;;) {
      pos = walk_blocks([](char type) { return type == 'M'; }, pos);
      if (pos < 0) break;
      const uint64_t address = read_number(8);
      const auto block_length = uint16_t(read_number(2));
      if (address <= offset && offset < address + block_length) {
        const ULONGEST count = std::min<ULONGEST>(length, address + block_length - offset);
        seek(cur_offset_ + pos + 10 + off_t(offset - address));
        read(readbuf, size_t(count));
        return int64_t(count);
      }
      // Both header numbers have been read, but POS still stands before them, hence the 10 bytes
      // on top of the memory's length.
      pos += 10 + block_length;
    }
  }

  // What the frame does not hold, the executable's read-only sections may.
  if (orx *file = current_program_space()->eorx) {
    for (asection &section : file->sections) {
      // Writable sections are passed over, since the program may have changed them before the
      // frame was recorded and the file's contents would then be wrong.
      if (!section.flags.any(SEC_LOAD) || !section.flags.any(SEC_READONLY)) continue;
      if (offset < section.vma || offset >= section.vma + section.size) continue;
      const ULONGEST count = std::min<ULONGEST>(length, section.vma + section.size - offset);
      if (!orx_get_section_contents(section, byte_span(readbuf, count), ufile_ptr(offset - section.vma))) return 0;
      return int64_t(count);
    }
  }
  return TARGET_XFER_E_IO;
}

// Fills the cache from the frame's `R` block, or, where there is none, supplies the registers
// without bytes and tries to infer the pc. REGNO -1 asks for all registers.
void tfile_target::fetch_registers(regcache &cache, int regno) {
  const int block_size = trace_regblock_size();
  if (block_size == 0) return;
  veskarch *arch = get_regcache_arch(cache);
  const int count = veskarch_num_regs(arch);
  // Leaves alone the registers that were not asked for and those that already have a status in the
  // cache.
  auto supply_unknown = [&](int regnum, std::span<const uint8_t> bytes) {
    if ((regno == -1 || regno == regnum) && regcache_register_status(cache, regnum) == REG_UNKNOWN)
      regcache_raw_supply(cache, regnum, bytes);
  };

  // With no frame selected the file holds no registers: what the last frame collected is not the current state.
  const long pos = get_traceframe_number() == -1 ? -1 : walk_blocks([](char type) { return type == 'R'; }, 0);
  if (pos >= 0) {
    // Only the registers that lie wholly within the block are in it; nothing past them is read.
    long needed = 0;
    // The block holds the registers in order of number without gaps. With a block of 20 bytes and
    // 8-byte registers, 0 and 1 are supplied and 2 is not, as it would end at 24. Taking the
    // smaller size also keeps a large size in the file from setting the allocation.
    for (int regnum = 0; regnum < count; ++regnum) needed += register_size(arch, regnum);
    std::vector<uint8_t> block(size_t(std::min<long>(block_size, needed)));
    read(block.data(), block.size());
    size_t at = 0;
    for (int regnum = 0; regnum < count; ++regnum) {
      const auto size = size_t(register_size(arch, regnum));
      if (at + size > block.size()) break;
      supply_unknown(regnum, std::span<const uint8_t>(block.data() + at, size));
      at += size;
    }
    return;
  }

  for (int regnum = 0; regnum < count; ++regnum) supply_unknown(regnum, {});
  const int pc_regnum = veskarch_pc_regnum(arch);
  if (pc_regnum < 0 || (regno != -1 && regno != pc_regnum)) return;
  // Without registers the pc is where the frame's tracepoint is.
  tracepoint *t = get_tracepoint(get_tracepoint_number());
  if (t == nullptr || t->loc.empty()) return;
  // The frame names only its tracepoint, so with several locations nothing tells which of them was
  // hit.
  if (t->loc.size() > 1) {
    warning("Tracepoint %d has multiple locations, cannot infer $pc", t->number);
    return;
  }
  // A frame collected while stepping may lie beyond the tracepoint's address.
  if (t->step_count > 0) {
    warning("Tracepoint %d does while-stepping, cannot infer $pc", t->number);
    return;
  }
  std::vector<uint8_t> bytes(size_t(register_size(arch, pc_regnum)));
  store_unsigned_integer(bytes.data(), bytes.size(), arch->byte_order, t->loc[0]->address);
  // This bypasses `supply_unknown` and its status test, because the loop above has already
  // supplied the pc without bytes.
  regcache_raw_supply(cache, pc_regnum, bytes);
}

// The whole frame is walked, so the last block for NUMBER wins: values 5 and then 9 give 9. VALUE
// is left untouched when the answer is 0.
int tfile_target::get_trace_state_variable_value(int number, LONGEST &value) {
  // Only a selected frame holds values; the blocks last walked belong to the frame selected before.
  if (get_traceframe_number() == -1) return 0;
  bool found = false;
  long pos = 0;
  for (;;) {
    pos = walk_blocks([](char type) { return type == 'V'; }, pos);
    if (pos < 0) break;
    const auto block_number = int32_t(uint32_t(read_number(4)));
    const auto block_value = int64_t(read_number(8));
    if (block_number == number) {
      value = block_value;
      found = true;
    }
    pos += 12;
  }
  return found ? 1 : 0;
}

// Lists which memory ranges and variables the selected frame holds, without their contents. The
// callback notes the type in `seen`, because `walk_blocks` answers only a position.
std::shared_ptr<struct traceframe_info> tfile_target::traceframe_info() {
  auto info = std::make_shared<struct traceframe_info>();
  long pos = 0;
  for (;;) {
    char seen = 0;
    pos = walk_blocks(
        [&](char type) {
          seen = type;
          if (type == 'M' || type == 'V') return true;
          if (type != 'R')
            warning("Unhandled trace block type (%d) '%c ' while building trace frame info.", int(type), type);
          return false;
        },
        pos);
    if (pos < 0) break;
    if (seen == 'M') {
      const uint64_t address = read_number(8);
      const auto length = uint16_t(read_number(2));
      info->memory.push_back({CORE_ADDR(address), int(length)});
      pos += 10 + length;
    } else {
      info->tvars.push_back(int(int32_t(uint32_t(read_number(4)))));
      pos += 12;
    }
  }
  return info;
}

// Hands out fresh copies on each call, so the layer keeps its own definitions for the next one.
int tfile_target::upload_tracepoints(std::vector<std::unique_ptr<uploaded_tp>> &list) {
  for (const uploaded_tp &utp : tracepoints_) list.push_back(std::make_unique<uploaded_tp>(utp));
  return 0;
}

int tfile_target::upload_trace_state_variables(std::vector<std::unique_ptr<uploaded_tsv>> &list) {
  for (const uploaded_tsv &utsv : variables_) list.push_back(std::make_unique<uploaded_tsv>(utsv));
  return 0;
}

// OFFSET counts from the first frame header; headers are part of the data, the closing zero is
// not. Frames of 20 and 30 bytes make 26 + 36 = 62 bytes, so 100 bytes asked for at 50 give 12.
// The end is searched for once per opened file, and 0 is the answer at or past it.
LONGEST tfile_target::get_raw_trace_data(uint8_t *buffer, ULONGEST offset, LONGEST length) {
  if (frames_end_ < 0) {
    // The frames run up to the header whose tracepoint number is 0.
    off_t at = frames_offset_;
    seek(at);
    while (uint16_t(read_number(2)) != 0) {
      const uint32_t size = uint32_t(read_number(4));
      at += 6 + off_t(size);
      seek(at);
    }
    frames_end_ = at;
  }
  const off_t start = frames_offset_ + off_t(offset);
  if (start >= frames_end_ || length <= 0) return 0;
  const auto count = size_t(std::min<LONGEST>(length, frames_end_ - start));
  seek(start);
  read(buffer, count);
  return LONGEST(count);
}

} // namespace

// This only makes the layer known to "target"; no file is touched until `open`.
void _initialize_tracefile_tfile() { add_target_with_completer(layer(), filename_completer); }

} // namespace vesk
