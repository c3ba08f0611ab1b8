// Drop-off points: what they accept, store and pay, the container away and back, the regional rules and
// the heap and sign they show.
#include <gtest/gtest.h>

#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Sites/WasteFacilitySettings.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/Vehicle/ContainerVisualSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
struct FDropOffBooking
{
    float Amount;
    ECompanyTransactionCategory Category;
    FString Label;
};

class DropOffPointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        DropOff = Play.Spawn<AWasteDropOffPointBase>();
        DropOff->DropOffName = TEXT("Tip");
        DropOff->AcceptedWasteTypes = {EWasteType::MixedWaste};
        Market = Play.GameInstance()->GetSubsystem<UWasteMarketSubsystem>();
        Funds = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Cards = Play.GameInstance()->GetSubsystem<UCardSubsystem>();
        Funds->FundsGBP = 10000.f;
        Funds->OnMoneyTransaction.AddLambda([this](float Amount, ECompanyTransactionCategory Category, const FString& Label) {
            Bookings.Add({Amount, Category, Label});
        });
    }

    void TearDown() override
    {
        GetMutableDefault<URegionSettings>()->Regions = SavedRegions;
        GetMutableDefault<UWasteFacilitySettings>()->WasteTypeRegions = SavedRules;
        GetMutableDefault<UWasteFacilitySettings>()->bEnforceRegionalWasteAccess = true;
        GetMutableDefault<UWayfindingSettings>()->bShowSiteSigns = true;
        GetMutableDefault<UContainerVisualSettings>()->MaxFillPieces = 60;
        if (bRestoreMixedLooks)
            GetMutableDefault<UWasteItemMeshSettings>()->MeshesByWasteType.FindOrAdd(EWasteType::MixedWaste) = SavedMixedLooks;
    }

    void PriceMixedWasteAt(float Price)
    {
        Market->FindOrAddCommodity(UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType::MixedWaste))
            .CurrentPricePerTon = Price;
    }

    // Regions A, B and C in that order; glass is handled in B.
    URegionSubsystem* UseRegionsABC()
    {
        URegionSettings* Settings = GetMutableDefault<URegionSettings>();
        Settings->Regions.Reset();
        for (const TCHAR* Id : {TEXT("A"), TEXT("B"), TEXT("C")})
        {
            FRegionDefinition& Region = Settings->Regions.AddDefaulted_GetRef();
            Region.RegionId = FName(Id);
            Region.DisplayName = FText::FromString(FString(TEXT("Region ")) + Id);
        }
        Settings->Regions[0].bUnlockedFromStart = true;
        UWasteFacilitySettings* Facilities = GetMutableDefault<UWasteFacilitySettings>();
        Facilities->WasteTypeRegions.Reset();
        FWasteTypeRegionRule& Rule = Facilities->WasteTypeRegions.AddDefaulted_GetRef();
        Rule.WasteType = EWasteType::Glass;
        Rule.RegionId = FName("B");
        return Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    }

    void StandIn(URegionSubsystem* Regions, const TCHAR* Region)
    {
        Regions->SetCurrentRegion(FName(Region));
        ASSERT_EQ(Regions->GetCurrentRegionId(), FName(Region));
    }

    FPlayTest Play;
    AWasteDropOffPointBase* DropOff = nullptr;
    UWasteMarketSubsystem* Market = nullptr;
    USorvoEconomySubsystem* Funds = nullptr;
    UCardSubsystem* Cards = nullptr;
    TArray<FDropOffBooking> Bookings;
    FWasteTypeItemMeshes SavedMixedLooks;
    bool bRestoreMixedLooks = false;
    TArray<FRegionDefinition> SavedRegions = GetDefault<URegionSettings>()->Regions;
    TArray<FWasteTypeRegionRule> SavedRules = GetDefault<UWasteFacilitySettings>()->WasteTypeRegions;
};

