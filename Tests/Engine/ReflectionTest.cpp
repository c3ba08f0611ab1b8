/*
 * Exercises the reflection data of small test structs and enums, and the JSON and text conversions
 * that FRecordArchive drives from it. The macros list each struct's fields, and the archive walks
 * that list to write, read, compare and dump a record through an untyped pointer. Many tests start
 * from default records whose initial values show which fields a read has touched. Others send a
 * filled sample out and back and compare it with the original.
 */
#include "Engine/Core/Guid.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/Object.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using FJson = nlohmann::ordered_json;

// The values are MixedWaste 0, Glass 1, Plastic 5 and Metal 6, so 2 to 4 are gaps that belong to
// no enumerator.
KP_ENUM(EReflTestWaste, uint8, MixedWaste, Glass, Plastic = 5, Metal)
KP_ENUM_DISPLAY_NAMES(EReflTestWaste, "Mixed Waste", "Glass", "Plastic", "Scrap Metal")
KP_ENUM(EReflTestSigned, int16, Minus = -2, Zero = 0, Flag = 1 << 4)

struct FReflTestInner
{
    KP_STRUCT(FReflTestInner)
    int32 C = 0;
    FString Label = "inner";
};
KP_BEGIN_STRUCT(FReflTestInner)
KP_PROPERTY(C, Editable)
KP_PROPERTY(Label, Plain)
KP_END_STRUCT()

struct FReflTestRecord
{
    KP_STRUCT(FReflTestRecord)
    int32 A = 7;
    float Ratio = 0.1f;
    bool bOpen = true;
    // Glass is not the first enumerator, so a failed read that reset the field to zero would show
    // up as MixedWaste.
    EReflTestWaste Waste = EReflTestWaste::Glass;
    FReflTestInner B;
    TArray<int32> Numbers;
    TArray<bool> Flags;
    TArray<FReflTestInner> Inners;
    TMap<EReflTestWaste, float> Prices;
    TMap<FName, FReflTestInner> ByName;
    TMap<int32, FString> ById;
    TSet<FName> Tags;
    FVector Where = FVector(1.0, 2.0, 3.0);
    FTransform Pose;
    FText Title;
    FGuid Id;
    FSoftObjectPath Mesh;
    UObject* Cached = nullptr; // listed, never saved
    int32 RuntimeOnly = 99;    // not listed
};
// The order of this list is the order of the written members. The structure test expects exactly
// 18 entries, so adding a field means changing that count too.
KP_BEGIN_STRUCT(FReflTestRecord)
KP_PROPERTY(A, Editable)
KP_PROPERTY(Ratio, Editable)
KP_PROPERTY(bOpen, ReadOnly)
KP_PROPERTY(Waste, Editable)
KP_PROPERTY(B, Editable)
KP_PROPERTY(Numbers, Plain)
KP_PROPERTY(Flags, Plain)
KP_PROPERTY(Inners, Plain)
KP_PROPERTY(Prices, Plain)
KP_PROPERTY(ByName, Plain)
KP_PROPERTY(ById, Plain)
KP_PROPERTY(Tags, Plain)
KP_PROPERTY(Where, Plain)
KP_PROPERTY(Pose, Plain)
KP_PROPERTY(Title, Plain)
KP_PROPERTY(Id, Plain)
KP_PROPERTY(Mesh, Plain)
KP_PROPERTY(Cached, Plain)
KP_END_STRUCT()

struct FReflTestBase
{
    KP_STRUCT(FReflTestBase)
    FName RowName = "Base";
};
KP_BEGIN_STRUCT(FReflTestBase)
KP_PROPERTY(RowName, ReadOnly)
KP_END_STRUCT()

// Polymorphic over a plain parent: the parent part does not sit at the start of the child.
struct FReflTestChild : FReflTestBase
{
    // The virtual destructor adds a hidden pointer to the child that the plain parent lacks, so
    // parent fields must be reached through a proper conversion and not by treating the child's
    // address as the parent's.
    KP_STRUCT_DERIVED(FReflTestChild, FReflTestBase)
    virtual ~FReflTestChild() = default;
    double Price = 2.5;
};
KP_BEGIN_STRUCT_DERIVED(FReflTestChild, FReflTestBase)
KP_PROPERTY(Price, Editable)
KP_END_STRUCT()

