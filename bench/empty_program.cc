// The yardstick of the debugger's start: an empty C++ program, linked as the programs are and with the shared
// libraries that the debugger loads, which is what loading and starting the debugger costs at least.
#include <string>

int main() { return static_cast<int>(std::string().size()); }
