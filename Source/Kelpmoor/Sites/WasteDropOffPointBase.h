#pragma once
// A place where a collection vehicle tips its load: a container (or a plain unloading area) with a
// reception box and a sign, holding a store of what was delivered by waste type. Decides whether a vehicle
// may deliver a type, takes the waste up to its capacity and pays for it through the funds path, and shows
// the heap rising inside the container.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

class AWasteDropOffPointBase;
class ASorvoVanPawn;
class UBoxComponent;
class UGameInstance;
class UStaticMeshComponent;
class UWasteSignComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnContainerFillChanged, AWasteDropOffPointBase*, DropOff);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnWasteDelivered, const FWasteDropOffTransactionResult&, Result);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnContainerFilled, AWasteDropOffPointBase*, DropOff);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnDropOffListChanged, AWasteDropOffPointBase*);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnDropOffReady, AWasteDropOffPointBase*);

// One loose piece on the heap: its spot and centre offset in the container mesh's space.
struct FDropOffFillPiece
{
    TWeakObjectPtr<UStaticMeshComponent> Mesh;
    FVector2D Spot = FVector2D(0.0, 0.0);
    FVector CentreOffset = FVector(0.0, 0.0, 0.0);
    float HalfHeight = 0.f;
};

class AWasteDropOffPointBase : public AActor
{
    KP_CLASS(AWasteDropOffPointBase, AActor)

public:
    AWasteDropOffPointBase();

    // The store changed (delivery, emptying, restore, NotifyFillChanged).
    FOnContainerFillChanged OnFillChanged;
    // A region feature that must be unlocked before vehicles may deliver here (None: none).
    FName RequiredFeature = NAME_None;
    // The sign is shown (the wayfinding settings must allow site signs too).
    bool bShowSign = true;
    // After every accepted delivery.
    FOnWasteDelivered OnWasteDelivered;
    // The store has reached MaximumCapacity.
    FOnContainerFilled OnContainerFilled;
    // Name used in refusal texts, payment labels and on the sign.
    FString DropOffName = TEXT("Waste Drop-Off Point");
    // The waste types vehicles may deliver here, in display order.
    TArray<EWasteType> AcceptedWasteTypes;
    // Total stored weight, kg.
    float CurrentStoredWeight = 0.f;
    float MaximumCapacity = 40000.f;
    // Multiplies the container-full bonus.
    float RewardScale = 1.f;
    // The container can be hitched and hauled away.
    bool bHaulableContainer = true;
    // Vehicles may tip into it (false for containers the site fills itself).
    bool bAcceptsTruckDeliveries = true;
    // A skip that its site fills.
    bool bIsSiteSkip = false;
    // Charged on every delivered tonne.
    float DisposalFeePerTon = 0.f;
    // Stands behind a weighbridge.
    bool bRequiresWeighBridge = false;
    float BaseUnloadDuration = 3.f;
    float UnloadRatePerTon = 0.6f;
    float MinimumUnloadDuration = 1.5f;
    float MaximumUnloadDuration = 25.f;
    // The elevated tipping bay's box, made at BeginPlay when a bay is found.
    UBoxComponent* UpperBayArea = nullptr;
    // The store by waste type, one load per type in order of arrival.
    TArray<FWasteCargoLoad> StoredLoads;
    UBoxComponent* ReceptionArea = nullptr;
    UStaticMeshComponent* ContainerMesh = nullptr;
    UWasteSignComponent* Sign = nullptr;
    UStaticMeshComponent* DoorMesh = nullptr;
    UStaticMeshComponent* FillMesh = nullptr;

    // Every drop-off of the level at the end of its BeginPlay, and first thing in its EndPlay.
    static FOnDropOffListChanged OnDropOffAdded;
    static FOnDropOffListChanged OnDropOffRemoved;
    // Broadcast at the end of every drop-off point's begin-play, in any world.
    static FOnDropOffReady OnDropOffReady;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

