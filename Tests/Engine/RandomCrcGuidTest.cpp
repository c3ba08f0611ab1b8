/*
 * Checks the seeded random stream, the global 15-bit random source, the CRC helpers and FGuid
 * against fixed values and range rules. The stream tests compare draws with a table or with a
 * small reference generator that must advance in step with the stream. MemCrc32 is first pinned to
 * a known checksum and then serves as the reference for the string hashes. FGuid is checked
 * through its text forms, its ordering and its use as a set key.
 */
#include "Engine/Core/Crc.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Core/Math/Vector.h"
#include <climits>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// Independent reference for the stream: state = state * 196314165 + 907633515, fraction from the top 23 bits.
float ReferenceFraction(uint32& State)
{
    // Unsigned arithmetic wraps modulo 2^32, as the generator needs. From state 0 the result is
    // 907633515, which is 0x3619636b, the first state in the table below.
    State = State * 196314165u + 907633515u;
    // The top 23 bits become the mantissa of a float with the exponent of 1.0, so F lies in [1, 2)
    // and the return value in [0, 1). State 0x3619636b shifted by 9 is 1772721, and 1772721 / 2^23
    // is about 0.21132.
    const uint32 Bits = 0x3F800000u | (State >> 9);
    float F;
    std::memcpy(&F, &Bits, 4);
    return F - 1.f;
}
} // namespace

TEST(FRandomStreamTest, DrawsFollowTheFixedSequence)
{
    // First three states and fractions, worked out by hand from the formula.
    struct FCase
    {
        int32 Seed;
        uint32 States[3];
        float Fractions[3];
    };
    const FCase Cases[] = {
        {0, {0x3619636bu, 0x9d6f2492u, 0xf50d3da5u}, {0.2113248109817505f, 0.6149771213531494f, 0.957233190536499f}},
        {42, {0x218d141du, 0x35f4816cu, 0x96f7dec7u}, {0.131058931350708f, 0.21076202392578125f, 0.5897196531295776f}},
        {-7, {0xe430c5f8u, 0xaeae3fc3u, 0x2f6622cau}, {0.891369104385376f, 0.6823462247848511f, 0.18515217304229736f}},
    };
    for (const FCase& C : Cases)
    {
        FRandomStream Stream(C.Seed);
        EXPECT_EQ(Stream.GetInitialSeed(), C.Seed);
        for (int32 I = 0; I < 3; ++I)
        {
            EXPECT_EQ(Stream.GetFraction(), C.Fractions[I]) << "seed " << C.Seed << " draw " << I;
            // Checking the state after each draw shows that GetFraction advances it exactly once.
            // The cast is needed because the table holds states above INT_MAX, such as 0x9d6f2492.
            EXPECT_EQ(static_cast<uint32>(Stream.GetCurrentSeed()), C.States[I]);
        }
        // Reset replays the same draws; GetUnsignedInt is the raw next state.
        Stream.Reset();
        EXPECT_EQ(Stream.GetUnsignedInt(), C.States[0]);
        // The raw draw used up the first state, so FRand must return the second fraction.
        EXPECT_EQ(Stream.FRand(), C.Fractions[1]);
    }
}

TEST(FRandomStreamTest, RangesUseTheFractionAndStayInBounds)
{
    FRandomStream Stream(1234);
    uint32 Ref = 1234;
    for (int32 I = 0; I < 200; ++I)
    {
        const float F = ReferenceFraction(Ref);
        // The span is 7 - (-3) + 1 = 11, so a fraction of 0.5 gives offset 5 and result 2. Ref
        // moves one step per pass, so a RandRange that drew twice would fall out of step with it.
        EXPECT_EQ(Stream.RandRange(-3, 7), -3 + static_cast<int32>(F * 11.f));
    }

    // Every value of a small range turns up, and nothing outside it.
    FRandomStream Wide(99);
    bool bSeen[5] = {};
    for (int32 I = 0; I < 500; ++I)
    {
        const int32 V = Wide.RandRange(10, 14);
        ASSERT_GE(V, 10);
        ASSERT_LE(V, 14);
        // The asserts above end the test before a stray value could index outside bSeen.
        bSeen[V - 10] = true;
        const int32 H = Wide.RandHelper(3);
        ASSERT_GE(H, 0);
        ASSERT_LT(H, 3);
        const float R = Wide.FRandRange(2.f, 4.f);
        ASSERT_GE(R, 2.f);
        ASSERT_LT(R, 4.f);
        const int32 Full = Wide.RandRange(INT_MIN, INT_MAX);
        (void)Full; // any int32 is in range; the point is no overflow on the width
    }
    for (bool b : bSeen)
    {
        EXPECT_TRUE(b);
    }

    FRandomStream Edge(5);
    EXPECT_EQ(Edge.RandRange(8, 8), 8);
    // With reversed bounds the first argument comes back, and a RandHelper limit of zero or less
    // gives 0.
    EXPECT_EQ(Edge.RandRange(9, 3), 9);
    EXPECT_EQ(Edge.RandHelper(0), 0);
    EXPECT_EQ(Edge.RandHelper(-4), 0);
    EXPECT_NEAR(Edge.VRand().Size(), 1.0, 1e-6);
}

