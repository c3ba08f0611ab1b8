#include "Kelpmoor/Vehicle/ViewDistanceComponent.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"

KP_BEGIN_CLASS(UViewDistanceComponent)
KP_PROPERTY(bEnableDistanceCulling, Editable)
KP_PROPERTY(MaxDrawDistance, Editable)
KP_PROPERTY(NeverCullDiameter, Editable)
KP_END_CLASS()

float UViewDistanceComponent::ViewDistanceScale()
{
    const USorvoGameUserSettings* Settings = USorvoGameUserSettings::Get();
    return Settings ? Settings->ViewDistanceScale : 1.f;
}

bool UViewDistanceComponent::IsOwnerPlayerControlled() const
{
    const APawn* Pawn = Cast<APawn>(GetOwner());
    return Pawn && Pawn->IsPlayerControlled();
}

void UViewDistanceComponent::BeginPlay()
{
    Super::BeginPlay();
    if (APawn* Pawn = Cast<APawn>(GetOwner()))
        Pawn->ReceiveControllerChangedDelegate.AddUniqueDynamic(this, &UViewDistanceComponent::HandleControllerChanged);
    if (UWorld* World = GetWorld())
    {
        ActorSpawnedHandle =
            World->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateWeakLambda(this, [this](AActor* Actor) { HandleActorSpawned(Actor); }));
        LevelAddedHandle = FWorldDelegates::LevelAddedToWorld.AddUObject(this, &UViewDistanceComponent::HandleLevelAdded);
    }
    ApplyToWorld();
}

void UViewDistanceComponent::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UWorld* World = GetWorld()) World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
    FWorldDelegates::LevelAddedToWorld.Remove(LevelAddedHandle);
    ActorSpawnedHandle.Reset();
    LevelAddedHandle.Reset();
    Super::EndPlay(EndPlayReason);
}

void UViewDistanceComponent::HandleActorSpawned(AActor* Actor)
{
    if (IsOwnerPlayerControlled()) ApplyToActor(Actor);
}

void UViewDistanceComponent::HandleLevelAdded(ULevel* Level, UWorld* World)
{
    if (!Level || World != GetWorld() || !IsOwnerPlayerControlled()) return;
    for (AActor* Actor : Level->Actors)
        if (IsValid(Actor) && !Actor->IsActorBeingDestroyed()) ApplyToActor(Actor);
}

void UViewDistanceComponent::HandleControllerChanged(APawn* Pawn, AController* OldController, AController* NewController)
{
    ApplyToWorld();
}

void UViewDistanceComponent::ApplyToWorld()
{
    UWorld* World = GetWorld();
    if (!World || !IsOwnerPlayerControlled()) return;
    AppliedScale = ViewDistanceScale();
    for (TActorIterator<AActor> It(World); It; ++It)
        if (!It->IsActorBeingDestroyed()) ApplyToActor(*It);
}

void UViewDistanceComponent::ApplyToActor(AActor* Actor)
{
    AActor* Owner = GetOwner();
    if (!Actor || Actor == Owner) return;
    for (const AActor* Parent = Actor->GetAttachParentActor(); Parent; Parent = Parent->GetAttachParentActor())
        if (Parent == Owner) return;
    const float Scale = ViewDistanceScale();
    TArray<UStaticMeshComponent*> Meshes;
    Actor->GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes)
    {
        if (!Mesh || !Mesh->IsRegistered()) continue;
        float Distance = 0.f;
        const double Diameter = 2.0 * Mesh->GetComponentBounds().GetExtent().Size();
        if (bEnableDistanceCulling && !Mesh->ComponentHasTag(FName("NeverDistanceCull")) &&
            !(NeverCullDiameter > 0.f && Diameter >= NeverCullDiameter))
            Distance = MaxDrawDistance * Scale;
        Mesh->SetCullDistance(Distance);
    }
}

void UViewDistanceComponent::SetMaxDrawDistance(float NewMaxDrawDistance)
{
    MaxDrawDistance = FMath::Max(NewMaxDrawDistance, 1000.f);
    ApplyToWorld();
}

UViewDistanceComponent* UViewDistanceComponent::FindForLocalPlayer(const UObject* WorldContext)
{
    APawn* Pawn = UGameplayStatics::GetPlayerPawn(WorldContext, 0);
    return Pawn ? Pawn->FindComponentByClass<UViewDistanceComponent>() : nullptr;
}

float UViewDistanceComponent::GetPlayerDrawDistance(const UObject* WorldContext, float Scale)
{
    const UViewDistanceComponent* Component = FindForLocalPlayer(WorldContext);
    if (!Component) Component = GetDefault<UViewDistanceComponent>();
    return Component->bEnableDistanceCulling ? Component->MaxDrawDistance * Scale : 0.f;
}

void UViewDistanceComponent::RefreshForPlayer(const UObject* WorldContext)
{
    if (UViewDistanceComponent* Component = FindForLocalPlayer(WorldContext)) Component->ApplyToWorld();
}
