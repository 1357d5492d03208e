#include "libquarn/configuration.h"

const target_configuration &linked_configuration = rtems_configuration;
