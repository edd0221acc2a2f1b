#pragma once
// A 64-bit digest of everything a frame draws, in order (FNV-1a over 64-bit words), so two
// frames that would put the same pixels on the same surface are told apart from others cheaply.

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace deflect {

class FrameSignature {
public:
    void Add(uint64_t word) {
        value_ ^= word;
        value_ *= kPrime;
    }
    void Add(float number) {
        uint32_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        Add(uint64_t{bits});
    }
    template <class Integer>
        requires std::is_integral_v<Integer>
    void Add(Integer number) {
        Add(static_cast<uint64_t>(number));
    }
    void Add(const void* address) { Add(reinterpret_cast<uintptr_t>(address)); }

    uint64_t value() const { return value_; }

private:
    static constexpr uint64_t kOffset = 0xcbf29ce484222325ull;
    static constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t value_ = kOffset;
};

}  // namespace deflect
