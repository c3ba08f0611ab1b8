/*
 * Pins down the string, name, map, set and array types of the engine's core. Most string rules sit
 * in one table whose rows turn each outcome, including failures and lists, into a single text to
 * compare. Some name tests also read the global count of stored names, so the names they build on
 * are made before the count is taken. The map and set tests check order as well as content,
 * because both keep their entries in insertion order.
 */
#include "Engine/Core/Map.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {
// A bar between parts makes empty entries visible: "a,,b," parsed with empties kept reads a||b|.
FString Joined(const TArray<FString>& Parts)
{
    return FString::Join(Parts, "|");
}
} // namespace

TEST(FStringTest, SplitParseAndFind)
{
    struct FCase
    {
        const char* What;
        FString Got;
        const char* Expected;
    };
    // A failed split becomes the text "no split", so success and result fit one column of the
    // table.
    auto Split = [](const FString& S, const FString& Delim, ESearchDir Dir) {
        FString L, R;
        return S.Split(Delim, &L, &R, ESearchCase::IgnoreCase, Dir) ? L + "<>" + R : FString("no split");
    };
    // The returned count goes in front, so it is checked along with the parts.
    auto Parse = [](const FString& S, const char* Delim, bool bCull) {
        TArray<FString> Out;
        const int32 N = S.ParseIntoArray(Out, Delim, bCull);
        return FString::FromInt(N) + ":" + Joined(Out);
    };
    TArray<FString> Ws;
    FString("  a, b\t,c\n ").ParseIntoArrayWS(Ws, TEXT(","));
    TArray<FString> Lines;
    FString("one\r\ntwo\n\nthree").ParseIntoArrayLines(Lines);
    TArray<FString> Plain;
    FString("drive  to\tdepot").ParseIntoArrayWS(Plain);

    // The pound sign is two bytes in UTF-8, so its row's first two characters take three bytes.
    // Those literals are written in two pieces because a hex escape would otherwise swallow the
    // digits after it.
    const FCase Cases[] = {
        {"split first", Split("key=val=ue", "=", ESearchDir::FromStart), "key<>val=ue"},
        {"split last", Split("key=val=ue", "=", ESearchDir::FromEnd), "key=val<>ue"},
        {"split ignores case", Split("GlassANDPlastic", "and", ESearchDir::FromStart), "Glass<>Plastic"},
        {"split missing", Split("abc", ";", ESearchDir::FromStart), "no split"},
        {"split empty delimiter", Split("abc", "", ESearchDir::FromStart), "no split"},
        {"parse culls", Parse("a,,b,", ",", true), "2:a|b"},
        {"parse keeps empties", Parse("a,,b,", ",", false), "4:a||b|"},
        {"parse multi-char delimiter", Parse("a::b:c", "::", true), "2:a|b:c"},
        {"parse empty string", Parse("", ",", false), "0:"},
        {"parse whitespace and extra", Joined(Ws), "a|b|c"},
        {"parse whitespace", Joined(Plain), "drive|to|depot"},
        {"parse lines", Joined(Lines), "one|two|three"},
        {"find ignores case", FString::FromInt(FString("Hello").Find("LL")), "2"},
        {"find case-sensitive", FString::FromInt(FString("Hello").Find("LL", ESearchCase::CaseSensitive)), "-1"},
        {"find from end", FString::FromInt(FString("abcabc").Find("bc", ESearchCase::IgnoreCase, ESearchDir::FromEnd)),
         "4"},
        {"find from position",
         FString::FromInt(FString("abcabc").Find("a", ESearchCase::IgnoreCase, ESearchDir::FromStart, 1)), "3"},
        {"left clamps", FString("truck").Left(99), "truck"},
        {"left negative", FString("truck").Left(-2), ""},
        {"left characters keep a pound sign whole", FString("\xC2\xA3" "250 fee").LeftChars(2), "\xC2\xA3" "2"},
        {"left characters clamp", FString("\xC2\xA3" "5").LeftChars(9), "\xC2\xA3" "5"},
        {"left characters none", FString("truck").LeftChars(-1), ""},
        {"mid past end", FString("truck").Mid(3, 100), "ck"},
        {"right chop", FString("truck").RightChop(2), "uck"},
        {"left chop too far", FString("truck").LeftChop(9), ""},
        {"replace ignores case", FString("Bin bin BIN").Replace("bin", "box"), "box box box"},
        {"trim quotes", FString("\"Depot\"").TrimQuotes(), "Depot"},
        {"path join", FString("Saved/") / FString("/Logs") / FString("Kelpmoor.log"), "Saved/Logs/Kelpmoor.log"},
    };
    for (const FCase& C : Cases)
        EXPECT_EQ(C.Got.Std(), C.Expected) << C.What;

    EXPECT_TRUE(FString("Kelpmoor").StartsWith("KELP"));
    EXPECT_FALSE(FString("Kelpmoor").StartsWith("KELP", ESearchCase::CaseSensitive));
    EXPECT_TRUE(FString("Kelpmoor").Contains("MOOR"));
    FString Path("/Game/Levels/L_World");
    // Matches without regard to case and edits Path in place; the result says whether anything was
    // removed.
    EXPECT_TRUE(Path.RemoveFromStart("/game/"));
    EXPECT_FALSE(Path.RemoveFromEnd(".umap"));
    EXPECT_EQ(Path.Std(), "Levels/L_World");
}

