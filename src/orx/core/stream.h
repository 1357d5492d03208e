// Where the bytes of a handle come from or go to. Only the core uses streams; formats go through file_io.h.
#pragma once

#include <memory>
#include <optional>

#include "libquarn/file_descriptor.h"
#include "libquarn/mapped_file.h"
#include "libquarn/replacement_file.h"
#include "orx/core/file_io.h"

/// Every failure leaves its reason in `errno`.
class orx_stream {
public:
  virtual ~orx_stream() = default;

  /// What can be read in place: all of an input or of a file in memory, and nothing of a new file.
  virtual byte_view image() const = 0;
  virtual std::optional<orx_file_status> status() const = 0;
  virtual uint64_t size() const { return image().size(); }

  /// Reads a range that lies within `size`.
  [[nodiscard]] virtual bool read_at(uint64_t position, byte_span buffer);
  [[nodiscard]] virtual bool write_at(uint64_t position, byte_view data);
  [[nodiscard]] virtual bool flush() { return true; }

  /// Completes the file. An output whose stream is destroyed without this is dropped.
  [[nodiscard]] virtual bool close() { return true; }

  bool keeps_permissions = false; ///< They are the caller's business, even when the file is a program.
};

std::unique_ptr<orx_stream> make_input_stream(mapped_file file);
std::unique_ptr<orx_stream> make_memory_stream(byte_vector bytes);
std::unique_ptr<orx_stream> make_output_stream(replacement_file file);

/// Writes straight to an open file, which holds `contents` so far.
std::unique_ptr<orx_stream> make_update_stream(file_descriptor file, mapped_file contents);
