#include "platform/culture/float_text.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace deflect {
namespace {

// What a reader makes of one text: how far it read, whether it failed, and the number.
struct Reading {
    long used;
    std::errc error;
    double value;
    bool operator==(const Reading& other) const {
        const bool sameValue = value == other.value || (std::isnan(value) && std::isnan(other.value));
        return used == other.used && error == other.error && sameValue;
    }
};

void PrintTo(const Reading& reading, std::ostream* out) {
    *out << "read " << reading.used << " chars, error " << static_cast<int>(reading.error)
         << ", value " << reading.value;
}

template <typename Number, typename Reader>
Reading ReadWith(const std::string& text, Reader reader) {
    Number value = -7;  // a failed read leaves it
    const auto result = reader(text.data(), text.data() + text.size(), value);
    return {result.ptr - text.data(), result.ec, static_cast<double>(value)};
}

// The portable reader stands in for <charconv> in the browser build: it must read every kind of
// text the way <charconv> does, whole or in part, and refuse the same ones.
TEST(FloatTextTest, ThePortableReaderReadsAsCharconvDoes) {
    for (const std::string text :
         {"0", "-0", "1.5", "0.1", "-2.25e3", "1e-7", "3.", ".5", "12abc", "1e", "1e+", "inf",
          "-inf", "nan", "", "+1", " 1", "\t2", "0x10", "-0x1p3", "abc", "1e999", "-1e999",
          "16777217", "3.4028236e38", "1,5"}) {
        SCOPED_TRACE(text);
        auto standardDouble = [](const char* a, const char* b, double& v) {
            return std::from_chars(a, b, v);
        };
        auto portableDouble = [](const char* a, const char* b, double& v) {
            return portable::from_chars(a, b, v);
        };
        auto standardFloat = [](const char* a, const char* b, float& v) {
            return std::from_chars(a, b, v);
        };
        auto portableFloat = [](const char* a, const char* b, float& v) {
            return portable::from_chars(a, b, v);
        };
        EXPECT_EQ((ReadWith<double>(text, portableDouble)), (ReadWith<double>(text, standardDouble)));
        EXPECT_EQ((ReadWith<float>(text, portableFloat)), (ReadWith<float>(text, standardFloat)));
    }
}

// What the portable writer writes reads back, through <charconv>, as the same number.
template <typename Number>
void ExpectRoundTrip(Number value) {
    char text[64];
    const auto written = portable::to_chars(text, text + sizeof text, value);
    ASSERT_EQ(written.ec, std::errc());
    Number back = 0;
    const auto read = std::from_chars(text, written.ptr, back);
    EXPECT_EQ(read.ptr, written.ptr);
    EXPECT_EQ(back, value) << std::string(text, written.ptr);
}

TEST(FloatTextTest, ThePortableWriterWritesTextThatReadsBack) {
    for (const float value : {0.1f, 0.7f, 1.0f, 100000.0f, 1e-7f, 3.4028235e38f, -2.5f, 0.0f})
        ExpectRoundTrip(value);
    for (const double value : {0.1, 1.0 / 3, 1e300, 5e-324, -0.0, 123456789.125})
        ExpectRoundTrip(value);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anyFloat(-1e6f, 1e6f);
    for (int i = 0; i < 1000; ++i) ExpectRoundTrip(anyFloat(random));
}

TEST(FloatTextTest, ThePortableWriterSaysWhenTheBufferIsTooSmall) {
    char text[4];
    const auto written = portable::to_chars(text, text + sizeof text, 0.123456f);
    EXPECT_EQ(written.ec, std::errc::value_too_large);
    EXPECT_EQ(written.ptr, text + sizeof text);
}

}  // namespace
}  // namespace deflect