TEST(FStringTest, NumbersFromText)
{
    EXPECT_EQ(FCString::Atoi("  42 bins"), 42);
    EXPECT_EQ(FCString::Atoi("99999999999"), INT32_MAX); // saturates, never wraps negative
    EXPECT_EQ(FCString::Atoi("-99999999999"), INT32_MIN);
    EXPECT_EQ(FCString::Atoi("x"), 0);
    EXPECT_DOUBLE_EQ(FCString::Atod("1.5e3"), 1500.0);
    EXPECT_TRUE(FCString::ToBool("Yes"));
    EXPECT_FALSE(FCString::ToBool("off"));

    // Strict parsing: the whole text must be the number, in range.
    int32 I = 0;
    uint8 B = 0;
    uint64 U = 0;
    double D = 0;
    EXPECT_TRUE(LexTryParseString(I, " 7 ") && I == 7);
    EXPECT_FALSE(LexTryParseString(I, "12x"));
    EXPECT_FALSE(LexTryParseString(I, "3000000000"));
    EXPECT_FALSE(LexTryParseString(I, ""));
    EXPECT_TRUE(LexTryParseString(B, "255") && B == 255);
    // The range is that of the target type: 255 is the last value a uint8 holds.
    EXPECT_FALSE(LexTryParseString(B, "256"));
    // A minus sign is refused rather than wrapped to a huge unsigned value.
    EXPECT_FALSE(LexTryParseString(U, "-1"));
    EXPECT_TRUE(LexTryParseString(D, "-2.5") && D == -2.5);
    EXPECT_FALSE(LexTryParseString(D, "2.5.1"));
    // Only finite numbers read; the exact float text keeps every float, the sign of -0 too.
    float F = 7.f;
    for (const char* NotFinite : {"inf", "-inf", "nan", "1e400"})
    {
        EXPECT_FALSE(LexTryParseString(F, NotFinite)) << NotFinite;
        EXPECT_FALSE(LexTryParseString(D, NotFinite)) << NotFinite;
    }
    // 1e39 fits a double but lies beyond the largest float, about 3.4e38.
    EXPECT_FALSE(LexTryParseString(F, "1e39"));
    // Refused text leaves the output as it was; F still has its starting value.
    EXPECT_EQ(F, 7.f);
    // The sign bit is compared separately because -0 == 0 is true.
    for (const float Exact : {-0.f, 0.1f, -3.4028235e38f, 1.17549435e-38f})
    {
        float Back = 1.f;
        EXPECT_TRUE(LexTryParseString(Back, *LexToExactString(Exact)) && Back == Exact &&
                    std::signbit(Back) == std::signbit(Exact)) << Exact;
    }
    EXPECT_EQ(FString::SanitizeFloat(2.0).Std(), "2.0");
    EXPECT_EQ(FString::SanitizeFloat(-0.0).Std(), "0.0");
    // Large doubles are written in full, so they read back as the same value.
    for (const double Big : {1e100, -1.7976931348623157e308})
    {
        double Back = 0;
        const FString Text = FString::SanitizeFloat(Big);
        EXPECT_TRUE(Text.EndsWith(".0")) << *Text;
        EXPECT_TRUE(LexTryParseString(Back, *Text) && Back == Big) << *Text;
    }
}

