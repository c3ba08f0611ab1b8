// The working tools of the vehicle classes that carry them: the front loader's arm, forks, lid and
// tailgate, the tipper bed with its ram and load heap, and the winter gritter and plough.
#include <gtest/gtest.h>

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckYardBase.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/Vehicle/FrontLoaderArmComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TipperBedComponent.h"
#include "Kelpmoor/Vehicle/WinterServiceComponent.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
UClass* VehicleToolsClass(const TCHAR* Name)
{
    return StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr, *FString::Printf("/Game/Blueprints/Vans/%s.%s_C", Name, Name));
}

// A truck of the class standing still in an empty level, its body out of the physics.
class VehicleToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}), nullptr);
    }
    ASorvoVanPawn* SpawnTruck(const TCHAR* Name)
    {
        const FVector Where(0, 0, 500);
        ASorvoVanPawn* Truck = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VehicleToolsClass(Name), &Where));
        if (Truck) Truck->GetVanMesh()->SetSimulatePhysics(false);
        return Truck;
    }
    FPlayTest Play;
};

TEST_F(VehicleToolsTest, TheFrontLoaderArmLiftsDumpsAndLowersWithTheCollection)
{
    ASorvoVanPawn* Truck = SpawnTruck(TEXT("BP_Truck_FrontLoader"));
    ASSERT_NE(Truck, nullptr);
    UFrontLoaderArmComponent* Arm = Truck->FindComponentByClass<UFrontLoaderArmComponent>();
    ASSERT_NE(Arm, nullptr);
    ASSERT_TRUE(Arm->ArmPart.IsValid() && Arm->ForksPart.IsValid() && Arm->LidPart.IsValid() && Arm->TailgatePart.IsValid());
    UCollectionComponent* Collection = Truck->GetCollectionComponent();

    struct FCase
    {
        float Progress, Arm, Forks;
    } const Cases[] = {{0.2f, 62.5f, 0.f}, {0.5f, 125.f, 40.f}, {0.8f, 62.5f, 0.f}};
    for (const FCase& Case : Cases)
    {
        Collection->OnCollectionProgressChanged.Broadcast(true, Case.Progress);
        Play.StepSeconds(1.5);
        EXPECT_NEAR(Arm->GetArmAngle(), Case.Arm, 0.01f) << Case.Progress;
        EXPECT_NEAR(Arm->GetForkAngle(), Case.Forks, 0.01f) << Case.Progress;
        EXPECT_NEAR(Arm->GetLidAngle(), 100.f, 0.1f);
    }
    // The arm's part is turned from its rest pose (pitched -30 in the class) about its own pitch axis.
    EXPECT_NEAR(Arm->ArmPart->GetRelativeRotation().Pitch, -30.0 + 62.5, 0.05);

    // The collection ends: arm and forks glide home, the lid stays open 1 s and then closes.
    Collection->OnCollectionProgressChanged.Broadcast(false, 0.f);
    Play.StepSeconds(0.1);
    EXPECT_GT(Arm->GetArmAngle(), 30.f) << "glides, no jump";
    Play.StepSeconds(0.8);
    EXPECT_NEAR(Arm->GetLidAngle(), 100.f, 0.01f);
    Play.StepSeconds(0.4);
    EXPECT_LT(Arm->GetLidAngle(), 90.f);
    Play.StepSeconds(4.0);
    EXPECT_NEAR(Arm->GetArmAngle(), 0.f, 0.01f);
    EXPECT_NEAR(Arm->GetLidAngle(), 0.f, 0.01f);

    // Unloading opens the tailgate at once; it starts closing 1.5 s after the unload ends.
    UWasteDisposalComponent* Disposal = Truck->GetDisposalComponent();
    Disposal->OnDisposalProgressChanged.Broadcast(true, 0.1f);
    Play.Step(1);
    EXPECT_GT(Arm->GetTailgateAngle(), 0.f);
    Play.StepSeconds(3.0);
    EXPECT_NEAR(Arm->GetTailgateAngle(), 75.f, 0.05f);
    Disposal->OnDisposalProgressChanged.Broadcast(false, 0.f);
    Play.StepSeconds(1.4);
    EXPECT_NEAR(Arm->GetTailgateAngle(), 75.f, 0.05f);
    Play.StepSeconds(0.3);
    EXPECT_LT(Arm->GetTailgateAngle(), 74.f);
}

