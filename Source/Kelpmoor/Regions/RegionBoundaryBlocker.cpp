/*
 * Keeps a road barrier closed until its destination region is unlocked and its extra requirements
 * are met, and tells the driver what is still missing. BeginPlay sets the starting state. After
 * that each Tick compares EvaluateOpen with bOpen and hands a change to SetOpenState, which swaps
 * meshes and collision and broadcasts the news. While the barrier is closed, Tick passes the
 * camera distance to UpdateSign, which shows the texts in two ranges and fills the closer one from
 * BuildChecklist. Region state is read from URegionSubsystem on every evaluation and not cached
 * here, so a region that locks again closes the barrier again.
 */
#include "Kelpmoor/Regions/RegionBoundaryBlocker.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Regions/RegionBoundarySettings.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"

KP_BEGIN_CLASS(ARegionBoundaryBlocker)
KP_PROPERTY(BlockerType, Editable)
KP_PROPERTY(DestinationRegionId, Editable)
KP_PROPERTY(ExtraRequirements, Editable)
KP_PROPERTY(HeadlineOverride, Editable)
KP_PROPERTY(SublineOverride, Editable)
KP_PROPERTY(OpenMessageOverride, Editable)
KP_PROPERTY(BlockedWidthCm, Editable)
KP_PROPERTY(ClosedMesh, ReadOnly)
KP_PROPERTY(OpenMesh, ReadOnly)
KP_PROPERTY(HeadlineText, ReadOnly)
KP_PROPERTY(SublineText, ReadOnly)
KP_PROPERTY(DetailText, ReadOnly)
KP_END_CLASS()

namespace {
// Gives null without a world or a game instance. Callers treat that as closed, as an empty
// checklist, or as nobody to send a message to.
URegionSubsystem* BlockerRegions(const UWorld* World)
{
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    return Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
}

// Must run inside the actor's constructor, because CreateDefaultSubobject works nowhere else.
UTextRenderComponent* MakeBlockerText(AActor* Owner, USceneComponent* Root, const TCHAR* Name, float Size, FColor Colour)
{
    UTextRenderComponent* Text = Owner->CreateDefaultSubobject<UTextRenderComponent>(FName(Name));
    Text->SetupAttachment(Root);
    Text->SetHorizontalAlignment(EHTA_Center);
    Text->SetVerticalAlignment(EVRTA_TextCenter);
    Text->SetWorldSize(Size);
    Text->SetTextRenderColor(Colour);
    Text->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    // The actor's forward axis points at the destination, so the half turn makes the text face
    // drivers coming from the near side.
    Text->SetRelativeRotation(FRotator(0.0, 180.0, 0.0));
    return Text;
}
} // namespace

ARegionBoundaryBlocker::ARegionBoundaryBlocker()
{
    PrimaryActorTick.bCanEverTick = true;
    // Four checks a second are enough for a barrier. Opening and sign changes can therefore lag by
    // up to about a quarter of a second.
    PrimaryActorTick.TickInterval = 0.25f;
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
    ClosedMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("ClosedMesh")));
    ClosedMesh->SetupAttachment(Root);
    ClosedMesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    ClosedMesh->SetGenerateOverlapEvents(false);
    ClosedMesh->SetCanEverAffectNavigation(false);
    OpenMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("OpenMesh")));
    OpenMesh->SetupAttachment(Root);
    OpenMesh->SetCollisionProfileName(FName(TEXT("BlockAll")), false);
    // This has to follow the profile, which brings its own collision mode. In the other order the
    // hidden open mesh would block the road.
    OpenMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    OpenMesh->SetHiddenInGame(true, true);
    OpenMesh->SetGenerateOverlapEvents(false);
    OpenMesh->SetCanEverAffectNavigation(false);
    HeadlineText = MakeBlockerText(this, Root, TEXT("HeadlineText"), 62.f, FColor(150, 20, 16, 255));
    SublineText = MakeBlockerText(this, Root, TEXT("SublineText"), 34.f, FColor(20, 20, 24, 255));
    DetailText = MakeBlockerText(this, Root, TEXT("DetailText"), 46.f, FColor(255, 255, 0, 255));
    DetailText->SetHiddenInGame(true);
}