TEST(FStringTest, PrintfAnyLength)
{
    const FString Long = FString::ChrN(2000, 'k');
    const FString S = FString::Printf("%s|%d", *Long, 5);
    EXPECT_EQ(S.Len(), 2002);
    EXPECT_TRUE(S.EndsWith("k|5"));
    FString A("Load");
    // 12.25 is exact in binary, so one decimal is a true tie and rounds to the even digit, 12.2.
    A.Appendf(" %.1f kg", 12.25);
    EXPECT_EQ(A.Std(), "Load 12.2 kg");
}

TEST(FNameTest, CaseRulesAndSpelling)
{
    const FName First("DepotGate");
    const FName Lower("depotgate");
    const FName Upper("DEPOTGATE");
    EXPECT_EQ(First, Lower);
    EXPECT_EQ(Lower, Upper);
    // Names that compare equal must hash equal, or a map could keep one entry per spelling.
    EXPECT_EQ(GetTypeHash(First), GetTypeHash(Upper));
    // Each name keeps the spelling it was made with; a copy keeps it too.
    EXPECT_EQ(First.ToString().Std(), "DepotGate");
    EXPECT_EQ(Upper.ToString().Std(), "DEPOTGATE");
    const FName Copy = Lower;
    EXPECT_EQ(Copy.ToString().Std(), "depotgate");
    EXPECT_NE(FName("DepotGate2"), First);

    EXPECT_TRUE(FName().IsNone());
    EXPECT_TRUE(FName("none").IsNone());
    EXPECT_EQ(FName("nOnE").ToString().Std(), "None");
    EXPECT_EQ(NAME_None, FName(""));
    // Case is ignored: by raw bytes B (66) would sort before a (97).
    EXPECT_TRUE(FName("apple").LexicalLess(FName("Banana")));
    EXPECT_FALSE(FName("Banana").LexicalLess(FName("apple")));

    TMap<FName, int32> ByName;
    ByName.Add("Glass", 1);
    ByName.Add("GLASS", 2);
    EXPECT_EQ(ByName.Num(), 1);
    EXPECT_EQ(ByName.FindRef("glass"), 2);
}

TEST(FNameTest, FindingANameNeverAddsOne)
{
    const FName Known("DepotGateFindMe");
    // Read after Known is made, so its own entry is already in the count.
    const int32 Before = FName::GetNumNames();
    EXPECT_EQ(FName(FString(TEXT("DepotGateFindMe")), FNAME_Find), Known);
    // Another spelling finds the name and shows as its first spelling.
    const FName Other(FString(TEXT("DEPOTGATEFINDME")), FNAME_Find);
    EXPECT_EQ(Other, Known);
    EXPECT_EQ(Other.ToString().Std(), "DepotGateFindMe");
    EXPECT_TRUE(FName(FString(TEXT("NoSuchNameAnywhere_73")), FNAME_Find).IsNone());
    EXPECT_TRUE(FName(FString(), FNAME_Find).IsNone());
    EXPECT_EQ(FName::GetNumNames(), Before);
    // The same text now adds an entry. The count check below needs this name not to have been
    // added earlier in the process.
    EXPECT_FALSE(FName(FString(TEXT("NoSuchNameAnywhere_73")), FNAME_Add).IsNone());
    EXPECT_EQ(FName::GetNumNames(), Before + 1);
}