TEST_F(DropOffPointTest, TheAcceptedPartCarriesItsShareOfContaminationAndIsPaidAlone)
{
    PriceMixedWasteAt(100.f);
    DropOff->MaximumCapacity = 2000.f;
    TArray<FWasteDropOffTransactionResult> Results;
    DropOff->OnWasteDelivered.AddLambda([&](const FWasteDropOffTransactionResult& R) { Results.Add(R); });

    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 5000.f, 1000.f);

    EXPECT_FLOAT_EQ(DropOff->CurrentStoredWeight, 2000.f);
    ASSERT_EQ(DropOff->StoredLoads.Num(), 1);
    EXPECT_FLOAT_EQ(DropOff->StoredLoads[0].WeightKg, 2000.f);
    EXPECT_FLOAT_EQ(DropOff->StoredLoads[0].ContaminatedWeightKg, 400.f);
    // 2 t at 100, 0.4 t of it at 30 %: 160 + 12; a fifth contaminated is not above the fine's threshold.
    ASSERT_EQ(Results.Num(), 1);
    EXPECT_FLOAT_EQ(Results[0].WeightKg, 2000.f);
    EXPECT_NEAR(Results[0].NetCredits, 172.f, 1e-3f);
    EXPECT_NEAR(Results[0].EXPAwarded, 10.f, 1e-4f);
    EXPECT_NEAR(DropOff->StoredLoads[0].SellValue, 172.f, 1e-3f);
}

TEST_F(DropOffPointTest, PaymentFollowsPriceFeeContaminationFineAndImmunity)
{
    DropOff->DisposalFeePerTon = 10.f;
    struct FCase
    {
        float ContaminatedKg;
        bool bImmune;
        float Expected;
    };
    // 1 t at 100 a tonne, fee 10: clean 90; half contaminated 15 + 50 - 10 - 20 fine = 35; exactly 0.2 t no fine;
    // immunity pays the contaminated half in full and fines nothing.
    const FCase Cases[] = {{0.f, false, 90.f}, {500.f, false, 35.f}, {200.f, false, 100.f * 0.2f * 0.3f + 80.f - 10.f},
                           {500.f, true, 90.f}};
    for (const FCase& Case : Cases)
    {
        Cards->ActiveEffects.Reset();
        if (Case.bImmune)
        {
            FActiveCardEffect& Immunity = Cards->ActiveEffects.AddDefaulted_GetRef();
            Immunity.EffectType = ECardEffectType::ContaminationImmunity;
            Immunity.DurationMode = ECardDurationMode::Uses;
            Immunity.RemainingUses = 5;
            Immunity.UsesTrigger = ECardUsesTrigger::Contract;
        }
        DropOff->EmptyContainer();
        PriceMixedWasteAt(100.f);
        float Net = -1.f;
        FDelegateHandle Handle = DropOff->OnWasteDelivered.AddLambda([&](const FWasteDropOffTransactionResult& R) { Net = R.NetCredits; });
        DropOff->ReceiveDelivery(EWasteType::MixedWaste, 1000.f, Case.ContaminatedKg);
        DropOff->OnWasteDelivered.Remove(Handle);
        EXPECT_NEAR(Net, Case.Expected, 1e-3f) << Case.ContaminatedKg << " kg contaminated, immune " << Case.bImmune;
    }
    ASSERT_FALSE(Bookings.IsEmpty());
    EXPECT_EQ(Bookings[0].Category, ECompanyTransactionCategory::WasteSale);
    EXPECT_EQ(Bookings[0].Label, FString(TEXT("Tip: Mixed Waste")));
}

TEST_F(DropOffPointTest, AFeeLargerThanThePayIsBookedAsASiteFee)
{
    PriceMixedWasteAt(5.f);
    DropOff->DisposalFeePerTon = 25.f;
    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 1000.f, 0.f);
    ASSERT_EQ(Bookings.Num(), 1);
    EXPECT_NEAR(Bookings[0].Amount, -20.f, 1e-3f);
    EXPECT_EQ(Bookings[0].Category, ECompanyTransactionCategory::SiteFee);
    EXPECT_EQ(Bookings[0].Label, FString(TEXT("Tip: Mixed Waste")));
}

