// The relocations that a datum can ask for with "%r_".
#pragma once

namespace sorna {

enum class data_form { plain, disp, plt, tls_dtpoff };

} // namespace sorna
