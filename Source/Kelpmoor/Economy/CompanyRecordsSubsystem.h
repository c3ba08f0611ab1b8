#pragma once
// The company's books: the log of funds changes and trades, completed contracts, collection statistics
// and the best jumps.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CompanyRecords.h"

class UCompanyRecordsSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UCompanyRecordsSubsystem, UGameInstanceSubsystem)

public:
    static UCompanyRecordsSubsystem* Get(const UObject* WorldContext);

    FCompanyRecordsSaveData Records;
    // Set when the records changed since they were last written.
    bool bRecordsChanged = false;

    // Logs a change of funds on the game's current day (merged with its neighbour by the records' rule).
    void LogFundsChange(ECompanyTransactionCategory Category, float Amount, const FString& Description);
    void RecordCompletedContract(const FCompletedContractRecord& Record);
    // Adds to the waste type's statistics, creating them on first use.
    void RecordWasteCollected(EWasteType WasteType, float WeightKg, int32 Bins, int32 Items);
    // Keeps the best air time, height and distance; appends "air time %.1f s", "height %.1f m" and
    // "distance %.0f m" to OutLines for each new best.
    void LogAirTime(float AirSeconds, float HeightM, float DistanceM, TArray<FString>& OutLines);

protected:
    double LastLoggedRealSeconds = -1.0;
};