TEST_F(DropOffPointTest, TheBonusIsPaidOncePerFillAndNeverForARestoredFullStore)
{
    PriceMixedWasteAt(0.f);
    DropOff->MaximumCapacity = 1000.f;
    DropOff->RewardScale = 2.f;
    int32 Filled = 0;
    DropOff->OnContainerFilled.AddLambda([&](AWasteDropOffPointBase*) { ++Filled; });
    auto Bonuses = [this] {
        int32 N = 0;
        for (const FDropOffBooking& B : Bookings)
            if (B.Category == ECompanyTransactionCategory::Bonus && B.Label == TEXT("Container full bonus")) ++N;
        return N;
    };

    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 1000.f, 0.f);
    EXPECT_EQ(Filled, 1);
    EXPECT_EQ(Bonuses(), 1);
    EXPECT_FLOAT_EQ(Bookings.Last().Amount, 1000.f);
    EXPECT_TRUE(DropOff->IsFull());

    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 3000.0, 0.0));
    Van->CollectionSphere->CanCollectWasteTypeDelegate.Unbind();
    Van->CollectionSphere->GetWasteTypeCapacityDelegate.Unbind();
    Van->CollectionSphere->AddCargoWeight(EWasteType::MixedWaste, 50.f);
    FString Reason;
    EXPECT_FALSE(DropOff->CanAcceptDelivery(Van, EWasteType::MixedWaste, Reason));
    EXPECT_EQ(Reason, TEXT("Tip is at maximum capacity."));
    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 10.f, 0.f);
    EXPECT_EQ(Filled, 1);

    DropOff->EmptyContainer();
    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 1000.f, 0.f);
    EXPECT_EQ(Bonuses(), 2);

    // Restored full: announced, never paid, and a later top-up pays nothing either.
    DropOff->EmptyContainer();
    DropOff->RestoreFill(1000.f, DropOff->StoredLoads);
    EXPECT_EQ(Filled, 3);
    DropOff->CurrentStoredWeight = 900.f; // drained by its site, the fill not yet announced
    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 100.f, 0.f);
    EXPECT_TRUE(DropOff->IsFull());
    EXPECT_EQ(Bonuses(), 2);
}

TEST_F(DropOffPointTest, AnAwayContainerIsHiddenRefusesAndComesBackWhenEmptied)
{
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 3000.0, 0.0));
    Van->CollectionSphere->CanCollectWasteTypeDelegate.Unbind();
    Van->CollectionSphere->GetWasteTypeCapacityDelegate.Unbind();
    Van->CollectionSphere->AddCargoWeight(EWasteType::MixedWaste, 200.f);
    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 400.f, 0.f);
    int32 FillEvents = 0;
    DropOff->OnFillChanged.AddLambda([&](AWasteDropOffPointBase*) { ++FillEvents; });

    DropOff->SetContainerAway(true);
    DropOff->SetContainerAway(true);
    EXPECT_TRUE(DropOff->IsContainerAway());
    EXPECT_FALSE(DropOff->ContainerMesh->IsVisible());
    EXPECT_EQ(DropOff->ContainerMesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    EXPECT_FALSE(DropOff->FillMesh->IsVisible());
    EXPECT_EQ(FillEvents, 0);
    FString Reason;
    EXPECT_FALSE(DropOff->CanAcceptDelivery(Van, EWasteType::MixedWaste, Reason));
    EXPECT_EQ(Reason, TEXT("Tip's container is away being hauled."));
    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 100.f, 0.f);
    EXPECT_FLOAT_EQ(DropOff->CurrentStoredWeight, 400.f);
    // Away, the unload zone is the reception box.
    FTransform Zone;
    FVector Half;
    DropOff->GetUnloadZone(Zone, Half);
    EXPECT_EQ(Half, FVector(340.0, 340.0, 150.0));

    DropOff->EmptyContainer();
    EXPECT_FALSE(DropOff->IsContainerAway());
    EXPECT_TRUE(DropOff->ContainerMesh->IsVisible());
    EXPECT_EQ(DropOff->ContainerMesh->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
    EXPECT_FLOAT_EQ(DropOff->CurrentStoredWeight, 0.f);
    EXPECT_EQ(FillEvents, 1);
}

