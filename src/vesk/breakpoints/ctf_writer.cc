// The CTF writer of `tsave -ctf`: a directory with a text "metadata" file declaring the types and events, and a
// binary "datastream" of packets that hold the events. Numbers are written in the host's order, which the metadata
// declares as little-endian.

#include "vesk/breakpoints/trace_experiment.h"
#include "vesk/breakpoints/trace_save.h"
#include "vesk/support/errors.h"
#include "vesk/support/file_descriptors.h"
#include "vesk/support/malloced.h"

#include <readline/tilde.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

// Writes a saved trace as a CTF directory: text declarations go through stdio to "metadata",
// binary packets through a raw descriptor to "datastream". The code relies on the order start,
// write_header, the definition writers, write_definition_end, then frame_start, frame blocks and
// frame_end for each trace frame, and last end. Every event is an aligned 32-bit id followed by
// fields in the order its metadata declares, so the declaration and the writer of an event must
// change together. A packet's sizes are known only once it is complete, so frame_start leaves room
// for them and frame_end seeks back to fill them in.
static_assert(std::endian::native == std::endian::little, "the metadata declares the data stream little-endian");

// The same constants go into the metadata declarations and in front of the events in the stream,
// which keeps the two in step. The 32-bit underlying type matches the id declared in event.header.
enum ctf_event_id : uint32_t {
  CTF_EVENT_ID_REGISTER = 0,
  CTF_EVENT_ID_TSV = 1,
  CTF_EVENT_ID_MEMORY = 2,
  CTF_EVENT_ID_FRAME = 3,
  CTF_EVENT_ID_STATUS = 4,
  CTF_EVENT_ID_TSV_DEF = 5,
  CTF_EVENT_ID_TP_DEF = 6,
};

constexpr uint32_t ctf_magic = 0xC1FC1FC1;
constexpr int ctf_major = 1, ctf_minor = 8;
constexpr long ctf_min_file_size = 4096;

// Copies the text into a string at once. Call it before anything else can change errno.
std::string system_error() { return std::strerror(errno); }

// Owns both open files. Between packets content_size_ is zero and packet_start_ is the offset at
// which the next packet begins; frame_start and end both depend on this.
class ctf_trace_file_writer final : public trace_file_writer {
public:
  // Also runs when start threw halfway, so each file is closed only if it was opened.
  ~ctf_trace_file_writer() override {
    if (metadata_ != nullptr) std::fclose(metadata_);
    if (datastream_ >= 0) ::close(datastream_);
  }

  bool target_save(const char *) override { return false; }

  void start(const char *name) override {
    // tilde_expand returns malloced memory, which the pointer frees once the path is copied.
    unique_malloced_ptr<char> expanded(tilde_expand(name));
    const std::string directory = expanded.get();
    // A directory that already exists is accepted, and the two files in it are overwritten.
    if (::mkdir(directory.c_str(), S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH) != 0 && errno != EEXIST)
      error("Unable to open directory '%s' for saving trace data (%s)", directory, system_error());
    content_size_ = 0;
    packet_start_ = 0;

    const std::string metadata_name = directory + "/metadata";
    metadata_ = vesk_fopen_cloexec(metadata_name.c_str(), "w");
    if (metadata_ == nullptr)
      error("Unable to open file '%s' for saving trace data (%s)", metadata_name, system_error());
    write_metadata_header();

    const std::string datastream_name = directory + "/datastream";
    // Truncating matters beyond dropping old data: the writer seeks over padding without writing
    // it, and those bytes read as zeros only because nothing older lies beneath them.
    datastream_ = vesk_open_cloexec(datastream_name.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (datastream_ < 0) error("Unable to open file '%s' for saving trace data (%s)", datastream_name, system_error());
  }

  void write_header() override {
    metadata("\nevent {\n\tname = \"memory\";\n\tid = %u;\n\tfields := struct { \n\t\tuint64_t address;\n\t\tuint16_t "
             "length;\n\t\tuint8_t contents[length];\n\t};\n};\n",
             unsigned(CTF_EVENT_ID_MEMORY));
    metadata("\nevent {\n\tname = \"tsv\";\n\tid = %u;\n\tfields := struct { \n\t\tuint64_t val;\n\t\tuint32_t "
             "num;\n\t};\n};\n",
             unsigned(CTF_EVENT_ID_TSV));
    metadata("\nevent {\n\tname = \"frame\";\n\tid = %u;\n\tfields := struct { \n\t};\n};\n",
             unsigned(CTF_EVENT_ID_FRAME));
    metadata("\nevent {\n\tname = \"tsv_def\";\n\tid = %u;\n\tfields := struct { \n\t\tint64_t initial_value;\n\t\t"
             "int32_t number;\n\t\tint32_t builtin;\n\t\tchars name;\n\t};\n};\n",
             unsigned(CTF_EVENT_ID_TSV_DEF));
    metadata("\nevent {\n\tname = \"tp_def\";\n\tid = %u;\n\tfields := struct { \n\t\tuint64_t addr;\n\t\tuint64_t "
             "traceframe_usage;\n\t\tint32_t number;\n\t\tint32_t enabled;\n\t\tint32_t step;\n\t\tint32_t "
             "pass;\n\t\tint32_t hit_count;\n\t\tint32_t type;\n\t\tchars cond;\n\t\tuint32_t action_num;\n\t\tchars "
             "actions[action_num];\n\t\tuint32_t step_action_num;\n\t\tchars step_actions[step_action_num];\n\t\t"
             "chars at_string;\n\t\tchars cond_string;\n\t\tuint32_t cmd_num;\n\t\tchars cmd_strings[cmd_num];\n\t};"
             "\n};\n",
             unsigned(CTF_EVENT_ID_TP_DEF));
    // The definitions must form the first packet, at offset 0, so nothing may have reached the
    // stream yet.
    if (content_size_ != 0 || packet_start_ != 0)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                     "writer->tcs.content_size == 0 && writer->tcs.packet_start == 0");
    // The definitions go into a first packet of their own.
    frame_start(0);
  }

