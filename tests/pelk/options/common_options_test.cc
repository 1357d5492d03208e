// Small helpers of the option machinery, and the registry of parameters.
#include "pelk/captured_run.h"
#include "pelk/diagnostics/diagnostic_context.h"
#include "pelk/options/common_options.h"
#include "pelk/options/option_state.h"
#include "pelk/options/parameters.h"

#include <gtest/gtest.h>

namespace pelk {
namespace {

TEST(base_of_path, keeps_the_last_component_up_to_its_last_dot) {
  // The directory is dropped before the dot is sought, so "a.b/c" gives "c" and not "a". A leading
  // dot counts like any other, which leaves nothing of ".hidden".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"dir/sub/file.c", "file"},
      {"file.tar.gz", "file.tar"},
      {"noext", "noext"},
      {"a.b/c", "c"},
      {"dir/", ""},
      {".hidden", ""},
      {"/x/y.z.", "y.z"},
      {"", ""},
  };
  for (const auto &[path, base] : cases) EXPECT_EQ(base_of_path(path), base) << path;
}

TEST(parameter_registry, changes_a_default_only_before_it_is_finished) {
  diagnostic_context diagnostics{"prog", N_OPTS};
  parameter_registry registry(diagnostics);
  registry.add_params(lang_independent_params);
  registry.set_default_param_value("max-inline-insns-auto", 77);
  EXPECT_EQ(registry.default_param_value("max-inline-insns-auto"), 77);
  EXPECT_EQ(registry.default_param_value("max-inline-insns-single"), 400);

  // Defaults are open to change up to this call. Afterwards init_param_values copies them into the
  // options, each at the index of its parameter.
  registry.finish_params();
  pelk_options opts, opts_set;
  registry.init_param_values(opts, opts_set);
  EXPECT_EQ(opts.x_param_values[compiler_param("max-inline-insns-auto").index], 77);

  // A late change is an internal error with status 4. The default must still be 77 afterwards,
  // which shows that the refusal comes before the value is stored.
  const captured_run late([&] { registry.set_default_param_value("max-inline-insns-auto", 1); });
  EXPECT_EQ(late.status, 4);
  EXPECT_NE(late.first_message().find(", at options/parameters.cc:"), std::string::npos) << late.messages;
  EXPECT_EQ(registry.default_param_value("max-inline-insns-auto"), 77);
}

} // namespace
} // namespace pelk
