#pragma once
// The running instance of a platform service: game code asks for Current(), the app makes one per
// run. A service made while another is alive stands in for it until it goes (tests nest them).

#include <utility>

namespace deflect {

template <class Service>
class CurrentInstance {
public:
    // The last one made that is still alive; null when there is none (most unit tests).
    static Service* Current() { return Slot(); }

    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

protected:
    CurrentInstance() : previous_(std::exchange(Slot(), static_cast<Service*>(this))) {}
    ~CurrentInstance() {
        if (Slot() == this) Slot() = previous_;
    }

private:
    static Service*& Slot() {
        static Service* current = nullptr;
        return current;
    }

    Service* previous_;
};

}  // namespace deflect
