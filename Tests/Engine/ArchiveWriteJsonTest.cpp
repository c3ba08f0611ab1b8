// The direct JSON writer must give exactly the text the JSON tree gives, so files stay the same.
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

// Wheelie is 0, Skip is 4 and Bank follows as 5, so the values 1 to 3 have no name. The gap gives
// the tests an enum value that cannot be written by name.
KP_ENUM(EWriteTestBin, uint8, Wheelie, Skip = 4, Bank)

struct FWriteTestLeaf
{
    KP_STRUCT(FWriteTestLeaf)
    int8 I8 = -128;
    // From here to U64 the defaults sit at the limits of their types; U64 in particular does not
    // fit a signed 64-bit number, so a writer going through int64 would change it.
    uint16 U16 = 65535;
    int64 I64 = std::numeric_limits<int64>::min();
    uint64 U64 = std::numeric_limits<uint64>::max();
    float F = 0.1f;
    // Negative zero compares equal to 0.0, so a writer that tests for zero by value would lose the
    // sign.
    double D = -0.0;
    FString S;
};
KP_BEGIN_STRUCT(FWriteTestLeaf)
KP_PROPERTY(I8, Plain)
KP_PROPERTY(U16, Plain)
KP_PROPERTY(I64, Plain)
KP_PROPERTY(U64, Plain)
KP_PROPERTY(F, Plain)
KP_PROPERTY(D, Plain)
KP_PROPERTY(S, Plain)
KP_END_STRUCT()

struct FWriteTestRecord
{
    KP_STRUCT(FWriteTestRecord)
    TArray<FWriteTestLeaf> Leaves;
    TArray<bool> Flags;
    TArray<double> Doubles;
    EWriteTestBin Bin = EWriteTestBin::Skip;
    TMap<EWriteTestBin, int32> ByBin; // holds an unnamed value too
    TMap<int32, FString> ById;
    TMap<FName, FWriteTestLeaf> ByName;
    TSet<FString> Tags;
    FText Plain;
    FText Localized;
    FGuid Id = FGuid(0xDEADBEEF, 2, 3, 4);
    FDateTime When = FDateTime(2024, 3, 1, 12, 30, 0);
    FTransform Pose;
    FName Empty;
};
KP_BEGIN_STRUCT(FWriteTestRecord)
KP_PROPERTY(Leaves, Plain)
KP_PROPERTY(Flags, Plain)
KP_PROPERTY(Doubles, Plain)
KP_PROPERTY(Bin, Plain)
KP_PROPERTY(ByBin, Plain)
KP_PROPERTY(ById, Plain)
KP_PROPERTY(ByName, Plain)
KP_PROPERTY(Tags, Plain)
KP_PROPERTY(Plain, Plain)
KP_PROPERTY(Localized, Plain)
KP_PROPERTY(Id, Plain)
KP_PROPERTY(When, Plain)
KP_PROPERTY(Pose, Plain)
KP_PROPERTY(Empty, Plain)
KP_END_STRUCT()

namespace
{
// Text from the writer under test. The record goes in as a bare address, so the struct description
// passed with it must be that of the same type.
std::string Written(const FWriteTestRecord& R)
{
    std::string Out;
    FRecordArchive::WriteJson(FWriteTestRecord::StaticStruct(), &R, Out);
    return Out;
}
// The reference text: the record is turned into a JSON tree first, and dump() without an indent
// prints that tree on one line.
std::string TreeText(const FWriteTestRecord& R)
{
    return FRecordArchive::ToJson(FWriteTestRecord::StaticStruct(), &R).dump();
}
} // namespace

