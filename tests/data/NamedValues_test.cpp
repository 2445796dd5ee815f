// Whole numbers stored as text in the named-value rows.
#include "data/NamedValues.h"

#include <gtest/gtest.h>

// Pins both directions of the stored-number format: the reader takes leading blanks, a sign and
// digits up to the first other character, and the writer's blank stands where a minus would.
TEST(NamedValues, ReadTheNumberThatBeginsTheText) {
    const struct {
        const char* text;
        // Text beyond the range gives the nearest limit; the minimum is spelled as a difference
        // because 2147483648 does not fit an int.
        int32_t value;
    } cases[] = {
        {" 41", 41},
        {"41", 41},
        {"  5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-3", -3},
        {" -7x", -7},
        {"+9", 9},
        {"1.5", 1},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data::ReadNamedNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NamedValues, WriteWithABlankInFrontOfANonNegativeNumber) {
    EXPECT_EQ(data::NamedNumberText(5), QStringLiteral(" 5"));
    EXPECT_EQ(data::NamedNumberText(0), QStringLiteral(" 0"));
    EXPECT_EQ(data::NamedNumberText(-3), QStringLiteral("-3"));
    EXPECT_EQ(data::NamedNumberText(1024), QStringLiteral(" 1024"));
}
