/*
 * Turns people near the player's pawn into short-lived mood bubbles. Tick ages the shown bubbles,
 * rebuilds the list of possible watchers about every 8 seconds and runs a sight check about five
 * times a second. A watcher who passes the check gets a mood from the waste rating where they
 * stand, and AddEmote turns that mood into a glyph. The mesh component is the identity that ties a
 * watcher to its bubble and to its own entry before a rebuild.
 */
#include "Kelpmoor/World/PedestrianEmoteSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/World/PedestrianWalker.h"

KP_IMPLEMENT_CLASS(UPedestrianEmoteSubsystem)

UPedestrianEmoteSubsystem* UPedestrianEmoteSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UPedestrianEmoteSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

bool UPedestrianEmoteSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* World = Cast<UWorld>(Outer);
    return World && World->IsGameWorld();
}

FLinearColor UPedestrianEmoteSubsystem::GetMoodColor(EPedestrianMood Mood)
{
    switch (Mood)
    {
    case EPedestrianMood::Happy: return UWasteAreaSubsystem::GetRatingColor(EAreaWasteRating::Spotless);
    case EPedestrianMood::Indifferent: return UWasteAreaSubsystem::GetRatingColor(EAreaWasteRating::Messy);
    default: return UWasteAreaSubsystem::GetRatingColor(EAreaWasteRating::Filthy);
    }
}

FVector UPedestrianEmoteSubsystem::GetAnchor(const UStaticMeshComponent* Component)
{
    const FBox Bounds = Component->GetComponentBounds();
    // Without valid bounds the anchor falls back to 25 above the component's origin, which may be
    // at the feet rather than the head.
    if (!Bounds.IsValid) return Component->GetComponentLocation() + FVector(0.0, 0.0, 25.0);
    const FVector Centre = Bounds.GetCenter();
    // The extent is half the height, so a box from Z 0 to 180 has centre 90 and extent 90, and
    // gives an anchor at 205.
    return FVector(Centre.X, Centre.Y, Centre.Z + Bounds.GetExtent().Z + 25.0);
}

EPedestrianMood UPedestrianEmoteSubsystem::GetMoodAt(const FVector& Point) const
{
    UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(this);
    // With no waste data the mood is neutral, so a reaction still has something to show.
    if (!Areas) return EPedestrianMood::Indifferent;
    switch (Areas->GetAreaWasteStatus(Point, UWasteAreaSubsystem::GetPlayerAreaRadiusCm()).Rating)
    {
    case EAreaWasteRating::Spotless:
    case EAreaWasteRating::Clean: return EPedestrianMood::Happy;
    case EAreaWasteRating::Messy: return EPedestrianMood::Indifferent;
    default: return EPedestrianMood::Upset;
    }
}

void UPedestrianEmoteSubsystem::Tick(float DeltaTime)
{
    // Walks backwards because RemoveAt shifts the later entries down, and those have been handled
    // already.
    for (int32 I = Emotes.Num() - 1; I >= 0; --I)
    {
        FPedestrianEmote& Emote = Emotes[I];
        Emote.AgeSeconds += DeltaTime;
        const UStaticMeshComponent* Component = Emote.Component.Get();
        if (!Component || Emote.AgeSeconds >= GetEmoteLifetime())
        {
            Emotes.RemoveAt(I);
            continue;
        }
        // Worked out again each tick so that the bubble follows a walking person.
        Emote.Anchor = GetAnchor(Component);
    }
    // Comes after the ageing loop, so bubbles already shown still run out when ambient people are
    // hidden; just the search for new reactions stops.
    if (KPCoop::ShouldHideAmbientAI(GetWorld())) return;
    // The counter starts at 1000, so the first tick to get here builds the list at once instead of
    // waiting 8 seconds.
    RebuildSeconds += DeltaTime;
    if (RebuildSeconds >= 8.f)
    {
        RebuildSeconds = 0.f;
        RebuildWatchers();
    }
    SightSeconds += DeltaTime;
    if (SightSeconds >= 0.2f)
    {
        // Passes the time really gathered, which may exceed 0.2, so cooldowns run at the right
        // speed at low frame rates.
        CheckSight(SightSeconds);
        SightSeconds = 0.f;
    }
}

void UPedestrianEmoteSubsystem::RebuildWatchers()
{
    UWorld* World = GetWorld();
    if (!World) return;
    TArray<FPedestrianWatcher> Fresh;
    auto Keep = [this, &Fresh](AActor* Actor, UStaticMeshComponent* Component) {
        FPedestrianWatcher Watcher;
        Watcher.Actor = Actor;
        Watcher.Component = Component;
        // Carries the reaction state over from the old entry for the same component. Without it a
        // rebuild in the middle of a pass would let the same person react again.
        if (const FPedestrianWatcher* Old = Watchers.FindByPredicate([Component](const FPedestrianWatcher& W) { return W.Component.Get() == Component; }))
        {
            Watcher.CooldownSeconds = Old->CooldownSeconds;
            Watcher.bSeen = Old->bSeen;
        }
        Fresh.Add(Watcher);
    };
    for (TActorIterator<APedestrianWalker> It(World); It; ++It)
        if (It->Person && It->Person->GetStaticMesh()) Keep(*It, It->Person);
    for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
    {
        UStaticMeshComponent* Component = It->GetStaticMeshComponent();
        const UStaticMesh* Mesh = Component ? Component->GetStaticMesh() : nullptr;
        // Standing figures are plain mesh actors, recognised by their asset name alone; a mesh
        // without this prefix gets no watcher here.
        if (Mesh && Mesh->GetName().StartsWith(TEXT("SM_Person_"), ESearchCase::IgnoreCase)) Keep(*It, Component);
    }
    // Replaced at the end, since Keep still looks up old entries in Watchers while Fresh fills.
    Watchers = MoveTemp(Fresh);
}