TEST(FMathRandTest, FifteenBitSourceIsReproducibleAfterSeeding)
{
    // The C library's classic sequence for seed 1 and for seed 12345.
    FMath::SRand(1);
    const int32 Seed1[] = {16838, 5758, 10113, 17515, 31051};
    for (int32 Expected : Seed1)
    {
        EXPECT_EQ(FMath::Rand(), Expected);
    }
    FMath::RandInit(12345);
    EXPECT_EQ(FMath::Rand(), 21468);
    EXPECT_EQ(FMath::Rand(), 9988);
    FMath::SRand(12345);
    EXPECT_EQ(FMath::Rand(), 21468);
    // This is the second draw, 9988, over 32767. A draw of 32767 would give exactly 1, so the
    // float checks below include the upper bound.
    EXPECT_FLOAT_EQ(FMath::FRand(), 9988.f / 32767.f);

    FMath::SRand(77);
    int32 MaxSeen = 0;
    for (int32 I = 0; I < 2000; ++I)
    {
        const int32 R = FMath::Rand();
        ASSERT_GE(R, 0);
        ASSERT_LE(R, 32767);
        const float F = FMath::FRand();
        ASSERT_GE(F, 0.f);
        ASSERT_LE(F, 1.f);
        const int32 Small = FMath::RandRange(-2, 2);
        ASSERT_GE(Small, -2);
        ASSERT_LE(Small, 2);
        // A range wider than the 15-bit source still reaches its upper part.
        const int32 Big = FMath::RandRange(0, 1000000);
        ASSERT_GE(Big, 0);
        ASSERT_LE(Big, 1000000);
        MaxSeen = FMath::Max(MaxSeen, Big);
        const float FR = FMath::FRandRange(-1.f, 1.f);
        ASSERT_GE(FR, -1.f);
        ASSERT_LE(FR, 1.f);
    }
    // An offset taken from a single 15-bit draw would stop at 32767 and fail here.
    EXPECT_GT(MaxSeen, 500000);
    EXPECT_EQ(FMath::RandRange(4, 1), 4);

    FMath::SRand(3);
    // Seeding twice with 3 lets RandBool consume the same draw as Next, whose lowest bit it must
    // return.
    const int32 Next = FMath::Rand();
    FMath::SRand(3);
    EXPECT_EQ(FMath::RandBool(), Next % 2 == 1);
}