TEST_F(VehicleToolsTest, TheArmClampsItsPhaseFractionsAndSnapsWithoutSpeeds)
{
    ASorvoVanPawn* Truck = SpawnTruck(TEXT("BP_Truck_FrontLoader"));
    ASSERT_NE(Truck, nullptr);
    UFrontLoaderArmComponent* Arm = Truck->FindComponentByClass<UFrontLoaderArmComponent>();
    // A raise end of 0.95 is used as 0.9: progress 0.45 is half way up.
    Arm->RaiseEndFraction = 0.95f;
    Arm->HandleCollectionProgress(true, 0.45f);
    Play.StepSeconds(1.5);
    EXPECT_NEAR(Arm->GetArmAngle(), 62.5f, 0.01f);
    // A dump end of 0.2 after a raise end of 0.4 is used as 0.41: the forks peak at 0.405.
    Arm->RaiseEndFraction = 0.4f;
    Arm->DumpEndFraction = 0.2f;
    Arm->HandleCollectionProgress(true, 0.405f);
    Play.StepSeconds(1.5);
    EXPECT_NEAR(Arm->GetForkAngle(), 40.f, 0.01f);

    // Speeds of 0 put every part on its target in the frame.
    Arm->ReturnInterpSpeed = 0.f;
    Arm->LidInterpSpeed = 0.f;
    Arm->TailgateInterpSpeed = 0.f;
    Arm->LidCloseDelaySeconds = 0.f;
    Arm->HandleCollectionProgress(false, 0.f);
    Arm->HandleDisposalProgress(true, 0.f);
    Play.Step(1);
    EXPECT_EQ(Arm->GetArmAngle(), 0.f);
    EXPECT_EQ(Arm->GetForkAngle(), 0.f);
    EXPECT_EQ(Arm->GetLidAngle(), 0.f);
    EXPECT_EQ(Arm->GetTailgateAngle(), 75.f);
}

