// The handle: one open object file, archive, archive member or core file, or one file being written.
//
// Its sections, symbols and names live in its arena or in its mapped file, and die with it. Handles are made and closed
// through open.h, read and written through file_io.h, and asked about their contents through operations.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libquarn/objalloc.h"
#include "orx/core/architecture.h"
#include "orx/core/object_flags.h"
#include "orx/core/section_list.h"
#include "orx/core/symbol.h"
#include "orx/core/target.h"
#include "orx/core/types.h"

class orx_stream;

enum orx_direction : uint8_t { no_direction, read_direction, write_direction, both_direction };

/// The base of the data that a format, or a service above the formats, keeps for one file.
struct orx_private_data {
  virtual ~orx_private_data() = default;
};

/// What an archive says about a member.
struct areltdata {
  std::array<char, 60> arch_header{}; ///< The header as it is stored.
  orx_size_type parsed_size = 0;      ///< The size of the data alone.
  ufile_ptr key = 0;                  ///< The position of the header in the archive that owns the member.
  orx *parent = nullptr;              ///< That archive; unlike `my_archive`, also set when it is thin.
};

/// All that recognising a file finds out about it; format detection keeps one for each trial that succeeds.
struct orx_recognised_state {
  object_flags flags;
  const orx_arch_info *arch_info = &orx_default_arch_struct;
  orx_vma start_address = 0;
  section_list sections;
  unsigned symcount = 0;
  unsigned dynsymcount = 0;
  bool has_armap = false; ///< An archive that has a symbol map, or is to be written with one.
  bool is_thin_archive = false;
  std::unique_ptr<orx_private_data> tdata; ///< The format's own data; see `orx::data`.
};

/// What must outlive the format's data, which may point into both.
struct orx_storage {
  orx_storage();
  ~orx_storage();

  objalloc memory;                    ///< The arena.
  std::unique_ptr<orx_stream> stream; ///< Null for an archive member and for a handle without a file.
};

class orx : public orx_storage, public orx_recognised_state {
public:
  /// A bare handle with no file, no direction and no format.
  orx(orx_library &owner, std::string_view name, const orx_target &target);
  orx(const orx &) = delete;
  orx &operator=(const orx &) = delete;

  /// An output that was not closed with `orx_close` is dropped, and leaves nothing behind.
  ~orx();

  bool readable() const { return direction == read_direction || direction == both_direction; }
  bool writable() const { return direction == write_direction || direction == both_direction; }
  orx_flavour flavour() const { return xvec->flavour; }
  bool big_endian() const { return xvec->byteorder == ORX_ENDIAN_BIG; }
  bool little_endian() const { return xvec->byteorder == ORX_ENDIAN_LITTLE; }
  /// The order in which numbers are read and stored in section data, and in headers.
  byte_order order() const { return to_byte_order(xvec->byteorder); }
  byte_order header_order() const { return to_byte_order(xvec->header_byteorder); }
  orx_architecture arch() const { return arch_info->arch; }
  unsigned long mach() const { return arch_info->mach; }
  std::string_view printable_name() const { return arch_info->printable_name; }
  unsigned bits_per_address() const { return arch_info->bits_per_address; }

  /// The format's data, as the type that the format gave it.
  template <class Data> Data &data() const { return static_cast<Data &>(*tdata); }

  /// Gives the handle new format data.
  template <class Data> Data &make_data() {
    tdata = std::make_unique<Data>();
    return data<Data>();
  }

  orx_library &library;
  std::string filename; ///< For an archive member, the member's name.
  const orx_target *xvec;
  unsigned id;
  orx_format format = orx_unknown;
  orx_direction direction = no_direction;
  bool target_defaulted = false; ///< No vector was named, so detection may try them all.
  bool output_has_begun = false; ///< Contents were written: sections can no longer be made or resized.

  byte_view image;              ///< The bytes of an input file or member, in place.
  ufile_ptr where = 0;          ///< The position of `orx_bread` and `orx_bwrite`.
  std::optional<int64_t> mtime; ///< When set, stands in for the file's own.

  orx_symbol_table outsymbols; ///< The table to write; a link also keeps an input's table here.
  unsigned gp_size = 0;        ///< The small-data threshold, which only ELF uses.
  orx_vma gp = 0;              ///< The global-pointer value, likewise.

  orx *my_archive = nullptr;           ///< The archive whose bytes this member lies in.
  ufile_ptr origin = 0;                ///< The position of a member's data in the outermost file.
  ufile_ptr proxy_origin = 0;          ///< The position just behind a member's header in the archive that lists it.
  std::optional<areltdata> arelt_data; ///< Set for members, also those of thin archives.

  bool no_export = false; ///< A link must not export this file's symbols.
  bool selective_search = false;
  bool is_linker_output = false;
  int archive_pass = 0; ///< The pass of a link's archive search that last saw this member.

  std::unique_ptr<orx_private_data> line_data; ///< What line lookup has read so far.
  user_slot link_data;                         ///< For the library's link code.
  user_slot usrdata;                           ///< For the program.
};
