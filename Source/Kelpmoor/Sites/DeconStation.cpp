/*
 * Washes the first player's pawn while it stays inside a box around the station and, if it is a
 * van, drives slowly enough. Each tick sorts the pawn into one case: outside, just cleaned, too
 * fast or washing, and sets sign, spray and sound to match. Wash progress lives in the
 * contamination subsystem, not here, so the station must claim it before adding to it and release
 * it afterwards. At full progress it calls Decontaminate.
 */
#include "Kelpmoor/Sites/DeconStation.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Sites/ContaminationSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(ADeconStation)
KP_PROPERTY(WashHalfExtentCm, Editable)
KP_PROPERTY(WashSeconds, Editable)
KP_PROPERTY(MaxWashSpeedCmS, Editable)
KP_END_CLASS()

namespace {
const TCHAR* const DeconIdleSign = TEXT("DECON - DRIVE THROUGH SLOWLY");
const TCHAR* const DeconCleanSign = TEXT("CLEAN - DRIVE ON");
} // namespace

ADeconStation::ADeconStation()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickInterval = 0.1f;
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
    BuildingMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("BuildingMesh")));
    BuildingMesh->SetupAttachment(Root);
    BuildingMesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
    // Camera traces pass through the building instead of being blocked by its walls.
    BuildingMesh->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
    SprayMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("SprayMesh")));
    SprayMesh->SetupAttachment(Root);
    SprayMesh->SetCollisionProfileName(FName(TEXT("NoCollision")));
    SprayMesh->SetCastShadow(false);
    SprayMesh->SetHiddenInGame(true);
    StatusText = CreateDefaultSubobject<UTextRenderComponent>(FName(TEXT("StatusText")));
    StatusText->SetupAttachment(Root);
    StatusText->SetRelativeLocationAndRotation(FVector(-1330.0, 0.0, 700.0), FRotator(0.0, 180.0, 0.0));
    StatusText->SetHorizontalAlignment(EHTA_Center);
    StatusText->SetWorldSize(60.f);
    StatusText->SetTextRenderColor(FColor(40, 255, 90));
    StatusText->SetText(FText::FromString(DeconIdleSign));
}

void ADeconStation::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // Filled in only when empty, so a mesh assigned earlier is kept and repeated construction does
    // not load it again.
    if (!BuildingMesh->GetStaticMesh())
        BuildingMesh->SetStaticMesh(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT(
            "/Game/Environment/Research/HotZone/SM_Research_DeconStation.SM_Research_DeconStation"))).LoadSynchronous());
    if (!SprayMesh->GetStaticMesh())
        SprayMesh->SetStaticMesh(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT(
            "/Game/Environment/Research/HotZone/SM_Research_DeconStation_Spray.SM_Research_DeconStation_Spray"))).LoadSynchronous());
}

FString ADeconStation::GetSignText() const
{
    return StatusText ? StatusText->Text.ToString() : FString();
}

void ADeconStation::SetSign(const FString& Text)
{
    // Tick sets the sign on almost every pass, so unchanged text is not written again.
    if (StatusText && StatusText->Text.ToString() != Text) StatusText->SetText(FText::FromString(Text));
}

void ADeconStation::StopSpraying()
{
    if (!bSpraying) return;
    bSpraying = false;
    SprayMesh->SetHiddenInGame(true);
    // The old loop fades on its own for 0.6 seconds; dropping the pointer lets a new wash start a
    // fresh loop meanwhile.
    if (IsValid(SprayLoop)) SprayLoop->FadeOut(0.6f, 0.f);
    SprayLoop = nullptr;
}