namespace
{
FReflTestRecord MakeSample()
{
    FReflTestRecord R;
    R.A = -12;
    R.Ratio = 0.75f;
    R.bOpen = false;
    R.Waste = EReflTestWaste::Metal;
    R.B.C = 42;
    // Quotes and commas also mark structure in the text format, so this label survives export only
    // if it is quoted and escaped.
    R.B.Label = "with \"quotes\", commas";
    R.Numbers = {1, 2, 3};
    R.Flags = {true, false, true};
    R.Inners.Add({});
    R.Inners.Last().C = 5;
    // Plastic goes in before MixedWaste, against the order of their values. The round-trip test
    // expects the JSON members in this order of insertion.
    R.Prices.Add(EReflTestWaste::Plastic, 12.5f);
    R.Prices.Add(EReflTestWaste::MixedWaste, 1.f);
    R.ByName.Add(FName("Depot"), FReflTestInner{3, "d"});
    R.ById.Add(4, "four");
    R.Tags.Add(FName("Night"));
    R.Where = FVector(-1.5, 0.0, 1e6);
    // A unit quaternion for a quarter turn about Z: the squares of its two non-zero parts add up
    // to 1.
    R.Pose = FTransform(FQuat(0.0, 0.0, 0.7071067811865476, 0.7071067811865476), FVector(10, 20, 30), FVector(2, 2, 2));
    R.Title = FText::AsLocalizable_Advanced("Hud", "Title", "Daily Round");
    R.Id = FGuid(1, 2, 3, 0xABCDEF);
    R.Mesh = FSoftObjectPath("/Game/Meshes/Bin.Bin");
    return R;
}
} // namespace

TEST(ReflectionTest, StructListsFieldsOnceInDeclaredOrder)
{
    const UScriptStruct* S = FReflTestRecord::StaticStruct();
    EXPECT_EQ(S->GetName(), "ReflTestRecord");
    EXPECT_EQ(S, UScriptStruct::Find("/Script/Kelpmoor.ReflTestRecord"));
    // Both the script path and the C++ name with its F prefix lead to the same object, while
    // GetName leaves the prefix out.
    EXPECT_EQ(S, UScriptStruct::Find("FReflTestRecord"));
    // Cached is counted although it is never saved; RuntimeOnly is not.
    ASSERT_EQ(S->GetProperties().Num(), 18);
    EXPECT_EQ(S->GetProperties()[0]->GetName(), "A");
    EXPECT_EQ(S->FindPropertyByName("bOpen")->GetKind(), EPropertyKind::ReadOnly);
    // The b prefix of a bool is dropped from the display name.
    EXPECT_EQ(S->FindPropertyByName("bOpen")->GetDisplayName(), "Open");
    EXPECT_EQ(S->FindPropertyByName("RuntimeOnly"), nullptr);
    EXPECT_EQ(S->FindPropertyByName("Prices")->GetCPPType(), "TMap<EReflTestWaste,float>");

    const FReflTestRecord Default;
    const FJson J = FRecordArchive::ToJson(S, &Default);
    EXPECT_EQ(J.begin().key(), "A");
    EXPECT_FALSE(J.contains("Cached"));
    EXPECT_FALSE(J.contains("RuntimeOnly"));
    EXPECT_EQ(J["Ratio"].dump(), "0.1"); // floats are written as their shortest form
    EXPECT_EQ(J["Waste"], "Glass");
    EXPECT_EQ(J["Where"], (FJson{{"X", 1.0}, {"Y", 2.0}, {"Z", 3.0}}));
    EXPECT_EQ(J["Pose"]["Scale3D"]["X"], 1.0);
}

TEST(ReflectionTest, JsonRoundTripOfNestedArraysMapsEnumsAndCoreTypes)
{
    const FReflTestRecord Sample = MakeSample();
    const UScriptStruct* S = FReflTestRecord::StaticStruct();
    const FReflTestRecord Default;
    EXPECT_FALSE(FRecordArchive::Equals(S, &Sample, &Default));

    const FJson Written = FRecordArchive::ToJson(S, &Sample);
    FReflTestRecord Loaded;
    FString Error;
    // Going through dump and parse tests the text itself, where float digits or string escapes
    // could be lost, and not just the tree in memory.
    ASSERT_TRUE(FRecordArchive::FromJson(S, &Loaded, FJson::parse(Written.dump()), &Error)) << *Error;
    EXPECT_TRUE(FRecordArchive::Equals(S, &Sample, &Loaded)) << Written.dump();
    EXPECT_EQ(Loaded.Title.GetNamespace(), "Hud");
    EXPECT_EQ(Written["Prices"], (FJson{{"Plastic", 12.5}, {"MixedWaste", 1.0}}));
    // JSON member names must be strings, so a map with integer keys is written as an array of
    // pairs.
    EXPECT_EQ(Written["ById"], FJson::parse(R"([[4, "four"]])"));
    EXPECT_EQ(Loaded.RuntimeOnly, 99);
}

