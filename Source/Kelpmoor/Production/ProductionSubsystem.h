#pragma once
// The production chain: owned sites, their lines and jobs, stock, waste taken in at linked facilities,
// orders, couriers and rebuild projects, saved as "production".
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Kelpmoor/Types/CardRecords.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/ProductionRecords.h"

class AActor;
class AProductBuyer;
class AProductShipmentBay;
class AWasteDropOffPointBase;
class IConsoleObject;
class UProductionSettings;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnProductionChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnProductionMessage, const FString&, Message, const FLinearColor&, Color);

// One line of a requirement checklist.
struct FProductionRequirementLine
{
    FString Text;
    bool bMet = false;
};

class UProductionSubsystem : public UGameInstanceSubsystem, public FTickableGameObject
{
    KP_CLASS(UProductionSubsystem, UGameInstanceSubsystem)

public:
    static UProductionSubsystem* Get(const UObject* WorldContext);

    // Message colours: money, routine news, finished manufacture.
    static const FLinearColor GoldColour;
    static const FLinearColor PaleBlueColour;
    static const FLinearColor GreenColour;

    FOnProductionChanged OnProductionChanged;
    FOnProductionMessage OnProductionMessage;

    // All production state, saved as "production".
    FProductionSaveData Data;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;
    void Tick(float DeltaTime) override;
    bool IsTickable() const override;

    // ---- state, stock and money ----
    float GetStock(FName ResourceId) const;
    // The only way stock changes; entries left at 0.001 or less are removed.
    void AddStock(FName ResourceId, float Delta);
    void RemoveResources(const TArray<FProductionAmount>& Amounts);
    // An entry is covered when stock + 0.001 reaches it; shortfalls as "%s (have %s)".
    bool HasResources(const TArray<FProductionAmount>& Amounts, TArray<FString>* OutShortfalls = nullptr) const;
    float GetFunds() const;
    // Books -Amount when it is at most 0.005 above the funds.
    bool SpendMoney(float Amount, ECompanyTransactionCategory Category, const FString& Label);
    int32 GetCurrentDay() const;
    // The daily roll-over: lapsed orders and rent.
    void AdvanceDay(int32 Day);
    void MarkDirty();
    // Hands the state to the save subsystem at once.
    void SaveProduction();
    bool IsDirty() const { return bDirty; }

    // ---- sites and upgrades ----
    bool IsSiteOwned(FName SiteId) const;
    FProductionSiteState* GetSiteState(FName SiteId);
    const FProductionSiteState* GetSiteState(FName SiteId) const;
    int32 GetSiteUpgradeTier(FName SiteId) const;
    const FProductionSiteUpgrade* GetNextUpgrade(FName SiteId) const;
    int32 GetSiteLineCount(FName SiteId) const;
    float GetSiteSpeedMultiplier(FName SiteId) const;
    float GetSiteYieldBonus(FName SiteId) const;
    float GetSiteInputCapacityKg(FName SiteId) const;
    TArray<EWasteType> GetSiteAcceptedWasteTypes(FName SiteId) const;
    bool DoesSiteRecoverElectronics(FName SiteId) const;
    bool CheckSiteGates(int32 RequiredLevel, FName RequiredRegion, const TArray<FName>& RequiredSites, FString& OutText) const;
    bool CanPurchaseSite(FName SiteId, FString& OutText) const;
    bool PurchaseSite(FName SiteId, FString& OutText);
    bool CanUpgradeSite(FName SiteId, FString& OutText) const;
    bool UpgradeSite(FName SiteId, FString& OutText);
    TArray<FProductionRequirementLine> DescribePurchaseRequirements(FName SiteId) const;
    TArray<FProductionRequirementLine> DescribeUpgradeRequirements(FName SiteId) const;

