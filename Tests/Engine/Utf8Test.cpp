// Well-formed UTF-8 told from broken bytes, and broken bytes mended to U+FFFD: in text of its own and in
// every string a peer sends.
#include "Engine/Core/Utf8.h"
#include "Engine/Net/NetSerialization.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, BrokenBytesBecomeReplacementCharactersAndNeverOtherCharacters)
{
    const std::string R = "\xEF\xBF\xBD";
    struct FCase
    {
        std::string Text, Repaired;
        int32 Chars;
    };
    const FCase Cases[] = {
        {"plain", "plain", 5},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x9A", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x9A", 7},
        {"a\xC0\xAF" "b", "a" + R + R + "b", 4},             // an overlong "/"
        {"\xE0\x80\xAF", R + R + R, 3},                         // a longer overlong "/"
        {"x\xED\xA0\x80y", "x" + R + R + R + "y", 5},           // a lone surrogate
        {"\xF4\x90\x80\x80", R + R + R + R, 4},                 // past U+10FFFF
        {"\xE2\x82", R + R, 2},                                 // cut short
        {"\x80" "a", R + "a", 2},                               // a stray continuation byte
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FUtf8::IsValid(Case.Text), Case.Text == Case.Repaired) << Case.Text;
        EXPECT_EQ(FUtf8::Repair(FString(Case.Text)).Std(), Case.Repaired) << Case.Text;
        EXPECT_EQ(FUtf8::CountChars(FString(Case.Text)), Case.Chars) << Case.Text;

        // What a peer sends arrives mended.
        FNetWriter Writer;
        Writer.WriteString(FString(Case.Text));
        FNetReader Reader(Writer.GetData().data(), Writer.Num());
        FString Read;
        ASSERT_TRUE(Reader.ReadString(Read));
        EXPECT_EQ(Read.Std(), Case.Repaired);
    }
}
