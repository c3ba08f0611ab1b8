// Game channel names read from the collision profile section of the config, and collision values held
// in reflected records.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Engine/Object/Archive.h"
#include <nlohmann/json.hpp>
#include "Engine/Physics/CollisionProfile.h"

// The fields cover three shapes of reflected enum: plain enums, one nested in a namespace, and an
// array of enums. The defaults matter to the test at the end, which tells an untouched field by
// its initial value.
struct FCollisionSettingsTestRecord
{
    KP_STRUCT(FCollisionSettingsTestRecord)
    ECollisionChannel Channel = ECC_WorldStatic;
    // A failed import must leave this default in place, so changing it means changing the last
    // expectation too.
    ECollisionResponse Response = ECR_Block;
    ECollisionEnabled::Type Enabled = ECollisionEnabled::QueryAndPhysics;
    TArray<ECollisionChannel> Ignored;
};

KP_BEGIN_STRUCT(FCollisionSettingsTestRecord)
KP_PROPERTY(Channel, Editable)
KP_PROPERTY(Response, Editable)
KP_PROPERTY(Enabled, Editable)
KP_PROPERTY(Ignored, Editable)
KP_END_STRUCT()

namespace {
// Channel names live in the UCollisionProfile singleton and config text in the FConfigCache
// singleton, so both outlast a test. The fixture puts them back on each side of a test to keep the
// tests independent of their order.
struct FChannelConfigTest : ::testing::Test
{
    // Replaces the cached content of both files with one collision profile section. The header is
    // added here, so callers pass just the lines below it.
    void SetEngineAndGameText(const char* EngineText, const char* GameText)
    {
        for (const auto& [File, Text] : {std::pair{GEngineIni, EngineText}, std::pair{GGameIni, GameText}})
        {
            FConfigFile& Config = FConfigCache::Get().FindOrLoad(File);
            // Emptied first, so that lines already loaded from the shipped file do not mix with
            // the test's own and alter the count of names.
            Config.Empty();
            Config.CombineFromText(FString("[/Script/Engine.CollisionProfile]\n") + Text, "test");
        }
    }
    void ResetGameChannelNames()
    {
        // N counts from 1 to match the names, hence the N - 1: N = 18 gives ECC_GameTraceChannel1
        // + 17, which is channel 18. This relies on the game channels having consecutive values.
        for (int32 N = 1; N <= 18; ++N)
            UCollisionProfile::Get()->SetChannelName(ECollisionChannel(ECC_GameTraceChannel1 + N - 1),
                                                     FName(*FString::Printf("GameTraceChannel%d", N)));
    }
    void SetUp() override { ResetGameChannelNames(); }
    // The order matters: the test's text is dropped first so the load reads the shipped files, and
    // the names are reset before the load so that it has the last word.
    void TearDown() override
    {
        FConfigCache::Get().Unload(GEngineIni);
        FConfigCache::Get().Unload(GGameIni);
        ResetGameChannelNames();
        UCollisionProfile::Get()->LoadChannelNamesFromConfig();
    }
    static FString NameOf(ECollisionChannel Channel) { return UCollisionProfile::Get()->GetChannelName(Channel).ToString(); }
};
} // namespace

TEST_F(FChannelConfigTest, ShippedGameConfigNamesTheFirstGameChannelVehicle)
{
    // SetUp has already put back the plain name, so "Vehicle" can come only from the load that
    // follows.
    FConfigCache::Get().Unload(GGameIni);
    EXPECT_GE(UCollisionProfile::Get()->LoadChannelNamesFromConfig(), 1);
    EXPECT_EQ(NameOf(ECC_GameTraceChannel1).Std(), "Vehicle");
    EXPECT_EQ(NameOf(ECC_Visibility).Std(), "Visibility");
}

