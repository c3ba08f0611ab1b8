#include "Kelpmoor/Collection/CollectionComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"

KP_BEGIN_CLASS(UCollectionComponent)
KP_PROPERTY(CargoLoads, Plain)
KP_PROPERTY(BulkyItems, Plain)
KP_PROPERTY(ActiveTargets, Plain)
KP_PROPERTY(CargoCapacityKg, Editable)
KP_END_CLASS()

UCollectionComponent::UCollectionComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void UCollectionComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                         FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    TArray<FActiveCollectionEntry> Finished;
    for (int32 Index = ActiveTargets.Num() - 1; Index >= 0; --Index)
    {
        FActiveCollectionEntry& Entry = ActiveTargets[Index];
        ACollectibleItem* Item = Entry.Item;
        if (!IsValid(Item))
        {
            ActiveTargets.RemoveAt(Index);
            continue;
        }
        Entry.ElapsedSeconds += DeltaTime;
        if (Entry.IsComplete(Item->CollectSeconds))
        {
            Finished.Add(Entry);
            ActiveTargets.RemoveAt(Index);
        }
        else
        {
            OnCollectionProgressChanged.Broadcast(
                true, FMath::Clamp(Entry.ElapsedSeconds / Entry.GetRequiredSeconds(Item->CollectSeconds), 0.f, 1.f));
        }
    }
    for (const FActiveCollectionEntry& Entry : Finished)
    {
        CompleteCollection(Entry);
    }
    if (Finished.Num() > 0 && ActiveTargets.Num() == 0)
    {
        OnCollectionProgressChanged.Broadcast(false, 0.f);
        RefreshPrompt();
    }
}

void UCollectionComponent::SetItemsInRange(const TArray<ACollectibleItem*>& Items)
{
    ItemsInRange.Reset();
    for (ACollectibleItem* Item : Items)
    {
        ItemsInRange.Add(Item);
    }
    RefreshPrompt();
}

void UCollectionComponent::RefreshPrompt()
{
    for (const TWeakObjectPtr<ACollectibleItem>& Weak : ItemsInRange)
    {
        ACollectibleItem* Item = Weak.Get();
        if (!IsValid(Item) || Item->bCollected || !IsWasteTypeAllowed(Item->WasteType))
        {
            continue;
        }
        const bool bBusy =
            ActiveTargets.ContainsByPredicate([Item](const FActiveCollectionEntry& E) { return E.Item == Item; });
        if (bBusy)
        {
            continue;
        }
        bPromptShown = true;
        PromptedType = Item->WasteType;
        OnCollectPromptVisibilityChanged.Broadcast(true, PromptedType);
        return;
    }
    bPromptShown = false;
    OnCollectPromptVisibilityChanged.Broadcast(false, PromptedType);
}

bool UCollectionComponent::StartCollecting(ACollectibleItem* Item, bool bInstant)
{
    if (!IsValid(Item) || Item->bCollected || !IsWasteTypeAllowed(Item->WasteType))
    {
        return false;
    }
    if (ActiveTargets.ContainsByPredicate([Item](const FActiveCollectionEntry& E) { return E.Item == Item; }))
    {
        return false;
    }
    FActiveCollectionEntry& Entry = ActiveTargets.AddDefaulted_GetRef();
    Entry.Item = Item;
    Entry.bInstant = bInstant;
    OnCollectionProgressChanged.Broadcast(true, 0.f);
    return true;
}

void UCollectionComponent::CompleteCollection(const FActiveCollectionEntry& Entry)
{
    ACollectibleItem* Item = Entry.Item;
    const float Taken = FMath::Min(Item->WeightKg, GetRemainingCapacityKg());
    const float Value = Item->WeightKg > 0.f ? Item->SellValue * (Taken / Item->WeightKg) : Item->SellValue;
    AddToCargo(Item->WasteType, Taken, Value);
    Item->bCollected = true;
    if (UCompanyRecordsSubsystem* Records = UCompanyRecordsSubsystem::Get(this))
    {
        Records->RecordWasteCollected(Item->WasteType, Taken, 0, 1);
    }
    OnItemCollected.Broadcast(Item, Item->WasteType, Taken);
}

