#pragma once
// One event's writes to the stored settings, kept together: they reach the disk as one when the
// transaction goes out of scope, or not at all when an exception cuts the event short.

#include <exception>

#include "platform/settings/settings_store.h"

namespace deflect {

class SettingsTransaction {
public:
    explicit SettingsTransaction(SettingsStore& store)
        : store_(store), exceptions_(std::uncaught_exceptions()) {
        store_.BeginTransaction();
    }
    ~SettingsTransaction() { store_.EndTransaction(std::uncaught_exceptions() == exceptions_); }
    SettingsTransaction(const SettingsTransaction&) = delete;
    SettingsTransaction& operator=(const SettingsTransaction&) = delete;

private:
    SettingsStore& store_;
    int exceptions_;
};

}  // namespace deflect
