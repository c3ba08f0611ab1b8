// The town's waste as the player meets it in L_World: every bin there to empty a waste bin, bins filling
// through the day and spilling onto the road, the day's round at the kerb, flies over full bins, a round of five bins with the van's F key, and a
// road sweeper clearing a litter patch.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/BinCollectFeedbackComponent.h"
#include "Kelpmoor/Collection/BinNeglectFXSubsystem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/GoldenCommercialWheelieBin.h"
#include "Kelpmoor/Collection/LitterPatch.h"
#include "Kelpmoor/Collection/WasteAreaSettings.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/HUD/CollectPopupHUDWidget.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

namespace {
class WasteTownPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(2);
        Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
        ASSERT_NE(Van, nullptr);
        Areas = UWasteAreaSubsystem::Get(Play.World());
        ASSERT_NE(Areas, nullptr);
    }

    AWasteBin* Named(const TCHAR* Name)
    {
        for (TActorIterator<AWasteBin> It(Play.World()); It; ++It)
            if (It->GetName() == Name)
                return *It;
        return nullptr;
    }

    float TotalFill() const
    {
        float Kg = 0.f;
        for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
            if (const AWasteBin* Bin = Entry.Get())
                Kg += Bin->GetLocationTotalFillKg();
        return Kg;
    }

    void MoveVan(const FVector& Where, double Yaw = 0.0)
    {
        Van->SetActorLocationAndRotation(FVector(Where.X, Where.Y, Van->GetActorLocation().Z), FRotator(0.0, Yaw, 0.0), false,
                                         nullptr, ETeleportType::ResetPhysics);
    }

    FPlayTest Play;
    FScriptedInput Input;
    ASorvoVanPawn* Van = nullptr;
    UWasteAreaSubsystem* Areas = nullptr;
};

// A bin of the simple collectible kinds would be taken away whole when emptied: every bin the town sets out
// for the player (a golden bin is a find, not a bin to empty) is a waste bin, which stays, and each stands
// on the ground at its rest height, so that it neither drops in nor sinks, and clear of any kerb edge, so that
// it is still upright once the town has settled (a bin astride a kerb tips over at the start, and again
// each time it is set back on its spot).
TEST_F(WasteTownPlayTest, EveryBinTheTownSetsOutIsAWasteBinStandingAtRest)
{
    int32 Loose = 0;
    TArray<AWasteBin*> Standing;
    for (TActorIterator<ACollectibleItem> It(Play.World()); It; ++It)
    {
        if (!It->bIsBin || It->IsA(AGoldenCommercialWheelieBin::StaticClass()))
            continue;
        const AWasteBin* Bin = Cast<AWasteBin>(*It);
        ASSERT_NE(Bin, nullptr) << *It->GetName() << " is taken away when emptied";
        EXPECT_NEAR(Bin->GetPlacedLocation().Z, Bin->GroundRestOffset, 0.5) << *Bin->GetName();
        if (Bin->PropertyKind != EBinPropertyKind::None)
            continue;
        // The yard's, the street corners' and the shops' bins: their own locations, out every day.
        ++Loose;
        EXPECT_TRUE(Areas->Locations.ContainsByPredicate([Bin](const TWeakObjectPtr<AWasteBin>& E) { return E.Get() == Bin; }))
            << *Bin->GetName();
        EXPECT_FALSE(Bin->bPutAway) << *Bin->GetName();
        Standing.Add(const_cast<AWasteBin*>(Bin));
    }
    EXPECT_EQ(Loose, 13) << "the yard's three, six street bins and four commercial bins";
    Play.StepSeconds(5.0);
    for (const AWasteBin* Bin : Standing)
        EXPECT_GT(Bin->GetActorUpVector().Z, 0.98) << *Bin->GetName() << " has tipped over at " << *Bin->GetActorLocation().ToString();
}

