/*
 * Links live SDK objects into a chain: the newest becomes current, and destroying the current one
 * brings back its predecessor.
 */
#include "platform/ads.h"

#include <utility>

namespace deflect {
namespace {
AdsSdk*& CurrentSdk() {
    static AdsSdk* current = nullptr;
    return current;
}
}  // namespace

AdsSdk::AdsSdk() : previous_(std::exchange(CurrentSdk(), this)) {}

AdsSdk::~AdsSdk() {
    if (CurrentSdk() == this) CurrentSdk() = previous_;
}

AdsSdk* AdsSdk::Current() {
    return CurrentSdk();
}

}  // namespace deflect