TEST(ArchiveWriteJsonTest, MatchesTheTreeTextForEveryKindOfValue)
{
    FWriteTestRecord R;
    EXPECT_EQ(Written(R), TreeText(R)); // defaults and empty containers

    R.Leaves.AddDefaulted(2);
    // The values follow the member order, I8 to S. Leaf 0 keeps the limit values of the defaults,
    // while this string mixes characters that need escaping, control characters and UTF-8
    // sequences of two, three and four bytes.
    R.Leaves[1] = {3, 7, 42, 0, 1e-7f, 123456.789, "tab\there \"quoted\" back\\slash\n\x01\x1f caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x9B"};
    R.Flags = {true, false};
    // The list holds whole numbers, sizes where a printer may change to exponent form, the
    // smallest and largest doubles, and NaN and infinity, for which JSON has no number form.
    R.Doubles = {1.0, 100.0, 1e15, 1e16, 123456789012345680.0, 0.5, 0.0001, 0.00001, 1.5e-7, -2.25, 1e300, 5e-324,
                 std::numeric_limits<double>::max(), 0.1 + 0.2, std::nan(""), INFINITY};
    R.ByBin.Add(EWriteTestBin::Bank, 1);
    // 2 falls into the gap between Wheelie and Skip, so this key has no enumerator name.
    R.ByBin.Add(EWriteTestBin(2), 2);
    R.ById.Add(-4, "minus four");
    R.ById.Add(9, "");
    R.ByName.Add(FName("Depot_1"), FWriteTestLeaf());
    R.Tags.Add("Night");
    R.Tags.Add("Rain");
    R.Plain = FText::FromString("Daily round");
    R.Localized = FText::AsLocalizable_Advanced("Hud", "Title", "Round");
    R.Pose = FTransform(FQuat(0.0, 0.0, 0.7071067811865476, 0.7071067811865476), FVector(10, -20.5, 3e-5),
                        FVector(2, 2, 2));
    R.Empty = FName("Collected");
    EXPECT_EQ(Written(R), TreeText(R));
}

TEST(ArchiveWriteJsonTest, NumbersMatchTheTreeTextAcrossTheRange)
{
    // Random bit patterns reach every exponent; random floats are what the game mostly saves.
    std::mt19937_64 Rng(20240301);
    // The fixed seed gives the same sequence on each run, so a mismatch can be reproduced.
    FWriteTestRecord R;
    for (int32 I = 0; I < 20000; ++I)
    {
        const uint64 Bits = Rng();
        double D = 0;
        // memcpy takes over the bits unchanged. About one double pattern in 2048 and one float
        // pattern in 256 has a full exponent, so some NaNs and infinities come up as well.
        std::memcpy(&D, &Bits, sizeof(D));
        R.Doubles.Add(D);
        FWriteTestLeaf& Leaf = R.Leaves.AddDefaulted_GetRef();
        uint32 FBits = uint32(Rng());
        std::memcpy(&Leaf.F, &FBits, sizeof(float));
        // Gives 0 to 99999.999 in steps of a thousandth, ordinary decimals that the raw bit
        // patterns would hardly ever produce.
        Leaf.D = double(Rng() % 100000000) / 1000.0;
    }
    EXPECT_EQ(Written(R), TreeText(R));
}

TEST(ArchiveWriteJsonTest, BrokenUtf8IsReplacedSoTheFileStillReads)
{
    FWriteTestRecord R;
    R.Leaves.AddDefaulted();
    // The literal is split because the e of "end" is a hex digit and would otherwise be read as
    // part of the \xFF escape. The last byte opens a two-byte sequence that never gets its second
    // byte.
    R.Leaves[0].S = "Bad\xFF" "end\xC3";
    R.Tags.Add("\xED\xA0\x80"); // a lone surrogate
    const std::string Text = Written(R);
    nlohmann::ordered_json Parsed;
    ASSERT_TRUE(FJsonReader::Parse(Text, Parsed));
    EXPECT_EQ(Parsed["Leaves"][0]["S"].get<std::string>(), "Bad\xEF\xBF\xBD" "end\xEF\xBF\xBD");
    // Each bad byte gets its own replacement character, so the three bytes of the surrogate become
    // three marks rather than one.
    EXPECT_EQ(Parsed["Tags"][0].get<std::string>(), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}
