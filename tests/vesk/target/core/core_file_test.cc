// Core files written by gcore from a stand-in process and read back through the core layer. SPARC has no core
// register sets, so the tests give it their own under an OS ABI of their own: register sections in the notes of one
// BSD flavour the object-file library reads, for several threads, the process's memory regions and an auxiliary
// vector. A core-file handler of the tests' own reads the same files where the architecture cannot.
#include "vesk/target/core/core_file.h"

#include "../../arch/arch_fixture.h"
#include "../../languages/c_language_fixture.h"
#include "../../readers/linked_program.h"
#include "../../support/process_target_double.h"
#include "formats/elf/note.h"
#include "libquarn/byte_writer.h"
#include "libquarn/configuration.h"
#include "orx/core/handle.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/core/section.h"
#include "orx/core/section_contents.h"
#include "orx/elf/file_data.h"
#include "orx/targets/targets.h"
#include "support/scratch_directory.h"
#include "vesk/arch/default_methods.h"
#include "vesk/arch/regcache.h"
#include "vesk/commands/command.h"
#include "vesk/commands/common_settings.h"
#include "vesk/console/maintenance_commands.h"
#include "vesk/frames/frame_services.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/run/inferior.h"
#include "vesk/run/run_target_context.h"
#include "vesk/run/target_description_selection.h"
#include "vesk/run/thread.h"
#include "vesk/support/cli_out.h"
#include "vesk/support/open_inputs.h"
#include "vesk/support/orx_handles.h"
#include "vesk/target/core/auxv.h"
#include "vesk/target/core/gcore.h"
#include "vesk/target/exec/exec_target.h"
#include "vesk/target/section_table.h"
#include "vesk/values/value_format.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

constexpr vesk_osabi test_osabi = VESK_OSABI_DICOS;
constexpr CORE_ADDR code_start = 0x40000000, data_start = 0x40100000;
constexpr unsigned long code_size = 64, data_size = 3 * 1024 * 1024;
constexpr int process_id = 42, failing_signal = 11;

/// What the tests' architecture does; off, SPARC files are left to the ordinary vectors.
struct test_abi_state {
  bool claims_files = false;
  bool writes_notes = true;
  /// Registers for each thread; without, those of the current thread alone and no process number.
  bool writes_thread_notes = true;
  bool has_regsets = true;
  /// Regions the walker reports after the process's own: start, size, and the read, write, exec and modified flags.
  std::vector<std::tuple<CORE_ADDR, unsigned long, int, int, int, int>> more_regions;
};
test_abi_state &abi() {
  static test_abi_state s;
  return s;
}

bool is_float_register(veskarch *arch, int regnum) {
  const char *name = veskarch_register_name(arch, regnum);
  return name != nullptr && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]));
}

/// The raw registers of one set, in number order: the floating-point ones, or all the others.
std::vector<int> register_set(veskarch *arch, bool floating) {
  std::vector<int> set;
  for (int regnum = 0; regnum < veskarch_num_regs(arch); ++regnum)
    if (is_float_register(arch, regnum) == floating) set.push_back(regnum);
  return set;
}

void supply_registers(regcache &cache, std::span<const uint8_t> buffer, bool floating) {
  veskarch *arch = get_regcache_arch(cache);
  size_t at = 0;
  for (int regnum : register_set(arch, floating)) {
    const size_t size = size_t(register_size(arch, regnum));
    if (at + size > buffer.size()) break;
    regcache_raw_supply(cache, regnum, buffer.subspan(at, size));
    at += size;
  }
}

byte_vector collect_registers(veskarch *arch, const regcache &cache, bool floating) {
  byte_vector buffer;
  for (int regnum : register_set(arch, floating)) {
    std::vector<uint8_t> bytes(size_t(register_size(arch, regnum)));
    regcache_raw_collect(cache, regnum, bytes);
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
  }
  return buffer;
}

const regset *test_regset_from_core_section(veskarch *arch, const char *name, size_t) {
  static std::map<veskarch *, std::pair<const regset *, const regset *>> sets;
  auto &[general, floating] = sets[arch];
  if (general == nullptr) {
    general = regset_alloc(arch,
                           [](const regset &, regcache &cache, int, std::span<const uint8_t> buffer) {
                             supply_registers(cache, buffer, false);
                           },
                           {});
    floating = regset_alloc(arch,
                            [](const regset &, regcache &cache, int, std::span<const uint8_t> buffer) {
                              supply_registers(cache, buffer, true);
                            },
                            {});
  }
  const std::string_view section = name;
  return section == ".reg" ? general : section == ".reg2" ? floating : nullptr;
}

/// The notes: the process, then the registers of each thread (the current one first, so that it is the one that
/// ".reg" names), then the auxiliary vector.
std::vector<uint8_t> test_make_corefile_notes(veskarch *arch, orx &) {
  if (!abi().writes_notes) return {};
  byte_vector notes;
  byte_writer out(notes);
  // The signal at 8, the process at 0x50 and the command at 0x7c.
  byte_vector process;
  byte_writer fields(process);
  fields.u32(0);
  fields.u32(0);
  fields.u32(failing_signal);
  process.resize(0x50);
  fields.u32(abi().writes_thread_notes ? process_id : 0);
  process.resize(0x7c);
  const std::string_view command = "prog -v";
  process.insert(process.end(), command.begin(), command.end());
  process.resize(0x7c + 31);
  elf_write_note(out, "NetBSD-CORE", 1, process);

  {
    std::vector<ptid_t> threads{inferior_ptid()};
    iterate_over_threads([&](thread_info &thread) {
      if (thread.ptid != inferior_ptid()) threads.push_back(thread.ptid);
      return false;
    });
    if (!abi().writes_thread_notes) threads.resize(1);
    for (ptid_t ptid : threads) {
      regcache &cache = get_thread_arch_regcache(arch, ptid);
      target_fetch_registers(cache, -1);
      const std::string owner =
          abi().writes_thread_notes ? ::format("NetBSD-CORE@%ld", ptid.lwp) : std::string("NetBSD-CORE");
      elf_write_note(out, owner, 32, collect_registers(arch, cache, false));
      elf_write_note(out, owner, 34, collect_registers(arch, cache, true));
    }
  }

  byte_vector vector;
  byte_writer pairs(vector);
  for (uint32_t word : {6U, 4096U, 9U, uint32_t(code_start), 0U, 0U}) pairs.u32(word);
  elf_write_note(out, "CORE", 6, vector);
  return notes;
}

