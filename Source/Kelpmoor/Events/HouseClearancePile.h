#pragma once
// A house-clearance heap at the roadside: furniture, white goods, bags and boxes. A suitable truck parked
// in its zone is loaded over time, one waste type at a time, and the props vanish as the loads go.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Collection/SweptWasteBatch.h"
#include "Kelpmoor/Types/EventRecords.h"

class UAudioComponent;
class UBoxComponent;
class UCollectionComponent;
class UJobAreaHighlightComponent;
class USceneComponent;
class UStaticMeshComponent;

class AHouseClearancePile : public AActor
{
    KP_CLASS(AHouseClearancePile, AActor)

public:
    // One waste type of the pile.
    struct FLoad
    {
        EWasteType WasteType = EWasteType::MixedWaste;
        float TotalKg = 0.f;
        float LoadedKg = 0.f;
        float SellValuePerKg = 0.f;
        TArray<UStaticMeshComponent*> Props;
        int32 HiddenProps = 0;
    };

    AHouseClearancePile();

    USceneComponent* Root = nullptr;
    // The loading zone.
    UBoxComponent* Area = nullptr;
    UJobAreaHighlightComponent* Highlight = nullptr;
    UAudioComponent* LoadingAudio = nullptr;
    TArray<UStaticMeshComponent*> AllProps;

    int32 EventId = 0;
    EClearanceSiteKind Kind = EClearanceSiteKind::House;
    float TotalKg = 1.f;
    TArray<FLoad> Loads;
    EClearancePileState State = EClearancePileState::Idle;
    // Display names of the waste types the present vehicle cannot take, joined by ", ".
    FString MissingTypesText;
    FSweptWasteBatch SweptBatch;
    TWeakObjectPtr<UCollectionComponent> LoadingVehicle;
    float ClunkTimer = 0.f;

    // HalfExtent: the pile's half size along the road (X) and away from it (Y), cm.
    void SetUp(int32 InEventId, const FClearanceSiteProfile& Site, float InTotalKg, const FVector& HalfExtent);
    bool IsInsideArea(const AActor* Actor) const;
    // Reports the batch to the vehicle it was loaded into and empties it.
    void FlushSweptBatch();
    // Fades the loading sound out over 0.3 s when it plays.
    void FadeOutLoadingSound();
    // One loading step for the collection component C parked in the zone (the tick's work).
    void LoadInto(UCollectionComponent* C, float DeltaSeconds);

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void Tick(float DeltaSeconds) override;

protected:
    void BuildProps(const FClearanceSiteProfile& Site, const FVector& HalfExtent);
    void PlayClunk(const FVector& Location);
    void LeaveIdle();
};
