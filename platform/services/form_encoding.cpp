/*
 * Encodes text byte by byte and joins encoded pairs into a form body, keeping no state between
 * calls.
 */
#include "platform/services/form_encoding.h"

namespace deflect {
namespace {

bool KeptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string FormEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        // Plain char may be signed, and a negative value would break the table index. Byte 0xC3
        // gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            encoded += ch;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

std::string FormBody(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each field adds at least '=', so only the first one finds the body empty.
        if (!body.empty()) body += '&';
        body += FormEncode(name);
        body += '=';
        body += FormEncode(value);
    }
    return body;
}

}  // namespace deflect
