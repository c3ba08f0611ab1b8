// The one-pass record reader must agree with FJsonReader + FRecordArchive::FromJson on every text: the same
// verdict and, when it reads, the same record. Where it cannot decide alone it says Retry, and the save
// loader reads the text again through the tree.
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Timespan.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/SaveGame.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/JsonReader.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Engine/Object/RecordJsonReader.h"
#include "Engine/Object/SoftObjectPtrTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <limits>
#include <random>
#include <string>

// The values are Wheelie 0, Skip 4 and Bank 5. The gap matters to the cases below: the number 4
// reads as Skip, while 3 names no enumerator and is refused.
KP_ENUM(EStreamTestBin, uint8, Wheelie, Skip = 4, Bank)

struct FStreamTestLeaf
{
    KP_STRUCT(FStreamTestLeaf)
    int32 A = 7;
    // Leaves read from JSON without an "S" member keep this text, which the save slot test checks
    // after loading {"A":3}.
    FString S = TEXT("leaf");
};
KP_BEGIN_STRUCT(FStreamTestLeaf)
KP_PROPERTY(A, Plain)
KP_PROPERTY(S, Plain)
KP_END_STRUCT()

struct FStreamTestRecord
{
    KP_STRUCT(FStreamTestRecord)
    bool B = false;
    // The numeric fields start at distinct non-zero values, so a field that is cleared, or filled
    // from its neighbour, differs from one left at its default.
    int8 I8 = 1;
    uint8 U8 = 2;
    int16 I16 = 3;
    uint16 U16 = 4;
    int32 I32 = 5;
    uint32 U32 = 6;
    int64 I64 = 7;
    uint64 U64 = 8;
    float F = 0.5f;
    double D = 0.25;
    FString Str = TEXT("default");
    FName Name = FName("Depot");
    FText Text;
    FGuid Id;
    FDateTime When;
    FTimespan Span;
    EStreamTestBin Bin = EStreamTestBin::Skip;
    FStreamTestLeaf Leaf;
    FVector Where = FVector(1, 2, 3);
    FTransform Pose;
    TArray<int32> Ints;
    TArray<float> Floats;
    TArray<double> Doubles;
    TArray<bool> Flags;
    TArray<FStreamTestLeaf> Leaves;
    TSet<FName> Tags;
    TMap<FString, int32> ByString;
    TMap<EStreamTestBin, float> ByBin;
    // Integer keys travel as an array of pairs, such as [[1,"one"],[-2,"minus"]], because JSON
    // member names can only be strings. The one-pass reader answers Retry when this map arrives as
    // an object, and the tree path then reads it.
    TMap<int32, FString> ById;
    TMap<FName, FStreamTestLeaf> ByName;
    FSoftObjectPath Asset;
    TSoftObjectPtr<UObject> SoftAsset;
    TSoftClassPtr<UObject> SoftClass;
    TSubclassOf<USaveGame> SaveClass;
    UObject* Owner = nullptr; // listed, never saved
    // The reflection data has no entry for this field, so reading must leave it at 99.
    // FRecordArchive::Equals cannot notice a change here, which is why the tests compare it
    // directly.
    int32 RuntimeOnly = 99;   // not listed
};
// Only fields listed here are visible to the readers, the writer and Equals. A new field of the
// struct needs a line here, and a value in MakeFullRecord, before these tests cover it.
KP_BEGIN_STRUCT(FStreamTestRecord)
KP_PROPERTY(B, Plain)
KP_PROPERTY(I8, Plain)
KP_PROPERTY(U8, Plain)
KP_PROPERTY(I16, Plain)
KP_PROPERTY(U16, Plain)
KP_PROPERTY(I32, Plain)
KP_PROPERTY(U32, Plain)
KP_PROPERTY(I64, Plain)
KP_PROPERTY(U64, Plain)
KP_PROPERTY(F, Plain)
KP_PROPERTY(D, Plain)
KP_PROPERTY(Str, Plain)
KP_PROPERTY(Name, Plain)
KP_PROPERTY(Text, Plain)
KP_PROPERTY(Id, Plain)
KP_PROPERTY(When, Plain)
KP_PROPERTY(Span, Plain)
KP_PROPERTY(Bin, Plain)
KP_PROPERTY(Leaf, Plain)
KP_PROPERTY(Where, Plain)
KP_PROPERTY(Pose, Plain)
KP_PROPERTY(Ints, Plain)
KP_PROPERTY(Floats, Plain)
KP_PROPERTY(Doubles, Plain)
KP_PROPERTY(Flags, Plain)
KP_PROPERTY(Leaves, Plain)
KP_PROPERTY(Tags, Plain)
KP_PROPERTY(ByString, Plain)
KP_PROPERTY(ByBin, Plain)
KP_PROPERTY(ById, Plain)
KP_PROPERTY(ByName, Plain)
KP_PROPERTY(Asset, Plain)
KP_PROPERTY(SoftAsset, Plain)
KP_PROPERTY(SoftClass, Plain)
KP_PROPERTY(SaveClass, Plain)
KP_PROPERTY(Owner, Plain)
KP_END_STRUCT()