TEST_F(DropOffPointTest, RefusalsComeInTheirOrder)
{
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 3000.0, 0.0));
    UCollectionComponent* Hold = Van->CollectionSphere;
    Hold->CanCollectWasteTypeDelegate.Unbind();
    Hold->GetWasteTypeCapacityDelegate.Unbind();
    FString Reason;
    EXPECT_FALSE(DropOff->CanAcceptDelivery(nullptr, EWasteType::MixedWaste, Reason));
    EXPECT_EQ(Reason, TEXT("No vehicle present."));
    EXPECT_FALSE(DropOff->CanAcceptDelivery(Van, EWasteType::MixedWaste, Reason));
    EXPECT_EQ(Reason, TEXT("Vehicle is not carrying any waste."));
    Hold->AddCargoWeight(EWasteType::Glass, 100.f);
    EXPECT_FALSE(DropOff->CanAcceptDelivery(Van, EWasteType::MixedWaste, Reason));
    EXPECT_EQ(Reason, TEXT("Vehicle is not carrying this waste type."));
    EXPECT_FALSE(DropOff->CanAcceptDelivery(Van, EWasteType::Glass, Reason));
    EXPECT_EQ(Reason, TEXT("Tip does not accept this waste type."));
    DropOff->bAcceptsTruckDeliveries = false;
    EXPECT_FALSE(DropOff->CanAcceptDelivery(Van, EWasteType::Glass, Reason));
    EXPECT_EQ(Reason, TEXT("Tip is filled by the site -- it has to be hauled away, not tipped into."));
    DropOff->bAcceptsTruckDeliveries = true;
    Hold->AddCargoWeight(EWasteType::MixedWaste, 100.f);
    EXPECT_TRUE(DropOff->CanAcceptDelivery(Van, EWasteType::MixedWaste, Reason));
    EXPECT_TRUE(Reason.IsEmpty());

    // An empty list refuses everything and is not closed.
    DropOff->AcceptedWasteTypes.Reset();
    EXPECT_FALSE(DropOff->CanAcceptDelivery(Van, EWasteType::MixedWaste, Reason));
    EXPECT_EQ(Reason, TEXT("Tip does not accept this waste type."));
    EXPECT_FALSE(DropOff->IsClosedToAllTypes(Reason));
}

TEST_F(DropOffPointTest, UnloadDurationIsBasePlusRateBetweenItsBounds)
{
    const float Cases[][2] = {{0.f, 3.f}, {10000.f, 9.f}, {50000.f, 25.f}, {-500.f, 3.f}};
    for (const auto& Case : Cases) EXPECT_FLOAT_EQ(DropOff->CalculateUnloadDuration(Case[0]), Case[1]) << Case[0];
}

TEST_F(DropOffPointTest, GlassHandledInTheSecondRegionIsRefusedEarlierAndWhileLocked)
{
    URegionSubsystem* Regions = UseRegionsABC();
    FString Reason;
    const UGameInstance* Game = Play.GameInstance();

    // B locked: every drop-off refuses glass.
    for (const TCHAR* Here : {TEXT("A"), TEXT("B"), TEXT("C")})
    {
        EXPECT_FALSE(AWasteDropOffPointBase::IsWasteTypeAllowedInRegion(Game, FName(Here), EWasteType::Glass, &Reason));
        EXPECT_EQ(Reason, TEXT("Glass is handled in Region B -- unlock that region first.")) << Here;
    }
    Regions->SetRegionUnlocked(FName("B"), true);
    EXPECT_FALSE(AWasteDropOffPointBase::IsWasteTypeAllowedInRegion(Game, FName("A"), EWasteType::Glass, &Reason));
    EXPECT_EQ(Reason, TEXT("No Glass facilities in Region A -- take it to Region B."));
    EXPECT_TRUE(AWasteDropOffPointBase::IsWasteTypeAllowedInRegion(Game, FName("B"), EWasteType::Glass, &Reason));
    EXPECT_TRUE(AWasteDropOffPointBase::IsWasteTypeAllowedInRegion(Game, FName("C"), EWasteType::Glass, &Reason));
    EXPECT_TRUE(AWasteDropOffPointBase::IsWasteTypeAllowedInRegion(Game, FName("A"), EWasteType::MixedWaste, &Reason));

    // A glass-only drop-off in A is closed, and its sign says so.
    DropOff->AcceptedWasteTypes = {EWasteType::Glass};
    StandIn(Regions, TEXT("A"));
    EXPECT_TRUE(DropOff->IsClosedToAllTypes(Reason));
    EXPECT_EQ(Reason, TEXT("No Glass facilities in Region A -- take it to Region B."));
    DropOff->RefreshSign();
    EXPECT_EQ(DropOff->Sign->CachedTitle.ToString(), TEXT("CLOSED  [GLS]"));
    EXPECT_EQ(DropOff->Sign->CachedThirdLine.ToString(), Reason);
    StandIn(Regions, TEXT("C"));
    DropOff->HandleRegionsChanged();
    EXPECT_EQ(DropOff->Sign->CachedTitle.ToString(), TEXT("ACCEPTS  [GLS]"));
    EXPECT_EQ(DropOff->Sign->CachedThirdLine.ToString(), TEXT("Tip"));

    GetMutableDefault<UWasteFacilitySettings>()->bEnforceRegionalWasteAccess = false;
    EXPECT_TRUE(AWasteDropOffPointBase::IsWasteTypeAllowedInRegion(Game, FName("A"), EWasteType::Glass, &Reason));
}

