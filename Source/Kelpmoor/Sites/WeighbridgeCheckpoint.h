#pragma once
// The paid entrance of a site: a deck with a cabin and usually an access gate behind it. It prices a visit
// (a fee by the vehicle's own size plus a levy on the load's market value), takes the money, admits the vehicle
// through its gate and turns others away until the gate has closed behind it or a reset time has passed.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

class AAccessGate;
class ASorvoVanPawn;
class UBoxComponent;
class UStaticMeshComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnWeighbridgeTransactionCompleted, const FWeighbridgeFeeQuote&, Quote);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnWeighbridgeTransactionFailed, const FWeighbridgeFeeQuote&, Quote, const FString&, Reason);

class AWeighbridgeCheckpoint : public AActor
{
    KP_CLASS(AWeighbridgeCheckpoint, AActor)

public:
    AWeighbridgeCheckpoint();

    FOnWeighbridgeTransactionCompleted OnTransactionCompleted;
    FOnWeighbridgeTransactionFailed OnTransactionFailed;
    FString CheckpointName = TEXT("Weighbridge Checkpoint");
    // Length of the weighing display this checkpoint asks for, s.
    float WeighingDurationSeconds = 2.5f;
    // After admitting a vehicle the checkpoint frees itself this long after, s (0 or less: only the gate frees it).
    float AutoResetSeconds = 30.f;
    // Half size of the deck area a vehicle must stand in, cm.
    FVector2D WeighAreaHalfExtent = FVector2D(700.0, 501.0);
    // The gate it opens.
    AAccessGate* ControlledGate = nullptr;
    // A player's loaded van this near the deck (cm, not on it yet) is told in the message log what this
    // van will pay to weigh in, once an approach; it is told again after going this much farther away.
    float ApproachNoticeDistanceCm = 2500.f;
    float ApproachRearmDistanceCm = 6000.f;

    UBoxComponent* CheckpointArea = nullptr;
    UStaticMeshComponent* CheckpointMesh = nullptr;
    UStaticMeshComponent* CabinMesh = nullptr;

    void EndPlay(EEndPlayReason::Type Reason) override;
    // Twice a second: the fee told to the player's van as it comes up to the deck.
    void Tick(float DeltaSeconds) override;

    // The price of a visit; a pure query.
    virtual FWeighbridgeFeeQuote CalculateFee(const ASorvoVanPawn* Truck) const;
    // Prices the visit (times FeeMultiplier, never below 0), charges it and admits the vehicle through the gate;
    // false with a reason (and nothing charged) when it cannot.
    bool TryChargeAndOpenGate(ASorvoVanPawn* Truck, FWeighbridgeFeeQuote& OutQuote, FString& OutReason, float FeeMultiplier = 1.f);
    bool IsTruckOnDeck(const ASorvoVanPawn* Truck) const;
    // Not busy with another vehicle (or no gate to wait for).
    bool IsAvailable() const;
    bool IsBusy() const { return bBusy; }
    void ResetForNextTruck();
    // "Lower Tipping Waste Centre Weighbridge ahead: £126.84 to weigh in this van (truck £125.00 + trash
    // £1.84)"; empty for a checkpoint that itemises its fee its own way (the scrapyard's).
    FString GetApproachNotice(const ASorvoVanPawn* Truck) const;

protected:
    // After a successful charge; the scrapyard's weighbridge clears what the vehicle owed.
    virtual void OnFeeCharged(ASorvoVanPawn* Truck, const FWeighbridgeFeeQuote& Quote) {}
    // The text booked with the charge.
    virtual FString GetTransactionDescription(const FWeighbridgeFeeQuote& Quote) const;

private:
    bool bBusy = false;
    // The player's van has been told on this approach.
    bool bApproachNoticed = false;
    FTimerHandle ResetTimer;
};
