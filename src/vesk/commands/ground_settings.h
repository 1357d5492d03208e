// The settings of the ground's own services: observer and XML parser debugging, and the limit of complaints.
#pragma once

namespace vesk {

/// "set debug observer".
void _initialize_observer();
/// "set complaints".
void _initialize_complaints();
/// "set debug xml".
void _initialize_xml_support();

} // namespace vesk