TEST_F(WasteTownPlayTest, BinsFillAsTheDayPassesAndFullOnesSpillLitterOntoTheRoad)
{
    Play.StepSeconds(1.5);
    const float Before = TotalFill();
    UWasteAreaSubsystem::ConsoleAdvance({TEXT("6")}, Play.World());
    Play.StepSeconds(2.0);
    EXPECT_GT(TotalFill(), Before + 50.f);

    UWasteAreaSubsystem::ConsoleFill({}, Play.World());
    UWasteAreaSubsystem::ConsoleRefill({}, Play.World());
    int32 Pieces = 0;
    int32 OnRoad = 0;
    FCollisionObjectQueryParams Statics(ECC_WorldStatic);
    for (TActorIterator<AWasteLitter> It(Play.World()); It; ++It)
    {
        if (!It->bSpilledFromLocation)
            continue;
        ++Pieces;
        const FVector Where = It->GetActorLocation();
        FHitResult Hit;
        FCollisionQueryParams Params(FName(TEXT("LitterOnRoad")), false, *It);
        if (Play.World()->LineTraceSingleByObjectType(Hit, Where + FVector(0.0, 0.0, 100.0), Where - FVector(0.0, 0.0, 200.0),
                                                      Statics, Params) &&
            AWasteBin::IsRoadSurfaceHit(Hit, *GetDefault<UWasteAreaSettings>()))
            ++OnRoad;
        EXPECT_TRUE(It->OwnerLocation.IsValid());
    }
    // They land on the road; some roll off its edge.
    EXPECT_GT(Pieces, 0);
    EXPECT_GE(OnRoad * 2, Pieces);
    // The litter now counts towards its location's dirt.
    Play.StepSeconds(1.5);
    const FAreaWasteStatus Status = Areas->GetAreaWasteStatus(Van->GetActorLocation(), 1000000.f);
    EXPECT_EQ(Status.NumLitter, Pieces);
}

TEST_F(WasteTownPlayTest, OnMondayTheMixedBinsStandAtTheKerbAndTheOthersArePutAway)
{
    // Day 1 is a Monday: mixed and food waste go out.
    int32 Out = 0, Pulled = 0, Away = 0, HiddenAway = 0;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
    {
        const AWasteBin* Bin = Entry.Get();
        if (!Bin || Bin->PropertyKind != EBinPropertyKind::House)
            continue;
        const bool bScheduled = Bin->WasteType == EWasteType::MixedWaste || Bin->WasteType == EWasteType::FoodWaste;
        if (bScheduled)
        {
            EXPECT_FALSE(Bin->bPutAway) << *Bin->GetName();
            ++Out;
            Pulled += FVector::Dist2D(Bin->GetHomeLocation(), Bin->GetPlacedLocation()) > 50.0 ? 1 : 0;
        }
        else if (Bin->WasteType != EWasteType::Textiles)
        {
            EXPECT_TRUE(Bin->bPutAway) << *Bin->GetName();
            ++Away;
            HiddenAway += Bin->IsHidden() ? 1 : 0;
        }
    }
    EXPECT_GT(Out, 0);
    EXPECT_GT(Pulled, 0);
    EXPECT_GT(Away, 0);
    EXPECT_EQ(HiddenAway, Away);
}

TEST_F(WasteTownPlayTest, FliesAndAHazeRiseOverABinLeftFull)
{
    AWasteBin* Bin = Named(TEXT("Bin_LT_013"));
    ASSERT_NE(Bin, nullptr);
    UWasteAreaSubsystem::ConsoleFill({}, Play.World());
    MoveVan(Bin->GetActorLocation() + FVector(600.0, 0.0, 0.0));
    Play.StepSeconds(2.5);
    UBinNeglectFXSubsystem* Neglect = UBinNeglectFXSubsystem::Get(Play.World());
    ASSERT_NE(Neglect, nullptr);
    ASSERT_GT(Neglect->Swarms.Num(), 0);
    EXPECT_NEAR(Neglect->Swarms[0].Level, 0.75f, 1e-4f);
    ASSERT_NE(Neglect->FlyParticles.Get(), nullptr);
    EXPECT_GT(Neglect->FlyParticles->GetLiveCount(), 0);
    EXPECT_GT(Neglect->HazeParticles->GetLiveCount(), 0);
    ASSERT_GT(Neglect->BuzzAudio.Num(), 0);
    EXPECT_TRUE(Neglect->BuzzAudio[0]->IsPlaying());
}

