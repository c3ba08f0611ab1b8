// The crew's trucks on the minimap in a crew session: a coloured arrow with the name inside the disc, a rim
// disc with a shortened name and the distance beyond it; nothing outside a session or with the setting off,
// never the player's own truck, nor a member without a truck or with a hidden one.
#include <gtest/gtest.h>

#include "Engine/Framework/GameStateBase.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/UI/DrawElements.h"
#include "Engine/UI/Geometry.h"
#include "Game/Coop/CoopTestLogin.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/UI/HUD/MinimapHUDWidget.h"
#include "Kelpmoor/UI/HUD/MinimapPainter.h"
#include "Support/PlayTest.h"

namespace
{
TArray<FString> CrewTexts(const UMinimapHUDWidget* Map, TArray<FVector2D>* OutCentres = nullptr)
{
    FSlateWindowElementList List;
    FMinimapPainter Painter(FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), 1.f), List, 0);
    Map->PaintCrewMarkers(Painter);
    TArray<FString> Texts;
    for (const FSlateDrawElement& E : List.GetElements())
        if (E.Type == ESlateDrawElementType::Text && E.Tint.R != 0.f)
        {
            Texts.Add(E.Text);
            if (OutCentres) OutCentres->Add(E.GetPosition() + E.GetSize() / 2.0);
        }
    return Texts;
}

APawn* GiveTruck(FPlayTest& Play, APlayerController* Controller, const FVector& At)
{
    if (Controller->GetPawn())
    {
        Controller->GetPawn()->SetActorLocation(At);
        return Controller->GetPawn();
    }
    APawn* Pawn = Play.World()->SpawnActor<APawn>(APawn::StaticClass(), At, FRotator());
    Controller->Possess(Pawn);
    return Pawn;
}

TEST(MinimapCrewMarkers, OutsideACrewSessionNothingIsDrawn)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld&) {}), nullptr);
    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>(Play.World());
    Map->bHasVehicle = true;
    FSlateWindowElementList List;
    FMinimapPainter Painter(FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), 1.f), List, 0);
    Map->PaintCrewMarkers(Painter);
    EXPECT_EQ(List.Num(), 0);
}

TEST(MinimapCrewMarkers, ColoursNamesRimDistancesAndWhoIsLeftOut)
{
    // Join orders 1 and 7 share the orange; 0 counts as 1.
    EXPECT_EQ(UMinimapHUDWidget::CrewColor(1), FLinearColor(1.f, 0.42f, 0.2f, 1.f));
    EXPECT_EQ(UMinimapHUDWidget::CrewColor(7), UMinimapHUDWidget::CrewColor(1));
    EXPECT_EQ(UMinimapHUDWidget::CrewColor(0), UMinimapHUDWidget::CrewColor(1));
    EXPECT_EQ(UMinimapHUDWidget::CrewColor(6), FLinearColor(1.f, 0.9f, 0.3f, 1.f));

    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenBuiltLevel([](UWorld& World) { World.GameModeOverride = AKPGameModeCoop::StaticClass(); }, TEXT("CrewMarkersLevel"),
                                  CoopTestJoinOptions(TEXT("Hosty"), TEXT("host-1"))),
              nullptr);
    AKPGameModeCoop* Mode = Play.World()->GetAuthGameMode<AKPGameModeCoop>();
    ASSERT_NE(Mode, nullptr);
    APlayerController* Host = Play.PlayerController();
    APlayerController* Ann = CoopTestJoin(Play, Mode, CoopTestJoinOptions(TEXT("Alexandrina-Smith"), TEXT("ann-1")));
    APlayerController* Ben = CoopTestJoin(Play, Mode, CoopTestJoinOptions(TEXT("Ben"), TEXT("ben-1")));
    ASSERT_TRUE(Host && Ann && Ben);
    ASSERT_TRUE(Ann->GetPlayerState<AKPPlayerStateCoop>() && Ben->GetPlayerState<AKPPlayerStateCoop>());

    // A map of 128 px showing 163.84 m: 128 cm to the pixel, so R - 8 = 120 px is 153.6 m.
    UMinimapHUDWidget* Map = NewObject<UMinimapHUDWidget>(Play.World());
    Map->SetOwningPlayer(Host);
    Map->MapCentre = FVector2D(1000.0, 500.0);
    Map->MapRadiusPx = 128.f;
    Map->ViewRadiusCm = 16384.f;
    Map->MapYawDegrees = 0.f;
    APawn* Own = GiveTruck(Play, Host, FVector(0.0, 0.0, 0.0));
    Map->ViewCentre = Own->GetActorLocation();
    APawn* AnnTruck = GiveTruck(Play, Ann, Map->ViewCentre + FVector(15360.0, 0.0, 0.0));
    Ben->UnPossess();
    for (APawn* Pawn : {Own, AnnTruck}) ASSERT_NE(Pawn, nullptr);

    // Exactly R - 8 away: inside, with the name cut to 14 characters; the host's own truck and Ben (no
    // truck) have none.
    TArray<FVector2D> Centres;
    EXPECT_EQ(CrewTexts(Map, &Centres), TArray<FString>{TEXT("Alexandrina-Sm")});
    ASSERT_EQ(Centres.Num(), 1);
    EXPECT_NEAR(Centres[0].Y, 500.0 - 120.0 - 17.0, 1e-6);

    // One pixel further: on the rim, 8 characters and the distance.
    AnnTruck->SetActorLocation(Map->ViewCentre + FVector(15360.0 + 128.0, 0.0, 0.0));
    EXPECT_EQ(CrewTexts(Map), TArray<FString>{TEXT("Alexandr 155 m")});
    AnnTruck->SetActorLocation(Map->ViewCentre + FVector(99960.0, 0.0, 0.0));
    EXPECT_EQ(CrewTexts(Map), TArray<FString>{TEXT("Alexandr 1000 m")});
    AnnTruck->SetActorLocation(Map->ViewCentre + FVector(0.0, -100000.0, 0.0));
    TArray<FVector2D> Rim;
    EXPECT_EQ(CrewTexts(Map, &Rim), TArray<FString>{TEXT("Alexandr 1.0 km")});
    ASSERT_EQ(Rim.Num(), 1);
    EXPECT_NEAR(Rim[0].X, 1000.0 - (128.0 - 34.0), 1e-6) << "world -Y lies left under a north-up view";

    // A hidden truck has no marker, and the setting switches the layer off.
    AnnTruck->SetActorHiddenInGame(true);
    EXPECT_TRUE(CrewTexts(Map).IsEmpty());
    AnnTruck->SetActorHiddenInGame(false);
    UKPCoopSettings* Settings = GetMutableDefault<UKPCoopSettings>();
    const bool bOld = Settings->bShowCrewOnMinimap;
    Settings->bShowCrewOnMinimap = false;
    EXPECT_TRUE(CrewTexts(Map).IsEmpty());
    Settings->bShowCrewOnMinimap = bOld;
    EXPECT_FALSE(CrewTexts(Map).IsEmpty());
}
} // namespace