int test_find_memory_regions(veskarch *, const find_memory_region_ftype &function) {
  if (int result = function(code_start, code_size, 1, 0, 1, 1)) return result;
  if (int result = function(data_start, data_size, 1, 1, 0, 1)) return result;
  for (auto [start, size, read, write, exec, modified] : abi().more_regions)
    if (int result = function(start, size, read, write, exec, modified)) return result;
  return 0;
}

void test_osabi_init(veskarch_info, veskarch *arch) {
  if (abi().has_regsets) set_veskarch_regset_from_core_section(arch, test_regset_from_core_section);
  set_veskarch_make_corefile_notes(arch, test_make_corefile_notes);
  set_veskarch_find_memory_regions(arch, test_find_memory_regions);
}

/// A live process of two threads with registers of their own, code and a large data segment.
class live_process final : public testing::process_target_double {
public:
  /// The value of a register of a thread: its lightweight-process number and the register's.
  static uint32_t register_value(long lwp, int regnum) { return uint32_t(lwp * 1000 + regnum); }

  void fetch_registers(regcache &cache, int) override {
    const regcache_descr &descr = cache.descr;
    for (int regnum = 0; regnum < descr.nr_raw_registers; ++regnum) {
      std::vector<uint8_t> bytes(size_t(descr.sizeof_register[size_t(regnum)]));
      uint32_t value = register_value(cache.ptid.lwp, regnum);
      if (regnum == SPARC32_PC_REGNUM) value = uint32_t(code_start);
      if (regnum == SPARC32_NPC_REGNUM) value = uint32_t(code_start + 4);
      if (regnum == SPARC_SP_REGNUM) value = uint32_t(data_start + 0x1000);
      for (size_t i = 0; i < bytes.size(); ++i) bytes[bytes.size() - 1 - i] = uint8_t(value >> (8 * i));
      regcache_raw_supply(cache, regnum, bytes);
    }
  }

  static uint8_t byte_at(CORE_ADDR address) { return uint8_t(address * 7 + (address >> 12)); }

  int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *writebuf, ULONGEST offset,
                       ULONGEST length) override {
    if (object != TARGET_OBJECT_MEMORY || writebuf != nullptr) return TARGET_XFER_E_IO;
    for (auto [start, size] : {std::pair(code_start, code_size), std::pair(data_start, data_size)})
      if (offset >= start && offset < start + size) {
        const ULONGEST count = std::min<ULONGEST>(length, start + size - offset);
        for (ULONGEST i = 0; i < count; ++i) readbuf[i] = byte_at(offset + i);
        reads.emplace_back(offset, count);
        return int64_t(count);
      }
    return TARGET_XFER_E_IO;
  }
};

/// Handlers of the tests' own for the same files, which read the general registers alone. The second one comes later
/// and is asked first.
struct test_handler_state {
  bool accepts = false, second_accepts = false;
  /// The register sections each handler was given, by WHICH.
  std::vector<int> which, second_which;
};
test_handler_state &handler_state() {
  static test_handler_state s;
  return s;
}
class test_handler final : public core_fns {
public:
  explicit test_handler(bool second) : core_fns(orx_target_elf_flavour), second_(second) {}
  bool core_sniffer(orx &) const override { return second_ ? handler_state().second_accepts : handler_state().accepts; }
  void core_read_registers(regcache &cache, std::span<const uint8_t> contents, int which, CORE_ADDR) const override {
    (second_ ? handler_state().second_which : handler_state().which).push_back(which);
    if (which == 0) supply_registers(cache, contents, false);
  }

private:
  bool second_;
};

/// The data keys of program records that opening a core file uses come before the first record of any test, as the
/// program's start-up makes them before its first.
class program_record_keys final : public ::testing::Environment {
public:
  void SetUp() override {
    _initialize_target_descriptions();
    _initialize_auxv();
  }
};
[[maybe_unused]] ::testing::Environment *const keys = ::testing::AddGlobalTestEnvironment(new program_record_keys);

/// The ELF reader, registered as the linked-program tests register it.
struct elf_reading : testing::linked_program_test {
  static void start() { SetUpTestSuite(); }
};
void elf_reading_start() { elf_reading::start(); }

/// Frames are those of the current thread of the thread list.
class thread_frames final : public frame_stack_services {
public:
  selected_thread_state thread_state() const override {
    return inferior_ptid() == null_ptid ? selected_thread_state::none : selected_thread_state::stopped;
  }
  ptid_t selected_ptid() const override { return inferior_ptid(); }
  regcache *current_regcache() const override { return &get_current_regcache(); }
};