class UStreamTestSave : public USaveGame
{
    KP_CLASS(UStreamTestSave, USaveGame)
public:
    // The default is 0 and the tests store 1200 or 5, so a load that skipped the field would show.
    int32 Coins = 0;
    TArray<FStreamTestLeaf> Leaves;
};
KP_BEGIN_CLASS(UStreamTestSave)
KP_PROPERTY(Coins, Plain)
KP_PROPERTY(Leaves, Plain)
KP_END_CLASS()

namespace
{
using EResult = FRecordJsonReader::EResult;
const UScriptStruct* RecordStruct() { return FStreamTestRecord::StaticStruct(); }

// Builds the record that the agreement, round-trip and damage tests all start from. Its values sit
// at type limits or need escaping, so a small change here alters the input of all three tests.
FStreamTestRecord MakeFullRecord()
{
    FStreamTestRecord R;
    R.B = true;
    R.I8 = -128;
    R.U8 = 255;
    R.I16 = -32768;
    R.U16 = 65535;
    // The 32-bit and 64-bit limits must come back exactly. The largest uint64,
    // 18446744073709551615, has more digits than a double can hold, so a reader that passed
    // integers through double would change it.
    R.I32 = std::numeric_limits<int32>::min();
    R.U32 = std::numeric_limits<uint32>::max();
    R.I64 = std::numeric_limits<int64>::min();
    R.U64 = std::numeric_limits<uint64>::max();
    // 0.1f has no exact binary form. The text must carry enough digits to give back the same
    // float, not merely a close one.
    R.F = 0.1f;
    R.D = 1e300;
    // Covers a tab, quotes, a backslash, a newline, a control byte, and two-byte and four-byte
    // UTF-8. The space after \x01 ends that escape; without it the letters of "caf" would be read
    // as further hex digits.
    R.Str = "tab\there \"quoted\" back\\slash\n\x01 caf\xC3\xA9 \xF0\x9F\x9A\x9B";
    R.Name = FName("Harbour_Depot");
    R.Text = FText::AsLocalizable_Advanced("Hud", "Title", "Round \xE2\x82\xAC");
    R.Id = FGuid(0xDEADBEEF, 2, 3, 4);
    R.When = FDateTime(2024, 3, 1, 12, 30, 0);
    R.Span = FTimespan(123456789);
    R.Bin = EStreamTestBin::Bank;
    R.Leaf = {-3, "inner"};
    R.Where = FVector(10, -20.5, 3e-5);
    R.Pose = FTransform(FQuat(0.0, 0.0, 0.7071067811865476, 0.7071067811865476), FVector(1, 2, 3), FVector(2, 2, 2));
    // Floats and Doubles are left empty, so the full record also carries empty arrays. The
    // big-record test fills both.
    R.Ints = {1, -2, 3};
    R.Flags = {true, false, true};
    R.Leaves = {{1, "a"}, {2, ""}};
    R.Tags.Add(FName("Night"));
    R.Tags.Add(FName("Rain"));
    // Quotes inside a key test the escaping of map keys as well as of values.
    R.ByString.Add("north \"gate\"", 1);
    R.ByString.Add("", 2);
    R.ByBin.Add(EStreamTestBin::Wheelie, 1.5f);
    R.ByBin.Add(EStreamTestBin::Bank, -2.f);
    R.ById.Add(-4, "minus four");
    R.ById.Add(9, "nine");
    R.ByName.Add(FName("Depot_1"), FStreamTestLeaf{5, "five"});
    R.Asset = FSoftObjectPath("/Game/Trucks/Hauler.Hauler");
    R.SoftAsset = TSoftObjectPtr<UObject>(FSoftObjectPath("/Game/Bins/Wheelie.Wheelie"));
    R.SoftClass = TSoftClassPtr<UObject>(FSoftObjectPath("/Game/Bins/Wheelie.Wheelie_C"));
    R.SaveClass = UStreamTestSave::StaticClass();
    return R;
}

// Uses the direct text writer, not the JSON tree. The big-record test checks that both give the
// same bytes, so the other tests can treat this text as what a save contains.
std::string Written(const FStreamTestRecord& R)
{
    std::string Out;
    FRecordArchive::WriteJson(RecordStruct(), &R, Out);
    return Out;
}

struct FCase
{
    const char* Label;
    std::string Text;
    // Read means the record was filled, Malformed that the text is not JSON, and Retry that the
    // one-pass reader leaves the verdict to the tree path.
    EResult Expected;
    bool bTreeReads; // what the tree path says (for Retry rows it decides)
};

// Reads Text both ways and checks they agree; returns the streamed record.
void ExpectAgreement(const FCase& Case)
{
    // The label is added to each failure reported in this function, which otherwise would not tell
    // which row of the table was running.
    SCOPED_TRACE(Case.Label);
    FStreamTestRecord Tree;
    nlohmann::ordered_json Json;
    const bool bParsed = FJsonReader::Parse(Case.Text, Json);
    // FromJson runs only on text that parsed. For text that is not JSON the tree verdict is false
    // without touching the record.
    const bool bTreeReads = bParsed && FRecordArchive::FromJson(RecordStruct(), &Tree, Json);
    // Pinning the tree verdict to the table keeps the two readers from drifting together and still
    // agreeing with each other.
    EXPECT_EQ(bTreeReads, Case.bTreeReads);

    FStreamTestRecord Streamed;
    FString Error;
    const EResult Result = FRecordJsonReader::Read(RecordStruct(), &Streamed, Case.Text, &Error);
    EXPECT_EQ(int(Result), int(Case.Expected)) << Error.Std();
    // Retry promises nothing about Streamed, so its contents are not checked in that case. A
    // caller must start again with a fresh record for the tree path.
    if (Result == EResult::Read)
    {
        EXPECT_TRUE(bTreeReads);
        EXPECT_TRUE(FRecordArchive::Equals(RecordStruct(), &Tree, &Streamed));
        EXPECT_EQ(Streamed.RuntimeOnly, 99);
    }
    if (Result == EResult::Malformed)
    {
        // The test is against bParsed rather than bTreeReads, because valid JSON of the wrong
        // shape, such as a string for I32, must not be called malformed.
        EXPECT_FALSE(bParsed) << "the tree reader accepts what the stream called malformed";
        EXPECT_FALSE(Error.IsEmpty());
    }
}
} // namespace