  // Register events carry no length in the stream. Their size is fixed here, in the metadata, so
  // every block given to frame_write_r_block must have exactly this many bytes.
  void write_regblock_type(int size) override {
    metadata("\nevent {\n\tname = \"register\";\n\tid = %u;\n\tfields := struct { \n\t\tascii contents[%d];\n\t};\n"
             "};\n",
             unsigned(CTF_EVENT_ID_REGISTER), size);
  }

  void write_status(const trace_status &ts) override {
    metadata("\nevent {\n\tname = \"status\";\n\tid = %u;\n\tfields := struct { \n\t\tint32_t stop_reason;\n\t\t"
             "int32_t stopping_tracepoint;\n\t\tint32_t traceframe_count;\n\t\tint32_t traceframes_created;\n\t\t"
             "int32_t buffer_free;\n\t\tint32_t buffer_size;\n\t\tint32_t disconnected_tracing;\n\t\tint32_t "
             "circular_buffer;\n\t};\n};\n",
             unsigned(CTF_EVENT_ID_STATUS));
    // Aligning the id is enough: the eight fields are four bytes each and follow it without gaps.
    write_aligned(uint32_t(CTF_EVENT_ID_STATUS));
    for (const int32_t field : {int32_t(ts.stop_reason), int32_t(ts.stopping_tracepoint), int32_t(ts.traceframe_count),
                                int32_t(ts.traceframes_created), int32_t(ts.buffer_free), int32_t(ts.buffer_size),
                                int32_t(ts.disconnected_tracing), int32_t(ts.circular_buffer)})
      write_value(field);
  }

  // With the id at packet offset 56, the id ends at 60, four bytes are skipped, initial_value
  // lands at 64, number at 72, builtin at 76 and the name at 80.
  void write_uploaded_tsv(const uploaded_tsv &tsv) override {
    write_aligned(uint32_t(CTF_EVENT_ID_TSV_DEF));
    write_aligned(int64_t(tsv.initial_value));
    write_aligned(int32_t(tsv.number));
    write_aligned(int32_t(tsv.builtin));
    write_string(tsv.name.value_or(""));
  }

  // Each list is preceded by its element count, which the metadata names as the length of the
  // sequence. Strings end at arbitrary offsets, so the count after one has to be aligned again.
  void write_uploaded_tp(const uploaded_tp &tp) override {
    write_aligned(uint32_t(CTF_EVENT_ID_TP_DEF));
    write_aligned(uint64_t(tp.addr));
    write_aligned(uint64_t(tp.traceframe_usage));
    for (const int32_t field : {int32_t(tp.number), int32_t(tp.enabled), int32_t(tp.step), int32_t(tp.pass),
                                int32_t(tp.hit_count), int32_t(tp.type)})
      write_aligned(field);
    write_string(tp.cond.value_or(""));
    write_aligned(uint32_t(tp.actions.size()));
    for (const std::string &action : tp.actions) write_string(action);
    write_aligned(uint32_t(tp.step_actions.size()));
    for (const std::string &action : tp.step_actions) write_string(action);
    write_string(tp.at_string.value_or(""));
    write_string(tp.cond_string.value_or(""));
    write_aligned(uint32_t(tp.cmd_strings.size()));
    for (const std::string &command : tp.cmd_strings) write_string(command);
  }