// An item taken whole: a cube of the given size (cm) and waste type.
ACollectibleItem* VehicleToolsItem(UWorld* World, const FVector& SizeCm, EWasteType Type, bool bBin = false)
{
    ACollectibleItem* Item = World->SpawnActor<ACollectibleItem>(ACollectibleItem::StaticClass(), FVector(3000, 0, 100), FRotator(0, 0, 0));
    Item->Mesh->SetSimulatePhysics(false);
    Item->Mesh->SetStaticMesh(Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"))));
    Item->Mesh->SetWorldScale3D(SizeCm / 100.0);
    Item->WasteType = Type;
    Item->bIsBin = bBin;
    return Item;
}

TEST_F(VehicleToolsTest, TheTipperBedTipsWhileUnloadingWithItsRamFollowing)
{
    ASorvoVanPawn* Truck = SpawnTruck(TEXT("BP_CageTipperTruck"));
    ASSERT_NE(Truck, nullptr);
    UTipperBedComponent* Bed = Truck->FindComponentByClass<UTipperBedComponent>();
    ASSERT_NE(Bed, nullptr);
    ASSERT_TRUE(Bed->BedPart.IsValid() && Bed->TipRam1Part.IsValid() && Bed->TipRam3Part.IsValid());
    EXPECT_GT(Bed->GetRamRestLength(), 0.f);
    const FVector RamBase = Bed->TipRam1Part->GetRelativeLocation();

    // A 0.5 s unload: up at 30 degrees a second for 0.5 s and the 1.2 s delay, reaching 42 at 1.4 s.
    UWasteDisposalComponent* Disposal = Truck->GetDisposalComponent();
    Disposal->OnDisposalProgressChanged.Broadcast(true, 0.2f);
    Play.StepSeconds(0.5);
    Disposal->OnDisposalProgressChanged.Broadcast(false, 0.f);
    EXPECT_NEAR(Bed->GetBedAngleDegrees(), 15.f, 0.6f);
    // The visible angle eases in: 15 of 42 shows as 12.25.
    EXPECT_NEAR(Bed->BedPart->GetRelativeRotation().Pitch, 12.25, 0.6);
    Play.StepSeconds(0.9);
    EXPECT_NEAR(Bed->GetBedAngleDegrees(), 42.f, 0.6f);
    // The ram points at the bed's socket, its last stage slid out.
    const FVector Out = Bed->TipRam3Part->GetRelativeLocation() - RamBase;
    EXPECT_GT(Out.Size(), 100.0);
    const FVector Aim = Bed->TipRam1Part->GetRelativeRotation().Vector();
    EXPECT_NEAR(FVector::DotProduct(Out.GetSafeNormal(), Aim), 1.0, 1e-3);
    Play.StepSeconds(1.3); // 0.3 s up, then 1 s down at 22 a second
    EXPECT_NEAR(Bed->GetBedAngleDegrees(), 20.f, 0.8f);
    Play.StepSeconds(2.0);
    EXPECT_EQ(Bed->GetBedAngleDegrees(), 0.f);
    EXPECT_NEAR((Bed->TipRam3Part->GetRelativeLocation() - RamBase).Size(), 0.0, 0.5) << "back to rest";
}

TEST_F(VehicleToolsTest, ABedWithoutTheRamSocketLeavesTheRamAlone)
{
    const FTransform Where(FVector(0, 0, 500));
    ASorvoVanPawn* Truck = Play.World()->SpawnActorDeferred<ASorvoVanPawn>(VehicleToolsClass(TEXT("BP_CageTipperTruck")), Where);
    ASSERT_NE(Truck, nullptr);
    UStaticMeshComponent* BedMesh = Cast<UStaticMeshComponent>(UFrontLoaderArmComponent::FindTaggedPart(Truck, FName(TEXT("TipperBed"))));
    ASSERT_NE(BedMesh, nullptr);
    BedMesh->SetStaticMesh(Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"))));
    Truck->FinishSpawning(Where);
    Truck->GetVanMesh()->SetSimulatePhysics(false);
    UTipperBedComponent* Bed = Truck->FindComponentByClass<UTipperBedComponent>();
    EXPECT_EQ(Bed->GetRamRestLength(), 0.f);
    const FVector Before = Bed->TipRam3Part->GetRelativeLocation();
    Bed->HandleDisposalProgress(true, 0.f);
    Play.StepSeconds(1.0);
    EXPECT_GT(Bed->GetBedAngleDegrees(), 20.f);
    EXPECT_EQ(Bed->TipRam3Part->GetRelativeLocation(), Before);
}

TEST_F(VehicleToolsTest, CollectedItemsHeapOnTheBedFromOneEnd)
{
    ASorvoVanPawn* Truck = SpawnTruck(TEXT("BP_CageTipperTruck"));
    ASSERT_NE(Truck, nullptr);
    UTipperBedComponent* Bed = Truck->FindComponentByClass<UTipperBedComponent>();
    UCollectionComponent* Collection = Truck->GetCollectionComponent();
    ASSERT_EQ(Bed->GetGridCountX(), 75);
    ASSERT_EQ(Bed->GetGridCountY(), 50);
    const FVector Origin = Bed->GetLoadOrigin(); // the "ScrapLoad" socket raised by the floor offset
    EXPECT_NEAR(Origin.Z, 9.5, 1e-3);

    // The first 40 cm box: at the +X end, on the -Y side, on the floor; the second beside it.
    Collection->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(40), EWasteType::Metal), 5.f, 7.f);
    Collection->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(40), EWasteType::Metal), 5.f, 3.f);
    ASSERT_EQ(Bed->GetLoadPieces().Num(), 2);
    const FVector First = Bed->GetLoadPieces()[0].Component->GetRelativeLocation() - Origin;
    const FVector Second = Bed->GetLoadPieces()[1].Component->GetRelativeLocation() - Origin;
    EXPECT_NEAR(First.X, 128.0, 1e-3);
    EXPECT_NEAR(First.Y, -78.0, 1e-3);
    EXPECT_NEAR(First.Z, 20.0, 1e-3);
    EXPECT_NEAR(Second.X, 128.0, 1e-3);
    EXPECT_NEAR(Second.Y, -34.0, 1e-3);
    EXPECT_NEAR(Second.Z, 20.0, 1e-3) << "beside, not on top";

    // A 5 m pole is shrunk to the 3 m bed.
    Collection->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(500, 30, 30), EWasteType::WoodWaste), 5.f, 20.f);
    ASSERT_EQ(Bed->GetLoadPieces().Num(), 3);
    EXPECT_NEAR(Bed->GetLoadPieces()[2].Component->GetRelativeScale3D().X, 5.0 * 298.0 / 500.0, 1e-3);

    // Bins are emptied and stay on the street; an item that adds no weight adds nothing either.
    Collection->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(60), EWasteType::MixedWaste, true), 5.f, 10.f);
    Collection->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(60), EWasteType::MixedWaste), 0.f, 0.f);
    EXPECT_EQ(Bed->GetLoadPieces().Num(), 3);
}