class core_file_test : public testing::arch_test {
protected:
  static void SetUpTestSuite() {
    static orx_library library = orx_init(bare_metal_configuration);
    set_vesk_orx_library(library);
    [[maybe_unused]] static const bool registered = [] {
      testing::start_architecture();
      veskarch_register_osabi(orx_arch_sparc, 0, test_osabi, test_osabi_init);
      veskarch_register_osabi_sniffer(orx_arch_sparc, orx_target_elf_flavour,
                                      [](orx &) { return abi().claims_files ? test_osabi : VESK_OSABI_UNKNOWN; });
      _initialize_corelow();
      static const test_handler first(false), second(true);
      deprecated_add_core_fns(first);
      deprecated_add_core_fns(second);
      return true;
    }();
  }

  core_file_test() {
    previous_language_ = testing::use_c_language();
    hooks.address_width = 32;
    install_run_target_context();
    made_inferiors_ = inferior_list().empty();
    if (made_inferiors_) {
      initialize_inferiors(*current_program_space());
    } else {
      // A record of this test's own, with a slot for every data key made so far.
      previous_inferior_ = current_inferior();
      inferior *own = add_inferior_silent(0);
      own->pspace = previous_inferior_->pspace;
      own->aspace = previous_inferior_->aspace;
      set_current_inferior(own);
    }
    // The architecture floor finds the current thread and its architecture where the program's records keep them.
    arch_services &hooks = arch_hooks();
    hooks.current_inferior_arch = []() -> veskarch *& { return current_inferior()->arch; };
    hooks.inferior_ptid = []() -> ptid_t & { return inferior_ptid(); };
    current_inferior()->arch = saved_arch_;
    install_stack_services(&frames_);
    abi() = {};
    handler_state() = {};
  }
  ~core_file_test() override {
    pop_all_targets();
    set_target_veskarch(saved_arch_);
    switch_to_thread(null_ptid);
    init_thread_list();
    registers_changed();
    current_inferior()->pid = 0;
    current_inferior()->fake_pid_p = false;
    if (made_inferiors_) {
      current_inferior() = nullptr;
      init_inferior_list();
    } else {
      inferior *own = current_inferior();
      set_current_inferior(previous_inferior_);
      delete_inferior_1(*own, true);
    }
    install_target_context(nullptr);
    install_stack_services(nullptr);
    abi() = {};
    arch_hooks() = saved_hooks_;
    if (previous_language_ != nullptr) set_language(previous_language_->la_language);
  }

  /// The vector of the tests' ABI, made current, as for a program of that system.
  veskarch *test_architecture() {
    abi().claims_files = true;
    veskarch_info info;
    info.arch_info = veskarch_orx_arch_info(saved_arch_);
    info.osabi = test_osabi;
    veskarch *arch = veskarch_find_by_info(info);
    set_target_veskarch(arch);
    return arch;
  }

  /// The process runs with two threads, 102 being the current one.
  void start_process() {
    current_inferior()->pid = process_id;
    init_thread_list();
    add_thread_silent(ptid_build(process_id, 101, 0));
    add_thread_silent(ptid_build(process_id, 102, 0));
    switch_to_thread(ptid_build(process_id, 102, 0));
    push_target(process_);
  }

  /// Writes the process's core file as gcore does.
  std::string write_core() {
    const std::string path = dir_ / "core.42";
    std::unique_ptr<orx> file = create_gcore_orx(path);
    write_gcore_file(*file);
    close_gcore_orx(std::move(file));
    return path;
  }

  /// The program is gone: only its core file is left.
  void end_process() {
    pop_all_targets();
    switch_to_thread(null_ptid);
    init_thread_list();
    registers_changed();
    current_inferior()->pid = 0;
  }

  std::string open_core(const std::string &path) {
    out.release();
    err.release();
    cli_ui_out console(out);
    ui_out *const saved = std::exchange(current_uiout(), &console);
    struct restore {
      ui_out *saved;
      ~restore() { current_uiout() = saved; }
    } restore_uiout{saved};
    try {
      core_target().open(path.c_str(), 0);
    } catch (const vesk_exception &e) {
      ADD_FAILURE() << e.message << "\n" << out.release() << err.release();
      throw;
    }
    return out.release() + err.release();
  }

  uint32_t register_of(ptid_t ptid, int regnum) {
    ULONGEST value = 0;
    EXPECT_EQ(regcache_raw_read_unsigned(get_thread_regcache(ptid), regnum, &value), REG_VALID) << regnum;
    return uint32_t(value);
  }

  std::vector<std::string> thread_names() {
    std::vector<std::string> names;
    iterate_over_threads([&](thread_info &thread) {
      names.push_back(target_pid_to_str(thread.ptid) + (thread.ptid == inferior_ptid() ? "*" : ""));
      return false;
    });
    std::sort(names.begin(), names.end());
    return names;
  }

  const arch_services saved_hooks_ = arch_hooks();
  veskarch *const saved_arch_ = target_veskarch();
  live_process process_;
  scratch_directory dir_;
  bool made_inferiors_ = false;
  inferior *previous_inferior_ = nullptr;
  thread_frames frames_;
  const language_defn *previous_language_ = nullptr;
};

