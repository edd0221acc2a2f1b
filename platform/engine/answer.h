#pragma once
// An answer that a service gives later through a callback, awaited by a timed sequence, so a
// chain of requests reads as the steps it takes rather than as callbacks nested in callbacks:
//     Answer<bool, std::string> loaded;
//     binder.LoadCloud(name, loaded.Callback());
//     co_await WaitUntil(loaded.Arrived());
//     const auto& [ok, text] = loaded.Get();
// The answer must be a variable of the sequence. The callback shares its state, so an answer
// that comes after the sequence has ended (its host gone) lands nowhere and harms nothing.

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace deflect {

template <class... Values>
class Answer {
public:
    Answer()
        : state_(std::make_shared<std::optional<std::tuple<Values...>>>()),
          arrived_([state = state_] { return state->has_value(); }) {}
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;

    // What the service calls with its answer; only the first call counts.
    std::function<void(Values...)> Callback() const {
        return [state = state_](Values... values) {
            if (!state->has_value()) state->emplace(std::move(values)...);
        };
    }
    // For WaitUntil: true once the answer is in.
    const std::function<bool()>& Arrived() const { return arrived_; }
    // The answer's values; only once it has arrived.
    std::tuple<Values...>& Get() { return **state_; }

private:
    std::shared_ptr<std::optional<std::tuple<Values...>>> state_;
    std::function<bool()> arrived_;
};

}  // namespace deflect
