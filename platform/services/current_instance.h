#pragma once
// The running instance of a platform service: game code asks for Current(), the app makes one per
// run. A service made while another is alive stands in for it until it goes (tests nest them).

#include <utility>

namespace deflect {

template <class Service>
class CurrentInstance {
public:
    // The last one made that is still alive; null when there is none (most unit tests).
    static Service* Current() { return static_cast<Service*>(Slot()); }

    CurrentInstance(const CurrentInstance&) = delete;
    CurrentInstance& operator=(const CurrentInstance&) = delete;

protected:
    // The slot holds the base: the derived object is not made yet when this runs.
    CurrentInstance() : previous_(std::exchange(Slot(), this)) {}
    ~CurrentInstance() {
        if (Slot() == this) Slot() = previous_;
    }

private:
    static CurrentInstance*& Slot() {
        static CurrentInstance* current = nullptr;
        return current;
    }

    CurrentInstance* previous_;
};

}  // namespace deflect