// Tests the point in the station's own axes, with the scale divided out by hand: at scale 2, a
// point 600 cm away along an axis is compared as 300. An axis scaled to zero reads as 0 instead of
// dividing by zero. A point exactly on the border is outside.
bool ADeconStation::IsInWash(const FVector& WorldLocation) const
{
    const FTransform& Frame = Root->GetComponentTransform();
    const FVector Scale = Frame.GetScale3D();
    const FVector Unscaled = Frame.InverseTransformPositionNoScale(WorldLocation);
    auto Axis = [](double V, double S) { return FMath::Abs(S) < 1e-8 ? 0.0 : V / S; };
    const FVector Local(Axis(Unscaled.X, Scale.X), Axis(Unscaled.Y, Scale.Y), Axis(Unscaled.Z, Scale.Z));
    return FMath::Abs(Local.X) < WashHalfExtentCm.X && FMath::Abs(Local.Y) < WashHalfExtentCm.Y &&
           FMath::Abs(Local.Z) < WashHalfExtentCm.Z;
}

void ADeconStation::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // Counted down before the early returns, so the clean period runs on when the van leaves the
    // box.
    CleanSecondsLeft = FMath::Max(CleanSecondsLeft - DeltaSeconds, 0.f);
    UWorld* World = GetWorld();
    UContaminationSubsystem* Contamination = UContaminationSubsystem::Get(this);
    APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
    APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    if (!Contamination || !Pawn)
    {
        StopSpraying();
        return;
    }
    const bool bMine = Contamination->GetWashingStation() == this;
    if (!IsInWash(Pawn->GetActorLocation()))
    {
        // Only the station that holds the wash may release it; otherwise a second, empty station
        // would cancel a wash running elsewhere. Leaving drops the progress, so coming back starts
        // again from 0.
        if (bMine) Contamination->SetWashingStation(nullptr);
        StopSpraying();
        SetSign(CleanSecondsLeft > 0.f ? DeconCleanSign : DeconIdleSign);
        return;
    }
    if (CleanSecondsLeft > 0.f)
    {
        StopSpraying();
        SetSign(DeconCleanSign);
        return;
    }
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn);
    // Going too fast pauses the wash without releasing it, so the progress is kept and continues
    // once the van slows down. Pawns other than vans are not held to the limit.
    if (Van && Van->GetVelocity().Size2D() > MaxWashSpeedCmS)
    {
        StopSpraying();
        SetSign(TEXT("SLOW DOWN"));
        return;
    }
    if (!bSpraying)
    {
        bSpraying = true;
        SprayMesh->SetHiddenInGame(false);
    }
    if (!IsValid(SprayLoop))
        SprayLoop = UGameplayStatics::SpawnSoundAtLocation(
            this, TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Decon_SprayLoop.Decon_SprayLoop"))).LoadSynchronous(),
            Root->GetComponentLocation() + FVector(0.0, 0.0, 300.0));
    // Claiming resets the progress from -1 to 0, so it has to happen before the progress is read
    // below, and only when the station does not hold the wash yet.
    if (!bMine) Contamination->SetWashingStation(this);
    const float Before = Contamination->GetWashProgress();
    SetSign(FString::Printf(TEXT("WASHING %d%%"), FMath::RoundToInt(Before * 100.f)));
    // With WashSeconds at 5, a tick of 0.1 seconds adds 0.02, making about 50 ticks for a full
    // wash. The floor of 0.5 seconds keeps a setting of zero or less from breaking the division.
    const float Progress = FMath::Min(Before + DeltaSeconds / FMath::Max(WashSeconds, 0.5f), 1.f);
    Contamination->SetWashProgress(Progress);
    if (Progress < 1.f) return;
    Contamination->Decontaminate(Pawn);
    Contamination->SetWashingStation(nullptr);
    StopSpraying();
    // Without this pause a van still standing in the box would start a new wash on the next tick.
    // If it stays longer than 8 seconds, it is washed again.
    CleanSecondsLeft = 8.f;
    UGameplayStatics::PlaySoundAtLocation(
        this, TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Decon_Done.Decon_Done"))).LoadSynchronous(),
        Root->GetComponentLocation());
}