// The first source that has a text wins: the override on this actor, then the style of its type,
// then the built-in wording.
FText ARegionBoundaryBlocker::GetHeadline() const
{
    if (!HeadlineOverride.IsEmpty())
        return HeadlineOverride;
    const FRegionBlockerStyle* Style = GetDefault<URegionBoundarySettings>()->FindBlockerStyle(BlockerType);
    return Style ? Style->Headline : NSLOCTEXT("RegionBoundary", "RoadClosed", "ROAD CLOSED");
}

FText ARegionBoundaryBlocker::GetSubline() const
{
    if (!SublineOverride.IsEmpty())
        return SublineOverride;
    const FRegionBlockerStyle* Style = GetDefault<URegionBoundarySettings>()->FindBlockerStyle(BlockerType);
    return Style ? Style->Subline : FText::GetEmpty();
}

// Runs on construction and again in BeginPlay. A type without a style row clears both meshes, and
// the sign then falls back to the default headline with an empty subline.
void ARegionBoundaryBlocker::ApplyStyle()
{
    const URegionBoundarySettings* Settings = GetDefault<URegionBoundarySettings>();
    const FRegionBlockerStyle* Style = Settings->FindBlockerStyle(BlockerType);
    if (ClosedMesh)
        ClosedMesh->SetStaticMesh(Style ? TSoftObjectPtr<UStaticMesh>(Style->ClosedMesh).LoadSynchronous() : nullptr);
    if (OpenMesh)
        OpenMesh->SetStaticMesh(Style && !Style->OpenMesh.IsNull() ? TSoftObjectPtr<UStaticMesh>(Style->OpenMesh).LoadSynchronous()
                                                                   : nullptr);
    if (!HeadlineText || !SublineText || !DetailText)
        return;
    // Both lines hang on the sign board, 100 cm apart. With SignOffset (-400, -1020, 430) the
    // headline sits at (-406, -1020, 485) and the subline at (-406, -1020, 385).
    const FVector S = Settings->SignOffset;
    HeadlineText->SetRelativeLocation(FVector(S.X - 6.0, S.Y, S.Z + 55.0));
    SublineText->SetRelativeLocation(FVector(S.X - 6.0, S.Y, S.Z - 45.0));
    HeadlineText->SetText(GetHeadline());
    SublineText->SetText(GetSubline());
    DetailText->SetRelativeLocation(FVector(-300.0, 0.0, 900.0));
}

// An explicit DestinationRegionId wins. Otherwise the region is probed from the actor's position
// and facing, so turning a placed blocker around changes where it leads.
FName ARegionBoundaryBlocker::GetDestinationRegion() const
{
    if (!DestinationRegionId.IsNone())
        return DestinationRegionId;
    const URegionStreamingSubsystem* Streaming = UWorld::GetSubsystem<URegionStreamingSubsystem>(GetWorld());
    if (!Streaming || !Streaming->IsStreamingActive())
        return NAME_None;
    const FVector L = GetActorLocation();
    const FVector F = GetRootComponent() ? GetRootComponent()->GetForwardVector() : FVector(1.0, 0.0, 0.0);
    // The probes lie 15 m behind and 90 m ahead. If both hit the same region, the road does not
    // leave it and there is no destination. If nothing lies ahead, the result is None as well.
    const FName Behind = Streaming->FindRegionAtLocation(L - F * 1500.0);
    const FName Ahead = Streaming->FindRegionAtLocation(L + F * 9000.0);
    return Ahead != Behind ? Ahead : NAME_None;
}

// Both conditions must hold: the destination, if there is one, is unlocked, and every extra
// requirement is met. With no destination the extra requirements decide alone. A missing region
// subsystem keeps the road closed.
bool ARegionBoundaryBlocker::EvaluateOpen() const
{
    const URegionSubsystem* Regions = BlockerRegions(GetWorld());
    if (!Regions)
        return false;
    const FName Destination = GetDestinationRegion();
    // A road to nowhere never opens.
    if (Destination.IsNone() && ExtraRequirements.Num() == 0)
        return false;
    if (!Destination.IsNone() && !Regions->IsRegionUnlocked(Destination))
        return false;
    for (const FRegionRequirement& Requirement : ExtraRequirements)
    {
        FRegionRequirementProgress Progress;
        Regions->EvaluateRequirement(Requirement, Progress);
        if (!Progress.bMet)
            return false;
    }
    return true;
}