TEST_F(FChannelConfigTest, LinesNameGameChannelsAndSkipTheRest)
{
    SetEngineAndGameText(
        // The engine file names channel 3; the game file renames it.
        "+DefaultChannelResponses=(Channel=ECC_GameTraceChannel3,Name=\"EngineName\",DefaultResponse=ECR_Block)\n",
        "+DefaultChannelResponses=(Channel=ECC_GameTraceChannel1,Name=\"Bin, Wheelie\",DefaultResponse=ECR_Overlap)\n"
        "+DefaultChannelResponses=( Channel = ECC_GameTraceChannel2 , Name = Litter )\n"
        "+DefaultChannelResponses=(Channel=ECC_GameTraceChannel3,Name=\"GameName\")\n"
        "+DefaultChannelResponses=(Channel=ECC_Visibility,Name=\"NotAllowed\")\n"
        "+DefaultChannelResponses=(Channel=ECC_GameTraceChannel19,Name=\"TooFar\")\n"
        "+DefaultChannelResponses=(Channel=ECC_GameTraceChannel0,Name=\"TooLow\")\n"
        "+DefaultChannelResponses=(Channel=ECC_GameTraceChannel4x,Name=\"Junk\")\n"
        "+DefaultChannelResponses=(Channel=ECC_GameTraceChannel5,Name=\"\")\n"
        "+DefaultChannelResponses=(Channel=ECC_GameTraceChannel6)\n");

    // The count is of accepted lines, not of distinct channels: one from the engine file plus
    // three from the game file make 4, with channel 3 counted twice. The other six game lines add
    // nothing.
    EXPECT_EQ(UCollisionProfile::Get()->LoadChannelNamesFromConfig(), 4);
    EXPECT_EQ(NameOf(ECC_GameTraceChannel1).Std(), "Bin, Wheelie");
    EXPECT_EQ(NameOf(ECC_GameTraceChannel2).Std(), "Litter");
    EXPECT_EQ(NameOf(ECC_GameTraceChannel3).Std(), "GameName");
    EXPECT_EQ(NameOf(ECC_Visibility).Std(), "Visibility");
    // The suffix "4x" must be refused whole rather than read as 4.
    EXPECT_EQ(NameOf(ECC_GameTraceChannel4).Std(), "GameTraceChannel4");
    EXPECT_EQ(NameOf(ECC_GameTraceChannel5).Std(), "GameTraceChannel5");
    EXPECT_EQ(NameOf(ECC_GameTraceChannel6).Std(), "GameTraceChannel6");
    // Lookup by name has to follow the rename as well.
    EXPECT_EQ(UCollisionProfile::Get()->FindChannel(FName("Litter")), ECC_GameTraceChannel2);
}

TEST(CollisionEnumReflection, ValuesReadAndWriteByNameKeepingTheirNumbers)
{
    const UEnum* Channels = StaticEnum<ECollisionChannel>();
    // A channel added below ECC_MAX but left out of the reflected list would make these differ.
    EXPECT_EQ(Channels->NumEnums(), int32(ECC_MAX));
    EXPECT_EQ(Channels->GetValueByNameString(TEXT("ECC_GameTraceChannel1")), int64(ECC_GameTraceChannel1));
    EXPECT_EQ(Channels->GetValueByNameString(TEXT("ECC_GameTraceChannel18")), int64(ECC_GameTraceChannel18));
    EXPECT_EQ(Channels->GetNameStringByValue(ECC_EngineTraceChannel6).Std(), "ECC_EngineTraceChannel6");
    EXPECT_EQ(StaticEnum<ECollisionResponse>()->GetValueByNameString(TEXT("ECR_Overlap")), int64(ECR_Overlap));
    EXPECT_EQ(StaticEnum<ECollisionEnabled::Type>()->GetNameStringByValue(ECollisionEnabled::PhysicsOnly).Std(), "PhysicsOnly");

    FCollisionSettingsTestRecord Record;
    // Each value here differs from the record's default, so a field the import skipped would show
    // up below.
    ASSERT_TRUE(FRecordArchive::ImportText(FCollisionSettingsTestRecord::StaticStruct(), &Record,
                                           TEXT("(Channel=ECC_GameTraceChannel2,Response=ECR_Overlap,Enabled=QueryOnly,"
                                                "Ignored=(ECC_Pawn,ECC_Camera))")));
    EXPECT_EQ(Record.Channel, ECC_GameTraceChannel2);
    EXPECT_EQ(Record.Response, ECR_Overlap);
    EXPECT_EQ(Record.Enabled, ECollisionEnabled::QueryOnly);
    ASSERT_EQ(Record.Ignored.Num(), 2);
    EXPECT_EQ(Record.Ignored[1], ECC_Camera);

    // Starts from defaults that differ from Record, so equality shows the values really went
    // through the JSON.
    FCollisionSettingsTestRecord Back;
    ASSERT_TRUE(FRecordArchive::FromJson(FCollisionSettingsTestRecord::StaticStruct(), &Back,
                                         FRecordArchive::ToJson(FCollisionSettingsTestRecord::StaticStruct(), &Record)));
    EXPECT_TRUE(FRecordArchive::Equals(FCollisionSettingsTestRecord::StaticStruct(), &Record, &Back));

    // A name that is not an enumerator leaves the field as it was.
    FCollisionSettingsTestRecord Bad;
    EXPECT_FALSE(FRecordArchive::ImportText(FCollisionSettingsTestRecord::StaticStruct(), &Bad, TEXT("(Response=ECR_Sometimes)")));
    EXPECT_EQ(Bad.Response, ECR_Block);
}
