#pragma once
// The addresses the game opens (its store page), in a new tab of the player's browser.

#include <string>

namespace deflect {

// Only http and https, so an address is never run as script: false for any other. A tab opened
// without a link back to the game cannot say whether the browser let it open.
bool OpenInNewTab(const std::string& address);

}  // namespace deflect