TEST(RecordJsonReaderTest, AgreesWithTheTreeReaderOnEveryText)
{
    const std::string Full = Written(MakeFullRecord());
    // The brackets are balanced, so only the depth is at fault: 600 arrays inside one object. A
    // shallow array given to Leaf is merely a Retry, but here the answer must be Malformed.
    std::string Deep = R"({"Leaf":)";
    for (int I = 0; I < 600; ++I) Deep += "[";
    for (int I = 0; I < 600; ++I) Deep += "]";
    Deep += "}";
    // Here 500 arrays plus the outer object make 501 levels, which both readers must accept even
    // though the member is unknown and skipped. The limit therefore lies between 501 and 601
    // levels.
    std::string DeepButFine = R"({"Unknown":)";
    for (int I = 0; I < 500; ++I) DeepButFine += "[";
    for (int I = 0; I < 500; ++I) DeepButFine += "]";
    DeepButFine += "}";

    // The rows fall into three groups: text the one-pass reader handles, text it hands back, and
    // text that is not JSON. A whole number may be written as a double, so 1e3 fits U16 as 1000,
    // while 1.5 for I32 is refused. The tree keeps the last of repeated members, so
    // {"I32":"bad","I32":3} reads as 3 there, but the stream meets "bad" first and answers Retry.
    // 1e-400 rounds to zero and is read; 1e999 overflows and is malformed.
    const FCase Cases[] = {
        // Files as written, and each value form the tree path takes.
        {"full record", Full, EResult::Read, true},
        {"full record with a byte-order mark and space", "\xEF\xBB\xBF \n" + Full + "\r\n\t", EResult::Read, true},
        {"empty object keeps defaults", "{}", EResult::Read, true},
        {"bool from integers", R"({"B":2,"Flags":[0,1,true]})", EResult::Read, true},
        {"integers at their limits", R"({"I8":-128,"U8":255,"I64":-9223372036854775808,"U64":18446744073709551615})", EResult::Read, true},
        {"integers from whole doubles and bools", R"({"I32":4.0,"U16":1e3,"I8":true,"U32":false})", EResult::Read, true},
        {"floats from any number", R"({"F":3,"D":-2,"Ints":[],"U64":0})", EResult::Read, true},
        {"numbers in every layout", R"({"Doubles":[0.1,1e-22,1e22,1e23,1.7976931348623157e308,5e-324,123456789.123456789,-0.0,)"
                                    R"(0.30000000000000004,9007199254740993.0,9007199254740992.5,1.5e-7,2.5E+3,-7e-1,0e400,)"
                                    R"(1234567890123456789.5,0.000000000000000000000000001,4.9406564584124654e-324],)"
                                    R"("Floats":[0.1,3.4028234663852886e38,1e-45,-16777217.0]})", EResult::Read, true},
        {"huge integer is a double", R"({"D":123456789012345678901234567890})", EResult::Read, true},
        {"underflow reads as zero", R"({"D":1e-400})", EResult::Read, true},
        {"escaped strings and names", R"({"Str":"a\u00e9\ud83d\ude9b\n\/","Name":"N\u0041me"})", EResult::Read, true},
        {"escaped member name", R"({"\u0049\u003832":5})", EResult::Read, true},
        {"plain text", R"({"Text":"Daily round"})", EResult::Read, true},
        {"localized text, extra member", R"({"Text":{"Namespace":"Hud","Key":"K","Source":"S","Extra":[1]}})", EResult::Read, true},
        {"text with only a source", R"({"Text":{"Source":"S"}})", EResult::Read, true},
        {"enum by short name, full name and number", R"({"Bin":"EStreamTestBin::Bank","ByBin":{"Skip":1,"EStreamTestBin::Bank":2}})", EResult::Read, true},
        {"enum by number", R"({"Bin":4})", EResult::Read, true},
        {"date as ISO text", R"({"When":"2024-03-01T12:30:00Z","Span":-5})", EResult::Read, true},
        {"proxy members partly given", R"({"Where":{"Y":9}})", EResult::Read, true},
        {"maps keyed by number as pairs", R"({"ById":[[1,"one"],[-2,"minus"]],"ByString":[["k",3]]})", EResult::Read, true},
        {"soft paths and classes may be null", R"({"Asset":null,"SoftAsset":null,"SoftClass":null,"SaveClass":null})", EResult::Read, true},
        {"missing content class loads as nothing", R"({"SaveClass":"/Game/Gone.Gone_C"})", EResult::Read, true},
        {"unknown members of every shape are skipped", R"({"Nope":{"a":[1,{"b":null}],"c":"\u0000"},"I32":1,"Nope2":-0.5e-3})", EResult::Read, true},
        {"unsaved pointer member is skipped", R"({"Owner":{"anything":[true]},"I32":2})", EResult::Read, true},
        {"fields out of declared order", R"({"Str":"x","B":true,"I8":3})", EResult::Read, true},
        {"nesting just under the limit", DeepButFine, EResult::Read, true},
        {"repeated map key, last value", R"({"ByString":{"a":1,"a":2}})", EResult::Read, true},

        // Left to the tree path.
        {"repeated field, last value wins", R"({"I32":"bad","I32":3})", EResult::Retry, true},
        {"repeated struct field", R"({"Leaf":{"A":1},"Leaf":{"S":"x"}})", EResult::Retry, true},
        {"number-keyed map as an object", R"({"ById":{"5":"five"}})", EResult::Retry, true},
        {"wrong type: string for int", R"({"I32":"5"})", EResult::Retry, false},
        {"wrong type: fraction for int", R"({"I32":1.5})", EResult::Retry, false},
        {"out of range", R"({"U8":256})", EResult::Retry, false},
        {"negative for unsigned", R"({"U16":-1})", EResult::Retry, false},
        {"bool from a double", R"({"B":1.0})", EResult::Retry, false},
        {"unknown enumerator", R"({"Bin":"Dumpster"})", EResult::Retry, false},
        {"enum number not an enumerator", R"({"Bin":3})", EResult::Retry, false},
        {"bad guid", R"({"Id":"not a guid"})", EResult::Retry, false},
        {"text object without source", R"({"Text":{"Key":"K"}})", EResult::Retry, false},
        {"text namespace not a string", R"({"Text":{"Namespace":1,"Source":"S"}})", EResult::Retry, false},
        {"struct given an array", R"({"Leaf":[]})", EResult::Retry, false},
        {"map pair of three", R"({"ById":[[1,"a",2]]})", EResult::Retry, false},
        {"map pair of one", R"({"ById":[[1]]})", EResult::Retry, false},
        {"set given an object", R"({"Tags":{}})", EResult::Retry, false},
        {"unknown native class", R"({"SaveClass":"/Script/Kelpmoor.NoSuchClass"})", EResult::Retry, false},
        {"top level not an object", "[1]", EResult::Retry, false},

        // Not JSON: both refuse.
        {"empty text", "", EResult::Malformed, false},
        {"truncated", Full.substr(0, Full.size() / 2), EResult::Malformed, false},
        {"trailing garbage", "{} x", EResult::Malformed, false},
        {"two values", "{}{}", EResult::Malformed, false},
        {"trailing comma", R"({"I32":1,})", EResult::Malformed, false},
        {"single quotes", R"({'I32':1})", EResult::Malformed, false},
        {"leading zero", R"({"I32":01})", EResult::Malformed, false},
        {"bare dot", R"({"D":1.})", EResult::Malformed, false},
        {"overflowing double", R"({"D":1e999})", EResult::Malformed, false},
        {"bad literal in an unknown member", R"({"Nope":tru})", EResult::Malformed, false},
        {"bad escape", R"({"Str":"\x"})", EResult::Malformed, false},
        {"lone low surrogate", R"({"Str":"\udc00"})", EResult::Malformed, false},
        {"raw control byte", "{\"Str\":\"a\x01\"}", EResult::Malformed, false},
        {"bad UTF-8 in a value", "{\"Str\":\"\xC3\x28\"}", EResult::Malformed, false},
        {"overlong UTF-8 in a skipped member", "{\"Nope\":\"\xC0\xAF\"}", EResult::Malformed, false},
        {"encoded surrogate in a name", "{\"\xED\xA0\x80\":1}", EResult::Malformed, false},
        {"nesting past the limit", Deep, EResult::Malformed, false},
        {"garbage after a wrong-typed field", R"({"I32":"x",})", EResult::Retry, false},
    };
    // The final row shows that errors count in text order: the wrong type is met before the
    // trailing comma, so the answer is Retry although the text is not JSON. The tree path then
    // refuses it.
    for (const FCase& Case : Cases) ExpectAgreement(Case);
}

