// The list of formats: the only place that knows them all.
#pragma once

#include "libquarn/configuration.h"
#include "orx/core/library.h"

/// The library as a program for that triple has it.
orx_library orx_init(const target_configuration &configuration);