TEST_F(VehicleToolsTest, AnItemCollectedByTheCageTipperLiesOnItsBed)
{
    ASorvoVanPawn* Truck = SpawnTruck(TEXT("BP_CageTipperTruck"));
    ASSERT_NE(Truck, nullptr);
    UTipperBedComponent* Bed = Truck->FindComponentByClass<UTipperBedComponent>();
    ACollectibleItem* Scrap = VehicleToolsItem(Play.World(), FVector(50), EWasteType::Metal);
    Scrap->SetActorLocation(Truck->GetActorLocation() + FVector(0, 200, 0)); // beside the body
    Scrap->WeightKg = 30.f;
    UCollectionComponent* Collection = Truck->GetCollectionComponent();
    TArray<FString> Refusals;
    Collection->OnCollectionRejected.AddLambda([&](ACollectibleItem*, const FString& Reason) { Refusals.Add(Reason); });
    Play.Step(2);
    Collection->SetInteractHeld(true);
    ASSERT_TRUE(Play.StepUntil([&] { return Collection->HasCargoOfType(EWasteType::Metal); }, 600)) << (Refusals.IsEmpty() ? std::string() : Refusals[0].Std());
    Collection->SetInteractHeld(false);
    ASSERT_EQ(Bed->GetLoadPieces().Num(), 1);
    EXPECT_EQ(Bed->GetLoadPieces()[0].WasteType, EWasteType::Metal);
    EXPECT_NEAR(Bed->GetLoadPieces()[0].WeightKg, Collection->GetCargoWeightForType(EWasteType::Metal), 1e-3f);
    EXPECT_EQ(Bed->GetLoadPieces()[0].Component->GetAttachParent(), Bed->BedPart.Get());
}

TEST_F(VehicleToolsTest, AFallingCargoTakesItsTypesNewestPiecesAndTheBedHoldsSixty)
{
    struct FCase
    {
        float NewGlassKg;
        int32 PiecesLeft;
    } const Cases[] = {{4.f, 1}, {7.f, 2}, {9.6f, 3}};
    for (const FCase& Case : Cases)
    {
        ASorvoVanPawn* Truck = SpawnTruck(TEXT("BP_CageTipperTruck"));
        UTipperBedComponent* Bed = Truck->FindComponentByClass<UTipperBedComponent>();
        UCollectionComponent* Collection = Truck->GetCollectionComponent();
        Collection->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(30), EWasteType::Glass), 1.f, 7.f);
        Collection->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(30), EWasteType::Plastic), 1.f, 5.f);
        Collection->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(30), EWasteType::Glass), 1.f, 3.f);
        UStaticMeshComponent* Plastic = Bed->GetLoadPieces()[1].Component.Get();
        Collection->OnSorvoAmountChanged.Broadcast(EWasteType::Glass, Case.NewGlassKg);
        ASSERT_EQ(Bed->GetLoadPieces().Num(), Case.PiecesLeft) << Case.NewGlassKg;
        EXPECT_EQ(Bed->GetLoadPieces()[0].WasteType, Case.PiecesLeft == 1 ? EWasteType::Plastic : EWasteType::Glass);
        if (Case.PiecesLeft == 2) { EXPECT_EQ(Bed->GetLoadPieces()[0].WeightKg, 7.f) << "the newest glass went first"; }
        // The heap is laid out again once the bed is down: the plastic moves to the first spot.
        Play.Step(2);
        if (Case.PiecesLeft == 1) { EXPECT_NEAR(Plastic->GetRelativeLocation().Y - Bed->GetLoadOrigin().Y, -84.0, 1e-3); }
        Truck->Destroy();
    }

    ASorvoVanPawn* Truck = SpawnTruck(TEXT("BP_CageTipperTruck"));
    UTipperBedComponent* Bed = Truck->FindComponentByClass<UTipperBedComponent>();
    for (int32 Index = 0; Index < 61; ++Index)
        Truck->GetCollectionComponent()->OnItemCollected.Broadcast(VehicleToolsItem(Play.World(), FVector(20), EWasteType::Metal), 1.f, 1.f);
    EXPECT_EQ(Bed->GetLoadPieces().Num(), 60) << "the 61st adds nothing";
}
} // namespace