// Applies the whole state even if bOpen already has that value. BeginPlay depends on this, since
// bOpen starts out false and a closed blocker would otherwise keep its constructor setup.
void ARegionBoundaryBlocker::SetOpenState(bool bInOpen, bool bAnnounce)
{
    bOpen = bInOpen;
    if (ClosedMesh)
    {
        ClosedMesh->SetHiddenInGame(bOpen, true);
        ClosedMesh->SetCollisionEnabled(bOpen ? ECollisionEnabled::NoCollision : ECollisionEnabled::QueryAndPhysics);
    }
    if (OpenMesh)
    {
        // A style without an open mesh leaves the road empty: nothing is drawn and nothing
        // collides.
        const bool bShow = bOpen && OpenMesh->GetStaticMesh();
        OpenMesh->SetHiddenInGame(!bShow, true);
        OpenMesh->SetCollisionEnabled(bShow ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
    }
    // The texts are hidden for a closed barrier too. The next UpdateSign shows them again by
    // distance, and clearing bDetailShown makes it see a change and refill the checklist.
    for (UTextRenderComponent* Text : {HeadlineText, SublineText, DetailText})
        if (Text)
            Text->SetHiddenInGame(true);
    bDetailShown = false;
    URegionSubsystem* Regions = BlockerRegions(GetWorld());
    if (!bOpen || !bAnnounce || !Regions)
        return;
    FString Message = OpenMessageOverride.ToString();
    if (Message.IsEmpty())
    {
        // Without a region definition, as when extra requirements alone opened the road, the
        // message names no place.
        const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(GetDestinationRegion());
        Message = Region ? FString::Printf(TEXT("The road to %s is open."), *Region->DisplayName.ToString())
                         : FString(TEXT("The road is open."));
    }
    Regions->OnRegionMessage.Broadcast(Message, false);
}

void ARegionBoundaryBlocker::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    ApplyStyle();
}

void ARegionBoundaryBlocker::BeginPlay()
{
    Super::BeginPlay();
    // The style comes first because SetOpenState looks at the open mesh to decide whether it has
    // something to show.
    ApplyStyle();
    // A blocker that starts open says nothing.
    SetOpenState(EvaluateOpen(), false);
}

void ARegionBoundaryBlocker::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const bool bShouldOpen = EvaluateOpen();
    // Acting on a change alone means one announcement per opening, not one per tick.
    if (bShouldOpen != bOpen)
        SetOpenState(bShouldOpen, true);
    if (bOpen)
        return;
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    if (!Camera || !HeadlineText || !SublineText || !DetailText)
        return;
    // Time also adds up while the player is far away. UpdateSign resets the timer when the
    // checklist is refilled.
    DetailRefreshTimer += DeltaSeconds;
    const FVector CameraLocation = Camera->GetCameraLocation();
    UpdateSign(float(FVector::Dist(GetActorLocation(), CameraLocation)));
    if (bDetailShown)
    {
        // Turns the checklist towards the camera by yaw only, so it stays upright. A camera
        // straight along +Y gives Atan2(1, 0), a yaw of 90 degrees. It follows UpdateSign so that
        // a text that has just appeared already faces the right way.
        const FVector To = CameraLocation - DetailText->GetComponentLocation();
        DetailText->SetWorldRotation(FRotator(0.0, FMath::RadiansToDegrees(FMath::Atan2(To.Y, To.X)), 0.0));
    }
}