TEST_F(core_file_test, ACoreFileReadsBackWithTheThreadsRegistersAndMemoryOfTheProcess) {
  veskarch *arch = test_architecture();
  start_process();
  // "gcore" without a name saves core.PID in the current directory.
  [[maybe_unused]] static const bool registered = (_initialize_gcore(), true);
  const char *command = "gcore";
  cmd_list_element *gcore = lookup_cmd(command, tables().cmdlist, "", 0, false);
  ASSERT_NE(gcore, nullptr);
  out.release();
  {
    struct back_where_it_was {
      std::filesystem::path directory = std::filesystem::current_path();
      ~back_where_it_was() { std::filesystem::current_path(directory); }
    } restore;
    std::filesystem::current_path(dir_ / "");
    gcore->cfunc(nullptr, 0);
  }
  EXPECT_EQ(out.release(), "Saved corefile core.42\n");
  const std::string path = dir_ / "core.42";
  // Memory is copied a megabyte at a time.
  size_t data_reads = 0;
  for (auto [address, length] : process_.reads)
    if (address >= data_start) {
      EXPECT_EQ(length, 1024U * 1024U);
      ++data_reads;
    }
  EXPECT_EQ(data_reads, 3U);
  end_process();

  const std::string said = open_core(path);
  EXPECT_NE(said.find("Core was generated by `prog -v'.\n"), std::string::npos) << said;
  EXPECT_NE(said.find("Program terminated with signal SIGSEGV, Segmentation fault.\n"), std::string::npos) << said;
  EXPECT_NE(said.find("#0  0x40000000 in ?? ()\n"), std::string::npos) << said;
  EXPECT_EQ(current_target().shortname(), "core");
  EXPECT_EQ(target_veskarch(), arch);
  // Chosen again while there is no executable, the architecture is still the core file's.
  ASSERT_TRUE(veskarch_update_p(veskarch_info{}));
  EXPECT_EQ(target_veskarch(), arch);

  EXPECT_EQ(thread_names(), (std::vector<std::string>{"process 101", "process 102*"}));
  for (long lwp : {101L, 102L})
    for (int regnum : {0, 1, 9, 24, int(SPARC_F0_REGNUM), int(SPARC_F0_REGNUM) + 31})
      EXPECT_EQ(register_of(ptid_build(process_id, lwp, 0), regnum), live_process::register_value(lwp, regnum));
  EXPECT_EQ(register_of(inferior_ptid(), SPARC32_PC_REGNUM), code_start);

  for (CORE_ADDR address :
       {code_start, code_start + code_size - 4, data_start, data_start + data_size - 4, data_start + 1024 * 1024 - 2}) {
    uint8_t bytes[4];
    ASSERT_TRUE(target_read_memory(address, bytes, 4)) << address;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bytes[i], live_process::byte_at(address + CORE_ADDR(i))) << address;
  }
  uint8_t byte;
  EXPECT_FALSE(target_read_memory(data_start + data_size, &byte, 1));
  // What the core file lacks comes from the executable beneath it.
  const std::string program =
      testing::link_program(dir_, "prog", "\t.text\n\t.global start\nstart:\t.word 0x11223344", "0x50000000");
  ASSERT_FALSE(program.empty());
  exec_file_attach(program, 0);
  uint8_t word[4];
  ASSERT_TRUE(target_read_memory(0x50000000, word, 4));
  EXPECT_EQ(word[0], 0x11);
  EXPECT_TRUE(target_read_memory(code_start, word, 4));
  EXPECT_EQ(word[0], live_process::byte_at(code_start));
  EXPECT_FALSE(target_read_memory(0x60000000, word, 4));

  CORE_ADDR value = 0;
  EXPECT_EQ(target_auxv_search(current_target(), 9, value), 1);
  EXPECT_EQ(value, code_start);
  EXPECT_EQ(target_auxv_search(current_target(), 25, value), 0);

  out.release();
  target_files_info();
  const std::string listing = out.release();
  EXPECT_NE(listing.find(::format("`%s', file type elf32-sparc.\n", path)), std::string::npos) << listing;
  EXPECT_NE(listing.find("0x40100000 - 0x40400000 is load"), std::string::npos) << listing;
  // The maintenance listing shows the core file's sections after the executable's.
  [[maybe_unused]] static const bool listed = (_initialize_maint_info_cmds(), true);
  const char *subcommand = "sections";
  cmd_list_element *sections = lookup_cmd(subcommand, tables().maintenanceinfolist, "", 0, false);
  ASSERT_NE(sections, nullptr);
  sections->cfunc("note0 .text", 0);
  const std::string maintenance = out.release();
  EXPECT_NE(maintenance.find(::format("Core file:\n    `%s', file type elf32-sparc.\n [0]     0x00000000->0x", path)),
            std::string::npos)
      << maintenance;
  EXPECT_LT(maintenance.find("Exec file:"), maintenance.find("Core file:"));
  EXPECT_NE(maintenance.find(": note0 READONLY HAS_CONTENTS\n"), std::string::npos) << maintenance;

  core_target().detach(nullptr, 1);
  EXPECT_EQ(out.release(), "No core file now.\n");
  exec_close();
  EXPECT_EQ(core_orx(), nullptr);
  EXPECT_NE(current_target().shortname(), "core");
}

TEST_F(core_file_test, WithoutThreadNumbersTheCoreHasOneThreadOfAMadeUpProcess) {
  test_architecture();
  abi().writes_thread_notes = false;
  start_process();
  const std::string path = write_core();
  end_process();
  open_core(path);
  EXPECT_EQ(thread_names(), (std::vector<std::string>{"<main task>*"}));
  EXPECT_TRUE(current_inferior()->fake_pid_p);
  EXPECT_EQ(current_inferior()->pid, 1);
  EXPECT_EQ(register_of(inferior_ptid(), 9), live_process::register_value(102, 9));
}