void UPedestrianEmoteSubsystem::CheckSight(float Elapsed)
{
    // Cooldowns run down before the early return below, so they also pass while there is no pawn.
    for (FPedestrianWatcher& Watcher : Watchers) Watcher.CooldownSeconds = FMath::Max(Watcher.CooldownSeconds - Elapsed, 0.f);
    UWorld* World = GetWorld();
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(this, 0);
    if (!World || !Pawn) return;
    const FVector At = Pawn->GetActorLocation();
    const FVector Velocity = Pawn->GetVelocity();
    // 22500 is 150 squared: the pawn counts as moving above 150 units a second, measured
    // horizontally.
    const bool bMoving = Velocity.SizeSquared2D() > 22500.0;
    for (FPedestrianWatcher& Watcher : Watchers)
    {
        // Someone who has not reacted to this pass reacts only to a moving van and once cooled down: until
        // then where they stand does not matter (their bounds are not worked out for nothing).
        if (!Watcher.bSeen && (!bMoving || Watcher.CooldownSeconds > 0.f)) continue;
        const UStaticMeshComponent* Component = Watcher.Component.Get();
        if (!Component || !Component->IsVisible()) continue;
        const FVector Anchor = GetAnchor(Component);
        const double D2 = FVector::DistSquared2D(At, Anchor);
        if (Watcher.bSeen)
        {
            // A reaction starts within 3000 (9e6 squared) but is released beyond 4500 (2.025e7
            // squared). The gap keeps someone near the edge from switching back and forth; at 3500
            // a person who has reacted stays marked.
            Watcher.bSeen = D2 <= 2.025e7;
            continue;
        }
        if (D2 > 9e6) continue;
        FCollisionQueryParams Params(FName("PedestrianSight"), false, Pawn);
        // The pawn and the person are both left out of the trace, as either would otherwise block
        // the line between them.
        Params.AddIgnoredActor(Watcher.Actor.Get());
        FHitResult Hit;
        if (World->LineTraceSingleByChannel(Hit, Anchor, At + FVector(0.0, 0.0, 150.0), ECC_Visibility, Params) && Hit.bBlockingHit) continue;
        Watcher.bSeen = true;
        Watcher.CooldownSeconds = 10.f;
        AddEmote(Watcher, GetMoodAt(Anchor));
    }
}

void UPedestrianEmoteSubsystem::AddEmote(const FPedestrianWatcher& Watcher, EPedestrianMood Mood)
{
    UStaticMeshComponent* Component = Watcher.Component.Get();
    if (!Component) return;
    // Keeps one bubble per person: a new reaction replaces the old one instead of stacking on it.
    Emotes.RemoveAll([Component](const FPedestrianEmote& E) { return E.Component.Get() == Component; });
    FPedestrianEmote Emote;
    Emote.Component = Component;
    Emote.Anchor = GetAnchor(Component);
    Emote.Mood = Mood;
    switch (Mood)
    {
    // The roll gives a smile about 40 times in 100 and a tick otherwise; the upset case splits the
    // same way.
    case EPedestrianMood::Happy: Emote.Variant = uint8(FMath::FRand() >= 0.6f ? EEmoteGlyph::Smile : EEmoteGlyph::Tick); break;
    case EPedestrianMood::Indifferent: Emote.Variant = uint8(EEmoteGlyph::Flat); break;
    default: Emote.Variant = uint8(FMath::FRand() >= 0.6f ? EEmoteGlyph::Angry : EEmoteGlyph::Rubbish); break;
    }
    // Starts up to 0.3 seconds below zero, so people who react in the same check do not run in
    // step.
    Emote.AgeSeconds = -FMath::FRand() * 0.3f;
    Emotes.Add(Emote);
}

void UPedestrianEmoteSubsystem::ConsoleEmote(const TArray<FString>& Words, UWorld* World)
{
    // With no word the mood comes from the place. A word that matches none of the names below
    // leaves Forced at Indifferent, which is how "Meh" works.
    bool bForced = !Words.IsEmpty();
    EPedestrianMood Forced = EPedestrianMood::Indifferent;
    if (bForced)
    {
        if (Words[0].Equals(TEXT("Happy"), ESearchCase::IgnoreCase)) Forced = EPedestrianMood::Happy;
        else if (Words[0].Equals(TEXT("Upset"), ESearchCase::IgnoreCase) || Words[0].Equals(TEXT("Angry"), ESearchCase::IgnoreCase))
            Forced = EPedestrianMood::Upset;
    }
    UPedestrianEmoteSubsystem* Emotes = Get(World);
    const APawn* Pawn = UGameplayStatics::GetPlayerPawn(World, 0);
    if (!Emotes || !Pawn) return;
    Emotes->RebuildWatchers();
    Emotes->RebuildSeconds = 0.f;
    const FVector At = Pawn->GetActorLocation();
    for (const FPedestrianWatcher& Watcher : Emotes->Watchers)
    {
        const UStaticMeshComponent* Component = Watcher.Component.Get();
        if (!Component) continue;
        const FVector Anchor = GetAnchor(Component);
        // Reaches 15000 units (2.25e8 squared) and skips the speed, sight and cooldown tests; the
        // watchers' own state is left as it was.
        if (FVector::DistSquared2D(At, Anchor) > 2.25e8) continue;
        Emotes->AddEmote(Watcher, bForced ? Forced : Emotes->GetMoodAt(Anchor));
    }
}