TEST_F(DropOffPointTest, MaterialContractsNeedSomethingThatMakesTheMaterial)
{
    UseRegionsABC();
    const UGameInstance* Game = Play.GameInstance();
    EXPECT_TRUE(AWasteDropOffPointBase::IsDeliveryTargetUnlocked(Game, FName("Goods.Anything")));
    EXPECT_FALSE(AWasteDropOffPointBase::IsDeliveryTargetUnlocked(Game, FName("Material.Cullet")));
    // A processing facility in the world that outputs exactly that id.
    AProcessingFacilityBase* Plant = Play.Spawn<AProcessingFacilityBase>(FVector(5000.0, 0.0, 0.0));
    Plant->OutputCommodityId = FName("Material.Cullet");
    EXPECT_TRUE(AWasteDropOffPointBase::IsDeliveryTargetUnlocked(Game, FName("material.cullet")));
    EXPECT_FALSE(AWasteDropOffPointBase::IsDeliveryTargetUnlocked(Game, FName("Material.Steel")));
    // Waste ids follow the handling region of their type.
    EXPECT_FALSE(AWasteDropOffPointBase::IsDeliveryTargetUnlocked(Game, UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType::Glass)));
    EXPECT_TRUE(AWasteDropOffPointBase::IsDeliveryTargetUnlocked(Game, UWasteMarketSubsystem::GetCommodityIdForWasteType(EWasteType::MixedWaste)));
}

TEST_F(DropOffPointTest, TheHeapRisesInPiecesKeepsThemWhileDrainingAndDropsThemWhenEmptied)
{
    GetMutableDefault<UContainerVisualSettings>()->MaxFillPieces = 20;
    // Mixed waste dressed with the engine's cube, so every piece has a mesh.
    FWasteTypeItemMeshes& Looks = GetMutableDefault<UWasteItemMeshSettings>()->MeshesByWasteType.FindOrAdd(EWasteType::MixedWaste);
    SavedMixedLooks = Looks;
    bRestoreMixedLooks = true;
    Looks = FWasteTypeItemMeshes();
    Looks.Items.Add(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))));
    ASSERT_TRUE(DropOff->HasFillableContainer());
    ASSERT_NE(DropOff->FillMesh->GetStaticMesh(), nullptr);
    ASSERT_NE(DropOff->DoorMesh->GetStaticMesh(), nullptr);
    EXPECT_FALSE(DropOff->FillMesh->IsVisible());
    DropOff->MaximumCapacity = 1000.f;

    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 500.f, 0.f);
    EXPECT_TRUE(DropOff->FillMesh->IsVisible());
    ASSERT_EQ(DropOff->GetFillPieces().Num(), 10);
    double Top50 = 0.0;
    ASSERT_TRUE(DropOff->GetFillSurfaceHeight(Top50));
    int32 Shown = INDEX_NONE;
    for (int32 Index = 0; Index < DropOff->GetFillPieces().Num() && Shown == INDEX_NONE; ++Index)
        if (DropOff->GetFillPieces()[Index].Mesh.IsValid()) Shown = Index;
    ASSERT_NE(Shown, INDEX_NONE) << "mixed waste has item meshes to dress the heap with";
    const double PieceZ50 = DropOff->GetFillPieces()[Shown].Mesh->GetRelativeLocation().Z;

    DropOff->RestoreFill(100.f, DropOff->StoredLoads);
    ASSERT_EQ(DropOff->GetFillPieces().Num(), 10);
    double Top10 = 0.0;
    ASSERT_TRUE(DropOff->GetFillSurfaceHeight(Top10));
    EXPECT_LT(Top10, Top50);
    EXPECT_LT(DropOff->GetFillPieces()[Shown].Mesh->GetRelativeLocation().Z, PieceZ50);

    TWeakObjectPtr<UStaticMeshComponent> Piece = DropOff->GetFillPieces()[Shown].Mesh;
    DropOff->SetContainerAway(true);
    EXPECT_TRUE(Piece.IsValid());
    EXPECT_FALSE(Piece->IsVisible());
    EXPECT_FALSE(DropOff->GetFillSurfaceHeight(Top10));

    DropOff->EmptyContainer();
    EXPECT_EQ(DropOff->GetFillPieces().Num(), 0);
    EXPECT_FALSE(DropOff->FillMesh->IsVisible());
    EXPECT_TRUE(!Piece.IsValid() || Piece->IsPendingKill());
}