TEST(ReflectionTest, JsonFromOlderOrNewerVersionKeepsDefaultsAndSkipsUnknown)
{
    // Written before "Ratio" existed, and by a build that had a field "Removed".
    const FJson Old = FJson::parse(R"({"A": 3, "Removed": {"x": [1, 2]}, "B": {"C": 9, "Gone": true}})");
    FReflTestRecord Loaded;
    ASSERT_TRUE(FRecordArchive::FromJson(FReflTestRecord::StaticStruct(), &Loaded, Old));
    EXPECT_EQ(Loaded.A, 3);
    EXPECT_EQ(Loaded.B.C, 9);
    // Defaults are kept at depth too: B was present but had no Label, so only C changed.
    EXPECT_EQ(Loaded.B.Label, "inner");
    EXPECT_FLOAT_EQ(Loaded.Ratio, 0.1f);
    EXPECT_EQ(Loaded.Waste, EReflTestWaste::Glass);
}

TEST(ReflectionTest, JsonReadsEnumForms)
{
    const UScriptStruct* S = FReflTestRecord::StaticStruct();
    struct FCase { const char* Json; bool bOk; EReflTestWaste Expected; };
    const FCase Cases[] = {
        {R"({"Waste": "Plastic"})", true, EReflTestWaste::Plastic},
        {R"({"Waste": "EReflTestWaste::Metal"})", true, EReflTestWaste::Metal},
        {R"({"Waste": "glass"})", true, EReflTestWaste::Glass},
        {R"({"Waste": 5})", true, EReflTestWaste::Plastic},
        {R"({"Waste": "Wood"})", false, EReflTestWaste::Glass},
        {R"({"Waste": 3})", false, EReflTestWaste::Glass},
        {R"({"Waste": "EOther::Metal"})", false, EReflTestWaste::Glass},
    };
    for (const FCase& C : Cases)
    {
        FReflTestRecord R;
        EXPECT_EQ(FRecordArchive::FromJson(S, &R, FJson::parse(C.Json)), C.bOk) << C.Json;
        // Checked for refused rows as well, which must leave the default Glass in place. Names
        // match without regard to case, and a qualified name must carry the right enum, so
        // "EOther::Metal" fails.
        EXPECT_EQ(R.Waste, C.Expected) << C.Json;
    }
}

TEST(ReflectionTest, JsonRejectsWrongTypesButReadsTheRest)
{
    const UScriptStruct* S = FReflTestRecord::StaticStruct();
    struct FCase { const char* Json; };
    // 3000000000 is a whole number but exceeds the int32 limit of 2147483647. The last row is
    // valid JSON whose top level is not an object.
    const FCase Bad[] = {{R"({"A": "seven"})"}, {R"({"A": 1.5})"}, {R"({"A": 3000000000})"}, {R"({"Numbers": {"a": 1}})"},
                         {R"({"B": 4})"}, {R"({"ById": [[1]]})"}, {R"([1, 2])"}};
    for (const FCase& C : Bad)
    {
        FReflTestRecord R;
        FString Error;
        EXPECT_FALSE(FRecordArchive::FromJson(S, &R, FJson::parse(C.Json), &Error)) << C.Json;
        EXPECT_FALSE(Error.IsEmpty()) << C.Json;
    }
    FReflTestRecord R;
    // A false result does not mean an untouched record: A fails, yet Ratio after it is still read.
    // Callers that need all or nothing must read into a temporary.
    EXPECT_FALSE(FRecordArchive::FromJson(S, &R, FJson::parse(R"({"A": "x", "Ratio": 2.0})")));
    EXPECT_FLOAT_EQ(R.Ratio, 2.f);
}

TEST(ReflectionTest, DerivedStructPutsParentFieldsFirst)
{
    const UScriptStruct* S = FReflTestChild::StaticStruct();
    EXPECT_TRUE(S->IsChildOf(FReflTestBase::StaticStruct()));
    FReflTestChild Child;
    Child.RowName = "Row_1";
    Child.Price = 9.25;
    const FJson J = FRecordArchive::ToJson(S, &Child);
    // The full text is compared because member order matters: RowName comes from the parent and
    // must precede Price.
    EXPECT_EQ(J.dump(), R"({"RowName":"Row_1","Price":9.25})");
    FReflTestChild Loaded;
    ASSERT_TRUE(FRecordArchive::FromJson(S, &Loaded, J));
    EXPECT_EQ(Loaded.RowName, FName("Row_1"));
    EXPECT_TRUE(FRecordArchive::Equals(S, &Child, &Loaded));
}