TEST(FNameTest, NumberedNamesShareOneEntryAndReadBackAsGiven)
{
    // Creates the shared CrewTruck entry first; the thousand names below then reuse it and differ
    // in their number alone.
    const FName First("CrewTruck_1");
    const int32 Before = FName::GetNumNames();
    for (int32 I = 0; I < 1000; ++I) EXPECT_EQ(FName(FString::Printf("CrewTruck_%d", I)).ToString(), FString::Printf("CrewTruck_%d", I));
    EXPECT_EQ(FName::GetNumNames(), Before);
    EXPECT_EQ(FName("CREWTRUCK_1"), First);
    EXPECT_NE(FName("CrewTruck_2"), First);
    EXPECT_NE(FName("CrewTruck"), First);
    EXPECT_NE(GetTypeHash(FName("CrewTruck_2")), GetTypeHash(First));
    // Only a plain number splits off: these read back whole.
    for (const char* Whole : {"Bin_07", "Bin_", "_5", "Bin_1234567890", "Bin_5a", "None_3", "A__2"})
        EXPECT_EQ(FName(Whole).ToString().Std(), std::string(Whole)) << Whole;
    // None followed by a number is an ordinary name and does not count as None.
    EXPECT_FALSE(FName("None_3").IsNone());
    // Find succeeds though no earlier line used this number, since the text before it is known.
    EXPECT_EQ(FName(FString(TEXT("CrewTruck_99999")), FNAME_Find), FName("CrewTruck_99999"));
}

TEST(TMapTest, InsertionOrderSurvivesRemovalAndSort)
{
    TMap<FName, int32> M;
    // M.Num() is read before the insert, so the values are the insertion positions 0 to 3.
    for (const char* Key : {"Zeta", "Alpha", "Mid", "Beta"})
        M.Add(Key, M.Num());
    M.Remove("Alpha");
    M.Add("Alpha", 9); // back in, now at the end
    for (auto It = M.CreateIterator(); It; ++It)
        if (It.Key() == FName("Mid"))
            It.RemoveCurrent();
    TArray<FString> Order;
    for (const auto& [Key, Value] : M)
        Order.Add(Key.ToString() + "=" + FString::FromInt(Value));
    // Alpha went to the end by leaving and coming back, and the removals left the others in their
    // order.
    EXPECT_EQ(Joined(Order).Std(), "Zeta=0|Beta=3|Alpha=9");
    EXPECT_EQ(*M.Find("beta"), 3); // the index follows the removals

    M.KeySort([](const FName& A, const FName& B) { return A.LexicalLess(B); });
    TArray<FName> Keys;
    M.GetKeys(Keys);
    EXPECT_EQ(Keys[0], FName("Alpha"));
    EXPECT_EQ(M.FindRef("Zeta"), 0);

    TMap<int32, TUniquePtr<int32>> Owned;
    // The value type can be moved but not copied, so Add must take it by move.
    Owned.Add(1, MakeUnique<int32>(5));
    EXPECT_EQ(**Owned.Find(1), 5);

    // B equals b without regard to case, so the set starts as b, a, c; taking a out and adding it
    // again moves it to the end.
    TSet<FString> Set{"b", "a", "B", "c"};
    Set.Remove("a");
    Set.Add("a");
    EXPECT_EQ(Joined(Set.Array()).Std(), "b|c|a");
}

TEST(TArrayTest, SortPointersByObject)
{
    struct FBin
    {
        int32 Fill;
    };
    FBin A{3}, B{1}, C{2};
    TArray<FBin*> Bins = {&A, &B, &C};
    // The array holds pointers, yet the predicate may take references: Sort passes the objects
    // pointed to. StableSort below is given a predicate that takes pointers.
    Bins.Sort([](const FBin& L, const FBin& R) { return L.Fill < R.Fill; });
    EXPECT_EQ(Bins[0], &B);
    EXPECT_EQ(Bins[2], &A);
    Bins.StableSort([](const FBin* L, const FBin* R) { return L->Fill > R->Fill; });
    EXPECT_EQ(Bins[0], &A);
}
