// Data assets: class defaults, and assets read by content path from ".asset.json" files.
#include "Engine/Core/FileHelper.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/DataAsset.h"
#include "Engine/Framework/DataTable.h"
#include "Engine/Object/ContentLoaders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

// Its non-zero defaults are what make the first test meaningful: the file there names LimitKmh, so
// Tag and Keywords must still show the values set here.
class UDataAssetTestSettings : public UDataAsset
{
    KP_CLASS(UDataAssetTestSettings, UDataAsset)
public:
    float LimitKmh = 45.f;
    FName Tag = FName(TEXT("Default"));
    TArray<FString> Keywords = {TEXT("/Game/A/")};
};

// The name registered for a field is the key a file uses under "Properties", so renaming a field
// here also means changing the JSON in the tests.
KP_BEGIN_CLASS(UDataAssetTestSettings)
KP_PROPERTY(LimitKmh, Editable)
KP_PROPERTY(Tag, Editable)
KP_PROPERTY(Keywords, Editable)
KP_END_CLASS()

class UOtherDataAssetTest : public UPrimaryDataAsset
{
    KP_CLASS(UOtherDataAssetTest, UPrimaryDataAsset)
};
// A valid data asset with no properties of its own. It stands for an asset that loads well but is
// the wrong class for a caller asking for UDataAssetTestSettings.
KP_IMPLEMENT_CLASS(UOtherDataAssetTest)

namespace
{
class DataAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process share the path, so TearDown has to delete it.
        Dir = std::filesystem::temp_directory_path() / ("kp-dataasset-" + std::to_string(getpid()));
        std::filesystem::create_directories(Dir / "Data");
        // With the override set, "/Game/Data/DA_Test" is read from Data/DA_Test.asset.json under
        // Dir.
        FContentManager::SetContentDirOverride(FString(Dir.string().c_str()));
        FContentManager::EnsureRegistered();
    }
    void TearDown() override
    {
        // The override is set through a static call and would outlive the fixture, so it is
        // replaced before the directory it points to is deleted.
        FContentManager::SetContentDirOverride(FString());
        std::filesystem::remove_all(Dir);
    }
    void Write(const char* Name, const char* Json)
    {
        // A failed ASSERT returns from this helper alone; the calling test is marked failed but
        // runs on.
        ASSERT_TRUE(FFileHelper::SaveStringToFile(FString(Json), *FString((Dir / "Data" / Name).string().c_str())));
    }
    std::filesystem::path Dir;
};

TEST_F(DataAssetTest, FileOverridesNamedFieldsAndKeepsTheOthersAtClassDefaults)
{
    // The class path leaves out the U prefix. "Unknown" matches no property and must be passed
    // over without failing the load.
    Write("DA_Test.asset.json", R"({ "Class": "/Script/Kelpmoor.DataAssetTestSettings",
                                     "Properties": { "LimitKmh": 60, "Unknown": 3 } })");
    UDataAssetTestSettings* Asset =
        LoadObject<UDataAssetTestSettings>(nullptr, TEXT("/Game/Data/DA_Test.DA_Test"), nullptr, LOAD_Quiet);
    ASSERT_NE(Asset, nullptr);
    EXPECT_FLOAT_EQ(Asset->LimitKmh, 60.f);
    EXPECT_EQ(Asset->Tag, FName(TEXT("Default")));
    EXPECT_EQ(Asset->Keywords.Num(), 1);
    EXPECT_EQ(Asset->GetName(), FString(TEXT("DA_Test")));
    // Every spelling of the path is the one asset.
    EXPECT_EQ(UDataAsset::LoadAsset(UDataAsset::StaticClass(), TEXT("/Game/Data/DA_Test")), Asset);
    // The class defaults are untouched.
    EXPECT_FLOAT_EQ(UDataAssetTestSettings::StaticClass()->GetDefaultObject<UDataAssetTestSettings>()->LimitKmh, 45.f);
}

TEST_F(DataAssetTest, AssetsThatCannotBeWhatTheCallerWantsLoadAsNothing)
{
    Write("DA_Other.asset.json", R"({ "Class": "OtherDataAssetTest" })");
    // A content file may only make data assets, never an object of any other class.
    Write("DA_Table.asset.json", R"({ "Class": "/Script/Kelpmoor.DataTable" })");
    Write("DA_NoClass.asset.json", R"({ "Properties": {} })");
    Write("DA_Broken.asset.json", R"({ "Class": )");

    // A null class accepts any data asset. This load proves the file itself is good, so the null
    // on the next line can come only from the class mismatch.
    EXPECT_NE(UDataAsset::LoadAsset(nullptr, TEXT("/Game/Data/DA_Other")), nullptr);
    EXPECT_EQ(UDataAsset::LoadAsset(UDataAssetTestSettings::StaticClass(), TEXT("/Game/Data/DA_Other")), nullptr);
    // In order: a class that is no data asset, no class at all, JSON cut off in the middle, no
    // such file, and a path with a parent step in it.
    for (const TCHAR* Path : {TEXT("/Game/Data/DA_Table"), TEXT("/Game/Data/DA_NoClass"), TEXT("/Game/Data/DA_Broken"),
                              TEXT("/Game/Data/DA_Missing"), TEXT("/Game/../Data/DA_Other")})
    {
        EXPECT_EQ(UDataAsset::LoadAsset(nullptr, Path), nullptr) << *FString(Path);
    }
}
} // namespace