TEST(RecordJsonReaderTest, BigRecordWithEveryFieldKindRoundTrips)
{
    const FStreamTestRecord Original = MakeFullRecord();
    // Original stays unchanged and is used at the end to show that Equals can also report a
    // difference.
    FStreamTestRecord Big = Original;
    for (int32 I = 0; I < 2000; ++I)
    {
        Big.Leaves.Add({I, FString::Printf("Leaf %d \"%d\"", I, I)});
        // Runs from -5000000 to 10830081, so it crosses zero, varies in digit count and stays
        // within int32.
        Big.Ints.Add(I * 7919 - 5000000);
        Big.Flags.Add(I % 3 == 0);
        Big.Tags.Add(FName(FString::Printf("Tag_%d", I)));
        Big.ByName.Add(FName(FString::Printf("Bin_%d", I)), FStreamTestLeaf{I, "x"});
        // Keys run from -1000 to 999 and so meet -4 and 9, which the full record already holds.
        Big.ById.Add(I - 1000, FString::FromInt(I));
    }
    // Random bit patterns reach every exponent; whole floats take the writer's short cut.
    std::mt19937_64 Rng(20261219);
    for (int32 I = 0; I < 5000; ++I)
    {
        uint64 Bits = Rng();
        double D;
        std::memcpy(&D, &Bits, sizeof(D));
        // JSON has no form for infinity or NaN, so bit patterns that give them are left out.
        if (std::isfinite(D)) Big.Doubles.Add(D);
        // Gives thousandths from -1000 to 999.999, the kind of short decimal that random bit
        // patterns hardly ever produce.
        Big.Doubles.Add(double(int64(Rng() % 2000000) - 1000000) / 1000.0);
        uint32 FBits = uint32(Rng());
        float F;
        std::memcpy(&F, &FBits, sizeof(F));
        if (std::isfinite(F)) Big.Floats.Add(F);
        // The range reaches 20 million on both sides of zero, past 2^24 = 16777216, above which a
        // float can no longer hold every whole number.
        Big.Floats.Add(float(int32(Rng() % 40000000) - 20000000));
        // Quarters from -250 to 249.75 are exact in binary, so they have short decimal forms.
        Big.Floats.Add(float(int32(Rng() % 2000) - 1000) * 0.25f);
    }
    // These values sit on the edges: both zeros, and the whole numbers on either side of 2^24.
    Big.Floats.Append({0.f, -0.f, 16777215.f, 16777216.f, -16777216.f, 1e7f});
    const std::string Text = Written(Big);
    // Writing text directly must give the same bytes as building the JSON tree and dumping it,
    // including member order and number format.
    EXPECT_EQ(Text, FRecordArchive::ToJson(RecordStruct(), &Big).dump());
    FStreamTestRecord Read;
    ASSERT_EQ(int(FRecordJsonReader::Read(RecordStruct(), &Read, Text)), int(EResult::Read));
    EXPECT_TRUE(FRecordArchive::Equals(RecordStruct(), &Big, &Read));
    // Writing the loaded record again must repeat the text, which also catches a changed order in
    // maps and sets.
    EXPECT_EQ(Written(Read), Text);
    EXPECT_FALSE(FRecordArchive::Equals(RecordStruct(), &Original, &Read));
}