TEST(ReflectionTest, TextImportOfNestedStructs)
{
    const UScriptStruct* S = FReflTestRecord::StaticStruct();
    FReflTestRecord R;
    FString Error;
    // The inner parentheses name only C, so Label keeps its default.
    ASSERT_TRUE(FRecordArchive::ImportText(S, &R, "(A=1,B=(C=2))", &Error)) << *Error;
    EXPECT_EQ(R.A, 1);
    EXPECT_EQ(R.B.C, 2);
    EXPECT_EQ(R.B.Label, "inner");

    // Whitespace and line breaks between tokens are ignored. The unknown group has to be skipped
    // up to its matching parenthesis, or Mesh and bOpen after it would be lost.
    ASSERT_TRUE(FRecordArchive::ImportText(S, &R,
        R"( ( Waste=EReflTestWaste::Plastic, Numbers=(4, 5), Flags=(True,False), Prices=((Glass,2.5),(Metal,1)),
              ById=(7="seven",8=eight), Tags=(A,B), Where=(X=1,Y=2,Z=3), Title=NSLOCTEXT("Ns","Key","Hello, you"),
              Unknown=(Deep=(1,2)), Mesh="/Game/Bin.Bin", bOpen=false ) )", &Error)) << *Error;
    EXPECT_EQ(R.Waste, EReflTestWaste::Plastic);
    EXPECT_EQ(R.Numbers, (TArray<int32>{4, 5}));
    EXPECT_EQ(R.Flags.Num(), 2);
    EXPECT_FLOAT_EQ(*R.Prices.Find(EReflTestWaste::Glass), 2.5f);
    // Map values may be bare or quoted, so both eight and "seven" are accepted.
    EXPECT_EQ(*R.ById.Find(8), "eight");
    EXPECT_EQ(R.Tags.Num(), 2);
    EXPECT_EQ(R.Where.Z, 3.0);
    // The comma lies inside quotes and so does not end the argument.
    EXPECT_EQ(R.Title.ToString(), "Hello, you");
    EXPECT_EQ(R.Title.GetKey(), "Key");
    EXPECT_EQ(R.Mesh.GetAssetName(), "Bin");
    EXPECT_FALSE(R.bOpen);
}

TEST(ReflectionTest, TextImportReportsMalformedInput)
{
    const UScriptStruct* S = FReflTestRecord::StaticStruct();
    const char* Bad[] = {"(A=abc)", "(A=1,B=(C=x))", "(A=1", "A=1", "(A=1) trailing", "(B=(C=2)", "(Waste=Wood)",
                         "(Numbers=(1,two))", "(A)", "(bOpen=maybe)", "(B=(Label=\"open)", "(A=99999999999)"};
    // The rows include a missing outer parenthesis, text after the end, a name without a value, an
    // unclosed quote, and 99999999999, which does not fit int32.
    for (const char* Text : Bad)
    {
        FReflTestRecord R;
        FString Error;
        EXPECT_FALSE(FRecordArchive::ImportText(S, &R, Text, &Error)) << Text;
        EXPECT_FALSE(Error.IsEmpty()) << Text;
    }
}