TEST_F(WasteTownPlayTest, FiveBinsInARowWithTheFKeyAreOnARollAndEachTipsIntoTheVan)
{
    TArray<FString> Banners;
    Van->CollectFeedback->OnStreakBanner.AddLambda(
        [&Banners](const FText& Title, const FText&, float, float) { Banners.Add(Title.ToString()); });
    TArray<AWasteBin*> Bins;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
    {
        AWasteBin* Bin = Entry.Get();
        if (Bin && !Bin->bPutAway && Bin->PropertyKind == EBinPropertyKind::House && Bin->WasteType == EWasteType::MixedWaste &&
            Bin->CurrentFillKg > 1.f && Bins.Num() < 5 &&
            !Bins.ContainsByPredicate([Bin](const AWasteBin* B) { return FVector::Dist(B->GetActorLocation(), Bin->GetActorLocation()) < 1500.0; }))
            Bins.Add(Bin);
    }
    ASSERT_EQ(Bins.Num(), 5);
    const AKelpmoorPlayerController* Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
    ASSERT_NE(Controller, nullptr);
    ASSERT_NE(Controller->CollectPopupHUDWidget, nullptr);
    FString Shown;
    int32 Tipped = 0;
    for (AWasteBin* Bin : Bins)
    {
        // Light bins, so that the new van's hold takes all five.
        Bin->SetFillFraction(0.25f);
        MoveVan(Bin->GetActorLocation() + FVector(300.0, 0.0, 0.0));
        Play.StepSeconds(1.0);
        Input.Press(EKeys::F);
        ASSERT_TRUE(Play.StepUntil([Bin]() { return Bin->CurrentFillKg < 0.01f; }, 300)) << *Bin->GetName();
        Input.Release(EKeys::F);
        Play.Step(1);
        if (Shown.IsEmpty())
            Shown = Controller->CollectPopupHUDWidget->GetBannerText();
        Tipped += Bin->IsTipping() ? 1 : 0;
        const FVector Stood = Bin->GetActorLocation();
        Play.StepSeconds(1.5);
        EXPECT_FALSE(Bin->IsTipping());
        // Emptied, the bin stays on the kerb where it stood, shown and solid, for the next round.
        ASSERT_TRUE(IsValid(Bin)) << "an emptied bin is not taken away";
        EXPECT_FALSE(Bin->IsHidden()) << *Bin->GetName();
        EXPECT_TRUE(Bin->GetActorEnableCollision()) << *Bin->GetName();
        EXPECT_LT(FVector::Dist(Bin->GetActorLocation(), Stood), 50.0) << *Bin->GetName();
        EXPECT_FALSE(Bin->CanBeCollected());
    }
    EXPECT_EQ(Tipped, 5);
    EXPECT_EQ(Van->CollectFeedback->GetStreakCount(), 5);
    EXPECT_TRUE(Banners.Contains(TEXT("ON A ROLL!")));
    // The popup on the screen shows it.
    EXPECT_TRUE(Shown.StartsWith(TEXT("ON A ROLL! | 5 bins in a row"))) << *Shown;
}

TEST_F(WasteTownPlayTest, ARoadSweeperWithItsBrushesOnClearsALitterPatch)
{
    ALitterPatch* Patch = nullptr;
    for (TActorIterator<ALitterPatch> It(Play.World()); It; ++It)
        if (It->PatchId == FName(TEXT("LT.Litter.04")))
            Patch = *It;
    ASSERT_NE(Patch, nullptr);
    const FVector Centre = Patch->GetActorLocation();
    // A sweeper of the town's own van class, taken out where the patch lies.
    const FTransform Start(FRotator(0.0, 90.0, 0.0), Centre + FVector(0.0, -1400.0, 80.0));
    ASorvoVanPawn* Sweeper = Play.World()->SpawnActorDeferred<ASorvoVanPawn>(Van->GetClass(), Start);
    ASSERT_NE(Sweeper, nullptr);
    Sweeper->bRoadSweeper = true;
    Sweeper->FinishSpawning(Start);
    Play.PlayerController()->Possess(Sweeper);
    Sweeper->CollectionSphere->GetWasteTypeCapacityDelegate.Unbind();
    Sweeper->SetSweeperActive(true);
    ASSERT_TRUE(Sweeper->IsSweeperActive());
    for (double X : {-220.0, 0.0, 220.0})
    {
        for (double Y = -1300.0; Y <= 1300.0 && !Patch->IsCleared(); Y += 100.0)
        {
            Sweeper->SetActorLocationAndRotation(Centre + FVector(X, Y, 80.0), FRotator(0.0, 90.0, 0.0), false, nullptr,
                                                 ETeleportType::ResetPhysics);
            Play.Step(1);
        }
    }
    EXPECT_TRUE(Patch->IsCleared());
    EXPECT_TRUE(Patch->IsHidden());
    EXPECT_GT(Sweeper->CollectionSphere->GetTotalCargoWeightKg(), 60.f * 1.5f);
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    EXPECT_TRUE(Regions->IsLitterPatchCleared(FName(TEXT("LT.Litter.04"))));
}
} // namespace