TEST_F(core_file_test, AnExecutableWrittenAfterItsCoreInTheSameSecondIsNewer) {
  test_architecture();
  start_process();
  const std::string path = write_core();
  end_process();
  const std::string program =
      testing::link_program(dir_, "prog", "\t.text\n\t.global start\nstart:\t.word 0x11223344", "0x50000000");
  ASSERT_FALSE(program.empty());
  const auto stamp = [](const std::string &name, long nanoseconds) {
    const timespec times[2] = {{1'000'000'000, nanoseconds}, {1'000'000'000, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
  };
  // The core at a tenth of a second past, the program later in that second, or earlier.
  for (const auto [at, newer] : {std::pair{200'000'000L, true}, {100'000'000L, false}, {0L, false}}) {
    SCOPED_TRACE(at);
    stamp(path, 100'000'000);
    stamp(program, at);
    open_core(path);
    // A core being read is not written over.
    EXPECT_TRUE(is_open_input(path));
    exec_file_attach(program, 0);
    EXPECT_EQ(err.release().find("warning: exec file is newer than core file.") != std::string::npos, newer);
    exec_close();
    core_target().detach(nullptr, 0);
    EXPECT_FALSE(is_open_input(path));
  }
}

TEST_F(core_file_test, AHandlerReadsTheRegistersThatTheArchitectureCannot) {
  test_architecture();
  start_process();
  const std::string path = write_core();
  end_process();
  abi().claims_files = false;

  try {
    core_target().open(path.c_str(), 0);
    ADD_FAILURE() << "no handler accepted the file";
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, ::format("\"%s\": no core file handler recognizes format", path));
  }
  EXPECT_EQ(core_orx(), nullptr);
  EXPECT_NE(current_target().shortname(), "core");

  handler_state().accepts = true;
  open_core(path);
  EXPECT_EQ(register_of(inferior_ptid(), 9), live_process::register_value(102, 9));
  ASSERT_GE(handler_state().which.size(), 2U);
  EXPECT_EQ(handler_state().which[0], 0);
  EXPECT_EQ(handler_state().which[1], 2);
  // The handler reads no floating-point registers, which are then not available.
  EXPECT_EQ(regcache_register_status(get_current_regcache(), SPARC_F0_REGNUM), REG_UNAVAILABLE);

  // Where two handlers take the file, the last one asked reads it: the one added first.
  core_target().detach(nullptr, 0);
  handler_state().second_accepts = true;
  handler_state().which.clear();
  const std::string said = open_core(path);
  EXPECT_NE(said.find(::format("warning: \"%s\": ambiguous core format, 2 handlers match\n", path)), std::string::npos)
      << said;
  EXPECT_FALSE(handler_state().which.empty());
  EXPECT_TRUE(handler_state().second_which.empty());
}

/// A core file as a damaged or hostile one may come: a note segment said to be NOTE_SIZE bytes long (0: as long as
/// it is) holding one register note of thread 7, then a loaded segment at 0x40001000 of LOAD_SIZE bytes of which the
/// file holds 16.
std::string raw_core(uint32_t note_size, uint32_t load_size,
                     const std::function<void(byte_writer &)> &more_notes = {}) {
  byte_vector notes;
  byte_writer note(notes);
  elf_write_note(note, "NetBSD-CORE@7", 32, as_byte_view("regsregs"));
  if (more_notes) more_notes(note);
  byte_vector bytes;
  byte_writer out(bytes);
  const uint32_t note_offset = 52 + 2 * 32, load_offset = note_offset + uint32_t(notes.size());
  if (note_size == 0) note_size = uint32_t(notes.size());
  for (int c : {0x7f, int('E'), int('L'), int('F'), 1, 2, 1}) out.u8(uint8_t(c));
  bytes.resize(16);
  out.u16(4); // A core file,
  out.u16(2); // of SPARC.
  for (uint32_t word : {1U, 0U, 52U, 0U, 0U}) out.u32(word);
  for (uint16_t half : {52, 32, 2, 40, 0, 0}) out.u16(half);
  for (uint32_t word : {4U, note_offset, 0U, 0U, note_size, 0U, 4U, 4U}) out.u32(word);
  for (uint32_t word : {1U, load_offset, 0x40001000U, 0U, load_size, load_size, 6U, 4U}) out.u32(word);
  bytes.insert(bytes.end(), notes.begin(), notes.end());
  for (int i = 0; i < 16; ++i) out.u8(uint8_t(i));
  return std::string(as_text(bytes));
}

TEST_F(core_file_test, ADamagedCoreIsReadNoFurtherThanTheFileHolds) {
  handler_state().accepts = true;
  // Notes said to run past the end of the file are refused whole.
  const std::string cut = dir_.write("cut", raw_core(0x10000000, 16));
  try {
    core_target().open(cut.c_str(), 0);
    ADD_FAILURE();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, ::format("\"%s\" is not a core dump: File truncated", cut));
  }

  // A segment said to hold 256 MiB gives what the file has, and the rest fails to read.
  const std::string big = dir_.write("big", raw_core(0, 0x10000000));
  // Two registers are all the thread has: the frame is shown without its pc, and the file is open.
  EXPECT_NE(open_core(big).find("#0  <unavailable> in ?? ()\n"), std::string::npos);
  EXPECT_EQ(current_target().shortname(), "core");
  EXPECT_EQ(thread_names(), (std::vector<std::string>{"process 7*"}));
  // Going back to that thread after looking at others fails the same way, and is reported.
  err.release();
  {
    scoped_restore_current_thread restore;
    switch_to_thread(null_ptid);
  }
  EXPECT_EQ(err.release(), "PC register is not available\n");
  uint8_t bytes[16];
  ASSERT_TRUE(target_read_memory(0x40001000, bytes, 16));
  EXPECT_EQ(bytes[15], 15);
  EXPECT_FALSE(target_read_memory(0x40001000 + 0x8000000, bytes, 16));
  EXPECT_FALSE(target_read_memory(0x40001000 + 12, bytes, 8));
}