    // ---- waste intake at linked facilities ----
    const FProductionSiteDef* FindSiteForDropOff(const AWasteDropOffPointBase* DropOff) const;
    bool ShouldProcessWaste(const AWasteDropOffPointBase* DropOff, EWasteType WasteType) const;
    float GetProcessingRoomKg(const AWasteDropOffPointBase* DropOff) const;
    float GetSiteLoadKg(FName SiteId) const;
    void ReceiveWaste(const AWasteDropOffPointBase* DropOff, EWasteType WasteType, float Kg, float ContaminatedKg,
                      const TArray<FName>& BulkyItemIds, float BulkyKg);
    void SetProcessMode(FName SiteId, bool bProcess);
    // Flips process-or-sell of the facility's owned site; false when it has none.
    bool ToggleUnloadMode(const AWasteDropOffPointBase* DropOff);
    FString GetUnloadModeText(const AWasteDropOffPointBase* DropOff) const;
    bool ProducesCommodity(FName CommodityId) const;
    void RefreshDropOffWasteTypes(AWasteDropOffPointBase* DropOff) const;
    void RefreshAllDropOffWasteTypes() const;
    void HandleDropOffReady(AWasteDropOffPointBase* DropOff);

    // ---- sorting and dismantling ----
    void RunWorkPass();
    bool StartProcessingJob(const FProductionSiteDef& Site, FProductionSiteState& State);
    TArray<FProductionAmount> ComputeSortingOutputs(FName SiteId, EWasteType WasteType, float Kg, float ContaminatedKg,
                                                    float& OutResidueKg) const;
    TArray<FProductionAmount> ComputeBreakdownOutputs(FName SiteId, const FItemBreakdownDef& Breakdown,
                                                      float& OutResidueKg) const;
    TArray<FProductionAmount> PreviewSorting(FName SiteId, EWasteType WasteType, float Kg, float ContaminatedKg,
                                             float& OutResidueKg) const;
    TArray<FProductionAmount> PreviewBreakdown(FName SiteId, FName ItemId, float& OutResidueKg) const;
    static void CompactInputStock(FProductionSiteState& State);
    static FWasteCargoLoad& FindOrAddInputLoad(FProductionSiteState& State, EWasteType WasteType);
    void FeedSite(FName SiteId, const FString& WasteTypeName, float Kg);

    // ---- recipes and jobs ----
    bool CanStartRecipe(FName RecipeId, FString& OutText) const;
    bool StartRecipe(FName RecipeId, FString& OutText);
    void SetRecipeRepeat(FName RecipeId, bool bRepeat);
    bool IsRecipeRepeating(FName RecipeId) const;
    int32 GetActiveJobCount(FName SiteId) const;
    TArray<FString> DescribeMissingInputs(FName RecipeId) const;
    // Finishes a job already taken off the lines.
    void CompleteJob(const FProductionJob& Job);
    // Grid price factor by hour: 1.6 from 16:30 to 20:00, 1.0 from 7:00, 0.6 overnight.
    static float GetExportPriceFactor(float Hour);

    // ---- stock values and sales ----
    static float GetUnitValue(const UObject* WorldContext, FName ResourceId);
    static float GetDirectSaleValue(const UObject* WorldContext, FName ResourceId, float Amount);
    static float GetHauledSaleValue(const UObject* WorldContext, FName ResourceId, float Amount);
    bool SellStock(FName ResourceId, float Amount, FString& OutText);
    // The first registered, live buyer that buys the resource.
    AProductBuyer* FindBuyerFor(FName ResourceId) const;
    TArray<FString> DescribeResourceUses(FName ResourceId) const;

    // ---- customer orders ----
    void PostNewOrders(int32 Count, int32 Day);
    // The extra money a delivery earns from the orders it fills (premiums and completion bonuses).
    float FillOrders(FName ResourceId, float Amount, const TArray<FName>& BuyerIds, float UnitValue, FString& OutNote);
    TArray<FProductionOrder*> FindOrdersForResource(FName ResourceId);
    bool IsExcludedFromNewOrders(FName ResourceId) const;
    // The amount of a new order: the wanted units (value / unit value), at most the stock-and-cap bound,
    // in whole tens above 40 and never above the bound.
    static float ComputeOrderAmount(float Bound, float WantedUnits);
    // A premium in whole twentieths; a bonus in whole fifties, at least 50.
    static float RoundOrderPremium(float Premium);
    static float RoundOrderBonus(float Bonus);