TEST(FCrcTest, MemCrc32IsZlibCrc)
{
    EXPECT_EQ(FCrc::MemCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(FCrc::MemCrc32("", 0), 0u);
    // Continuing from a previous CRC equals one pass over the whole buffer.
    EXPECT_EQ(FCrc::MemCrc32("6789", 4, FCrc::MemCrc32("12345", 5)), 0xCBF43926u);
}

TEST(FCrcTest, StrCrc32FeedsFourBytesPerCharacter)
{
    const uint8 Widened[] = {'A', 0, 0, 0, 'b', 0, 0, 0};
    EXPECT_EQ(FCrc::StrCrc32("Ab"), FCrc::MemCrc32(Widened, sizeof(Widened)));
    EXPECT_EQ(FCrc::StrCrc32("Ab"), 0x113A2292u);
    EXPECT_EQ(FCrc::StrCrc32(FString("Ab")), 0x113A2292u);
    // Bytes above 127 are fed as unsigned values, not sign-extended.
    const uint8 High[] = {0xC3, 0, 0, 0, 0xA9, 0, 0, 0};
    // The two UTF-8 bytes count as two characters. Sign extension would have fed 0xC3 as C3 FF FF
    // FF.
    EXPECT_EQ(FCrc::StrCrc32("\xC3\xA9"), FCrc::MemCrc32(High, sizeof(High)));
    EXPECT_EQ(FCrc::StrCrc32(""), 0u);

    EXPECT_EQ(FCrc::Strihash_DEPRECATED("House_12"), FCrc::Strihash_DEPRECATED(FString("hOUSE_12")));
    // The hash ignores case by folding to upper case before the CRC.
    EXPECT_EQ(FCrc::Strihash_DEPRECATED("House_12"), FCrc::StrCrc32("HOUSE_12"));
    EXPECT_NE(FCrc::Strihash_DEPRECATED("House_12"), FCrc::Strihash_DEPRECATED("House_13"));
}

TEST(FGuidTest, StringFormsRoundTrip)
{
    const FGuid G(0x01234567u, 0x89ABCDEFu, 0x0F1E2D3Cu, 0x4B5A6978u);
    struct FCase
    {
        EGuidFormats Format;
        const char* Text;
    };
    const FCase Cases[] = {
        {EGuidFormats::Digits, "0123456789ABCDEF0F1E2D3C4B5A6978"},
        {EGuidFormats::DigitsLower, "0123456789abcdef0f1e2d3c4b5a6978"},
        {EGuidFormats::DigitsWithHyphens, "01234567-89AB-CDEF-0F1E-2D3C4B5A6978"},
        {EGuidFormats::DigitsWithHyphensLower, "01234567-89ab-cdef-0f1e-2d3c4b5a6978"},
        {EGuidFormats::DigitsWithHyphensInBraces, "{01234567-89AB-CDEF-0F1E-2D3C4B5A6978}"},
    };
    EXPECT_EQ(G.ToString().Std(), "0123456789ABCDEF0F1E2D3C4B5A6978");
    for (const FCase& C : Cases)
    {
        EXPECT_EQ(G.ToString(C.Format).Std(), C.Text);
        FGuid Parsed;
        EXPECT_TRUE(FGuid::Parse(C.Text, Parsed)) << C.Text;
        EXPECT_EQ(Parsed, G);
        FGuid Exact;
        EXPECT_TRUE(FGuid::ParseExact(C.Text, C.Format, Exact)) << C.Text;
        EXPECT_EQ(Exact, G);
    }

    // Rejected input leaves the output untouched.
    const char* Bad[] = {"", "0123456789ABCDEF0F1E2D3C4B5A697", "0123456789ABCDEF0F1E2D3C4B5A697G",
                         "01234567+89AB-CDEF-0F1E-2D3C4B5A6978", "{01234567-89AB-CDEF-0F1E-2D3C4B5A6978]"};
    // Among the rows are 31 digits instead of 32, a G as the last digit, a plus in place of the
    // first hyphen, and a brace closed by a bracket.
    for (const char* Text : Bad)
    {
        FGuid Out(1, 2, 3, 4);
        EXPECT_FALSE(FGuid::Parse(Text, Out)) << Text;
        EXPECT_EQ(Out, FGuid(1, 2, 3, 4));
    }
    FGuid Out;
    EXPECT_FALSE(FGuid::ParseExact("0123456789ABCDEF0F1E2D3C4B5A6978", EGuidFormats::DigitsWithHyphens, Out));
}

TEST(FGuidTest, NewGuidsAreValidDistinctAndUsableAsKeys)
{
    FGuid Zero;
    EXPECT_FALSE(Zero.IsValid());
    // The set drops duplicates, so a final count of 1000 means that no two GUIDs were equal.
    TSet<FGuid> Seen;
    for (int32 I = 0; I < 1000; ++I)
    {
        const FGuid G = FGuid::NewGuid();
        ASSERT_TRUE(G.IsValid());
        Seen.Add(G);
    }
    EXPECT_EQ(Seen.Num(), 1000);

    FGuid G = FGuid::NewGuid();
    const FGuid Copy = G;
    EXPECT_FALSE(G != Copy);
    G.Invalidate();
    EXPECT_FALSE(G.IsValid());
    // Parts compare from first to last: a tie in the first three is settled by the fourth, while a
    // larger first part outweighs whatever follows it.
    EXPECT_TRUE(FGuid(1, 0, 0, 0) < FGuid(1, 0, 0, 1));
    EXPECT_FALSE(FGuid(2, 0, 0, 0) < FGuid(1, 9, 9, 9));
}