TEST_F(core_file_test, TheCoresDocumentsAreReadFromTheirSections) {
  handler_state().accepts = true;
  const std::string path = dir_.write("documents", raw_core(0, 16, [](byte_writer &notes) {
                                        elf_write_note(notes, "OpenBSD", 23, as_byte_view("cookie"));
                                        elf_write_note(notes, "SPU/3/regs", 0, as_byte_view("spu3"));
                                        elf_write_note(notes, "SPU/12/regs", 0, as_byte_view("spu12"));
                                        elf_write_note(notes, "SPU/x/regs", 0, as_byte_view("none"));
                                        elf_write_note(notes, "CORE", NT_SIGINFO, as_byte_view("siginfo!"));
                                      }));
  open_core(path);
  const auto read = [](target_object object, const char *annex, ULONGEST offset, ULONGEST length) {
    std::vector<uint8_t> buffer(length);
    const int64_t count = target_read(current_target(), object, annex, buffer.data(), offset, LONGEST(length));
    buffer.resize(count < 0 ? 0 : size_t(count));
    return std::pair(count, std::string(buffer.begin(), buffer.end()));
  };
  EXPECT_EQ(read(TARGET_OBJECT_WCOOKIE, nullptr, 0, 16), std::pair(int64_t(6), std::string("cookie")));
  EXPECT_EQ(read(TARGET_OBJECT_WCOOKIE, nullptr, 4, 16), std::pair(int64_t(2), std::string("ie")));
  EXPECT_EQ(read(TARGET_OBJECT_SPU, "12/regs", 0, 16), std::pair(int64_t(5), std::string("spu12")));
  EXPECT_EQ(read(TARGET_OBJECT_SPU, "4/regs", 0, 16).first, -1);
  EXPECT_EQ(read(TARGET_OBJECT_SPU, std::string(96, 'x').c_str(), 0, 16).first, -1);
  // The contexts' numbers, in the file's byte order; only whole numbers of the request.
  EXPECT_EQ(read(TARGET_OBJECT_SPU, nullptr, 0, 16), std::pair(int64_t(8), std::string("\0\0\0\3\0\0\0\14", 8)));
  EXPECT_EQ(read(TARGET_OBJECT_SPU, nullptr, 4, 6), std::pair(int64_t(4), std::string("\0\0\0\14", 4)));
  EXPECT_EQ(read(TARGET_OBJECT_SIGNAL_INFO, nullptr, 0, 8), std::pair(int64_t(8), std::string("siginfo!")));
  EXPECT_EQ(read(TARGET_OBJECT_SIGNAL_INFO, nullptr, 4, 8).first, -1);
  EXPECT_EQ(read(TARGET_OBJECT_AUXV, nullptr, 0, 8).first, -1);
  // Documents are read only.
  EXPECT_EQ(target_write(current_target(), TARGET_OBJECT_WCOOKIE, nullptr, as_byte_view("x").data(), 0, 1), -1);
}

TEST_F(core_file_test, SegmentsThatTheProgramsFileHoldsAreSavedWithoutTheirBytes) {
  elf_reading_start();
  const std::string program =
      testing::link_program(dir_, "prog", "\t.text\n\t.global start\nstart:\t.word 1, 2, 3, 4", "0x40000000");
  ASSERT_NE(symbol_file_add(program, 0, nullptr, 0), nullptr);
  test_architecture();
  // An unmodified read-only segment inside the program's text needs no bytes; one outside it is saved, and one with
  // no flags at all is not a segment.
  abi().more_regions = {{0x40000004, 8, 1, 0, 1, 0}, {0x40200000, 16, 1, 0, 0, 0}, {0x40300000, 16, 0, 0, 0, 0}};
  common().info_verbose = true;
  start_process();
  out.release();
  const std::string path = write_core();
  common().info_verbose = false;
  EXPECT_EQ(out.release(), "Save segment, 64 bytes at 0x40000000\n"
                           "Save segment, 3145728 bytes at 0x40100000\n"
                           "Save segment, 8 bytes at 0x40000004\n"
                           "Save segment, 16 bytes at 0x40200000\n"
                           "Ignore segment, 16 bytes at 0x40300000\n");
  end_process();
  free_all_objfiles();

  orx_ref core = vesk_orx_openr(path, std::nullopt);
  ASSERT_TRUE(core && orx_check_format(*core, orx_core));
  std::vector<std::string> segments;
  const auto headers = orx_get_elf_phdrs(*core);
  ASSERT_TRUE(headers);
  for (const elf_internal_phdr &header : *headers)
    segments.push_back(
        ::format("%u %lx %lu/%lu %u", header.p_type, header.p_vaddr, header.p_filesz, header.p_memsz, header.p_flags));
  EXPECT_EQ(segments,
            (std::vector<std::string>{"4 0 " + std::to_string(orx_get_section_by_name(*core, "note0")->size) + "/0 4",
                                      "1 40000000 64/64 5", "1 40100000 3145728/3145728 6", "1 40000004 0/8 5",
                                      "1 40200000 16/16 4"}));
}

TEST_F(core_file_test, TheProgramsRegionsAreItsFilesAllocatedSections) {
  elf_reading_start();
  const std::string program = testing::link_program(
      dir_, "prog", "\t.text\n\t.global start\nstart:\t.word 1, 2\n\t.data\n\t.word 3\n\t.section .rodata\n\t.word 4");
  ASSERT_NE(symbol_file_add(program, 0, nullptr, 0), nullptr);
  std::vector<std::string> regions;
  // Without a stack or a process there are no stack and heap regions.
  EXPECT_EQ(objfile_find_memory_regions(
                [&](CORE_ADDR start, unsigned long size, int read, int write, int exec, int modified) {
                  regions.push_back(::format("%lx %lu %d%d%d%d", start, size, read, write, exec, modified));
                  return 0;
                }),
            0);
  free_all_objfiles();
  EXPECT_EQ(regions, (std::vector<std::string>{"40000000 8 1011", "40000008 4 1001", "4001000c 4 1101"}));
  // A region that the walk's caller refuses ends the walk with its answer.
  regions.clear();
  ASSERT_NE(symbol_file_add(program, 0, nullptr, 0), nullptr);
  EXPECT_EQ(objfile_find_memory_regions([&](CORE_ADDR, unsigned long, int, int, int, int) { return 7; }), 7);
  free_all_objfiles();
}

