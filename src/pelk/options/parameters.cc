#include "pelk/options/parameters.h"

#include "pelk/diagnostics/diagnostic_context.h"

namespace pelk {

void parameter_registry::add_params(std::span<const param_info> params) {
  diagnostics_.require(!params_finished_);
  params_.insert(params_.end(), params.begin(), params.end());
}

void parameter_registry::set_default_param_value(compiler_param param, int value) {
  diagnostics_.require(!params_finished_);
  params_[param.index].default_value = value;
}

void parameter_registry::init_param_values(pelk_options &opts, pelk_options &opts_set) const {
  diagnostics_.require(params_finished_);
  opts.x_param_values.clear();
  for (const param_info &param : params_) opts.x_param_values.push_back(param.default_value);
  opts_set.x_param_values.assign(params_.size(), false);
}

void parameter_registry::set_param_value(std::string_view name, int value, pelk_options &opts,
                                         pelk_options &opts_set) const {
  constexpr int invalid_value = -1;
  diagnostics_.require(params_finished_ && value != invalid_value);
  const auto param = std::ranges::find(params_, name, &param_info::option);
  if (param == params_.end()) {
    diagnostics_.error("invalid parameter %qs", name);
  } else if (value < param->min_value) {
    diagnostics_.error("minimum value of parameter %qs is %u", name, param->min_value);
  } else if (param->max_value > param->min_value && value > param->max_value) {
    diagnostics_.error("maximum value of parameter %qs is %u", name, param->max_value);
  } else {
    opts.x_param_values[param - params_.begin()] = value;
    opts_set.x_param_values[param - params_.begin()] = true;
  }
}

void parameter_registry::maybe_set_param_value(compiler_param param, int value, pelk_options &opts,
                                               const pelk_options &opts_set) const {
  diagnostics_.require(params_finished_);
  if (!opts_set.x_param_values[param.index]) opts.x_param_values[param.index] = value;
}

} // namespace pelk
