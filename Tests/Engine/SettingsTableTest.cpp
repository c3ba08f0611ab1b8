// Settings tables: rows of a settings class read from Content/Data/<Table>.table.json, each bad row left
// out with a warning naming the file, the row and the field.
#include "Engine/Framework/SettingsTable.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Render/StaticMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

// Writes small JSON tables to a temporary content directory, reads them back through
// FSettingsTable and checks both the rows returned and the warnings logged. Two structs declared
// here give the row shape, one nested in the other's array, so errors below the top level can be
// tried as well. The fixture points the content manager at its own directory and gathers the table
// warnings through a log sink. Parsed tables are cached, so a test that rewrites its file has to
// reset the content caches before reading again.
struct FSettingsTableTestPart
{
    KP_STRUCT(FSettingsTableTestPart)

    FName Slot;
    float Weight = 1.f;
};

struct FSettingsTableTestRow
{
    KP_STRUCT(FSettingsTableTestRow)

    FName Id;
    // Not zero, so a row that omits Price (10) can be told from one whose fields were merely
    // zeroed.
    int32 Price = 10;
    FString Label = TEXT("Unnamed");
    // A soft reference, yet its target is checked on reading: the row naming SM_NotThere is
    // refused.
    TSoftObjectPtr<UStaticMesh> Mesh;
    TArray<FSettingsTableTestPart> Parts;
};

// The JSON keys are matched against the names registered here, so "Prise" or a nested "Wieght"
// counts as an unknown field.
KP_BEGIN_STRUCT(FSettingsTableTestPart)
KP_PROPERTY(Slot, Editable)
KP_PROPERTY(Weight, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FSettingsTableTestRow)
KP_PROPERTY(Id, Editable)
KP_PROPERTY(Price, Editable)
KP_PROPERTY(Label, Editable)
KP_PROPERTY(Mesh, Editable)
KP_PROPERTY(Parts, Editable)
KP_END_STRUCT()

namespace {
class SettingsTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's files.
        Dir = std::filesystem::temp_directory_path() / ("kp-settingstable-" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir / "Data");
        FContentManager::SetContentDirOverride(FString(Dir.string().c_str()));
        FContentManager::EnsureRegistered();
        // Only table messages are kept, so unrelated log lines can't upset the exact counts below.
        // The lambda holds this, so the sink must go before the fixture does.
        Sink = FLogSinks::Add([this](const FLogLine& Line) {
            if (Line.Message.StartsWith(TEXT("Settings table")))
                Warnings.Add(Line.Message);
        });
    }
    void TearDown() override
    {
        FLogSinks::Remove(Sink);
        FContentManager::SetContentDirOverride(FString());
        std::filesystem::remove_all(Dir);
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void Write(const char* Json)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Json),
                                                  *FString((Dir / "Data" / "DT_Test.table.json").string().c_str())));
    }
    // Id is the key field that must be filled and unique. Check returns an empty string to accept
    // a row, or the reason to refuse it.
    TArray<FSettingsTableTestRow> Read(const FSettingsTable::TRowCheck<FSettingsTableTestRow>& Check = {})
    {
        return FSettingsTable::Read<FSettingsTableTestRow>(TEXT("DT_Test"), "Id", Check);
    }
    // All the fragments must occur in one line; matches spread over several warnings don't count.
    bool Warned(const TCHAR* A, const TCHAR* B) const
    {
        for (const FString& Line : Warnings)
            if (Line.Contains(TEXT("DT_Test.table.json")) && Line.Contains(A) && Line.Contains(B))
                return true;
        return false;
    }
    std::filesystem::path Dir;
    FLogSinkHandle Sink;
    TArray<FString> Warnings;
};

TEST_F(SettingsTableTest, GoodRowsReadInOrderOverStructDefaults)
{
    Write(R"({ "RowStruct": "SettingsTableTestRow", "Rows": [
        { "Id": "B", "Price": 25, "Mesh": "/Engine/BasicShapes/Cube.Cube", "Parts": [ { "Slot": "Lid" } ] },
        { "Id": "A" } ] })");
    const TArray<FSettingsTableTestRow> Rows = Read();
    ASSERT_EQ(Rows.Num(), 2);
    EXPECT_EQ(Rows[0].Id, FName(TEXT("B")));
    EXPECT_EQ(Rows[0].Price, 25);
    EXPECT_EQ(Rows[0].Label, FString(TEXT("Unnamed")));
    ASSERT_EQ(Rows[0].Parts.Num(), 1);
    EXPECT_FLOAT_EQ(Rows[0].Parts[0].Weight, 1.f);
    EXPECT_EQ(Rows[1].Id, FName(TEXT("A")));
    EXPECT_EQ(Rows[1].Price, 10);
    // The streamed message is evaluated only on failure, when Warnings[0] exists.
    EXPECT_TRUE(Warnings.IsEmpty()) << *Warnings[0];
    EXPECT_TRUE(FSettingsTable::GetProblems(TEXT("DT_Test")).IsEmpty());
}

