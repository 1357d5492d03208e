// What the tests of the object-file library share: a scratch directory, collected messages, and a toy object format.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "libquarn/file_descriptor.h"
#include "libquarn/mapped_file.h"
#include "orx/archive/archive.h"
#include "orx/core/error.h"
#include "orx/core/open.h"
#include "orx/core/operations.h"
#include "orx/core/section_contents.h"
#include "orx/targets/targets.h"

inline byte_vector bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

/// A file of this format is its magic and then one global symbol for each lower-case letter. An upper-case letter is an
/// undefined symbol. An output is its sections, at the file positions that the test gives them.
class toy_target final : public orx_target {
public:
  toy_target(const orx_target_traits &traits, std::string_view magic) : orx_target(traits), magic_(magic) {}

  bool object_p(orx &file) const override {
    file.flags |= HAS_SYMS;
    orx_make_section(file, name);
    return as_text(file.image).starts_with(magic_);
  }
  bool mkobject(orx &) const override { return true; }
  bool write_object_contents(orx &) const override { return true; }

  std::optional<orx_symbol_table> canonicalize_symtab(orx &file) const override {
    orx_symbol_table symbols;
    for (size_t i = magic_.size(); i < file.image.size(); ++i) {
      asymbol &symbol = *symbols.emplace_back(make_empty_symbol(file));
      symbol.name = as_text(file.image).substr(i, 1);
      symbol.section = symbol.name >= "a" ? file.sections.first() : orx_und_section_ptr;
      symbol.flags = BSF_GLOBAL;
    }
    return symbols;
  }

  std::optional<std::span<arelent>> canonicalize_reloc(asection &section, std::span<asymbol *const>) const override {
    return section.relocation;
  }

private:
  std::string_view magic_;
};

/// Runs each test in an empty directory of its own.
class orx_fixture : public testing::Test {
protected:
  orx_fixture() {
    std::string pattern = testing::TempDir() + "orxXXXXXX";
    scratch_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(scratch_);
    orx_set_error_handler([this](std::string_view message) { messages.append(message).append("|"); });
  }

  ~orx_fixture() override {
    orx_set_error_handler({});
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(scratch_);
  }

  static void put_file(std::string_view path, std::string_view text) {
    ASSERT_TRUE(write_all(file_descriptor::open_for_writing(path).get(), text));
  }

  static std::string file_text(std::string_view path) {
    const auto file = mapped_file::open(path);
    return file ? std::string(file->text()) : "<missing>";
  }

  /// The text opened as `format`, or null.
  static std::unique_ptr<orx> recognise(orx_library &with, std::string_view text, orx_format format = orx_object,
                                        orx_target_name target = {}) {
    auto file = orx_openr_memory(with, "in", bytes_of(text), target);
    return orx_check_format(*file, format) ? std::move(file) : nullptr;
  }

  static std::unique_ptr<orx> create(orx_library &with, std::string_view path, orx_target_name target = {},
                                     orx_format format = orx_object) {
    auto file = orx_openw(with, path, target);
    EXPECT_TRUE(orx_set_format(*file, format));
    return file;
  }

  static std::string contents_of(asection &section) {
    const auto bytes = orx_get_full_section_contents(section);
    return bytes ? std::string(as_text(*bytes)) : "<" + orx_errmsg() + ">";
  }

  const toy_target toy{{.name = "toy", .byteorder = ORX_ENDIAN_BIG, .archives = archive_style::system_v}, "T:"};
  const toy_target bsd_toy{{.name = "bsd-toy", .symbol_leading_char = '_', .archives = archive_style::bsd}, "B:"};
  orx_library toys{{&toy, &bsd_toy}, {}, orx_generic_archive_format()};
  orx_library library = orx_init(rtems_configuration);
  std::string messages; ///< Each is followed by a bar.

private:
  std::filesystem::path home_ = std::filesystem::current_path();
  std::filesystem::path scratch_;
};
