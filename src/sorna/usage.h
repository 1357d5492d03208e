// The texts that options ask for.
#pragma once

namespace sorna {

class assembly;

void show_usage(const assembly &as);
void show_version(const assembly &as);
void show_configuration(const assembly &as);

} // namespace sorna
