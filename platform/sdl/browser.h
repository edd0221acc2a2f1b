#pragma once
// The system's web browser, for the addresses the game opens (its store page).

#include <string>

namespace deflect {

// Hands the address to the desktop's opener (xdg-open on Linux); false when it cannot.
bool OpenInBrowser(const std::string& address);

}  // namespace deflect