TEST(ReflectionTest, TextExportRoundTripsAndSingleValuesImport)
{
    const UScriptStruct* S = FReflTestRecord::StaticStruct();
    const FReflTestRecord Sample = MakeSample();
    const FString Text = FRecordArchive::ExportText(S, &Sample);
    // The prefix fixes the order of fields and the plain spellings: short floats, False with a
    // capital, and enumerators without the enum name.
    EXPECT_TRUE(Text.StartsWith("(A=-12,Ratio=0.75,bOpen=False,Waste=Metal,B=(C=42,Label="));
    FReflTestRecord Loaded;
    FString Error;
    ASSERT_TRUE(FRecordArchive::ImportText(S, &Loaded, Text, &Error)) << *Error << " in " << *Text;
    EXPECT_TRUE(FRecordArchive::Equals(S, &Sample, &Loaded)) << *Text;

    // Single config values: a bare string takes the whole text.
    FString Str;
    // KpPropType picks the property type from the pointer's type. Outside a struct or list, commas
    // and parentheses are ordinary characters of a string.
    EXPECT_TRUE(FRecordArchive::ImportValueText(KpPropType(&Str), &Str, "Hello, world (again)"));
    EXPECT_EQ(Str, "Hello, world (again)");
    int32 N = 0;
    EXPECT_TRUE(FRecordArchive::ImportValueText(KpPropType(&N), &N, " 42 "));
    EXPECT_EQ(N, 42);
    // Spaces around a number are accepted, but other text after it is refused.
    EXPECT_FALSE(FRecordArchive::ImportValueText(KpPropType(&N), &N, "42 apples"));
    uint8 Small = 0;
    // A uint8 holds 0 to 255, so both 256 and -1 must be refused rather than wrapped.
    EXPECT_FALSE(FRecordArchive::ImportValueText(KpPropType(&Small), &Small, "256"));
    EXPECT_FALSE(FRecordArchive::ImportValueText(KpPropType(&Small), &Small, "-1"));
    TArray<FString> Words;
    // Inside a list the comma separates again, and quotes keep the space within the first word.
    EXPECT_TRUE(FRecordArchive::ImportValueText(KpPropType(&Words), &Words, "(\"a b\",c)"));
    EXPECT_EQ(Words, (TArray<FString>{"a b", "c"}));
}

TEST(ReflectionTest, DumpShowsEveryListedField)
{
    FReflTestRecord R;
    const FString Dump = FRecordArchive::Dump(FReflTestRecord::StaticStruct(), &R);
    EXPECT_TRUE(Dump.StartsWith("A = 7\n"));
    // Unlike the JSON, the dump also shows listed fields that are never saved.
    EXPECT_TRUE(Dump.Contains("Cached = None\n"));
    EXPECT_FALSE(Dump.Contains("RuntimeOnly"));
}

TEST(ReflectionTest, EnumNamesValuesAndDisplayNames)
{
    const UEnum* E = StaticEnum<EReflTestWaste>();
    ASSERT_EQ(E->NumEnums(), 4); // no hidden max
    EXPECT_EQ(E->GetName(), "EReflTestWaste");
    EXPECT_EQ(E, UEnum::Find("EReflTestWaste"));
    // Index and value are different things: index 2 is the third enumerator, Plastic, whose value
    // is 5.
    EXPECT_EQ(E->GetValueByIndex(2), 5);
    EXPECT_EQ(E->GetValueByIndex(3), 6);
    EXPECT_EQ(E->GetNameStringByValue(5), "Plastic");
    EXPECT_EQ(E->GetNameStringByValue(2), "");
    EXPECT_EQ(E->GetNameByValue(1).ToString(), "EReflTestWaste::Glass");
    EXPECT_EQ(UEnum::GetValueAsString(EReflTestWaste::Glass), "EReflTestWaste::Glass");
    EXPECT_EQ(E->GetValueByNameString("Metal"), 6);
    EXPECT_EQ(E->GetValueByNameString("EReflTestWaste::Metal"), 6);
    EXPECT_EQ(E->GetValueByNameString("Wood"), INDEX_NONE);
    EXPECT_EQ(E->GetDisplayNameTextByValue(0).ToString(), "Mixed Waste");
    EXPECT_EQ(UEnum::GetDisplayValueAsText(EReflTestWaste::Metal).ToString(), "Scrap Metal");
    // This is one past the largest value, Metal = 6, although the enum has no such enumerator.
    EXPECT_EQ(E->GetMaxEnumValue(), 7);

    TArray<FString> Names;
    for (int32 I = 0; I < E->NumEnums(); ++I) Names.Add(E->GetNameStringByIndex(I));
    EXPECT_EQ(Names, (TArray<FString>{"MixedWaste", "Glass", "Plastic", "Metal"}));

    const UEnum* S = StaticEnum<EReflTestSigned>();
    // The sign must survive: the int16 value -2 read as unsigned would give 65534.
    EXPECT_EQ(S->GetValueByNameString("Minus"), -2);
    // The initializer 1 << 4 is stored as its result, 16.
    EXPECT_EQ(S->GetValueByNameString("Flag"), 16);
    EXPECT_EQ(S->GetDisplayNameTextByValue(0).ToString(), "Zero"); // no display names: the name itself
    EReflTestSigned V = EReflTestSigned::Zero;
    EXPECT_TRUE(FRecordArchive::ImportValueText(KpPropType(&V), &V, "Minus"));
    EXPECT_EQ(V, EReflTestSigned::Minus);
    EXPECT_EQ(FRecordArchive::ValueToJson(KpPropType(&V), &V), "Minus");
}
