/*
 * Converts between a setting kind and its text by position in one table, so the table must follow
 * the enum's numeric order. The index is unchecked: pass only kinds the table covers.
 */
#include <array>

#include "platform/settings/settings_store.h"

namespace deflect {
namespace {
constexpr std::array<std::string_view, 4> kKindNames = {"string", "int", "float", "bool"};
}  // namespace

std::string_view SettingKindName(SettingKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<SettingKind> ParseSettingKind(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (kKindNames[i] == name) return static_cast<SettingKind>(i);
    }
    return std::nullopt;
}

}  // namespace deflect