    // ---- deliveries ----
    // Whether the vehicle may deliver that type here now; the refusal the player sees otherwise.
    bool CanAcceptDelivery(const ASorvoVanPawn* Truck, EWasteType Type, FString& OutRejectReason) const;
    bool CanAcceptWasteType(EWasteType Type) const { return AcceptedWasteTypes.Contains(Type); }
    // Whether a truck could tip the type here now, whatever it carries: the container is here, trucks may
    // tip into it, the feature and regional rules let the type in and the store has room.
    bool TakesTruckDeliveriesOf(EWasteType Type) const;
    // Seconds an AI helper needs to unload WeightKg here.
    float CalculateUnloadDuration(float WeightKg) const;
    // Takes and pays one portion of a delivery.
    virtual void ReceiveDelivery(EWasteType Type, float WeightKg, float ContaminatedWeightKg);
    // Empties the store and puts an away container back.
    virtual void EmptyContainer();
    virtual bool IsGoodsContainer() const { return false; }
    // Product shipment bays and supply containers: containers of production goods rather than waste.
    virtual bool IsProductionContainer() const { return false; }
    virtual FName GetSupplyResourceId() const { return NAME_None; }
    // The world-state save keeps the fill only of drop-offs answering true.
    virtual bool ShouldSaveFillState() const { return !IsGoodsContainer(); }
    // The box in which the rear of a delivering vehicle must stand.
    virtual void GetUnloadZone(FTransform& OutTransform, FVector& OutHalfExtent) const;
    // Lays the sign out ("ACCEPTS" or "CLOSED" with the reason).
    virtual void RefreshSign();

    float GetFillFraction() const;
    float GetRemainingCapacityKg() const { return FMath::Max(MaximumCapacity - CurrentStoredWeight, 0.f); }
    TArray<FWasteCargoLoad> GetStoredLoads() const { return StoredLoads; }
    bool IsContainerAway() const { return bContainerAway; }
    bool IsFull() const { return CurrentStoredWeight >= MaximumCapacity; }
    // Hides the container while it is hauled and shows it again; the store keeps its content.
    void SetContainerAway(bool bAway);
    void HandleRegionsChanged();
    // The display refresh and OnFillChanged, for code that changed the store directly.
    void NotifyFillChanged();
    // Applies a saved fill; a restored full store never pays the bonus again.
    void RestoreFill(float StoredWeightKg, const TArray<FWasteCargoLoad>& Loads);
    FWasteCargoLoad& FindOrAddStoredLoad(EWasteType Type);
    // Turns the drop-off into a plain unloading area of that size: no container, no sign.
    void ConfigureAsUnloadArea(float Size);
    void SetReceptionExtent(const FVector& Extent);

    // ---- regional rules ----
    bool IsWasteTypeAllowedHere(EWasteType Type, FString& OutReason) const;
    // The region this drop-off stands in (by its level's map, else the current region).
    FName GetSiteRegionId() const;
    // Every accepted type is refused in this region; the first refusal is the reason.
    bool IsClosedToAllTypes(FString& OutReason) const;
    static bool IsWasteTypeRegionUnlocked(const UGameInstance* GameInstance, EWasteType Type, FString* OutReason = nullptr);
    static bool IsWasteTypeAllowedInRegion(const UGameInstance* GameInstance, FName RegionId, EWasteType Type,
                                           FString* OutReason = nullptr);
    static bool IsDeliveryTargetUnlocked(const UGameInstance* GameInstance, FName GoodsId);
    static bool IsFacilityDefinitionAvailable(const UGameInstance* GameInstance, const FWasteFacilityDefinition& Definition);
    static FText GetRegionDisplayName(FName RegionId);
    static int32 GetRegionOrder(FName RegionId);

    // ---- display ----
    void RefreshContainerParts();
    void RefreshFillVisuals();
    void SetUpUpperBay();
    bool HasFillableContainer() const;
    // The world height of the top of the heap; false without a fillable, present container with a fill mesh.
    bool GetFillSurfaceHeight(double& OutZ) const;
    const TArray<FDropOffFillPiece>& GetFillPieces() const { return FillPieces; }

protected:
    // A goods or supply container's sign: hidden (false) while signs are off or the container is away,
    // else shown and placed 90 cm over the container's top.
    bool ShowSignAboveContainer();

    void AddFillPiece();
    // The regional rules apply (game instance, both switches, region subsystem).
    static bool RegionalRulesApply(const UGameInstance* GameInstance);

    bool bContainerAway = false;
    bool bFullNotified = false;
    TArray<FDropOffFillPiece> FillPieces;
    EWasteType FillColourType = EWasteType::MixedWaste;
    bool bFillColourSet = false;
    bool bRegionsBound = false;
};
