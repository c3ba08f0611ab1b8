#pragma once
// The base of everything a collection vehicle can pick up: bins, litter, scrap and bulky items.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class UStaticMeshComponent;
class USoundBase;

class ACollectibleItem : public AActor
{
    KP_CLASS(ACollectibleItem, AActor)

public:
    ACollectibleItem();

    EWasteType WasteType = EWasteType::MixedWaste;
    // Id under which the item is kept as a bulky item in the cargo (see GetBreakdownItemId).
    FName BreakdownItemId;
    float SellValue = 10.f;
    float ExpReward = 2.f;
    // Probability (0..1) that the loaded weight counts as contaminated.
    float ContaminationRisk = 0.f;
    // Weight added to the cargo when collected whole; also the physics mass at BeginPlay.
    float WeightKg = 15.f;
    // Fixed duration of a timed collection; 0 lets the collector derive it from the weight.
    float CollectSeconds = 0.f;
    // Height of the actor origin above the ground when the item stands on it, cm.
    float GroundRestOffset = 50.f;
    bool bIsBin = false;
    // Played at the item when collected (a bin without one gets the collector's bin pickup sound).
    USoundBase* PickupSound = nullptr;
    // The root: a physics mesh.
    UStaticMeshComponent* Mesh = nullptr;

    void BeginPlay() override;

    // The item interface the collectors ask.
    virtual void Collect();
    virtual bool CanBeCollected() const { return true; }
    virtual bool IsRewardOnly() const { return false; }
    virtual bool IsExcludedFromHelpers() const { return false; }
    virtual bool GetBinMeshType(EBinMeshType& OutType) const;
    virtual FName GetBreakdownItemId() const;
    virtual void OnCollectedBy(AActor* Collector) {}
    // Only a crane moves it: the collection sensor's own collect action leaves it alone.
    virtual bool IsCraneOnly() const { return false; }
    // Still part of a site's stock (the crane asks before it lets go).
    virtual bool IsInStock() const { return false; }
    // A crane has let go of it while it is in stock, given the crane's vehicle.
    virtual void OnCraneRelease(AActor* Vehicle) {}
    virtual bool SupportsPartialCollection() const { return false; }
    virtual void ApplyPartialCollection(float Fraction);
    virtual float GetCollectSeconds() const { return CollectSeconds; }

    // Colours the mesh with a dynamic basic-shape material (placeholder shapes are tinted by waste type).
    void TintMesh(const FLinearColor& Color);

protected:
    // Construction steps of the subclasses: the engine's cube or cylinder at Scale.
    void SetPlaceholderMesh(const FVector& Scale);
    void SetPlaceholderCylinder(const FVector& Scale);
    // A bin's own model at Scale: the mesh named Name of the bins' content ("SM_Bin_Wheelie"), 100 cm
    // across like the placeholder, so it collides as the placeholder's box did; the cylinder when the
    // content lacks it.
    void SetBinMesh(const TCHAR* Name, const FVector& Scale);
};