void UCollectionComponent::AddToCargo(EWasteType WasteType, float Kg, float SellValue)
{
    if (Kg <= 0.f)
    {
        return;
    }
    FWasteCargoLoad* Load =
        CargoLoads.FindByPredicate([WasteType](const FWasteCargoLoad& L) { return L.WasteType == WasteType; });
    if (!Load)
    {
        Load = &CargoLoads.AddDefaulted_GetRef();
        Load->WasteType = WasteType;
    }
    Load->WeightKg += Kg;
    Load->SellValue += SellValue;
}

float UCollectionComponent::GetCargoWeightKg() const
{
    float Total = 0.f;
    for (const FWasteCargoLoad& Load : CargoLoads)
    {
        Total += Load.WeightKg;
    }
    for (const FCollectedBulkyItem& Item : BulkyItems)
    {
        Total += Item.RemainingKg;
    }
    return Total;
}

float UCollectionComponent::GetRemainingCapacityKg() const
{
    return FMath::Max(0.f, CargoCapacityKg - GetCargoWeightKg());
}

bool UCollectionComponent::IsWasteTypeAllowed(EWasteType WasteType) const
{
    return WasteTypeRule.IsBound() ? WasteTypeRule.Execute(WasteType) : true;
}

float UCollectionComponent::AddSweptWaste(EWasteType WasteType, float Kg, float SellValue)
{
    if (Kg <= 0.f || !IsWasteTypeAllowed(WasteType))
    {
        return 0.f;
    }
    const float Remaining = GetRemainingCapacityKg();
    if (Remaining <= 0.f)
    {
        return 0.f;
    }
    const float Taken = FMath::Min(Kg, Remaining);
    AddToCargo(WasteType, Taken, SellValue * (Taken / Kg));
    return Taken;
}

void UCollectionComponent::FlushSweptWaste(FSweptWasteBatch& Batch)
{
    if (Batch.IsEmpty())
    {
        Batch.Reset();
        return;
    }
    UCompanyRecordsSubsystem* Records = UCompanyRecordsSubsystem::Get(this);
    float TotalKg = 0.f;
    float TotalValue = 0.f;
    for (const FSweptWasteEntry& Entry : Batch.Entries)
    {
        if (Records)
        {
            Records->RecordWasteCollected(Entry.WasteType, Entry.Kg, 0, 0);
        }
        TotalKg += Entry.Kg;
        TotalValue += Entry.SellValue;
    }
    const FVector Mean =
        Batch.PointCount > 0 ? Batch.SummedLocation / double(Batch.PointCount) : GetComponentLocation();
    OnSweptWasteCollected.Broadcast(TotalKg, TotalValue, Mean);
    Batch.Reset();
}

bool UCollectionComponent::GetSweepBox(FTransform& OutWorldTransform, FVector& OutHalfExtents) const
{
    if (!SweepBox)
    {
        return false;
    }
    OutWorldTransform = SweepBox->GetComponentTransform();
    OutHalfExtents = SweepBox->GetScaledBoxExtent();
    return true;
}

void UCollectionComponent::SetSweepBox(const FVector& LocalCentre, const FVector& HalfExtents)
{
    AActor* Owner = GetOwner();
    USceneComponent* Body = Owner ? Owner->GetRootComponent() : nullptr;
    if (!Body) return;
    if (!SweepBox)
    {
        SweepBox = NewObject<UBoxComponent>(Owner, FName("SweepBox"));
        Owner->AddOwnedComponent(SweepBox);
        SweepBox->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        SweepBox->SetGenerateOverlapEvents(false);
        SweepBox->SetupAttachment(Body);
        SweepBox->RegisterComponent();
    }
    SweepBox->SetRelativeLocation(LocalCentre);
    SweepBox->SetBoxExtent(HalfExtents, false);
}
