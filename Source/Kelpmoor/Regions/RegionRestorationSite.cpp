/*
 * Shows the state of one restoration project as a coloured box with a text label. RefreshSite does
 * all the drawing from ProjectId, the region settings and URegionSubsystem; it runs on
 * construction, at the start of play and whenever the subsystem announces a change. Tick only
 * turns the label towards the first player's camera and never touches the project state.
 */
#include "Kelpmoor/Regions/RegionRestorationSite.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"

KP_BEGIN_CLASS(ARegionRestorationSite)
KP_PROPERTY(ProjectId, Editable)
KP_PROPERTY(LabelFaceCameraRange, Editable)
KP_END_CLASS()

ARegionRestorationSite::ARegionRestorationSite()
{
    PrimaryActorTick.bCanEverTick = true;
    // Ten updates a second are enough for turning a label, and cheaper than one each frame.
    PrimaryActorTick.TickInterval = 0.1f;
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))));
    SiteMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("SiteMesh")));
    SiteMesh->SetupAttachment(GetRootComponent());
    SiteMesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    SiteMesh->SetStaticMesh(
        TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Engine/BasicShapes/Cube.Cube"))).LoadSynchronous());
    // The engine cube is 100 cm wide, so this makes a box of 12 m by 12 m by 8 m.
    SiteMesh->SetRelativeScale3D(FVector(12.0, 12.0, 8.0));
    Label = CreateDefaultSubobject<UTextRenderComponent>(FName(TEXT("Label")));
    Label->SetupAttachment(SiteMesh);
    // The label hangs under the scaled box; without an absolute scale its letters would be
    // stretched by 12, 12 and 8 along the axes.
    Label->SetUsingAbsoluteScale(true);
    Label->SetHorizontalAlignment(EHTA_Center);
    Label->SetVerticalAlignment(EVRTA_TextCenter);
    Label->SetWorldSize(130.f);
    Label->SetTextRenderColor(FColor(255, 255, 255, 255));
    Label->SetRelativeLocation(FVector(0.0, 0.0, 75.0));
}

void ARegionRestorationSite::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    RefreshSite();
}

void ARegionRestorationSite::BeginPlay()
{
    Super::BeginPlay();
    UGameInstance* GameInstance = GetGameInstance();
    // The unique form keeps one binding even if it is added again; EndPlay removes it, so the
    // subsystem, which belongs to the game instance, does not keep calling a site that has left
    // play.
    if (URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr)
        Regions->OnRegionsChanged.AddUniqueDynamic(this, &ARegionRestorationSite::HandleRegionsChanged);
    // The look set during construction may be out of date by now, and the event reports only later
    // changes.
    RefreshSite();
}

void ARegionRestorationSite::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    UGameInstance* GameInstance = GetGameInstance();
    if (URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr)
        Regions->OnRegionsChanged.RemoveDynamic(this, &ARegionRestorationSite::HandleRegionsChanged);
    Super::EndPlay(EndPlayReason);
}

void ARegionRestorationSite::HandleRegionsChanged()
{
    RefreshSite();
}

void ARegionRestorationSite::RefreshSite()
{
    if (!SiteMesh || !Label) return;
    const double ScaleZ = SiteMesh->GetRelativeScale3D().Z;
    // The cube's pivot is at its centre, so it is raised by half its height to stand on the
    // actor's origin: with a Z scale of 8 that is 50 * 8 = 400 cm.
    SiteMesh->SetRelativeLocation(FVector(0.0, 0.0, 50.0 * ScaleZ));
    Label->SetRelativeLocation(FVector(0.0, 0.0, 50.0 * ScaleZ + 180.0));
    const FRegionRestorationProject* Project = GetDefault<URegionSettings>()->FindProject(ProjectId);
    // An unset or unknown id turns the box red and puts the instruction on the label, so a
    // misconfigured site is visible in the level.
    if (!Project)
    {
        Label->SetText(FText::FromString(TEXT("RESTORATION SITE\nset Project Id")));
        ApplyColorMaterial(SiteMesh, FLinearColor(0.6f, 0.1f, 0.1f, 1.f));
        return;
    }
    UGameInstance* GameInstance = GetGameInstance();
    const URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
    FString Status;
    // Without a game instance or region subsystem the state cannot be asked for, and the site is
    // drawn as ruined.
    if (Regions && Regions->IsProjectRestored(ProjectId))
    {
        Status = TEXT("RESTORED");
        Label->SetTextRenderColor(FColor(120, 255, 140, 255));
        ApplyColorMaterial(SiteMesh, FLinearColor(0.25f, 0.6f, 0.35f, 1.f));
    }
    else
    {
        Status = FString::Printf(TEXT("RUINED - %s to restore\n(open the Regions screen: M)"), *FormatMoney(Project->Cost, 0));
        Label->SetTextRenderColor(FColor(255, 190, 90, 255));
        ApplyColorMaterial(SiteMesh, FLinearColor(0.16f, 0.13f, 0.11f, 1.f));
    }
    Label->SetText(FText::FromString(FString::Printf(TEXT("%s\n%s"), *Project->DisplayName.ToString(), *Status)));
}

void ARegionRestorationSite::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    if (!Camera || !Label) return;
    const FVector From = Label->GetComponentLocation();
    const FVector To = Camera->GetCameraLocation();
    // Only the horizontal distance counts, so a camera high above still turns the label. Beyond
    // the range the label keeps its last rotation.
    if (FVector::Dist2D(From, To) > LabelFaceCameraRange) return;
    const FVector Direction = To - From;
    // Only yaw is set, which keeps the text upright however high the camera is. A camera straight
    // along +Y from the label gives Atan2(1, 0), a yaw of 90 degrees.
    Label->SetWorldRotation(FRotator(0.0, FMath::RadiansToDegrees(FMath::Atan2(Direction.Y, Direction.X)), 0.0));
}
