/*
 * Checks how waste types and bins look: colours, icons, random item meshes, bin meshes and the
 * golden bin's sparkles. The first tests call the lookup functions directly and need no level.
 * Those on BinLooksTest open one, spawn bins, and read back the mesh and material that ended up on
 * them. The two halves meet in the colour function, whose result is also the tint expected on a
 * bin without a mesh of its own.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/Texture2D.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/BinMeshSettings.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
TEST(WasteLooks, ColoursComeFromTheTableAndOtherValuesFromTheirHue)
{
    EXPECT_EQ(GetColorForWasteType(EWasteType::Glass), FLinearColor(0.2f, 0.7f, 0.8f, 1.f));
    EXPECT_EQ(GetColorForWasteType(EWasteType::Textiles), FLinearColor(0.9f, 0.25f, 0.62f, 1.f));
    // The hue is a byte scaled to degrees, 172 × 360 / 256 = 241.875, with saturation 170 / 255
    // and value 230 / 255. Dividing by 256 keeps the largest byte below 360, so it does not fall
    // on the same hue as 0.
    const FLinearColor Expected =
        FLinearColor(172.f * 360.f / 256.f, 170.f / 255.f, 230.f / 255.f, 1.f).HSVToLinearRGB();
    const FLinearColor Twenty = GetColorForWasteType(EWasteType(20));
    EXPECT_NEAR(Twenty.R, Expected.R, 1e-6f);
    EXPECT_NEAR(Twenty.G, Expected.G, 1e-6f);
    EXPECT_NEAR(Twenty.B, Expected.B, 1e-6f);
    // In HSV form the R channel holds the hue in degrees, so this checks the angle itself after a
    // round trip, hence the wider tolerance.
    EXPECT_NEAR(Twenty.LinearRGBToHSV().R, 241.875f, 0.01f);
}

TEST(WasteLooks, IconsLoadByNameAndStayCached)
{
    UTexture2D* Large = GetContainerIconForWasteType(EWasteType::Glass, true);
    ASSERT_NE(Large, nullptr);
    EXPECT_EQ(Large->GetName(), FString(TEXT("T_ContainerIcon_Glass_Large")));
    // Comparing pointers shows that the second request returns the same texture object. The small
    // icon must be a different one, so the size has to count in the lookup too.
    EXPECT_EQ(GetContainerIconForWasteType(EWasteType::Glass, true), Large);
    EXPECT_NE(GetContainerIconForWasteType(EWasteType::Glass, false), Large);
    EXPECT_NE(GetIconForWasteType(EWasteType::Metal), nullptr);
    // A name that matches no asset gives null, so callers have to be ready for a missing icon.
    EXPECT_EQ(LoadWasteIcon(EWasteType::Metal, TEXT("T_NoSuchIcon_"), FString()), nullptr);
}

TEST(WasteLooks, RandomItemMeshesKeepTheirBagAndChunkShares)
{
    const FWasteTypeItemMeshes* Mixed = UWasteItemMeshSettings::FindMeshesForType(EWasteType::MixedWaste);
    ASSERT_NE(Mixed, nullptr);
    EXPECT_EQ(Mixed->Bags.Num(), 4);
    EXPECT_EQ(Mixed->Items.Num(), 12);
    EXPECT_EQ(UWasteItemMeshSettings::FindMeshesForType(EWasteType::Recycling)->Items.Num(), 32);
    EXPECT_EQ(UWasteItemMeshSettings::FindMeshesForType(EWasteType::Textiles)->Items[0].ToSoftObjectPath().ToString(),
              FString(TEXT("/Game/Meshes/ClothingBank/SM_Textile_ClothesBag.SM_Textile_ClothesBag")));

    // With 4000 draws the standard deviation of a 0.75 share is about 0.007, so the 0.03 tolerance
    // leaves over four of them and a chance failure is very rare.
    constexpr int32 Draws = 4000;
    int32 Bags = 0;
    for (int32 Index = 0; Index < Draws; ++Index)
    {
        bool bBag = false;
        UWasteItemMeshSettings::PickRandomMesh(EWasteType::MixedWaste, bBag);
        Bags += bBag ? 1 : 0;
    }
    EXPECT_NEAR(double(Bags) / Draws, 0.75, 0.03);

    int32 Chunks = 0;
    TSet<FString> Seen;
    for (int32 Index = 0; Index < Draws; ++Index)
    {
        // Starts as true so that the check below fails if PickRandomMesh leaves the flag unwritten
        // for a type that gives no bags.
        bool bBag = true;
        UStaticMesh* Mesh = UWasteItemMeshSettings::PickRandomMesh(EWasteType::RadioactiveWaste, bBag);
        EXPECT_FALSE(bBag);
        // A null mesh is a valid result: it stands for a plain chunk, drawn about 3 times in 10.
        // The other draws, some 2800, are ample to meet all three meshes.
        if (Mesh)
            Seen.Add(Mesh->GetName());
        else
            ++Chunks;
    }
    EXPECT_NEAR(double(Chunks) / Draws, 0.3, 0.03);
    EXPECT_EQ(Seen.Num(), 3);
}

// Bins and vans need a world to be spawned in, so each test on this fixture gets a newly opened
// level.
class BinLooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
    }
    FPlayTest Play;
};

TEST_F(BinLooksTest, TheBinTypeTableGivesCollectTimesAndCapacitiesAndTheWasteTypesBinMeshOrThePlaceholder)
{
    FBinTypeRow Row;
    ASSERT_TRUE(UBinMeshSettings::FindBinTypeRow(EBinMeshType::ClothingBank, Row));
    EXPECT_FLOAT_EQ(Row.CollectSeconds, 3.5f);
    ASSERT_TRUE(UBinMeshSettings::FindBinTypeRow(EBinMeshType::Medium, Row));
    EXPECT_FLOAT_EQ(Row.MaxCapacityKg, 110.f);

    // A medium bin takes its waste type's household bin, which wears the type's own material.
    AWasteBin* Bin = Play.Spawn<AWasteBin>(FVector(3000.0, 0.0, 0.0));
    Bin->Mesh->SetSimulatePhysics(false);
    // Both fields are written after the spawn, so the table's mesh reaches the bin only through
    // the explicit ApplyBinTypeMesh call.
    Bin->bUseBinTypeMesh = true;
    Bin->BinMeshType = EBinMeshType::Medium;
    EXPECT_TRUE(Bin->ApplyBinTypeMesh());
    EXPECT_EQ(Bin->Mesh->GetStaticMesh()->GetName(), TEXT("SM_WheelieBin_MixedWaste"));
    ASSERT_NE(Bin->Mesh->GetMaterial(0), nullptr);
    // The same material object is expected here, not a tinted instance as on the floor bin below.
    EXPECT_EQ(Bin->Mesh->GetMaterial(0), UBinMeshSettings::FindMaterialForWasteType(EWasteType::MixedWaste));
    EXPECT_FLOAT_EQ(Bin->GetCollectSeconds(), 2.f);
    EBinMeshType Size;
    Bin->GetBinMeshType(Size);
    EXPECT_EQ(Size, EBinMeshType::Medium);

    // A floor bin has no mesh of its own in the table: it keeps its placeholder, tinted the waste type's colour.
    AWasteBin* Floor = Play.Spawn<AWasteBin>(FVector(3000.0, 400.0, 0.0));
    Floor->Mesh->SetSimulatePhysics(false);
    Floor->bUseBinTypeMesh = true;
    Floor->BinMeshType = EBinMeshType::Floor;
    // False means that no mesh came from the table, not that nothing was done: the tint checked
    // below is still in place.
    EXPECT_FALSE(Floor->ApplyBinTypeMesh());
    EXPECT_EQ(Floor->Mesh->GetStaticMesh()->GetName(), TEXT("SM_Bin_Wheelie"));
    // The cast succeeds only for a dynamic instance, which lets this bin carry its own colour.
    UMaterialInstanceDynamic* Tint = Cast<UMaterialInstanceDynamic>(Floor->Mesh->GetMaterial(0));
    ASSERT_NE(Tint, nullptr);
    FLinearColor Colour;
    ASSERT_TRUE(Tint->GetVectorParameterValue(FName(TEXT("Color")), Colour));
    EXPECT_EQ(Colour, GetColorForWasteType(EWasteType::MixedWaste));
}

TEST_F(BinLooksTest, AGoldenBinShowsItsPlaceholderGoldAndSparklesOnlyUntilCollected)
{
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 0.0, 0.0));
    Van->VanMesh->SetSimulatePhysics(false);
    // The player drives a van 2000 cm from the bin, with physics off so that this distance holds
    // while time is stepped.
    Play.PlayerController()->Possess(Van);
    AGoldenCommercialWheelieBin* Golden = Play.Spawn<AGoldenCommercialWheelieBin>(FVector(2000.0, 0.0, 0.0));
    Golden->Mesh->SetSimulatePhysics(false);
    // The gold is there straight after the spawn, with no call to ApplyBinTypeMesh.
    UMaterialInstanceDynamic* Tint = Cast<UMaterialInstanceDynamic>(Golden->Mesh->GetMaterial(0));
    ASSERT_NE(Tint, nullptr);
    FLinearColor Colour;
    Tint->GetVectorParameterValue(FName(TEXT("Color")), Colour);
    EXPECT_EQ(Colour, FLinearColor(1.0f, 0.72f, 0.12f, 1.0f));

    // Sparkles appear over time, so the world must run before the component and its live particles
    // can be checked.
    Play.StepSeconds(0.55);
    ASSERT_NE(Golden->GetSparkleParticles(), nullptr);
    const int32 Live = Golden->GetSparkleParticles()->GetLiveCount();
    EXPECT_GT(Live, 0);
    // Read before Collect as the reference: if the sparkle clock kept running, it would be about 1
    // second ahead after the next step.
    const float Time = Golden->GetSparkleTime();
    Golden->Collect();
    Play.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Golden->GetSparkleTime(), Time);
    // The second stepped after collecting also gives particles already in the air time to go, so
    // the count must reach 0 and not merely stop growing.
    EXPECT_EQ(Golden->GetSparkleParticles()->GetLiveCount(), 0);
    EXPECT_FALSE(Golden->CanBeCollected());
}
} // namespace