// Each bad row is left out whole (never half-read), the rows round it still read, and the warning names the
// file, the row and the field.
TEST_F(SettingsTableTest, EachBadRowIsLeftOutAndNamed)
{
    // Ten entries, numbered from 1 in the warnings: the first and last are good, the eight between
    // each fail differently. The second "Good" loses to the earlier one, so Price stays 5, not 99.
    Write(R"({ "RowStruct": "SettingsTableTestRow", "Rows": [
        { "Id": "Good", "Price": 5 },
        { "Id": "Misspelt", "Prise": 7 },
        { "Id": "WrongType", "Price": "cheap", "Label": "kept?" },
        { "Id": "Good", "Price": 99 },
        { "Id": "NoMesh", "Mesh": "/Game/Meshes/SM_NotThere.SM_NotThere" },
        { "Id": "DeepTypo", "Parts": [ { "Slot": "Lid", "Wieght": 2 } ] },
        { "Price": 3 },
        { "Id": "Refused", "Price": -1 },
        "not a row",
        { "Id": "Last" } ] })");
    const TArray<FSettingsTableTestRow> Rows = Read([](const FSettingsTableTestRow& Row) {
        return Row.Price < 0 ? FString(TEXT("Price: below zero")) : FString();
    });
    ASSERT_EQ(Rows.Num(), 2);
    EXPECT_EQ(Rows[0].Price, 5);
    EXPECT_EQ(Rows[1].Id, FName(TEXT("Last")));
    const struct
    {
        const TCHAR* Row;
        const TCHAR* Field;
    } Cases[] = {
        {TEXT("row 2 'Misspelt'"), TEXT("'Prise'")},          {TEXT("row 3 'WrongType'"), TEXT("Price")},
        {TEXT("row 4 'Good'"), TEXT("earlier row")},          {TEXT("row 5 'NoMesh'"), TEXT("SM_NotThere")},
        {TEXT("row 6 'DeepTypo'"), TEXT("Parts[0].Wieght")},  {TEXT("row 7,"), TEXT("'Id': empty")},
        {TEXT("row 8 'Refused'"), TEXT("Price: below zero")}, {TEXT("row 9,"), TEXT("not an object")},
    };
    for (const auto& Case : Cases)
        EXPECT_TRUE(Warned(Case.Row, Case.Field)) << *FString(Case.Row);
    // With each of the eight cases found above, an equal total shows that no row warned twice and
    // no good row warned.
    EXPECT_EQ(Warnings.Num(), int32(std::size(Cases)));
    EXPECT_EQ(FSettingsTable::GetProblems(TEXT("DT_Test")).Num(), int32(std::size(Cases)));
}

// The file is read once: later reads copy the same rows without warning again.
TEST_F(SettingsTableTest, ReadOnceUntilTheContentCachesReset)
{
    Write(R"({ "RowStruct": "SettingsTableTestRow", "Rows": [ { "Id": "A", "Prise": 1 }, { "Id": "B" } ] })");
    EXPECT_EQ(Read().Num(), 1);
    EXPECT_EQ(Read().Num(), 1);
    EXPECT_EQ(Warnings.Num(), 1);
    Write(R"({ "RowStruct": "SettingsTableTestRow", "Rows": [ { "Id": "A" }, { "Id": "B" } ] })");
    // Drops the cached table, so the next read sees the corrected file and returns two rows
    // instead of one.
    FContentManager::ResetCaches();
    EXPECT_EQ(Read().Num(), 2);
}

TEST_F(SettingsTableTest, AFileThatCannotBeReadLeavesNoRowsAndSaysWhy)
{
    const struct
    {
        // Null means no file is written for that case.
        const char* Json;
        const TCHAR* Why;
    } Cases[] = {
        {nullptr, TEXT("no such file")},
        {"{ \"RowStruct\": ", TEXT("DT_Test.table.json")},
        {R"({ "RowStruct": "CardDefinition", "Rows": [] })", TEXT("RowStruct")},
        {R"({ "RowStruct": "SettingsTableTestRow", "Rows": { "A": {} } })", TEXT("list of rows")},
    };
    for (const auto& Case : Cases)
    {
        std::filesystem::remove(Dir / "Data" / "DT_Test.table.json");
        if (Case.Json)
            Write(Case.Json);
        // Without this the previous case's cached result would answer, and no new warning would be
        // logged.
        FContentManager::ResetCaches();
        Warnings.Empty();
        EXPECT_TRUE(Read().IsEmpty()) << *FString(Case.Why);
        // Exactly one warning for the whole file; this also guards the indexing below.
        ASSERT_EQ(Warnings.Num(), 1) << *FString(Case.Why);
        EXPECT_TRUE(Warnings[0].Contains(Case.Why)) << *Warnings[0];
        EXPECT_TRUE(Warnings[0].Contains(TEXT("DT_Test.table.json"))) << *Warnings[0];
    }
}
} // namespace