  void write_definition_end() override { frame_end(); }

  // Lays out the fixed start of a packet: magic at 0, room for the two sizes at 4 and 8, the
  // tracepoint number at 12, and the frame event's id at 16 after two bytes of padding. Content
  // therefore stands at 20 bytes before any block is added. It does not reset content_size_, so
  // the previous packet must have been ended.
  void frame_start(uint16_t tracepoint) override {
    seek_absolute(packet_start_);
    write_value(ctf_magic);
    // The content and packet sizes are filled in when the packet ends.
    seek_relative(4);
    seek_relative(4);
    write_value(tracepoint);
    write_aligned(uint32_t(CTF_EVENT_ID_FRAME));
  }

  void frame_write_r_block(std::span<const uint8_t> bytes) override {
    write_aligned(uint32_t(CTF_EVENT_ID_REGISTER));
    write_bytes(bytes.data(), bytes.size());
  }

  // Begins a memory event without its contents. The calls of frame_write_m_block_memory that
  // follow must supply exactly length bytes in total, with no other event between, because they
  // write raw bytes with no id.
  void frame_write_m_block_header(uint64_t address, uint16_t length) override {
    write_aligned(uint32_t(CTF_EVENT_ID_MEMORY));
    write_aligned(address);
    write_aligned(length);
  }

  void frame_write_m_block_memory(std::span<const uint8_t> bytes) override { write_bytes(bytes.data(), bytes.size()); }

  void frame_write_v_block(int32_t number, int64_t value) override {
    write_aligned(uint32_t(CTF_EVENT_ID_TSV));
    write_aligned(value);
    write_aligned(number);
  }

  // Completes the packet and moves on to the next. For a packet at 0 with 20 bytes of content, it
  // writes 160 and 192 bits at offsets 4 and 8, adds four zero bytes at 20, and leaves
  // packet_start_ at 24.
  void frame_end() override {
    const size_t content = content_size_;
    seek_absolute(packet_start_ + 4);
    write_value(uint32_t(content * 8));
    // The packet size exceeds the content size by 32 bits, for the four zero bytes written after
    // the content.
    write_value(uint32_t(content * 8 + 32));
    // Writing the two sizes counted eight header bytes a second time, so the true count is put
    // back.
    content_size_ = content;
    seek_absolute(packet_start_ + long(content));
    write_value(uint32_t(0));
    packet_start_ += long(content) + 4;
    seek_absolute(packet_start_);
    content_size_ = 0;
  }

  void end() override {
    if (content_size_ != 0)
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__, "writer->tcs.content_size == 0");
    // What stdio still holds of the metadata must reach the file before the save counts as done.
    if (std::fflush(metadata_) != 0) error("Unable to write metadata file (%s)", system_error());
    if (packet_start_ < ctf_min_file_size) {
      // A last packet without events brings the stream to the smallest size readers accept.
      write_value(ctf_magic);
      write_value(uint32_t(0));
      // Both sizes are in bits. If the stream ends at 24, the packet spans the remaining 4072
      // bytes, or 32576 bits, while its content size is zero.
      const uint32_t packet_bits =
          packet_start_ + 12 < ctf_min_file_size ? uint32_t((ctf_min_file_size - packet_start_) * 8) : 96u;
      write_value(packet_bits);
      write_value(uint16_t(0));
      const long written = packet_start_ + long(content_size_);
      // Continuing from 24, the 14 header bytes end at 38. Skipping 4057 bytes reaches 4095, and
      // the single byte written there makes the file 4096 bytes long; a seek alone would not
      // extend it.
      if (written <= ctf_min_file_size - 1) {
        // The bytes skipped are a hole that reads as zeros.
        seek_relative(ctf_min_file_size - 1 - written);
        const uint8_t zero = 0;
        write_bytes(&zero, 1);
      }
    }
  }