TEST_F(DropOffPointTest, OnlyMeshesWithTheFillSocketAreFillable)
{
    EXPECT_FALSE(IsFillableContainerMesh(nullptr));
    EXPECT_TRUE(IsFillableContainerMesh(DropOff->ContainerMesh->GetStaticMesh()));
    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
    EXPECT_FALSE(IsFillableContainerMesh(Cube));
    UContainerVisualSettings* Looks = GetMutableDefault<UContainerVisualSettings>();
    Looks->FillBaseSocket = FName("RearDoor");
    EXPECT_TRUE(IsFillableContainerMesh(DropOff->ContainerMesh->GetStaticMesh()));
    Looks->FillBaseSocket = FName("FillBase");

    // A container without the socket shows no heap, and the waste aims at the zone.
    DropOff->ContainerMesh->SetStaticMesh(Cube);
    DropOff->RefreshContainerParts();
    DropOff->ReceiveDelivery(EWasteType::MixedWaste, 5000.f, 0.f);
    double Top = 0.0;
    EXPECT_FALSE(DropOff->GetFillSurfaceHeight(Top));
    EXPECT_EQ(DropOff->GetFillPieces().Num(), 0);
}

TEST_F(DropOffPointTest, SignsAreHiddenWhenSiteSignsAreOffAndAPlainAreaHasNone)
{
    DropOff->RefreshSign();
    EXPECT_FALSE(DropOff->Sign->bHardHidden);
    EXPECT_EQ(DropOff->Sign->CachedTitle.ToString(), TEXT("ACCEPTS  [GEN]"));
    EXPECT_EQ(DropOff->Sign->CachedSecondLine.ToString(), FString(TEXT("General Waste")));
    GetMutableDefault<UWayfindingSettings>()->bShowSiteSigns = false;
    DropOff->RefreshSign();
    EXPECT_TRUE(DropOff->Sign->bHardHidden);
    EXPECT_EQ(DropOff->Sign->Panel, nullptr);

    GetMutableDefault<UWayfindingSettings>()->bShowSiteSigns = true;
    DropOff->ConfigureAsUnloadArea(800.f);
    DropOff->RefreshSign();
    EXPECT_TRUE(DropOff->Sign->bHardHidden);
    EXPECT_EQ(DropOff->Sign->Panel, nullptr);
    EXPECT_EQ(DropOff->ReceptionArea->GetUnscaledBoxExtent(), FVector(800.0, 800.0, 400.0));
    FTransform Zone;
    FVector Half;
    DropOff->GetUnloadZone(Zone, Half);
    EXPECT_EQ(Half, FVector(800.0, 800.0, 400.0));
}

TEST_F(DropOffPointTest, TheNearerOfTwoRaisedBaysGetsTheBoxAndALevelOneIsIgnored)
{
    UStaticMesh* BayMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/Sites/SM_DropOffBay_Raised.SM_DropOffBay_Raised"));
    ASSERT_NE(BayMesh, nullptr);
    auto PlaceBay = [&](const FVector& Where) {
        AStaticMeshActor* Bay = Play.Spawn<AStaticMeshActor>(Where);
        Bay->GetStaticMeshComponent()->SetStaticMesh(BayMesh);
        return Bay;
    };
    // The container at X 20000 lies ahead of each bay (bays face +X).
    PlaceBay(FVector(18500.0, 0.0, 300.0));
    AStaticMeshActor* Near = PlaceBay(FVector(19000.0, 0.0, 300.0));
    PlaceBay(FVector(19500.0, 0.0, 100.0)); // less than 150 cm higher: no tipping deck
    AWasteDropOffPointBase* Container = Play.Spawn<AWasteDropOffPointBase>(FVector(20000.0, 0.0, 0.0));
    ASSERT_NE(Container->UpperBayArea, nullptr);
    EXPECT_EQ(Container->UpperBayArea->GetUnscaledBoxExtent(), FVector(825.0, 450.0, 300.0));
    const FVector Expected = Near->GetActorLocation() + FVector(400.0 - 825.0, 0.0, 300.0);
    EXPECT_NEAR(FVector::Dist(Container->UpperBayArea->GetComponentLocation(), Expected), 0.0, 0.01);
}
} // namespace