TEST(RecordJsonReaderTest, SaveSlotsLoadFromWrittenAndHandEditedFiles)
{
    UStreamTestSave* Save = Cast<UStreamTestSave>(UGameplayStatics::CreateSaveGameObject(UStreamTestSave::StaticClass()));
    Save->Coins = 1200;
    Save->Leaves = {{1, "one"}, {2, "two"}};
    TArray<uint8> Bytes;
    ASSERT_TRUE(UGameplayStatics::SaveGameToMemory(Save, Bytes));
    // The saved bytes are JSON text, so they can be cut, extended or rebuilt as strings below.
    const std::string Written(Bytes.begin(), Bytes.end());
    const std::string ClassPath = UStreamTestSave::StaticClass()->GetPathName().Std();

    const auto Load = [](const std::string& Text) -> UStreamTestSave* {
        // A failed load gives a null pointer, and Cast also gives null when the loaded object is
        // of another class.
        return Cast<UStreamTestSave>(UGameplayStatics::LoadGameFromMemory(TArray<uint8>(Text.begin(), Text.end())));
    };
    UStreamTestSave* Loaded = Load(Written);
    ASSERT_NE(Loaded, nullptr);
    EXPECT_TRUE(FRecordArchive::Equals(UStreamTestSave::StaticClass(), Save, Loaded));

    // Members swapped, an extra member, a repeated field: the tree path reads them.
    const std::string Props = R"({"Coins":5,"Leaves":[{"A":3}]})";
    // The properties come before the class name, so a reader going front to back meets them before
    // it knows which class to create.
    const std::string Swapped = R"({"Properties":)" + Props + R"(,"SaveGameClass":")" + ClassPath + R"("})";
    const std::string Extra = R"({"SaveGameClass":")" + ClassPath + R"(","Properties":)" + Props + R"(,"Note":[1,2]})";
    // Coins is first a string and then 5. The last value wins, so this loads, whereas the single
    // "lots" among the damaged files does not.
    const std::string Repeated = R"({"SaveGameClass":")" + ClassPath + R"(","Properties":{"Coins":"x","Coins":5,"Leaves":[{"A":3}]}})";
    for (const std::string* Text : {&Swapped, &Extra, &Repeated})
    {
        SCOPED_TRACE(*Text);
        UStreamTestSave* Edited = Load(*Text);
        ASSERT_NE(Edited, nullptr);
        EXPECT_EQ(Edited->Coins, 5);
        ASSERT_EQ(Edited->Leaves.Num(), 1);
        EXPECT_EQ(Edited->Leaves[0].A, 3);
        EXPECT_EQ(Edited->Leaves[0].S, FString("leaf"));
    }

    // Damaged or mismatched files load as nothing.
    const std::string Damaged[] = {
        Written.substr(0, Written.size() - 1),
        Written + "x",
        R"({"SaveGameClass":")" + ClassPath + R"(","Properties":{"Coins":"lots"}})",
        R"({"SaveGameClass":"/Script/Kelpmoor.NoSuchSave","Properties":{}})",
        R"({"SaveGameClass":")" + ClassPath + R"(","Properties":[]})",
        R"({"SaveGameClass":")" + ClassPath + R"("})",
    };
    // The rows cover a missing last byte, an extra byte at the end, a wrong-typed Coins, an
    // unknown class, Properties given as an array, and Properties left out.
    for (const std::string& Text : Damaged) EXPECT_EQ(Load(Text), nullptr) << Text;

    // The envelope reader calls only broken JSON malformed; other surprises go to the tree path.
    const auto Envelope = [](const std::string& Text) {
        // The callback finds no object for any class name, so Object stays null even when the
        // result is Read. A Read result therefore vouches for the text, not for the object.
        UObject* Object = nullptr;
        const EResult Result = FRecordJsonReader::ReadEnvelope(
            Text, "SaveGameClass", "Properties", [](const FString&) -> UObject* { return nullptr; }, Object);
        EXPECT_EQ(Object, nullptr);
        return Result;
    };
    const std::pair<std::string, EResult> Envelopes[] = {
        {R"({"SaveGameClass":"X","Properties":{"Any":[1]},"Note":null})", EResult::Read},
        {"{}", EResult::Retry},
        {"[]", EResult::Retry},
        {R"({"SaveGameClass":1,"Properties":{}})", EResult::Retry},
        {R"({"SaveGameClass":"X"})", EResult::Retry},
        {R"({"SaveGameClass":"X","Properties":5})", EResult::Retry},
        {R"({"SaveGameClass":"X","Properties":{},"Properties":{}})", EResult::Retry},
        {R"({"SaveGameClass":"X","Properties":{}} [])", EResult::Malformed},
        {R"({"SaveGameClass":"X","Properties":{},})", EResult::Malformed},
        {R"({"SaveGameClass":"X" "Properties":{}})", EResult::Malformed},
        {"", EResult::Malformed},
    };
    // Compare "[]" with an object followed by " []": the first is valid JSON of the wrong shape
    // and gives Retry, the second has content after the end and is malformed.
    for (const auto& [Text, Expected] : Envelopes) EXPECT_EQ(int(Envelope(Text)), int(Expected)) << Text;
}

