#pragma once
// Plain HTTP is fine only where nobody else can listen in: on this machine.

#include <string_view>

namespace deflect {

// True for "localhost", any 127.x.y.z and ::1 (bracketed or not).
bool IsLoopbackHost(std::string_view host);

}  // namespace deflect