TEST_F(core_file_test, ASectionOfTheCallersOwnIsKeptUnderANullHeader) {
  test_architecture();
  start_process();
  const std::string path = dir_ / "saved";
  std::unique_ptr<orx> file = create_gcore_orx(path);
  asection *own = orx_make_section_anyway_with_flags(*file, "precord", SEC_HAS_CONTENTS | SEC_READONLY);
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(orx_set_section_size(*own, 5));
  write_gcore_file(*file);
  ASSERT_TRUE(orx_set_section_contents(*own, as_byte_view("magic")));
  close_gcore_orx(std::move(file));
  end_process();

  orx_ref core = vesk_orx_openr(path, std::nullopt);
  ASSERT_TRUE(core && orx_check_format(*core, orx_core));
  const asection *kept = orx_get_section_by_name(*core, "null0");
  ASSERT_NE(kept, nullptr);
  const auto contents = orx_malloc_and_get_section(*const_cast<asection *>(kept));
  ASSERT_TRUE(contents);
  EXPECT_EQ(as_text(*contents), "magic");
}

TEST_F(core_file_test, WritingRefusesWhatCannotBeSaved) {
  const auto error_of = [&] {
    try {
      write_core();
    } catch (const vesk_exception &e) {
      return e.message;
    }
    return std::string();
  };
  start_process();
  // Plain SPARC makes no notes, and no layer beneath makes them.
  EXPECT_EQ(error_of(), "Command not implemented for this target.");
  test_architecture();
  abi().writes_notes = false;
  EXPECT_EQ(error_of(), "Target does not support core file generation.");
  // Nothing is left of a file that was not finished.
  EXPECT_NE(::access((dir_ / "core.42").c_str(), F_OK), 0);

  // A file that cannot be put in place when it is complete (its contents were taken away while it was written) is
  // an error, not a saved core file.
  test_architecture();
  abi().writes_notes = true;
  const std::string folder = std::filesystem::path(dir_.write("out/other", "x")).parent_path();
  const std::string unfinished = folder + "/core";
  try {
    std::unique_ptr<orx> file = create_gcore_orx(unfinished);
    for (const auto &entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename() != "other") std::filesystem::remove(entry.path());
    write_gcore_file(*file);
    close_gcore_orx(std::move(file));
    ADD_FAILURE();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message.substr(0, e.message.find(": ")), ::format("Failed to write corefile '%s'", unfinished));
  }
  EXPECT_FALSE(std::filesystem::exists(unfinished));

  try {
    create_gcore_orx(dir_ / "no/such/directory/core");
    ADD_FAILURE();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, ::format("Failed to open '%s' for output.", dir_ / "no/such/directory/core"));
  }
}

TEST_F(core_file_test, OpeningRefusesFilesThatAreNotCores) {
  const std::string text = dir_.write("text", "not a core file\n");
  const struct {
    std::string name, message;
  } cases[] = {
      {"", "No core file specified."},
      {dir_ / "missing", dir_ / "missing" + ": No such file or directory."},
      {text, ::format("\"%s\" is not a core dump: File format not recognized", text)},
  };
  for (const auto &c : cases) {
    try {
      core_target().open(c.name.c_str(), 0);
      ADD_FAILURE() << c.name;
    } catch (const vesk_exception &e) {
      EXPECT_EQ(e.message, c.message);
    }
  }
  try {
    core_target().detach("now", 0);
    ADD_FAILURE();
  } catch (const vesk_exception &e) {
    EXPECT_EQ(e.message, "Too many arguments");
  }
}

/// Prints a vector of 4-byte big-endian words as a core file holds it.
class auxv_test : public core_file_test {
protected:
  /// Serves WORDS, with FRAGMENT bytes of one more word after them.
  void serve(std::vector<uint32_t> words, size_t fragment = 0) {
    vector_.clear();
    byte_writer out(vector_);
    for (uint32_t word : words) out.u32(word);
    vector_.resize(vector_.size() + fragment);
    layer_.vector = &vector_;
    push_target(layer_);
    // Each vector is read afresh.
    current_inferior()->registry_data.clear(*current_inferior());
  }
  std::string print(std::vector<uint32_t> words, int expected_entries, size_t fragment = 0) {
    serve(std::move(words), fragment);
    string_file file;
    EXPECT_EQ(fprint_target_auxv(file, current_target()), expected_entries);
    (void)unpush_target(layer_);
    return file.release();
  }
  int search(std::vector<uint32_t> words, CORE_ADDR tag, CORE_ADDR &value, size_t fragment = 0) {
    serve(std::move(words), fragment);
    const int result = target_auxv_search(current_target(), tag, value);
    (void)unpush_target(layer_);
    return result;
  }

