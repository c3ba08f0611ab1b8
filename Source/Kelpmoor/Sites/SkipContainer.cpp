/*
 * Fills a skip in random steps measured in game hours. Tick passes the game clock to
 * SimulateRefill, which applies the steps that are due and has ScheduleNextRefill draw the next
 * hour; emptying the skip drops that schedule. CurrentStoredWeight and the stored load of the
 * skip's waste type are raised together and must stay in step. While bFullNotified is set, the
 * full event is not sent again.
 */
#include "Kelpmoor/Sites/SkipContainer.h"

#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/BinMeshSettings.h"
#include "Kelpmoor/Collection/WasteAreaSettings.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"

KP_BEGIN_CLASS(ASkipContainer)
KP_PROPERTY(bUseProjectRefillDefaults, Editable)
KP_PROPERTY(MinRefillIntervalHours, Editable)
KP_PROPERTY(MaxRefillIntervalHours, Editable)
KP_PROPERTY(RefillPercentPerEvent, Editable)
KP_PROPERTY(RefillRandomness, Editable)
KP_PROPERTY(RefillRateMultiplier, Editable)
KP_PROPERTY(InitialFillPercent, Editable)
KP_END_CLASS()

ASkipContainer::ASkipContainer()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickInterval = 1.f;
    DropOffName = TEXT("Rubble Skip");
    AcceptedWasteTypes = {EWasteType::ConstructionWaste};
    MaximumCapacity = 20000.f;
    bHaulableContainer = true;
    bAcceptsTruckDeliveries = false;
    bIsSiteSkip = true;
    if (ContainerMesh)
    {
        ContainerMesh->SetRelativeScale3D(FVector(4.5, 2.2, 1.2));
        ContainerMesh->SetRelativeLocation(FVector(0.0, 0.0, 60.0));
    }
    if (ReceptionArea) ReceptionArea->SetBoxExtent(FVector(395.0, 250.0, 150.0), false);
}

EWasteType ASkipContainer::GetSkipWasteType() const
{
    return AcceptedWasteTypes.Num() > 0 ? AcceptedWasteTypes[0] : EWasteType::ConstructionWaste;
}

void ASkipContainer::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    if (ContainerMesh && AcceptedWasteTypes.Num() > 0)
        if (UMaterialInterface* Material = UBinMeshSettings::FindMaterialForWasteType(AcceptedWasteTypes[0]))
            ContainerMesh->SetMaterial(0, Material);
}

void ASkipContainer::BeginPlay()
{
    // Only an empty store is seeded, so weight already present is kept. 25 % of the default 20000
    // kg starts both records at 5000 kg.
    if (InitialFillPercent > 0.f && CurrentStoredWeight <= 0.0001f)
    {
        CurrentStoredWeight = FMath::Clamp(InitialFillPercent, 0.f, 100.f) * MaximumCapacity * 0.01f;
        FindOrAddStoredLoad(GetSkipWasteType()).WeightKg = CurrentStoredWeight;
        // A skip that starts full is offered for haulage when it registers, without the fill event.
        if (CurrentStoredWeight >= MaximumCapacity) bFullNotified = true;
    }
    // Runs after the seeding, so the base start-up sees the starting weight and the full flag.
    Super::BeginPlay();
}

void ASkipContainer::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (IsContainerAway() || IsFull()) return;
    const UWorld* World = GetWorld();
    const UWasteAreaSubsystem* Areas = World ? World->GetSubsystem<UWasteAreaSubsystem>() : nullptr;
    if (!Areas) return;
    const double Hours = Areas->GetGameHours();
    if (Hours > 0.0) SimulateRefill(Hours);
}

void ASkipContainer::SimulateRefill(double Hours)
{
    if (NextRefillGameHour < 0.0)
    {
        ScheduleNextRefill(Hours);
        // The first refill falls at a random point inside the drawn interval, so skips that start
        // together do not fill in step. A 2 hour interval drawn at hour 10 gives a first refill
        // between 10 and 12.
        NextRefillGameHour = Hours + FMath::FRand() * (NextRefillGameHour - Hours);
        return;
    }
    const UWasteAreaSettings* Settings = GetDefault<UWasteAreaSettings>();
    int32 Events = FMath::Max(Settings->MaxCatchUpEventsPerTick, 1);
    const float Mean = bUseProjectRefillDefaults ? Settings->DefaultRefillPercentPerEvent : RefillPercentPerEvent;
    const float Spread =
        FMath::Clamp(bUseProjectRefillDefaults ? Settings->DefaultRefillRandomness : RefillRandomness, 0.f, 1.f);
    while (Hours >= NextRefillGameHour)
    {
        // The event budget bounds the work after a large clock jump. What is still due is dropped
        // by scheduling from the current hour.
        if (Events == 0 || IsFull())
        {
            ScheduleNextRefill(Hours);
            return;
        }
        // A mean of 20 with a spread of 0.4 gives 12 to 28 % per event, or 2400 to 5600 kg of
        // 20000, cut to the room left.
        const float Percent = FMath::Max(Mean * (1.f + Spread * (2.f * FMath::FRand() - 1.f)), 0.f);
        const float Add = FMath::Min(GetRemainingCapacityKg(), Percent * MaximumCapacity * 0.01f);
        if (Add > 0.0001f)
        {
            CurrentStoredWeight += Add;
            FindOrAddStoredLoad(GetSkipWasteType()).WeightKg += Add;
            NotifyFillChanged();
            if (IsFull() && !bFullNotified)
            {
                // A site fill pays no container-full bonus.
                bFullNotified = true;
                OnContainerFilled.Broadcast(this);
            }
        }
        // Counts on from the due hour, not the current one, so late ticks do not stretch the
        // intervals and a backlog is worked off event by event.
        ScheduleNextRefill(NextRefillGameHour);
        --Events;
    }
}

void ASkipContainer::ScheduleNextRefill(double FromHour)
{
    const UWasteAreaSettings* Settings = GetDefault<UWasteAreaSettings>();
    const float Low = bUseProjectRefillDefaults ? Settings->DefaultMinRefillIntervalHours : MinRefillIntervalHours;
    const float High =
        FMath::Max(bUseProjectRefillDefaults ? Settings->DefaultMaxRefillIntervalHours : MaxRefillIntervalHours, Low);
    const float Interval = Low + FMath::FRand() * (High - Low);
    const float TypeFrequency = Settings->GetRefillFrequencyMultiplier(GetSkipWasteType());
    const float Frequency = TypeFrequency * RefillRateMultiplier;
    // Doubling the frequency halves the wait. The floor of 0.01 prevents a division by zero and
    // limits the stretch to a hundredfold.
    NextRefillGameHour = FromHour + Interval / FMath::Max(Frequency, 0.01f);
}

void ASkipContainer::EmptyContainer()
{
    Super::EmptyContainer();
    // A negative hour makes the next SimulateRefill draw a new schedule instead of applying
    // refills that fell due before the emptying.
    NextRefillGameHour = -1.0;
}