TEST(RecordJsonReaderTest, DamagedCopiesOfAFullRecordGetTheTreeReadersVerdict)
{
    // Thousands of one- and two-byte edits of a written record (flipped, JSON-significant, dropped,
    // doubled bytes, a cut tail): the one-pass reader never reads what the tree would not, never calls
    // malformed what the tree parses, and what it reads is the tree's record.
    const std::string Original = Written(MakeFullRecord());
    // An array built from single characters has no terminating zero, so sizeof gives exactly the
    // 17 entries that the modulo below can pick.
    const char Significant[] = {'{', '}', '[', ']', '"', ':', ',', '\\', '0', '-', '.', 'e', ' ', 't', 'n', '\x80', '\xC3'};
    std::mt19937 Rng(20261219);
    // Counts successful reads so that the test cannot pass emptily: a reader that answered Retry
    // to everything would satisfy all the asserts in the loop.
    int32 Reads = 0;
    for (int32 Round = 0; Round < 3000; ++Round)
    {
        std::string Text = Original;
        const int32 Edits = 1 + int32(Rng() % 2);
        // A cut at position 0 leaves no text, and the modulo below would then divide by zero, so a
        // second edit is skipped.
        for (int32 Edit = 0; Edit < Edits && !Text.empty(); ++Edit)
        {
            const size_t At = Rng() % Text.size();
            switch (Rng() % 5)
            {
            // The random byte may equal the old one, so some rounds leave the text unchanged and
            // must still read.
            case 0: Text[At] = char(Rng() % 256); break;
            case 1: Text[At] = Significant[Rng() % sizeof(Significant)]; break;
            case 2: Text.erase(At, 1); break;
            case 3: Text.insert(At, 1, Text[At]); break;
            default: Text.resize(At); break;
            }
        }
        nlohmann::ordered_json Json;
        const bool bParsed = FJsonReader::Parse(Text, Json);
        FStreamTestRecord Tree;
        const bool bTreeReads = bParsed && FRecordArchive::FromJson(RecordStruct(), &Tree, Json);
        FStreamTestRecord Streamed;
        const EResult Result = FRecordJsonReader::Read(RecordStruct(), &Streamed, Text);
        // Retry passes without a check here, because the tree path decides such texts. Only the
        // two definite answers can contradict it.
        if (Result == EResult::Read)
        {
            ++Reads;
            ASSERT_TRUE(bTreeReads) << Text;
            ASSERT_TRUE(FRecordArchive::Equals(RecordStruct(), &Tree, &Streamed)) << Text;
        }
        else if (Result == EResult::Malformed)
        {
            ASSERT_FALSE(bParsed) << Text;
        }
    }
    // Many edits land inside strings and still read.
    EXPECT_GT(Reads, 100);
}