  /// Serves the vector, and memory holding a string at 0x1000.
  struct vector_layer final : target_ops {
    std::string_view shortname() const override { return "vector"; }
    std::string_view longname() const override { return "vector"; }
    std::string_view doc() const override { return ""; }
    strata stratum() const override { return process_stratum; }
    bool has_memory() override { return true; }
    bool has_stack() override { return true; }
    int64_t xfer_partial(target_object object, const char *, uint8_t *readbuf, const uint8_t *, ULONGEST offset,
                         ULONGEST length) override {
      if (object == TARGET_OBJECT_AUXV) {
        if (offset >= vector->size()) return 0;
        const ULONGEST count = std::min<ULONGEST>(length, vector->size() - offset);
        std::copy_n(vector->begin() + long(offset), count, readbuf);
        return int64_t(count);
      }
      constexpr std::string_view text = "sparc";
      if (object != TARGET_OBJECT_MEMORY || offset < 0x1000 || offset > 0x1000 + text.size()) return -1;
      const ULONGEST at = offset - 0x1000, count = std::min<ULONGEST>(length, text.size() + 1 - at);
      for (ULONGEST i = 0; i < count; ++i) readbuf[i] = at + i < text.size() ? uint8_t(text[at + i]) : 0;
      return int64_t(count);
    }
    const byte_vector *vector = nullptr;
  };

  byte_vector vector_;
  vector_layer layer_;
};

TEST_F(auxv_test, EachPairIsPrintedByTheFormatOfItsTag) {
  EXPECT_EQ(print({6, 4096, 9, 0x40000000, 15, 0x1000, 77, 5, 0, 0, 6, 1}, 5),
            "6    AT_PAGESZ            System page size               4096\n"
            "9    AT_ENTRY             Entry point of program         0x40000000\n"
            "15   AT_PLATFORM          String identifying platform    0x1000 \"sparc\"\n"
            "77   ???                                                 0x5\n"
            "0    AT_NULL              End of vector                  0x0\n");
  user_print_options().addressprint = false;
  EXPECT_EQ(print({15, 0x1000, 0, 0}, 2), "15   AT_PLATFORM          String identifying platform    \"sparc\"\n"
                                          "0    AT_NULL              End of vector                  0x0\n");
  user_print_options().addressprint = true;
  // The end marker alone is one pair; a fragment of a pair ends printing before it.
  EXPECT_EQ(print({0, 0}, 1), "0    AT_NULL              End of vector                  0x0\n");
  EXPECT_EQ(print({6, 4096}, 1, 3), "6    AT_PAGESZ            System page size               4096\n");
  EXPECT_EQ(print({}, 0), "");
}

TEST_F(auxv_test, SearchingStopsAtTheEndOrAtDamage) {
  CORE_ADDR value = 0;
  EXPECT_EQ(search({6, 4096, 0, 0}, 6, value), 1);
  EXPECT_EQ(value, 4096U);
  EXPECT_EQ(search({6, 4096}, 9, value), 0);
  EXPECT_EQ(search({6, 4096}, 9, value, 3), -1);
  EXPECT_EQ(search({}, 9, value), 0);
}

TEST_F(auxv_test, ANativeProcessReadsItsVectorFromTheProcessFileSystem) {
  current_inferior()->pid = int(::getpid());
  switch_to_thread(null_ptid);
  add_thread_silent(ptid_build(int(::getpid()), 0, 0));
  switch_to_thread(ptid_build(int(::getpid()), 0, 0));
  uint8_t buffer[4096];
  const int64_t count =
      memory_xfer_auxv(current_target(), TARGET_OBJECT_AUXV, nullptr, buffer, nullptr, 0, sizeof buffer);
  FILE *own = std::fopen("/proc/self/auxv", "rb");
  ASSERT_NE(own, nullptr);
  uint8_t expected[4096];
  const size_t expected_count = std::fread(expected, 1, sizeof expected, own);
  std::fclose(own);
  ASSERT_EQ(count, int64_t(expected_count));
  EXPECT_TRUE(std::equal(buffer, buffer + count, expected));
  // Read from an offset on.
  EXPECT_EQ(memory_xfer_auxv(current_target(), TARGET_OBJECT_AUXV, nullptr, buffer, nullptr, 16, 16), 16);
  EXPECT_TRUE(std::equal(buffer, buffer + 16, expected + 16));
}

TEST_F(auxv_test, AnAttachedProcessReadsItsVectorThroughTheDynamicLinker) {
  elf_reading_start();
  const std::string path = testing::link_program(dir_, "prog", R"(	.text
	.global	start
start:	retl
	 nop
	.data
	.global	_dl_auxv
	.type	_dl_auxv, #object
	.size	_dl_auxv, 4
_dl_auxv:	.word	vector
vector:	.word	6, 4096, 9, 0x40000000, 0, 0, 77, 77)");
  ASSERT_FALSE(path.empty());
  objfile *record = symbol_file_add(path, 0, nullptr, 0);
  ASSERT_NE(record, nullptr);
  testing::process_target_double process(record->oorx);
  push_target(process);
  current_inferior()->attach_flag = true;
  uint8_t buffer[64] = {};
  const auto read = [&](ULONGEST offset, ULONGEST length) {
    return memory_xfer_auxv(current_target(), TARGET_OBJECT_AUXV, nullptr, buffer, nullptr, offset, length);
  };
  // Up to and including the end marker; a pair from the middle; nothing once the marker was delivered.
  EXPECT_EQ(read(0, sizeof buffer), 24);
  EXPECT_EQ(buffer[3], 6);
  EXPECT_EQ(read(8, 8), 8);
  EXPECT_EQ(buffer[3], 9);
  EXPECT_EQ(read(24, sizeof buffer), 0);
  // Less than a pair is not read.
  EXPECT_EQ(read(0, 7), 0);
  current_inferior()->attach_flag = false;
  (void)unpush_target(process);
  free_all_objfiles();
}

} // namespace
} // namespace vesk
