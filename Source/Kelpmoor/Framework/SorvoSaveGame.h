#pragma once
// The whole career in one object: what the slot "KelpmoorSave" holds. Plain data; each group of fields
// is one part, written whole by its owner through USorvoSaveSubsystem.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Guid.h"
#include "Engine/Framework/SaveGame.h"
#include "Kelpmoor/Types/AIHelperRecords.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/ContractRecords.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/MarketRecords.h"
#include "Kelpmoor/Types/ProductionRecords.h"
#include "Kelpmoor/Types/RegionRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Types/WorldSaveRecords.h"

class USorvoSaveGame : public USaveGame
{
    KP_CLASS(USorvoSaveGame, USaveGame)

public:
    // "truck upgrades": only read; carries tiers from files that already hold them.
    TMap<EUpgradeCategory, int32> TruckUpgradeTierIndexByCategory;

    // "fleet data" (and "fleet trailers"). Older files also hold the fleet's own lifetime totals
    // (LifetimeRevenue, LifetimeExpenses), which nothing reads any more: a load skips them.
    TArray<FFleetVehicleData> FleetVehicles;
    FGuid ActiveVehicleId;
    TArray<FFleetTrailerData> FleetTrailers;
    ETruckYardTier TruckYardTier = ETruckYardTier::SmallYard;
    TArray<FCompanyExpense> ExpenseHistory;
    TArray<FCompanyRevenue> RevenueHistory;

    // "tiredness data"
    float Tiredness = 0.f;
    int32 TirednessStrikeCount = 0;
    int32 TirednessLastStrikeDayNumber = 0;

    // "AI helper data"
    TArray<FAIHelperSavedSlot> AIHelperSlots;
    // "region data"
    FRegionSaveData RegionData;
    // "the intro flag"
    bool bHasSeenIntro = false;

    // "milestones", "night horn", "launch counts", "bought vehicle types"
    TArray<FName> ReachedMilestones;
    int32 NightHornHonks = 0;
    TMap<FName, int32> LaunchCounts;
    TArray<FName> BoughtVehicleTypes;

    // "funds"
    float PlayerFunds = 0.f;
    // "company records"
    FCompanyRecordsSaveData RecordsData;
    // "golden bins"
    FGoldenBinSaveData GoldenBinData;
    // "progression"
    float PlayerEXP = 0.f;
    float PlayerReputation = 0.f;
    // "cards"
    FCardSaveData CardData;
    // "production"
    FProductionSaveData ProductionData;
    // "rivals"
    FRivalSaveData RivalData;
    // "the clock": bValid is set only by that part's writer.
    FSavedClock Clock;
    // "contracts"
    FContractBoardSaveData ContractBoard;
    // "haulage"
    FHaulageSaveData HaulageData;
    // "market"
    FMarketSaveData MarketData;
    // "day tally"
    FDaySummarySaveData DaySummaryData;
    // "lucky find count"
    int32 LuckyFindItemsSinceLastFind = 0;
    // "random event timers", "weather", "world state" (the world-state save)
    FRandomEventSaveData RandomEventData;
    FWeatherSaveData WeatherData;
    FWorldSaveData WorldData;
};
