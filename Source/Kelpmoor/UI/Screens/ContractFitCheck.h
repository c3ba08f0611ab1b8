#pragma once
// Whether the vehicle being driven can do a contract: the verdict for the whole contract and for each
// objective, the mask of what the vehicle can collect (so a screen notices a change of vehicle or of
// upgrades), the badge, colour and sentence of each verdict and the phrase naming the vehicles that
// carry a waste type.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class ASorvoVanPawn;
class UObject;

// In the order the offers are listed.
KP_ENUM(EContractFitState, uint8, Full, Partial, None, Unknown, NoVehicle)

struct FObjectiveFitEntry
{
    // What would satisfy the objective, each once; empty when not known (and for a service contract).
    TArray<EWasteType> WasteTypes;
    bool bCanCarry = false;
};

// OutEntries, when given, gets one entry per objective appended.
EContractFitState EvaluateVehicleForContract(const UObject* WorldContext, const FFactoryContract& Contract,
                                             const ASorvoVanPawn* Vehicle, TArray<FObjectiveFitEntry>* OutEntries = nullptr);
uint64 GetCapableWasteTypeMask(const ASorvoVanPawn* Vehicle);
FText GetCompatibilityBadgeText(EContractFitState State);
FLinearColor GetCompatibilityColor(EContractFitState State);
FText GetCompatibilityLabel(EContractFitState State);
FString DescribeVehiclesForWasteType(EWasteType WasteType);
