// The fast JSON reader accepts and refuses what nlohmann's parser does, and builds the same document
// (the same kinds of numbers too, which the record archive reads by kind).
#include "Engine/Object/JsonReader.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
using FJson = nlohmann::ordered_json;

// nlohmann's own == calls the integer 1 and the float 1.0 equal, so the kinds are compared first
// at each level of the recursion: 1 against 1.0 fails here. Members must also stand in the same
// order.
bool SameDocument(const FJson& A, const FJson& B)
{
    if (A.type() != B.type()) return false;
    if (A.is_object())
    {
        if (A.size() != B.size()) return false;
        // B's iterator has no end check of its own; the equal sizes tested above keep it in range.
        auto It = B.begin();
        for (auto Mine = A.begin(); Mine != A.end(); ++Mine, ++It)
            if (Mine.key() != It.key() || !SameDocument(*Mine, *It)) return false;
        return true;
    }
    if (A.is_array())
    {
        if (A.size() != B.size()) return false;
        for (size_t I = 0; I < A.size(); ++I)
            if (!SameDocument(A[I], B[I])) return false;
        return true;
    }
    return A == B;
}
} // namespace

TEST(JsonReader, ReadsWhatNlohmannReadsAndRefusesWhatItRefuses)
{
    const char* Texts[] = {
        // Accepted.
        "{}", "[]", " \t\r\n{ \"a\" : [ 1 , 2 ] }\n", "{\"a\":{\"b\":{\"c\":[[],[{}]]}}}", "0", "-0", "7", "-7",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
        "1.5e3", "-1.25", "2E+2", "1e-400", "0.1", "true", "false", "null",
        "\"\\u00e9\\ud83d\\ude00\\n\\t\\\"\\\\\\/\\b\\f\\r\"", "\"h\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC\"",
        "{\"a\":1,\"b\":2,\"a\":3}", "\xEF\xBB\xBF{\"bom\":true}", "[\"\", \"x\", -0.0, 1e5]",
        // Refused.
        "", " ", "{", "[1,]", "{\"a\":1,}", "01", "1.", ".5", "1e", "+1", "-", "--1", "\"\x01\"", "\"\\ud800\"",
        "\"\\ud800\\u0041\"", "\"\\udc00\"", "\"\\x\"", "\"\\u12G4\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"", "\"abc", "tru", "nul", "True", "1e400", "-1e400", "{\"a\" 1}", "{1:2}", "[1 2]", "{} {}", "[1]]",
        "{\"a\":}", "NaN",
    };
    for (const char* Text : Texts)
    {
        SCOPED_TRACE(Text);
        // The false turns exceptions off: a refused text comes back as a discarded value instead
        // of a throw.
        const FJson Expected = FJson::parse(Text, nullptr, false);
        FJson Read;
        const bool bRead = FJsonReader::Parse(Text, Read);
        ASSERT_EQ(bRead, !Expected.is_discarded());
        if (bRead) EXPECT_TRUE(SameDocument(Read, Expected)) << Read.dump() << " vs " << Expected.dump();
        else EXPECT_TRUE(Read.is_null());
    }
}

TEST(JsonReader, RefusesNestingTooDeepToReadSafely)
{
    const auto Nested = [](int Depth) { return std::string(Depth, '[') + std::string(Depth, ']'); };
    FJson Out;
    EXPECT_TRUE(FJsonReader::Parse(Nested(500), Out));
    // Out still holds the 500 levels read just before, so the null check below also shows that a
    // refusal clears an earlier result.
    EXPECT_FALSE(FJsonReader::Parse(Nested(100000), Out));
    EXPECT_TRUE(Out.is_null());
}

TEST(JsonReader, ReadsALargeDocumentAsNlohmannDoes)
{
    FJson Doc = FJson::object();
    for (int I = 0; I < 2000; ++I)
    {
        // Gives both signs: -5000 for I = 0, then 2919 for I = 1.
        Doc["Counters"].push_back(I * 7919 - 5000);
        Doc["Names"].push_back("Customer \"" + std::to_string(I) + "\" of Harbour Road \xC3\xA9");
        Doc["Values"].push_back(I * 0.37);
    }
    const std::string Text = Doc.dump();
    FJson Read;
    ASSERT_TRUE(FJsonReader::Parse(Text, Read));
    // The comparison is with the parsed text, not with Doc. Doc holds 2919 as a signed integer,
    // while nlohmann's parser makes an unsigned one of a number without a minus, so the kinds
    // would differ.
    EXPECT_TRUE(SameDocument(Read, FJson::parse(Text)));
}
