/*
 * Checks form encoding of single texts and of whole bodies, where the pairs are joined in the
 * order given, with no sorting.
 */
#include "platform/services/form_encoding.h"

#include <gtest/gtest.h>

namespace deflect {
namespace {

struct Encoding {
    std::string text;
    std::string encoded;
};

class FormEncodeTest : public ::testing::TestWithParam<Encoding> {};

TEST_P(FormEncodeTest, EncodesAsABrowserFormDoes) {
    EXPECT_EQ(FormEncode(GetParam().text), GetParam().encoded);
}

// Text is encoded byte by byte as UTF-8, so é becomes the two escapes %C3%A9. A space turns into a
// plus, which is why a real plus has to be escaped as %2B.
INSTANTIATE_TEST_SUITE_P(Texts, FormEncodeTest,
                         ::testing::Values(Encoding{"12", "12"}, Encoding{"", ""},
                                           Encoding{"a b&c=d/é", "a+b%26c%3Dd%2F%C3%A9"},
                                           Encoding{"Az09*-._", "Az09*-._"},
                                           Encoding{"+%~", "%2B%25%7E"},
                                           Encoding{"줄\n", "%EC%A4%84%0A"}));

TEST(FormBodyTest, KeepsTheFieldOrderGiven) {
    EXPECT_EQ(FormBody({{"comColumn", "7"}, {"comRow", "12"}}), "comColumn=7&comRow=12");
    EXPECT_EQ(FormBody({{"comRow", "12"}, {"comColumn", "7"}}), "comRow=12&comColumn=7");
}

TEST(FormBodyTest, EncodesNamesAndValues) {
    EXPECT_EQ(FormBody({{"a b", "c&d"}}), "a+b=c%26d");
}

}  // namespace
}  // namespace deflect
