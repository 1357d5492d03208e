#include "vesk/readers/symbol_file_tracing.h"

#include "../symbols/symtab_fixture.h"
#include "vesk/readers/symbol_file.h"
#include "vesk/support/ui_file.h"
#include "vesk/symbols/partial_symtab.h"

namespace vesk {
namespace {

class quick_reader final : public sym_fns {
public:
  void sym_read(objfile &, int) const override {}
  const quick_symbol_functions *qf() const override { return &psym_functions(); }
};

class bare_reader final : public sym_fns {
public:
  void sym_read(objfile &, int) const override {}
};

class symfile_tracing : public testing::symtab_test {
protected:
  symfile_tracing() {
    [[maybe_unused]] static const bool registered = (_initialize_symfile_debug(), true);
    record_ = add_objfile();
    set_objfile_per_orx(*record_);
    record_->original_name = "/some/dir/prog";
    record_->flags |= OBJF_PSYMS_DONE;
  }
  ~symfile_tracing() override {
    if (symfile_debug_installed(*record_)) uninstall_symfile_debug_logging(*record_);
    debug_symfile() = false;
  }

  string_file log_;
  scoped_restore_ui_file restore_log_{vesk_stdlog(), &log_};
  quick_reader quick_;
  bare_reader bare_;
};

TEST_F(symfile_tracing, InstalledReadersLogEachCallAndStillAnswer) {
  debug_symfile() = true;
  objfile_set_sym_fns(*record_, &quick_);
  ASSERT_TRUE(symfile_debug_installed(*record_));
  ASSERT_NE(record_->sf, &quick_);
  record_->sf->sym_read(*record_, SYMFILE_MAINLINE);
  EXPECT_FALSE(record_->sf->qf()->has_symbols(*record_));
  EXPECT_EQ(record_->sf->qf()->lookup_symbol(*record_, 0, "main", VAR_DOMAIN), nullptr);
  EXPECT_EQ(log_.string(), "sf->sym_read (prog, 0x4)\n"
                           "qf->has_symbols (prog) = 0\n"
                           "qf->lookup_symbol (prog, 0, \"main\", VAR_DOMAIN)\n"
                           "qf->lookup_symbol (...) = NULL\n");

  // A new table goes through the same door and stays traced; taking the tracing off gives the real table back.
  objfile_set_sym_fns(*record_, &bare_);
  EXPECT_TRUE(symfile_debug_installed(*record_));
  EXPECT_EQ(record_->sf->qf(), nullptr);
  uninstall_symfile_debug_logging(*record_);
  EXPECT_EQ(record_->sf, &bare_);
}

TEST_F(symfile_tracing, NothingIsWrappedWhileTheSettingIsOff) {
  objfile_set_sym_fns(*record_, &quick_);
  EXPECT_EQ(record_->sf, &quick_);
  EXPECT_FALSE(symfile_debug_installed(*record_));
}

} // namespace
} // namespace vesk
