#pragma once
// The body of an HTML form post (application/x-www-form-urlencoded): fields in the given order,
// name=value joined by '&', each side percent-encoded with spaces as '+'.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace deflect {

inline constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Letters, digits and "*-._" stay; a space becomes '+'; every other byte of the UTF-8 text
// becomes %XX.
std::string FormEncode(std::string_view text);
std::string FormBody(const FormFields& fields);

}  // namespace deflect
