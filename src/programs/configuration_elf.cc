#include "libquarn/configuration.h"

const target_configuration &linked_configuration = bare_metal_configuration;
