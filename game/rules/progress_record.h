#pragma once
// The level progress record, stored under "SaveData": a stamp without "_", then for every level
// k from 1 "_k:G" with its best grade G (F while not cleared). Slots are read by position.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/culture/local_clock.h"

namespace deflect {

class SettingsStore;

// "yyyy|MM|dd|HH|mm|ss".
std::string RecordStamp(LocalClock::LocalTime now);

// The grade in slot k (from 1); nullopt when the record has no such slot or it has no ":".
std::optional<std::string> SlotGrade(std::string_view record, int32_t k);

// A beats B beats C beats F; any other text is beaten by nothing and beats nothing.
bool GradeBeats(std::string_view grade, std::string_view current);

// The record after a clear of `level` graded `grade`, with `stages` slots. Without a stored
// record a fresh one is built; a grade that does not beat the stored one leaves the text as it
// is, stamp and all; otherwise it is rebuilt slot by slot with the new stamp. A damaged slot
// (missing, or without ":") counts as not cleared, so a rebuild repairs it.
std::string MergeGrade(const std::optional<std::string>& stored, int32_t level,
                       std::string_view grade, int32_t stages, std::string_view stamp);

// Merges a clear of the scene into the stored record. A scene without a level number from 1 to
// `stages` changes nothing, with a log line.
void SavePlayData(SettingsStore& settings, std::string_view sceneName, std::string_view grade,
                  int32_t stages, LocalClock::LocalTime now);

}  // namespace deflect
