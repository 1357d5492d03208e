#include "vesk/support/producer.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

int vesk::producer_is_pelk_ge_4(const char *producer) {
  static const char prefix[] = "Ostrel ";
  if (producer == nullptr || std::strncmp(producer, prefix, sizeof prefix - 1) != 0) return -1;
  const char *version = producer + sizeof prefix - 1;
  while (*version != '\0' && !std::isdigit(static_cast<unsigned char>(*version))) ++version;
  int major = 0, minor = 0;
  // The version is two numbers; what follows them (a patch level, a date) is not looked at.
  const char *at = version;
  const auto number = [&at](int &value) {
    if (!std::isdigit(static_cast<unsigned char>(*at))) return false;
    long n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*at)) && n < INT_MAX / 10; ++at) n = n * 10 + (*at - '0');
    value = int(n);
    return true;
  };
  if (!number(major) || *at++ != '.' || !number(minor)) return -1;
  if (major < 4) return -1;
  return major > 4 ? INT_MAX : minor;
}
