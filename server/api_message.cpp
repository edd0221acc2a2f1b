/*
 * Turns a raw request target into decoded path segments and query pairs, looks values up in a
 * request, and builds JSON error answers. ParseTarget cuts at the separators first and decodes
 * each piece afterwards, so an escaped separator stays inside its value. The lookups return views
 * into the request, which must outlive them and stay unchanged.
 */
#include "server/api_message.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace deflect::server {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A malformed escape is kept as it stands.
std::string Decode(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Both digits must lie inside the text, so %4 at the end is kept. For %2F the digits are 2
        // and 15, and 2 * 16 + 15 = 47, the slash.
        if (c == '%' && at + 2 < text.size()) {
            const int high = HexValue(text[at + 1]), low = HexValue(text[at + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                at += 2;
                continue;
            }
        }
        decoded.push_back(plusIsSpace && c == '+' ? ' ' : c);
    }
    return decoded;
}

bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for most negative values, which a plain char can hold, hence the
        // casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string_view ApiRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return {};
}

// Tells ?x from a query without x: Param gives an empty view for both.
bool ApiRequest::HasParam(std::string_view name) const {
    return std::any_of(query.begin(), query.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

std::string_view ApiRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return value;
    return {};
}

ApiResponse ErrorAnswer(int status, std::string_view code, std::string_view message) {
    ApiResponse response;
    response.status = status;
    response.body = nlohmann::json{{"error", code}, {"message", message}}.dump();
    response.contentType = "application/json";
    return response;
}

void ParseTarget(std::string_view target, ApiRequest& request) {
    const size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    request.segments.clear();
    request.query.clear();
    // "/a/b" is {"a", "b"}; "/" is {""}.
    for (size_t start = path.starts_with('/') ? 1 : 0; start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        request.segments.push_back(Decode(path.substr(start, slash - start), false));
        // Stepping past the end stops the loop, while landing on it adds one more, empty segment:
        // "/a/" is {"a", ""}.
        start = slash + 1;
    }
    if (mark == std::string_view::npos) return;
    const std::string_view query = target.substr(mark + 1);
    for (size_t start = 0; start < query.size();) {
        const size_t amp = std::min(query.find('&', start), query.size());
        const std::string_view pair = query.substr(start, amp - start);
        // Empty pairs are skipped and a key without = gets an empty value: a=1&&b gives a with 1
        // and b with nothing.
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            request.query.emplace_back(
                Decode(pair.substr(0, equals), true),
                equals == std::string_view::npos ? "" : Decode(pair.substr(equals + 1), true));
        }
        start = amp + 1;
    }
}

}  // namespace deflect::server
