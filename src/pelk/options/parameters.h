// The compiler's tuning values, which "--param NAME=VALUE" sets.
#pragma once

#include "pelk/options/option_state.h"

#include <span>

namespace pelk {

class diagnostic_context;

struct param_info {
  std::string_view option;
  int default_value;
  /// Only explicit settings are checked; the maximum holds only when it is above the minimum.
  int min_value = 0, max_value = 0;
  std::string_view help = {};
};

inline constexpr param_info lang_independent_params[] = {
    {"predictable-branch-outcome", 2, 0, 50},
    {"inline-min-speedup", 10},
    {"max-inline-insns-single", 400},
    {"max-inline-insns-auto", 40},
    {"max-inline-insns-recursive", 450},
    {"max-inline-insns-recursive-auto", 450},
    {"max-inline-recursive-depth", 8},
    {"max-inline-recursive-depth-auto", 8},
    {"min-inline-recursive-probability", 10},
    {"max-early-inliner-iterations", 1},
    {"comdat-sharing-probability", 20},
    {"partial-inlining-entry-probability", 70},
    {"max-variable-expansions-in-unroller", 1},
    {"min-vect-loop-bound", 1, 1, 0},
    {"max-delay-slot-insn-search", 100},
    {"max-delay-slot-live-search", 333},
    {"max-pending-list-length", 32},
    {"max-modulo-backtrack-attempts", 40},
    {"large-function-insns", 2700},
    {"large-function-growth", 100},
    {"large-unit-insns", 10000},
    {"inline-unit-growth", 30},
    {"ipcp-unit-growth", 10},
    {"early-inlining-insns", 11},
    {"large-stack-frame", 256},
    {"large-stack-frame-growth", 1000},
    {"max-gcse-memory", 52428800},
    {"max-gcse-insertion-ratio", 20},
    {"gcse-after-reload-partial-fraction", 3},
    {"gcse-after-reload-critical-fraction", 10},
    {"gcse-cost-distance-ratio", 10},
    {"gcse-unrestricted-cost", 3},
    {"max-hoist-depth", 30},
    {"max-unrolled-insns", 200},
    {"max-average-unrolled-insns", 80},
    {"max-unroll-times", 8},
    {"max-peeled-insns", 100},
    {"max-peel-times", 16},
    {"max-peel-branches", 32},
    {"max-completely-peeled-insns", 100},
    {"max-completely-peel-times", 16},
    {"max-once-peeled-insns", 400},
    {"max-completely-peel-loop-nest-depth", 8},
    {"max-unswitch-insns", 50},
    {"max-unswitch-level", 3},
    {"max-iterations-to-track", 1000},
    {"max-iterations-computation-cost", 10},
    {"sms-max-ii-factor", 100},
    {"sms-min-sc", 2, 1, 1},
    {"sms-dfa-history", 0},
    {"sms-loop-average-count-threshold", 0},
    {"hot-bb-count-ws-permille", 999, 0, 1000},
    {"hot-bb-frequency-fraction", 1000},
    {"align-threshold", 100, 1, 0},
    {"align-loop-iterations", 4},
    {"max-predicted-iterations", 100},
    {"tracer-dynamic-coverage-feedback", 95, 0, 100},
    {"tracer-dynamic-coverage", 75, 0, 100},
    {"tracer-max-code-growth", 100},
    {"tracer-min-branch-ratio", 10, 0, 100},
    {"tracer-min-branch-probability-feedback", 80, 0, 100},
    {"tracer-min-branch-probability", 50, 0, 100},
    {"max-crossjump-edges", 100},
    {"min-crossjump-insns", 5, 1, 0},
    {"max-grow-copy-bb-insns", 8},
    {"max-goto-duplication-insns", 8},
    {"max-cse-path-length", 10, 1, 0},
    {"max-cse-insns", 1000},
    {"lim-expensive", 20},
    {"iv-consider-all-candidates-bound", 30},
    {"iv-max-considered-uses", 250},
    {"iv-always-prune-cand-set-bound", 10},
    {"scev-max-expr-size", 100},
    {"scev-max-expr-complexity", 10},
    {"omega-max-vars", 128},
    {"omega-max-geqs", 256},
    {"omega-max-eqs", 128},
    {"omega-max-wild-cards", 18},
    {"omega-hash-table-size", 550},
    {"omega-max-keys", 500},
    {"omega-eliminate-redundant-constraints", 0, 0, 1},
    {"vect-max-version-for-alignment-checks", 6},
    {"vect-max-version-for-alias-checks", 10},
    {"max-cselib-memory-locations", 500},
    {"ggc-min-expand", 30},
    {"ggc-min-heapsize", 4096},
    {"max-reload-search-insns", 100},
    {"sink-frequency-threshold", 75, 0, 100},
    {"max-sched-region-blocks", 10},
    {"max-sched-region-insns", 100},
    {"max-pipeline-region-blocks", 15},
    {"max-pipeline-region-insns", 200},
    {"min-spec-prob", 40},
    {"max-sched-extend-regions-iters", 0},
    {"max-sched-insn-conflict-delay", 3, 1, 10},
    {"sched-spec-prob-cutoff", 40, 0, 100},
    {"sched-state-edge-prob-cutoff", 10, 0, 100},
    {"selsched-max-lookahead", 50},
    {"selsched-max-sched-times", 2},
    {"selsched-insns-to-rename", 2},
    {"sched-mem-true-dep-cost", 1},
    {"max-last-value-rtl", 10000},
    {"integer-share-limit", 251, 2, 2},
    {"ssp-buffer-size", 8, 1, 0},
    {"max-jump-thread-duplication-stmts", 15},
    {"max-fields-for-field-sensitive", 0},
    {"max-sched-ready-insns", 100},
    {"max-dse-active-local-stores", 5000},
    {"prefetch-latency", 200},
    {"simultaneous-prefetches", 3},
    {"l1-cache-size", 64},
    {"l1-cache-line-size", 32},
    {"l2-cache-size", 512},
    {"use-canonical-types", 1, 0, 1},
    {"max-partial-antic-length", 100},
    {"sccvn-max-scc-size", 10000, 10, 0},
    {"sccvn-max-alias-queries-per-access", 1000},
    {"ira-max-loops-num", 100},
    {"ira-max-conflict-table-size", 1000},
    {"ira-loop-reserved-regs", 2},
    {"switch-conversion-max-branch-ratio", 8, 1, 0},
    {"loop-block-tile-size", 51},
    {"graphite-max-nb-scop-params", 10},
    {"graphite-max-bbs-per-function", 100},
    {"loop-max-datarefs-for-datadeps", 1000},
    {"loop-invariant-max-bbs-in-loop", 10000},
    {"slp-max-insns-in-bb", 1000},
    {"min-insn-to-prefetch-ratio", 9},
    {"prefetch-min-insn-to-mem-ratio", 3},
    {"max-vartrack-size", 50000000},
    {"max-vartrack-expr-depth", 12},
    {"max-vartrack-reverse-op-size", 50},
    {"min-nondebug-insn-uid", 0, 1, 0},
    {"ipa-sra-ptr-growth-factor", 2},
    {"tm-max-aggregate-size", 9},
    {"ipa-cp-value-list-size", 8},
    {"ipa-cp-eval-threshold", 500},
    {"ipa-max-agg-items", 16},
    {"ipa-cp-loop-hint-bonus", 64},
    {"lto-partitions", 32, 1, 0},
    {"lto-min-partition", 1000},
    {"cxx-max-namespaces-for-diagnostic-help", 1000},
    {"max-stores-to-sink", 2},
    {"case-values-threshold", 0},
    {"allow-load-data-races", 1, 0, 1},
    {"allow-store-data-races", 1, 0, 1},
    {"allow-packed-load-data-races", 1, 0, 1},
    {"allow-packed-store-data-races", 1, 0, 1},
    {"tree-reassoc-width", 0},
    {"max-tail-merge-comparisons", 10},
    {"max-tail-merge-iterations", 2},
    {"max-tracked-strlens", 1000},
    {"sched-pressure-algorithm", 1, 1, 2},
    {"max-slsr-cand-scan", 50, 1, 999999},
    {"uninit-control-dep-attempts", 1000, 1, 0},
};

/// An index into the registered parameters, of which the language-independent ones come first.
struct compiler_param {
  size_t index;

  /// A name that is no parameter's does not compile.
  consteval compiler_param(const char *name) : index(0) {
    while (lang_independent_params[index].option != name) ++index;
  }
};

/// The descriptions of the parameters. They are registered first and then finished; only after that are values set.
class parameter_registry {
public:
  explicit parameter_registry(diagnostic_context &diagnostics) : diagnostics_(diagnostics) {}

  void add_params(std::span<const param_info> params);
  void set_default_param_value(compiler_param param, int value);
  void finish_params() { params_finished_ = true; }

  std::span<const param_info> compiler_params() const { return params_; }
  int default_param_value(compiler_param param) const { return params_[param.index].default_value; }

  /// Gives `opts` the defaults, and `opts_set` room for its marks.
  void init_param_values(pelk_options &opts, pelk_options &opts_set) const;
  /// A setting by the user, which is checked and marked.
  void set_param_value(std::string_view name, int value, pelk_options &opts, pelk_options &opts_set) const;
  /// A setting that yields to the user's.
  void maybe_set_param_value(compiler_param param, int value, pelk_options &opts, const pelk_options &opts_set) const;

private:
  diagnostic_context &diagnostics_;
  std::vector<param_info> params_;
  bool params_finished_ = false;
};

} // namespace pelk