    // ---- dispatch bays, buyers, shipments and couriers ----
    // Bays and buyers of the loaded world add themselves at begin play and leave at end play.
    void RegisterBay(AProductShipmentBay* Bay);
    void UnregisterBay(AProductShipmentBay* Bay);
    void RegisterBuyer(AProductBuyer* Buyer);
    void UnregisterBuyer(AProductBuyer* Buyer);
    // The live registered bays and buyers, in registration order.
    TArray<AProductShipmentBay*> GetRegisteredBays() const;
    TArray<AProductBuyer*> GetRegisteredBuyers() const;
    // The last live registered bay with that id.
    AProductShipmentBay* FindRegisteredBay(FName BayId) const;
    const FProductionShipment* FindShipment(FName BayId) const;
    const FProductionCourierRun* FindCourierRun(FName BayId) const;
    float GetMaxShipmentAmount(FName ResourceId) const;
    bool CanShip(FName ResourceId, FString& OutText) const;
    bool ShipGoods(FName ResourceId, float WantedAmount, FString& OutText);
    bool CanSendCourier(FName BayId, FString& OutText) const;
    bool SendCourier(FName BayId, FString& OutText);
    void ComputeCourierRun(const AActor* Bay, const AActor* Buyer, float& OutSeconds, float& OutFee) const;
    void AdvanceCouriers(float Seconds);
    static FShipmentBuyerInfo MakeBuyerInfo(const AProductBuyer* Buyer);
    // A bay's container arrived at a buyer without a courier.
    bool DeliverBayToBuyer(FName BayId, const AProductBuyer* Buyer);
    bool DeliverShipment(FName BayId, const FShipmentBuyerInfo& Buyer, float Fee, const FString& MessagePrefix);

    // ---- rebuild projects ----
    float GetRebuildRemainingNeed(FName RebuildId, FName ResourceId) const;
    float GetRebuildDelivered(FName RebuildId, FName ResourceId) const;
    // 1 when complete, 1 - left / max(total, 1) while building, 0 before.
    float GetRebuildBuildProgress(FName RebuildId) const;
    ERebuildStage GetRebuildStage(FName RebuildId) const;
    // What the project still needs, as "40 Timber Boards, 10 Plastic Pipes"; empty when nothing.
    FString DescribeRebuildNeeds(FName RebuildId) const;
    // Takes what the project still needs of the amount; the builders move in once everything is there.
    float DeliverToRebuild(FName RebuildId, FName ResourceId, float Amount);
    void CompleteRebuild(FRebuildState& State);
    // Completed projects of a region (None: of every region).
    int32 CountCompletedRebuilds(FName RegionId) const;

    // The console's status listing, one line each.
    TArray<FString> DescribeStatus() const;

protected:
    const FRebuildState* FindRebuild(FName RebuildId) const;
    const FProductionSiteDef* FindSiteDef(FName SiteId) const;
    int32 GetPlayerLevel() const;
    float GetCurrentHour() const;
    UWorld* GetGameWorld() const;
    FString SiteNameOf(FName SiteId) const;
    void SendMessage(const FString& Message, const FLinearColor& Colour);
    void AddJob(FName SiteId, EProductionJobKind Kind, FName SourceId, const FString& Label, float Seconds,
                const TArray<FProductionAmount>& Outputs, float ResidueKg, float CompletionCost, float DepollutionSeconds);
    float GetCardBonus(ECardEffectType Type) const;
    float GetCardReduction(ECardEffectType Type) const;
    void RegisterConsoleCommands();
    void UnregisterConsoleCommands();

    TArray<TWeakObjectPtr<AProductShipmentBay>> RegisteredBays;
    TArray<TWeakObjectPtr<AProductBuyer>> RegisteredBuyers;
    bool bCourierTasksRestored = false;
    bool bTickEnabled = false;
    bool bDirty = false;
    float SaveTimer = 0.f;
    float WorkTimer = 0.f;
    FDelegateHandle DropOffReadyHandle;
    TArray<IConsoleObject*> ConsoleCommands;
};
