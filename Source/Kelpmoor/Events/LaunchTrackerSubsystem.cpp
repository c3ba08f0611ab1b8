/*
 * Follows objects struck by the van from the impact until they come to rest. A static entry point
 * filters hits by driver, speed and kind of object and adds a track to the world's tracker. The
 * tick ages the tracks, drops those whose object is gone and finishes those that have lain slow
 * for a second or run for thirty. Finishing measures the ground distance from the start point,
 * shows a message for a long launch and hands the distance on to the milestone subsystem.
 */
#include "Kelpmoor/Events/LaunchTrackerSubsystem.h"

#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Collection/ScrapItem.h"
#include "Kelpmoor/Events/MilestoneSettings.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/World/KnockableProp.h"

#include <cmath>

KP_IMPLEMENT_CLASS(ULaunchTrackerSubsystem)

namespace {
// The van's velocity as its driving model measured it, else its body's, cm/s.
FVector LaunchVanVelocity(const AActor* Van)
{
    if (const ASorvoVanPawn* Pawn = Cast<ASorvoVanPawn>(Van)) return Pawn->GetVelocity();
    const UPrimitiveComponent* Root = Van ? Cast<UPrimitiveComponent>(Van->GetRootComponent()) : nullptr;
    return Root && Root->IsSimulatingPhysics() ? Root->GetPhysicsLinearVelocity() : FVector(0.0, 0.0, 0.0);
}
const TCHAR* LaunchKindLabel(ELaunchKind Kind)
{
    switch (Kind)
    {
    case ELaunchKind::Scrap: return TEXT("Scrap metal");
    case ELaunchKind::Cone: return TEXT("Traffic cone");
    default: return TEXT("Wheelie bin");
    }
}
} // namespace

void ULaunchTrackerSubsystem::NotifyVehicleHit(AActor* Van, AActor* HitActor, UPrimitiveComponent* HitComponent)
{
    const APawn* Pawn = Cast<APawn>(Van);
    if (!Pawn || !Pawn->IsPlayerControlled()) return;
    // The tick drops a track whose body does not simulate, so such a hit is not taken up at all.
    if (!HitActor || !HitComponent || !HitComponent->IsSimulatingPhysics()) return;
    const FVector Velocity = LaunchVanVelocity(Van);
    // Height is left out, so falling speed does not help the van over the limit. 1 cm/s is 0.036
    // km/h, which puts 15 km/h at about 417 cm/s.
    if (std::sqrt(Velocity.X * Velocity.X + Velocity.Y * Velocity.Y) * 0.036 < 15.0) return;

    ELaunchKind Kind;
    if (HitActor->IsA<AWasteBin>())
        Kind = ELaunchKind::Bin;
    else if (HitActor->IsA<AScrapItem>())
        Kind = ELaunchKind::Scrap;
    else if (const AKnockableProp* Prop = Cast<AKnockableProp>(HitActor); Prop && Prop->Kind == EKnockablePropKind::TrafficCone)
        Kind = ELaunchKind::Cone;
    else
        return;

    UWorld* World = Van->GetWorld();
    ULaunchTrackerSubsystem* Tracker = World ? World->GetSubsystem<ULaunchTrackerSubsystem>() : nullptr;
    // With the list full, the new hit is ignored and the running tracks stay.
    if (!Tracker || Tracker->Tracks.Num() >= MaxTracks) return;
    // One track per object: a second hit while it still moves keeps the first start point, so the
    // distance runs from the first impact.
    for (const FLaunchTrack& Track : Tracker->Tracks)
        if (Track.Item.Get() == HitActor) return;
    FLaunchTrack Track;
    Track.Item = HitActor;
    Track.Component = HitComponent;
    Track.Kind = Kind;
    Track.StartLocation = HitComponent->GetComponentLocation();
    Tracker->Tracks.Add(Track);
}

bool ULaunchTrackerSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
    return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

void ULaunchTrackerSubsystem::Tick(float DeltaTime)
{
    // Backwards, because RemoveAt shifts just the later entries, which have already been visited.
    for (int32 Index = Tracks.Num() - 1; Index >= 0; --Index)
    {
        FLaunchTrack& Track = Tracks[Index];
        AActor* Item = Track.Item.Get();
        UPrimitiveComponent* Component = Track.Component.Get();
        // Destroyed, collected or frozen before it came to rest: dropped without a word.
        if (!Item || !Component || Item->IsHidden() || !Item->GetActorEnableCollision() || !Component->IsSimulatingPhysics())
        {
            Tracks.RemoveAt(Index);
            continue;
        }
        Track.ElapsedSeconds += DeltaTime;
        // 1600 is a squared speed, so slow means under 40 cm/s. The first half second never
        // counts, which gives the object time to get moving, and one faster tick restarts the slow
        // time, so the second of rest must be unbroken.
        if (Component->GetPhysicsLinearVelocity().SizeSquared() >= 1600.0 || Track.ElapsedSeconds <= 0.5f)
            Track.SlowSeconds = 0.f;
        else
            Track.SlowSeconds += DeltaTime;
        if (Track.SlowSeconds < 1.f && Track.ElapsedSeconds < 30.f) continue;
        // Copied first, since Track refers into the array and no longer names this launch after
        // RemoveAt.
        const FLaunchTrack Finished = Track;
        Tracks.RemoveAt(Index);
        FinishLaunch(Finished);
    }
}

void ULaunchTrackerSubsystem::FinishLaunch(const FLaunchTrack& Track)
{
    const UPrimitiveComponent* Component = Track.Component.Get();
    if (!Component) return;
    // Straight line over the ground, whatever path the object took: 3000 cm along X and 4000 cm
    // along Y make 50 m.
    const FVector Delta = Component->GetComponentLocation() - Track.StartLocation;
    const float Metres = float(std::sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y) * 0.01);
    // Stored ahead of the length test, so a short launch also shows up in GetLastLaunchMetres.
    LastLaunchMetres = Metres;
    const UMilestoneSettings* Settings = GetDefault<UMilestoneSettings>();
    if (Metres < (Settings ? Settings->LaunchShortMetres : 50.f)) return;
    UWorld* World = GetWorld();
    const AKelpmoorPlayerController* Controller = World ? Cast<AKelpmoorPlayerController>(World->GetFirstPlayerController()) : nullptr;
    // The message rounds down, so 99.8 m reads as 99 and does not seem to have reached 100.
    if (Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(
            FString::Printf("%s launched %d m!", LaunchKindLabel(Track.Kind), int32(std::floor(Metres))),
            FLinearColor(1.f, 0.62f, 0.15f, 1.f));
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    if (UMilestoneSubsystem* Milestones = Instance ? Instance->GetSubsystem<UMilestoneSubsystem>() : nullptr)
        Milestones->RecordLaunch(Track.Kind, Metres);
}