private:
  // The text goes into stdio's buffer, so a full disk may show up only at the flush in end.
  template <class... Args> void metadata(format_string<Args...> format, const Args &...arguments) {
    const std::string text = ::format(format, arguments...);
    if (std::fwrite(text.data(), 1, text.size(), metadata_) != text.size())
      error("Unable to write metadata file (%s)", system_error());
  }

  // The align values declared here are what write_aligned has to honour, and the packet header and
  // context structs fix the offsets used by frame_start and frame_end.
  void write_metadata_header() {
    metadata("/* CTF %d.%d */\n", ctf_major, ctf_minor);
    metadata("typealias integer { size = 8; align = 8; signed = false; encoding = ascii;} := ascii;\n");
    metadata("typealias integer { size = 8; align = 8; signed = false; } := uint8_t;\n");
    metadata("typealias integer { size = 16; align = 16;signed = false; } := uint16_t;\n");
    metadata("typealias integer { size = 32; align = 32;signed = false; } := uint32_t;\n");
    metadata("typealias integer { size = 64; align = 64;signed = false; base = hex;} := uint64_t;\n");
    metadata("typealias integer { size = 32; align = 32;signed = true; } := int32_t;\n");
    metadata("typealias integer { size = 64; align = 64;signed = true; } := int64_t;\n");
    metadata("typealias string { encoding = ascii; } := chars;\n");
    metadata("\n");
    metadata("\ntrace {\n\tmajor = %u;\n\tminor = %u;\n\tbyte_order = %s;\n\tpacket.header := struct {\n\t\tuint32_t "
             "magic;\n\t};\n};\n\nstream {\n\tpacket.context := struct {\n\t\tuint32_t content_size;\n\t\tuint32_t "
             "packet_size;\n\t\tuint16_t tpnum;\n\t};\n\tevent.header := struct {\n\t\tuint32_t id;\n\t};\n};\n",
             unsigned(ctf_major), unsigned(ctf_minor), "le");
    metadata("\n");
  }

  // A write may take fewer bytes than asked or be interrupted by a signal, so it repeats until all
  // are out. The count grows by the full length, and a zero length writes nothing.
  void write_bytes(const void *bytes, size_t length) {
    const auto *p = static_cast<const uint8_t *>(bytes);
    size_t left = length;
    while (left > 0) {
      const ssize_t written = ::write(datastream_, p, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) error("Unable to write file for saving trace data (%s)", system_error());
      p += written;
      left -= size_t(written);
    }
    content_size_ += length;
  }

  template <class T> void write_value(T value) { write_bytes(&value, sizeof value); }

  /// Aligned to the value's size, counted from the packet's start.
  template <class T> void write_aligned(T value) {
    // A 4-byte value at offset 14 has a misalignment of 2, so two bytes are skipped and it lands
    // at 16.
    const size_t misalign = content_size_ % sizeof(T);
    if (misalign != 0) seek_relative(long(sizeof(T) - misalign));
    write_value(value);
  }

  // Includes the terminating NUL, by which a reader finds the end of the string.
  void write_string(const std::string &text) { write_bytes(text.c_str(), text.size() + 1); }

  // Moves the file position without touching content_size_, unlike seek_relative. The limit is the
  // end of the current packet's content, so a jump cannot leave an uncounted gap.
  void seek_absolute(long offset) {
    if (offset > packet_start_ + long(content_size_))
      internal_error(__FILE__, __LINE__, "%s: Assertion `%s' failed.", __func__,
                     "offset <= writer->tcs.packet_start + writer->tcs.content_size");
    if (::lseek(datastream_, offset, SEEK_SET) < 0)
      error("Unable to seek file for saving trace data (%s)", system_error());
  }

  // Skipped bytes count as content, which keeps later alignment and the packet's final size right.
  void seek_relative(long offset) {
    if (::lseek(datastream_, offset, SEEK_CUR) < 0)
      error("Unable to seek file for saving trace data (%s)", system_error());
    content_size_ += size_t(offset);
  }

  std::FILE *metadata_ = nullptr;
  int datastream_ = -1;
  /// Bytes of the current packet so far, and the file offset where it begins.
  size_t content_size_ = 0;
  long packet_start_ = 0;
};

} // namespace

std::unique_ptr<trace_file_writer> ctf_trace_file_writer_new() { return std::make_unique<ctf_trace_file_writer>(); }

} // namespace vesk
