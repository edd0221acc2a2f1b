/*
 * Runs the checks on request values directly, without a server or a database. Most tests pair
 * values that must pass with values that must fail, often one step to either side of a limit, and
 * print the value that went wrong.
 */
#include "server/request_checks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace deflect::server {
namespace {

// The longest accepted name here has 32 letters, and 33 are refused. Zero-width joiners pass
// between visible characters, as in the emoji pair, but names made up solely of invisible
// characters or blanks are refused.
TEST(RequestChecks, PlayerNames) {
    for (const std::string& name :
         std::vector<std::string>{"Mina", "J", "Joon 2", "민아", "Ünal-Ö_.", std::string(32, 'm'),
                                  "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7" /* ZWJ pair */,
                                  "\xd9\x85\xdb\x8c\xe2\x80\x8c\xd8\xaa" /* a ZWNJ inside */})
        EXPECT_TRUE(IsPlayerName(name)) << name;
    // Besides quotes, markup and control characters, this covers malformed UTF-8: a stray byte, a
    // sequence cut short, an overlong form and a surrogate. The name with a zero byte needs its
    // explicit length 5, or the string would stop at "Mi".
    for (const std::string& name :
         std::vector<std::string>{"",
                                  " Mina",
                                  "Mina ",
                                  "Mi\"na",
                                  "Mi'na",
                                  "Mi`na",
                                  "a\\b",
                                  "<b>",
                                  "Mi\nna",
                                  "Mi\tna",
                                  std::string("Mi\0na", 5),
                                  "Mi\x7fna",
                                  "Mi\xc2\x85na" /* U+0085 */,
                                  "Mi\xe2\x80\xa8na" /* U+2028 */,
                                  "\xff",
                                  "\xc3",
                                  "\xc0\xaf" /* overlong */,
                                  "\xed\xa0\x80" /* surrogate */,
                                  std::string(33, 'm'),
                                  "\xe2\x80\x8b\xe2\x80\x8b" /* zero-width spaces */,
                                  "\xe3\x85\xa4" /* a filler */,
                                  "\xc2\xa0\xe2\x80\x8d" /* a no-break space and a joiner */,
                                  "\xe2\x80\xaeMina" /* right-to-left override */,
                                  "Mi\xe2\x81\xa6na" /* an isolate */,
                                  "Mina\xe2\x80\x8f" /* right-to-left mark */})
        EXPECT_FALSE(IsPlayerName(name)) << name;
}

// Lengths of 1 to 64 pass and 65 is refused. A dot is fine inside a name but not at its start,
// which also rules out "..".
TEST(RequestChecks, SavedGameNames) {
    for (const std::string& name :
         std::vector<std::string>{"BasicLevelSaveData", "a", "a.b-c_d", std::string(64, 'n')})
        EXPECT_TRUE(IsSavedGameName(name)) << name;
    for (const std::string& name : std::vector<std::string>{"", ".hidden", "..", "a/b", "a b",
                                                            "a'b", "é", std::string(65, 'n')})
        EXPECT_FALSE(IsSavedGameName(name)) << name;
}

// A position is two hexadecimal numbers around one slash, in either case. Eight digits pass in a
// half and nine are refused.
TEST(RequestChecks, WalPositionsAndWholeNumbers) {
    EXPECT_TRUE(IsWalPosition("0/16B3748"));
    EXPECT_TRUE(IsWalPosition("FFFFFFFF/ffffffff"));
    for (const char* text : {"", "0", "/1", "0/", "0/1/2", "123456789/0", "0/1;", "g/1"})
        EXPECT_FALSE(IsWalPosition(text)) << text;

    // Both bounds are inclusive and the whole text must be a number, so "1.0" and "1 " are
    // refused. The last value exceeds 64 bits and must be refused, not wrapped round into the
    // range.
    EXPECT_EQ(ParseWhole("25", 1, 25), 25);
    for (const char* text : {"", "0", "26", "-1", "1.0", " 1", "1 ", "0x1", "99999999999999999999"})
        EXPECT_FALSE(ParseWhole(text, 1, 25)) << text;
}

// The scheme must be written exactly "Bearer". The empty string is the result when there is no
// such token.
TEST(RequestChecks, BearerTokens) {
    EXPECT_EQ(BearerToken("Bearer abc"), "abc");
    EXPECT_EQ(BearerToken("bearer abc"), "");
    EXPECT_EQ(BearerToken("Basic abc"), "");
    EXPECT_EQ(BearerToken(""), "");
}

}  // namespace
}  // namespace deflect::server