// Distance is in centimetres from the actor to the camera. With the default ranges of 16000 and
// 5500, a camera at 10000 sees headline and subline, and one at 5000 sees the checklist as well.
void ARegionBoundaryBlocker::UpdateSign(float Distance)
{
    const URegionBoundarySettings* Settings = GetDefault<URegionBoundarySettings>();
    if (!HeadlineText || !SublineText || !DetailText)
        return;
    const bool bNear = Distance <= Settings->HeadlineDistanceCm;
    // Equality means the visibility is wrong: hidden while near, or shown while far. Reading the
    // component's own flag also picks up the hiding done by SetOpenState. The subline follows the
    // headline's flag.
    if (HeadlineText->bHiddenInGame == bNear)
    {
        HeadlineText->SetHiddenInGame(!bNear);
        SublineText->SetHiddenInGame(!bNear);
    }
    const bool bClose = Distance <= Settings->DetailDistanceCm;
    if (bClose != bDetailShown)
    {
        bDetailShown = bClose;
        DetailText->SetHiddenInGame(!bClose);
        // Any value of at least 1 makes the refresh below run at once, so the checklist does not
        // appear with old or empty text.
        DetailRefreshTimer = 100.f;
    }
    // While the player stays close, the text is rebuilt about once a second, not on each tick, so
    // progress counts stay current.
    if (!bClose || DetailRefreshTimer < 1.f)
        return;
    DetailRefreshTimer = 0.f;
    FString NextStep;
    const TArray<FString> Lines = BuildChecklist(NextStep);
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(GetDestinationRegion());
    const FString Title = Region ? FString::Printf(TEXT("TO: %s"), *Region->DisplayName.ToString().ToUpper())
                                 : GetHeadline().ToString();
    DetailText->SetText(FText::FromString(Title + TEXT("\n") + FString::Join(Lines, TEXT("\n"))));

    const double Now = FPlatformTime::Seconds();
    // At most one reminder per blocker in 90 seconds, repeated if the player stays close. The
    // start value of -1000 lets the first approach through.
    if (Now - LastReminderTime <= 90.0)
        return;
    LastReminderTime = Now;
    if (URegionSubsystem* Regions = BlockerRegions(GetWorld()))
    {
        // Grows in up to three parts, for example "ROAD CLOSED", then " - the way to" with the
        // region's name, then ". Next:" with the first open step.
        FString Reminder = GetHeadline().ToString();
        if (Region)
            Reminder += FString::Printf(TEXT(" - the way to %s"), *Region->DisplayName.ToString());
        if (!NextStep.IsEmpty())
            Reminder += FString::Printf(TEXT(". Next: %s"), *NextStep);
        Regions->OnRegionMessage.Broadcast(Reminder, true);
    }
}

// An unmet requirement at 3 of 5 ends in "(3 / 5)". A met one, or one with a target of 1, gets no
// count. InOutNextStep is filled only while empty, so across several calls it keeps the first
// unmet requirement.
FString ARegionBoundaryBlocker::RequirementLine(const FRegionRequirement& Requirement, FString& InOutNextStep) const
{
    FRegionRequirementProgress Progress;
    if (const URegionSubsystem* Regions = BlockerRegions(GetWorld()))
        Regions->EvaluateRequirement(Requirement, Progress);
    FString Line = FString::Printf(TEXT("%s %s"), Progress.bMet ? TEXT("[DONE]") : TEXT("[    ]"), *Progress.Description);
    if (!Progress.bMet && Progress.Target > 1)
        Line += FString::Printf(TEXT("  (%d / %d)"), Progress.Current, Progress.Target);
    if (!Progress.bMet && InOutNextStep.IsEmpty())
        InOutNextStep = Progress.Description;
    return Line;
}

// The order of the lines sets the next step: the region's requirements, then opening the region,
// then the extra requirements.
TArray<FString> ARegionBoundaryBlocker::BuildChecklist(FString& OutNextStep) const
{
    TArray<FString> Lines;
    // RequirementLine does not overwrite a step that is already set, so one left by the caller
    // would hide the real one.
    OutNextStep.Empty();
    const URegionSubsystem* Regions = BlockerRegions(GetWorld());
    if (!Regions)
        return Lines;
    const FName Destination = GetDestinationRegion();
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(Destination);
    if (Region && !Regions->IsRegionUnlocked(Destination))
    {
        for (const FRegionRequirement& Requirement : Region->Requirements)
            Lines.Add(RequirementLine(Requirement, OutNextStep));
        const FString Step = Region->UnlockFee > 0.f
                                 ? FString::Printf(TEXT("Open it on the Regions screen (M): %s"),
                                                   *FormatMoney(Region->UnlockFee, 0))
                                 : FString(TEXT("Open it on the Regions screen (M)"));
        // Marked "[NEXT]" once the region's own requirements are all met. Until then it is an
        // ordinary open line and the next step stays with the first unmet requirement.
        Lines.Add(FString::Printf(TEXT("%s %s"), OutNextStep.IsEmpty() ? TEXT("[NEXT]") : TEXT("[    ]"), *Step));
        if (OutNextStep.IsEmpty())
            OutNextStep = Step;
    }
    // If the region is still locked, the next step is already taken here, so an extra requirement
    // can become it only when the region part added nothing.
    for (const FRegionRequirement& Requirement : ExtraRequirements)
        Lines.Add(RequirementLine(Requirement, OutNextStep));
    // Reached when no locked region was found and there are no extra requirements. The next step
    // stays empty, so the reminder leaves out its last part.
    if (Lines.Num() == 0)
        Lines.Add(TEXT("No through route"));
    return Lines;
}
