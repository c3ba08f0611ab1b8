/*
 * Runs a drop-off point: it decides whether a load may be tipped here, takes the kilograms in,
 * pays or charges for them, and shows the container filling up. CanAcceptDelivery answers with a
 * reason and ReceiveDelivery does the booking, changing CurrentStoredWeight and StoredLoads, from
 * which RefreshFillVisuals draws the heap and its loose pieces. The static region rules are shared
 * by the acceptance tests, the sign and the delivery targets. BeginPlay builds the parts and
 * applies saved state before it announces the drop-off; EndPlay withdraws it. While bContainerAway
 * is set, deliveries are refused until EmptyContainer or SetContainerAway brings the container
 * back.
 */
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/LevelStreaming.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/Level.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Collection/WasteItemMeshSettings.h"
#include "Kelpmoor/Collection/WasteTypeStyle.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Sites/ProcessingFacilityBase.h"
#include "Kelpmoor/Sites/WasteFacilitySettings.h"
#include "Kelpmoor/Sites/WasteUnloadSettings.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"
#include "Kelpmoor/Vehicle/ContainerVisualSettings.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

KP_BEGIN_CLASS(AWasteDropOffPointBase)
KP_PROPERTY(RequiredFeature, Editable)
KP_PROPERTY(bShowSign, Editable)
KP_PROPERTY(DropOffName, Editable)
KP_PROPERTY(AcceptedWasteTypes, Editable)
KP_PROPERTY(CurrentStoredWeight, ReadOnly)
KP_PROPERTY(MaximumCapacity, Editable)
KP_PROPERTY(RewardScale, Editable)
KP_PROPERTY(bHaulableContainer, Editable)
KP_PROPERTY(bAcceptsTruckDeliveries, Editable)
KP_PROPERTY(bIsSiteSkip, ReadOnly)
KP_PROPERTY(DisposalFeePerTon, Editable)
KP_PROPERTY(bRequiresWeighBridge, Editable)
KP_PROPERTY(BaseUnloadDuration, Editable)
KP_PROPERTY(UnloadRatePerTon, Editable)
KP_PROPERTY(MinimumUnloadDuration, Editable)
KP_PROPERTY(MaximumUnloadDuration, Editable)
KP_REFERENCE(UpperBayArea, Plain)
KP_PROPERTY(StoredLoads, ReadOnly)
KP_REFERENCE(ReceptionArea, Plain)
KP_REFERENCE(ContainerMesh, Plain)
KP_REFERENCE(Sign, Plain)
KP_REFERENCE(DoorMesh, Plain)
KP_REFERENCE(FillMesh, Plain)
KP_END_CLASS()

FOnDropOffListChanged AWasteDropOffPointBase::OnDropOffAdded;
// The three list delegates are static, so one binding hears about every drop-off. They are sent
// only from BeginPlay and EndPlay, so a listener that binds later has to find the drop-offs
// already in play by itself.
FOnDropOffListChanged AWasteDropOffPointBase::OnDropOffRemoved;
FOnDropOffReady AWasteDropOffPointBase::OnDropOffReady;

namespace {
// Weights at or below a tenth of a gram count as nothing, so a rounding remainder left in the hold
// after a gradual transfer does not pass as cargo.
constexpr float DropOffNothingKg = 0.0001f;

FString DropOffTypeName(EWasteType Type)
{
    return UEnum::GetDisplayValueAsText(Type).ToString();
}

// The package a level was loaded from, without any play-in-editor prefix.
FString DropOffLevelPackage(const AActor* Actor)
{
    // The persistent level carries the world's own package name, while a streamed level has to be
    // matched against the streaming entries by its loaded level. An empty string means the level
    // could not be placed, and GetSiteRegionId then falls back to the current region.
    const ULevel* Level = Actor ? Actor->GetLevel() : nullptr;
    const UWorld* World = Actor ? Actor->GetWorld() : nullptr;
    if (!Level || !World) return FString();
    if (Level == World->PersistentLevel) return UWorld::RemovePIEPrefix(World->GetPackageName());
    for (const ULevelStreaming* Streaming : ULevelStreaming::GetStreamingLevels(World))
        if (Streaming && Streaming->GetLoadedLevel() == Level)
            return UWorld::RemovePIEPrefix(Streaming->GetWorldAssetPackageName());
    return FString();
}

void DropOffShowWithCollision(UStaticMeshComponent* Mesh, bool bShown)
{
    if (!Mesh) return;
    // The second argument passes the visibility on to attached components. Showing ContainerMesh
    // therefore also shows the door, the heap and the pieces hanging on it, which is why callers
    // that show it run RefreshFillVisuals afterwards to hide what should not be seen.
    Mesh->SetVisibility(bShown, true);
    Mesh->SetCollisionEnabled(bShown ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision);
}

FLinearColor DropOffLerpColour(const FLinearColor& A, const FLinearColor& B, float T)
{
    return FLinearColor(A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T, A.A + (B.A - A.A) * T);
}
} // namespace

// ReceptionArea is the root and the container hangs on it; door and heap hang on the container.
// They therefore inherit its uneven scale of 2.5, 2, 2, and all fill positions in this class are
// worked out in the container's space before that scale. FillMesh has no collision and starts
// hidden until there is something to show.
AWasteDropOffPointBase::AWasteDropOffPointBase()
{
    ReceptionArea = CreateDefaultSubobject<UBoxComponent>(FName("ReceptionArea"));
    ReceptionArea->SetBoxExtent(FVector(340.0, 340.0, 150.0), false);
    ReceptionArea->SetCollisionProfileName(FName("OverlapAllDynamic"), false);
    SetRootComponent(ReceptionArea);

    ContainerMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("ContainerMesh"));
    ContainerMesh->SetupAttachment(ReceptionArea);
    ContainerMesh->SetCollisionProfileName(FName("BlockAll"), false);
    ContainerMesh->SetStaticMesh(
        TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Meshes/SM_Container.SM_Container"))).LoadSynchronous());
    ContainerMesh->SetRelativeScale3D(FVector(2.5, 2.0, 2.0));
    ContainerMesh->SetRelativeLocation(FVector(0.0, 0.0, 100.0));

    Sign = CreateDefaultSubobject<UWasteSignComponent>(FName("Sign"));
    Sign->SetupAttachment(ReceptionArea);

    DoorMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("DoorMesh"));
    DoorMesh->SetupAttachment(ContainerMesh);
    DoorMesh->SetCollisionProfileName(FName("BlockAll"), false);

    FillMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("FillMesh"));
    FillMesh->SetupAttachment(ContainerMesh);
    FillMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    FillMesh->SetGenerateOverlapEvents(false);
    FillMesh->SetVisibility(false);
}

// ---- Lifecycle ---------------------------------------------------------------------------------------

void AWasteDropOffPointBase::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    RefreshContainerParts();
    RefreshSign();
}

// The order matters. RefreshContainerParts gives FillMesh its mesh, without which
// RefreshFillVisuals returns at once, and the saved state is applied before the two broadcasts so
// that listeners meet the drop-off with its parts, upper bay and haulage registration in place.
void AWasteDropOffPointBase::BeginPlay()
{
    Super::BeginPlay();
    UGameInstance* GameInstance = GetGameInstance();
    URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
    if (Regions && !bRegionsBound)
    {
        Regions->OnRegionsChanged.AddUniqueDynamic(this, &AWasteDropOffPointBase::HandleRegionsChanged);
        bRegionsBound = true;
    }
    RefreshContainerParts();
    RefreshFillVisuals();
    RefreshSign();
    SetUpUpperBay();
    if (bHaulableContainer)
    {
        if (UContainerHaulageSubsystem* Haulage =
                GameInstance ? GameInstance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr)
            Haulage->RegisterDropOff(this);
    }
    UWorldStateSaveSubsystem::ApplySavedDropOffState(this);
    OnDropOffAdded.Broadcast(this);
    OnDropOffReady.Broadcast(this);
}

// Mirrors BeginPlay: listeners are told first, while the actor is still whole, then the region
// binding and the haulage registration are released. Clearing bRegionsBound lets a later BeginPlay
// bind again.
void AWasteDropOffPointBase::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    OnDropOffRemoved.Broadcast(this);
    UGameInstance* GameInstance = GetGameInstance();
    if (URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr)
        Regions->OnRegionsChanged.RemoveDynamic(this, &AWasteDropOffPointBase::HandleRegionsChanged);
    bRegionsBound = false;
    if (bHaulableContainer)
    {
        if (UContainerHaulageSubsystem* Haulage =
                GameInstance ? GameInstance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr)
            Haulage->UnregisterDropOff(this);
    }
    Super::EndPlay(EndPlayReason);
}

// Unlocking a region can open a type that was refused here, so the sign may have to change from
// closed to accepting. The acceptance tests ask the rules afresh on each call and need no refresh.
void AWasteDropOffPointBase::HandleRegionsChanged()
{
    RefreshSign();
}

// ---- Deliveries --------------------------------------------------------------------------------------

bool AWasteDropOffPointBase::CanAcceptDelivery(const ASorvoVanPawn* Truck, EWasteType Type, FString& OutRejectReason) const
{
    // The checks run in a fixed order and the first that fails supplies the message, so a missing
    // container is reported before a locked feature, and an empty vehicle before a wrong type.
    // Capacity comes last and only asks for some room, not room for the whole load;
    // ReceiveDelivery trims the rest.
    const UCollectionComponent* Hold = Truck ? Truck->CollectionSphere : nullptr;
    if (!Hold)
    {
        OutRejectReason = TEXT("No vehicle present.");
        return false;
    }
    if (bContainerAway)
    {
        OutRejectReason = FString::Printf(TEXT("%s's container is away being hauled."), *DropOffName);
        return false;
    }
    if (!bAcceptsTruckDeliveries)
    {
        OutRejectReason =
            FString::Printf(TEXT("%s is filled by the site -- it has to be hauled away, not tipped into."), *DropOffName);
        return false;
    }
    if (!RequiredFeature.IsNone())
    {
        const UGameInstance* GameInstance = GetGameInstance();
        const URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
        // CheckFeatureGate writes the reject reason itself. With no region subsystem the gate
        // counts as open.
        if (Regions && !Regions->CheckFeatureGate(RequiredFeature, OutRejectReason)) return false;
    }
    if (Hold->GetTotalCargoWeightKg() <= DropOffNothingKg)
    {
        OutRejectReason = TEXT("Vehicle is not carrying any waste.");
        return false;
    }
    if (Hold->GetCargoWeightForType(Type) <= DropOffNothingKg)
    {
        OutRejectReason = TEXT("Vehicle is not carrying this waste type.");
        return false;
    }
    if (!CanAcceptWasteType(Type))
    {
        OutRejectReason = FString::Printf(TEXT("%s does not accept this waste type."), *DropOffName);
        return false;
    }
    if (!IsWasteTypeAllowedHere(Type, OutRejectReason)) return false;
    if (MaximumCapacity > CurrentStoredWeight)
    {
        // Clears whatever text the caller passed in, so an accepted delivery leaves no old reason
        // behind.
        OutRejectReason.Empty();
        return true;
    }
    OutRejectReason = FString::Printf(TEXT("%s is at maximum capacity."), *DropOffName);
    return false;
}

// The same site rules as CanAcceptDelivery without looking at a vehicle, for asking whether this
// is a possible destination. Reasons are collected only because the called checks want somewhere
// to write them, and are dropped. A new acceptance rule has to be added in both methods or the two
// answers will drift apart.
bool AWasteDropOffPointBase::TakesTruckDeliveriesOf(EWasteType Type) const
{
    if (bContainerAway || !bAcceptsTruckDeliveries || !CanAcceptWasteType(Type) || MaximumCapacity <= CurrentStoredWeight) return false;
    FString Reason;
    if (!RequiredFeature.IsNone())
    {
        const UGameInstance* GameInstance = GetGameInstance();
        const URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
        if (Regions && !Regions->CheckFeatureGate(RequiredFeature, Reason)) return false;
    }
    return IsWasteTypeAllowedHere(Type, Reason);
}

// A base time plus a time per tonne, held between the two limits. With a base of 2, a rate of 3
// per tonne and 1500 kg the raw value is 2 + 1.5 * 3 = 6.5. Negative weights count as zero. The
// minimum is applied last, so it wins if the limits are ever set the wrong way round.
float AWasteDropOffPointBase::CalculateUnloadDuration(float WeightKg) const
{
    const float Raw = BaseUnloadDuration + FMath::Max(WeightKg, 0.f) * 0.001f * UnloadRatePerTon;
    return FMath::Max(FMath::Min(Raw, MaximumUnloadDuration), MinimumUnloadDuration);
}

// Books one portion of a delivery. The unloading sensor hands over each tick's kilograms, so this
// runs many times per load and the payment, experience and broadcasts are all per portion. It does
// not repeat the type or region checks of CanAcceptDelivery; it only refuses when there is no
// weight, no room or no container.
void AWasteDropOffPointBase::ReceiveDelivery(EWasteType Type, float WeightKg, float ContaminatedWeightKg)
{
    if (WeightKg <= 0.f || bContainerAway) return;
    const float Accepted = FMath::Min(FMath::Max(MaximumCapacity - CurrentStoredWeight, 0.f), WeightKg);
    if (Accepted <= 0.f) return;
    // The contaminated part shrinks in proportion to what fits. Of 500 kg with 100 kg contaminated
    // and room for 200 kg, 200 / 500 * 100 = 40 kg are booked as contaminated. WeightKg is above
    // zero here because of the first return.
    const float ContaminatedAccepted = FMath::Clamp(Accepted / WeightKg * ContaminatedWeightKg, 0.f, Accepted);

    const FName Commodity = UWasteMarketSubsystem::GetCommodityIdForWasteType(Type);
    const float Tonnes = Accepted * 0.001f;
    const float ContaminatedTonnes = ContaminatedAccepted * 0.001f;
    const float ContaminatedShare = Tonnes > 0.0001f ? ContaminatedTonnes / Tonnes : 0.f;

    float Net = 0.f;
    float Exp = 0.f;
    UGameInstance* GameInstance = GetGameInstance();
    if (GameInstance)
    {
        const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
        UCardSubsystem* Cards = GameInstance->GetSubsystem<UCardSubsystem>();
        UWasteMarketSubsystem* Market = GameInstance->GetSubsystem<UWasteMarketSubsystem>();
        UFactoryContractSubsystem* Contracts = GameInstance->GetSubsystem<UFactoryContractSubsystem>();
        USorvoEconomySubsystem* Funds = GameInstance->GetSubsystem<USorvoEconomySubsystem>();
        UPlayerProgressionSubsystem* Progression = GameInstance->GetSubsystem<UPlayerProgressionSubsystem>();

        if (Market)
        {
            const float Multiplier = Cards ? Cards->GetWasteValueMultiplier(Type) : 1.f;
            const float Price = Market->GetCurrentPricePerTon(Commodity) * Multiplier;
            const bool bImmune = Cards && Cards->HasContaminationImmunity();
            const float ContaminatedRate = bImmune ? 1.f : (Economy ? Economy->ContaminationValueMultiplier : 0.3f);
            // Clean tonnes earn the full price, contaminated tonnes a share of it, and the
            // disposal fee falls on all of them. At a price of 100, a rate of 0.3 and a fee of 10,
            // one tonne with 0.3 t contaminated gives 100 * 0.3 * 0.3 + 100 * 0.7 - 10 = 69. The
            // price already includes the card multiplier.
            Net = Price * ContaminatedTonnes * ContaminatedRate + Price * (Tonnes - ContaminatedTonnes) -
                  Tonnes * DisposalFeePerTon;
            const float FineThreshold = Economy ? Economy->ContaminationFineThreshold : 0.2f;
            // The fine applies only above the threshold, not at it, and is then charged on the
            // whole tonnage rather than the contaminated part. With a threshold of 0.2 and a fine
            // of 20 per tonne, the 69 of the example above drops to 49. Immunity lifts both the
            // fine and the reduced rate.
            if (!bImmune && ContaminatedShare > FineThreshold)
                Net -= Tonnes * (Economy ? Economy->ContaminationFinePerTon : 20.f);
            // Reported after the price was read, so this portion is paid at the price that held
            // before it. The market is handed kilograms, while the contracts below are handed
            // tonnes.
            Market->ReportDelivery(Commodity, Accepted);
        }
        if (Contracts) Contracts->DeliverToContracts(Commodity, Tonnes);
        if (Funds)
        {
            // Net can be negative when fee and fine outweigh the value; the same call then takes
            // money and files it as a site fee instead of a sale. Without a market Net stays zero
            // and the booking is an empty sale.
            Funds->AddCreditsWithCategory(
                Net, Net >= 0.f ? ECompanyTransactionCategory::WasteSale : ECompanyTransactionCategory::SiteFee,
                FString::Printf(TEXT("%s: %s"), *DropOffName, *DropOffTypeName(Type)));
        }
        const float ExpMultiplier = Cards ? Cards->GetEXPMultiplier(ECardExpSource::Disposal) : 1.f;
        Exp = Economy ? Tonnes * Economy->DisposalExperienceMultiplierPerTon * ExpMultiplier : 0.f;
        if (Progression) Progression->AddEXP(Exp);
        if (Cards) Cards->NotifyDisposalTransactionCompleted(Type);
    }

    CurrentStoredWeight += Accepted;
    // The reference points into StoredLoads and would dangle once another load is added, so it is
    // used up straight away. SellValue gathers the net amounts and can go down as well as up.
    FWasteCargoLoad& Load = FindOrAddStoredLoad(Type);
    Load.WeightKg += Accepted;
    Load.SellValue += Net;
    Load.ContaminatedWeightKg += ContaminatedAccepted;

    RefreshFillVisuals();
    OnFillChanged.Broadcast(this);

    FWasteDropOffTransactionResult Result;
    Result.DropOffName = DropOffName;
    Result.WasteType = Type;
    Result.WeightKg = Accepted;
    Result.NetCredits = Net;
    Result.EXPAwarded = Exp;
    OnWasteDelivered.Broadcast(Result);

    // Deliveries keep calling this method, so the flag makes the bonus and the filled event happen
    // once per filling. EmptyContainer clears it and thereby allows the next bonus; a container
    // restored as full starts with it set.
    if (!bFullNotified && CurrentStoredWeight >= MaximumCapacity)
    {
        bFullNotified = true;
        if (GameInstance)
        {
            const UWasteEconomySettings* Economy = GetDefault<UWasteEconomySettings>();
            if (USorvoEconomySubsystem* Funds = GameInstance->GetSubsystem<USorvoEconomySubsystem>())
                Funds->AddCreditsWithCategory(RewardScale * (Economy ? Economy->ContainerFullBonusCredits : 500.f),
                                              ECompanyTransactionCategory::Bonus, TEXT("Container full bonus"));
            if (UPlayerProgressionSubsystem* Progression = GameInstance->GetSubsystem<UPlayerProgressionSubsystem>())
            {
                Progression->AddEXP(RewardScale * (Economy ? Economy->ContainerFullBonusEXP : 250.f));
                Progression->AddReputation(RewardScale * (Economy ? Economy->ContainerFullBonusReputation : 10.f));
            }
        }
        OnContainerFilled.Broadcast(this);
    }
}

// Also serves as the return of a hauled container. The away flag is cleared and the mesh shown
// before the redraw, because RefreshFillVisuals reads both and would otherwise take the path for a
// missing container. With the weight at zero the redraw destroys the loose pieces.
void AWasteDropOffPointBase::EmptyContainer()
{
    CurrentStoredWeight = 0.f;
    StoredLoads.Reset();
    bFullNotified = false;
    if (bContainerAway)
    {
        bContainerAway = false;
        DropOffShowWithCollision(ContainerMesh, true);
        if (DoorMesh && DoorMesh->GetStaticMesh()) DropOffShowWithCollision(DoorMesh, true);
        RefreshFillVisuals();
    }
    RefreshFillVisuals();
    OnFillChanged.Broadcast(this);
}

// Only hides or shows the container; the stored weight and loads stay as they are until
// EmptyContainer resets them. Calling it with the current state does nothing. The door is touched
// only when it has a mesh, since not every container has a door socket.
void AWasteDropOffPointBase::SetContainerAway(bool bAway)
{
    if (bContainerAway == bAway) return;
    bContainerAway = bAway;
    DropOffShowWithCollision(ContainerMesh, !bAway);
    if (DoorMesh && DoorMesh->GetStaticMesh()) DropOffShowWithCollision(DoorMesh, !bAway);
    RefreshFillVisuals();
}

// Redraws and announces the fill without touching the amounts or bFullNotified, so it can neither
// pay the full bonus nor report the container as filled.
void AWasteDropOffPointBase::NotifyFillChanged()
{
    RefreshFillVisuals();
    OnFillChanged.Broadcast(this);
}

// Puts back a saved fill without any payment. The weight is clamped to the present capacity, but
// the loads are taken as given, so their sum can exceed it if the capacity has shrunk. Setting
// bFullNotified here keeps a container saved as full from earning its bonus again, while the
// filled event still goes out for its listeners.
void AWasteDropOffPointBase::RestoreFill(float StoredWeightKg, const TArray<FWasteCargoLoad>& Loads)
{
    CurrentStoredWeight = FMath::Clamp(StoredWeightKg, 0.f, FMath::Max(MaximumCapacity, 0.f));
    StoredLoads = Loads;
    bFullNotified = CurrentStoredWeight >= MaximumCapacity;
    RefreshFillVisuals();
    OnFillChanged.Broadcast(this);
    if (bFullNotified) OnContainerFilled.Broadcast(this);
}

// Always from 0 to 1. A drop-off without capacity reads as empty instead of dividing by zero.
float AWasteDropOffPointBase::GetFillFraction() const
{
    return MaximumCapacity > 0.0001f ? FMath::Clamp(CurrentStoredWeight / MaximumCapacity, 0.f, 1.f) : 0.f;
}

// Keeps one entry per waste type, so weights of the same type add up instead of piling up entries.
// The returned reference is valid only until StoredLoads next changes size.
FWasteCargoLoad& AWasteDropOffPointBase::FindOrAddStoredLoad(EWasteType Type)
{
    for (FWasteCargoLoad& Load : StoredLoads)
        if (Load.WasteType == Type) return Load;
    FWasteCargoLoad& Added = StoredLoads.AddDefaulted_GetRef();
    Added.WasteType = Type;
    return Added;
}

// Size is a half extent, and the height is half of it but at least 150: 200 gives 150, 400 gives
// 200. With the container hidden, GetUnloadZone falls back to the reception box and
// RefreshFillVisuals shows no heap.
void AWasteDropOffPointBase::ConfigureAsUnloadArea(float Size)
{
    if (ReceptionArea) ReceptionArea->SetBoxExtent(FVector(Size, Size, FMath::Max(Size * 0.5f, 150.f)), true);
    if (ContainerMesh)
    {
        ContainerMesh->SetVisibility(false, true);
        ContainerMesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
    // A plain unloading area has no sign, whatever a later refresh would show.
    bShowSign = false;
    if (Sign)
    {
        Sign->bHardHidden = true;
        Sign->DropSignParts();
    }
}

void AWasteDropOffPointBase::SetReceptionExtent(const FVector& Extent)
{
    if (ReceptionArea) ReceptionArea->SetBoxExtent(Extent, true);
}

// ---- Regional rules ----------------------------------------------------------------------------------

bool AWasteDropOffPointBase::RegionalRulesApply(const UGameInstance* GameInstance)
{
    // The single switch for all regional limits: both settings must be on and the region subsystem
    // must exist. The rules below rely on the last part and use the subsystem without a null check
    // once this returned true.
    return GameInstance && GetDefault<UWasteFacilitySettings>()->bEnforceRegionalWasteAccess &&
           GetDefault<URegionSettings>()->bEnforceFeatureGates && GameInstance->GetSubsystem<URegionSubsystem>();
}

// Asks only whether the region that handles the type is open, not where the site stands. A type
// without a region rule is free. OutReason may be null and is written only on refusal.
bool AWasteDropOffPointBase::IsWasteTypeRegionUnlocked(const UGameInstance* GameInstance, EWasteType Type,
                                                       FString* OutReason)
{
    if (!RegionalRulesApply(GameInstance)) return true;
    const FName Region = GetDefault<UWasteFacilitySettings>()->FindWasteTypeRegion(Type);
    if (Region.IsNone()) return true;
    // A rule naming a region the catalogue does not hold locks nothing: no unlock could ever open it.
    const FRegionDefinition* Definition = GetDefault<URegionSettings>()->FindRegion(Region);
    if (!Definition || Definition->bUnlockedFromStart) return true;
    if (GameInstance->GetSubsystem<URegionSubsystem>()->IsRegionUnlocked(Region)) return true;
    if (OutReason)
    {
        *OutReason = FString::Printf(TEXT("%s is handled in %s -- unlock that region first."), *DropOffTypeName(Type),
                                     *GetRegionDisplayName(Region).ToString());
    }
    return false;
}

// Adds the site's place to the unlock test: a type is taken only in its handling region or one
// listed after it. If the type is handled in the region at index 1, a site at index 0 refuses it
// even when that region is unlocked, while a site at index 2 accepts it. A region missing from the
// list gives -1 and sets no limit.
bool AWasteDropOffPointBase::IsWasteTypeAllowedInRegion(const UGameInstance* GameInstance, FName RegionId,
                                                        EWasteType Type, FString* OutReason)
{
    if (!IsWasteTypeRegionUnlocked(GameInstance, Type, OutReason)) return false;
    if (!RegionalRulesApply(GameInstance)) return true;
    const FName Handling = GetDefault<UWasteFacilitySettings>()->FindWasteTypeRegion(Type);
    const int32 HandlingOrder = GetRegionOrder(Handling);
    const int32 HereOrder = GetRegionOrder(RegionId);
    if (HandlingOrder == -1 || HereOrder == -1 || HereOrder >= HandlingOrder) return true;
    if (OutReason)
    {
        *OutReason = FString::Printf(TEXT("No %s facilities in %s -- take it to %s."), *DropOffTypeName(Type),
                                     *GetRegionDisplayName(RegionId).ToString(),
                                     *GetRegionDisplayName(Handling).ToString());
    }
    return false;
}

bool AWasteDropOffPointBase::IsWasteTypeAllowedHere(EWasteType Type, FString& OutReason) const
{
    return IsWasteTypeAllowedInRegion(GetGameInstance(), GetSiteRegionId(), Type, &OutReason);
}

// The status counts even when the regional rules are off; region and feature are tested only when
// they are on. A facility without a region or required feature passes the corresponding test.
bool AWasteDropOffPointBase::IsFacilityDefinitionAvailable(const UGameInstance* GameInstance,
                                                           const FWasteFacilityDefinition& Definition)
{
    if (Definition.Status != EWasteFacilityStatus::Available) return false;
    if (!RegionalRulesApply(GameInstance)) return true;
    const URegionSubsystem* Regions = GameInstance->GetSubsystem<URegionSubsystem>();
    if (!Definition.RegionId.IsNone())
    {
        const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(Definition.RegionId);
        const bool bOpen = (Region && Region->bUnlockedFromStart) || Regions->IsRegionUnlocked(Definition.RegionId);
        if (!bOpen) return false;
    }
    return Definition.RequiredFeature.IsNone() || Regions->IsFeatureUnlocked(Definition.RequiredFeature);
}

// Tells whether goods could be obtained at all, so that a target is not set for something still
// locked. The id's prefix picks the rule: waste follows its region lock, material needs at least
// one source, and any other id passes.
bool AWasteDropOffPointBase::IsDeliveryTargetUnlocked(const UGameInstance* GameInstance, FName GoodsId)
{
    if (!RegionalRulesApply(GameInstance)) return true;
    const FString Id = GoodsId.ToString();
    if (Id.StartsWith(TEXT("Waste."), ESearchCase::IgnoreCase))
    {
        const int32 Count = StaticEnum<EWasteType>()->NumEnums();
        for (int32 Index = 0; Index < Count; ++Index)
        {
            // The index is used directly as the enum value, so the values of EWasteType have to
            // run from zero without gaps for every type to be found.
            const EWasteType Type = EWasteType(Index);
            if (UWasteMarketSubsystem::GetCommodityIdForWasteType(Type) == GoodsId)
                return IsWasteTypeRegionUnlocked(GameInstance, Type, nullptr);
        }
        return true;
    }
    if (Id.StartsWith(TEXT("Material."), ESearchCase::IgnoreCase))
    {
        for (const FWasteFacilityDefinition& Definition : GetDefault<UWasteFacilitySettings>()->Facilities)
            if (Definition.OutputCommodityId == GoodsId && IsFacilityDefinitionAvailable(GameInstance, Definition))
                return true;
        // A material also counts as obtainable when the production subsystem makes it or a placed
        // facility puts it out, even if no listed facility definition is available. Only when all
        // three sources fail is it refused.
        if (const UProductionSubsystem* Production = GameInstance->GetSubsystem<UProductionSubsystem>())
            if (Production->ProducesCommodity(GoodsId)) return true;
        const UWorld* World = GameInstance->GetWorld();
        if (!World) return false;
        for (TActorIterator<AProcessingFacilityBase> It(World); It; ++It)
            if (It->OutputCommodityId == GoodsId) return true;
        return false;
    }
    return true;
}

// Falls back to the raw id, so a message always names something even for a region that is unlisted
// or has no display name.
FText AWasteDropOffPointBase::GetRegionDisplayName(FName RegionId)
{
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    if (!Region || Region->DisplayName.IsEmpty()) return FText::FromName(RegionId);
    return Region->DisplayName;
}

// The position in the settings list is the order of the regions. Rearranging that list therefore
// changes which sites accept which types in IsWasteTypeAllowedInRegion.
int32 AWasteDropOffPointBase::GetRegionOrder(FName RegionId)
{
    const TArray<FRegionDefinition>& Regions = GetDefault<URegionSettings>()->Regions;
    for (int32 Index = 0; Index < Regions.Num(); ++Index)
        if (Regions[Index].RegionId == RegionId) return Index;
    return -1;
}

// The level the actor was loaded from decides, not where the player is, so a site in a streamed
// region map keeps its own region. Play-in-editor prefixes are removed on both sides, or the names
// would never match in the editor. Unmatched levels use the current region.
FName AWasteDropOffPointBase::GetSiteRegionId() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    const URegionSubsystem* Regions = GameInstance ? GameInstance->GetSubsystem<URegionSubsystem>() : nullptr;
    if (!Regions) return NAME_None;
    const FString Package = DropOffLevelPackage(this);
    if (!Package.IsEmpty())
    {
        for (const FRegionDefinition& Region : GetDefault<URegionSettings>()->Regions)
        {
            const FString MapPackage = UWorld::RemovePIEPrefix(Region.Map.GetLongPackageName());
            if (!MapPackage.IsEmpty() && MapPackage.Equals(Package, ESearchCase::IgnoreCase)) return Region.RegionId;
        }
    }
    return Regions->GetCurrentRegionId();
}

// One permitted type is enough to be open. A site with an empty list is not called closed, since
// no rule refuses anything there. The first reason found is the one shown, and OutReason stays
// untouched when the site is open.
bool AWasteDropOffPointBase::IsClosedToAllTypes(FString& OutReason) const
{
    if (AcceptedWasteTypes.Num() == 0) return false;
    const UGameInstance* GameInstance = GetGameInstance();
    const FName Region = GetSiteRegionId();
    FString First;
    for (EWasteType Type : AcceptedWasteTypes)
    {
        FString Reason;
        if (IsWasteTypeAllowedInRegion(GameInstance, Region, Type, &Reason)) return false;
        if (First.IsEmpty()) First = Reason;
    }
    OutReason = First;
    return true;
}

// ---- Display -----------------------------------------------------------------------------------------

bool AWasteDropOffPointBase::HasFillableContainer() const
{
    return ContainerMesh && IsFillableContainerMesh(ContainerMesh->GetStaticMesh());
}

// Door and heap appear only when the container mesh is fillable and has the matching socket; only
// the socket's location is used. Leaving FillMesh without a mesh is what turns the whole fill
// display off, because RefreshFillVisuals returns early on it.
void AWasteDropOffPointBase::RefreshContainerParts()
{
    if (!ContainerMesh || !DoorMesh || !FillMesh) return;
    const UContainerVisualSettings* Looks = GetDefault<UContainerVisualSettings>();
    FTransform DoorSocket, FillSocket;
    bool bDoorSocket = false, bFillSocket = false;
    if (HasFillableContainer())
    {
        bDoorSocket = ContainerMesh->GetSocketLocalTransform(Looks->DoorSocket, DoorSocket);
        bFillSocket = ContainerMesh->GetSocketLocalTransform(Looks->FillBaseSocket, FillSocket);
    }
    DoorMesh->SetStaticMesh(bDoorSocket ? Looks->DoorMesh.LoadSynchronous() : nullptr);
    if (DoorMesh->GetStaticMesh())
    {
        DoorMesh->SetRelativeLocation(DoorSocket.GetLocation());
        DoorMesh->SetMaterial(0, ContainerMesh->GetMaterial(0));
        DropOffShowWithCollision(DoorMesh, ContainerMesh->IsVisible());
    }
    else
    {
        DropOffShowWithCollision(DoorMesh, false);
    }
    FillMesh->SetStaticMesh(bFillSocket && Looks->bShowFill ? Looks->FillMesh.LoadSynchronous() : nullptr);
    if (bFillSocket) FillMesh->SetRelativeLocation(FillSocket.GetLocation());
}

// Brings heap and pieces in line with the stored loads; it must run after any change to the
// weight, the container's visibility or its parts. A hidden container only hides its pieces so
// they can return unchanged, while an empty one destroys them and the next filling gets a new mix.
void AWasteDropOffPointBase::RefreshFillVisuals()
{
    if (!FillMesh || !FillMesh->GetStaticMesh() || !ContainerMesh) return;
    auto HidePieces = [this]() {
        for (FDropOffFillPiece& Piece : FillPieces)
            if (UStaticMeshComponent* Mesh = Piece.Mesh.Get()) Mesh->SetVisibility(false);
    };
    if (bContainerAway || !ContainerMesh->IsVisible())
    {
        FillMesh->SetVisibility(false);
        HidePieces();
        return;
    }
    const float Fraction = GetFillFraction();
    if (Fraction <= 0.0001f)
    {
        FillMesh->SetVisibility(false);
        for (FDropOffFillPiece& Piece : FillPieces)
            if (UStaticMeshComponent* Mesh = Piece.Mesh.Get()) Mesh->DestroyComponent();
        FillPieces.Reset();
        return;
    }
    const UContainerVisualSettings* Looks = GetDefault<UContainerVisualSettings>();
    const FBox FillBounds = FillMesh->GetStaticMesh()->GetBounds();
    // Only the height is scaled, so that the mesh's top lands at the fill level: half full with a
    // full height of 80 and a mesh top of 100 gives 0.5 * 80 / 100 = 0.4. X and Y must stay at 1
    // because AddFillPiece takes its room from the unscaled bounds.
    FillMesh->SetRelativeScale3D(
        FVector(1.0, 1.0, Fraction * Looks->FullFillHeightCm / FMath::Max(FillBounds.Max.Z, 1.0)));
    FillMesh->SetVisibility(true);

    // The heap shows the colour of its heaviest type.
    EWasteType MainType = AcceptedWasteTypes.Num() > 0 ? AcceptedWasteTypes[0] : EWasteType::MixedWaste;
    float Heaviest = 0.f;
    for (const FWasteCargoLoad& Load : StoredLoads)
    {
        if (Load.WeightKg > Heaviest)
        {
            Heaviest = Load.WeightKg;
            MainType = Load.WasteType;
        }
    }
    // The material is applied again only when the heaviest type changes, since this method runs
    // with every portion delivered.
    if (!bFillColourSet || MainType != FillColourType)
    {
        bFillColourSet = true;
        FillColourType = MainType;
        ApplyColorMaterial(FillMesh, DropOffLerpColour(Looks->HeapColor, GetColorForWasteType(MainType), Looks->HeapWasteTint));
    }

    const int32 MaxPieces = FMath::Max(Looks->MaxFillPieces, 0);
    // Pieces follow the fill in steps: with at most 12, a fraction of 0.3 gives 3.6, rounded to 4,
    // while 0.04 gives 0.48 and none yet.
    int32 Target = FMath::Min(FMath::RoundToInt(Fraction * float(MaxPieces)), MaxPieces);
    if (Target < 1) Target = 0;
    while (FillPieces.Num() < Target) AddFillPiece();

    const FVector FillRelative = FillMesh->GetRelativeLocation();
    for (FDropOffFillPiece& Piece : FillPieces)
    {
        UStaticMeshComponent* Mesh = Piece.Mesh.Get();
        if (!Mesh) continue;
        // The centre rides at nine tenths of the heap height, sunk in by PieceSink, but never
        // below its own half height so that it does not poke through the floor. With a sink of
        // 0.5, a half height of 10 and a full height of 80, half full gives 5 + 36 = 41, and a
        // fraction of 0.05 gives 8.6, raised to 10. Subtracting CentreOffset turns the wanted
        // centre into the position of the mesh's origin.
        const double Z = FMath::Max((1.0 - Looks->PieceSink) * Piece.HalfHeight + Fraction * Looks->FullFillHeightCm * 0.9,
                                    double(Piece.HalfHeight)) +
                         FillRelative.Z - Piece.CentreOffset.Z;
        Mesh->SetRelativeLocation(FVector(Piece.Spot.X - Piece.CentreOffset.X, Piece.Spot.Y - Piece.CentreOffset.Y, Z));
        Mesh->SetVisibility(true);
    }
}

void AWasteDropOffPointBase::AddFillPiece()
{
    // The entry is added before anything can fail. If no mesh is found it stays without one and is
    // skipped when drawing, but it still counts, and that is what ends the loop in
    // RefreshFillVisuals.
    FDropOffFillPiece& Piece = FillPieces.AddDefaulted_GetRef();
    const UContainerVisualSettings* Looks = GetDefault<UContainerVisualSettings>();

    // A type picked by stored weight.
    EWasteType Type = AcceptedWasteTypes.Num() > 0 ? AcceptedWasteTypes[0] : EWasteType::MixedWaste;
    float Total = 0.f;
    for (const FWasteCargoLoad& Load : StoredLoads) Total += FMath::Max(Load.WeightKg, 0.f);
    if (Total > 0.f)
    {
        // Walks along the weights until the random amount is used up. With 300 and 100 kg stored
        // and a pick of 320, the first load leaves 20 and the second takes it below zero, so the
        // second type wins. The type is set before the test, so rounding can at worst leave the
        // last load chosen.
        float Pick = FMath::FRand() * Total;
        for (const FWasteCargoLoad& Load : StoredLoads)
        {
            if (Load.WeightKg <= 0.f) continue;
            Type = Load.WasteType;
            Pick -= Load.WeightKg;
            if (Pick <= 0.f) break;
        }
    }
    bool bIsBag = false;
    UStaticMesh* PieceMesh = nullptr;
    for (int32 Try = 0; Try < 3 && !PieceMesh; ++Try) PieceMesh = UWasteItemMeshSettings::PickRandomMesh(Type, bIsBag);
    if (!PieceMesh || !FillMesh->GetStaticMesh()) return;

    const FVector2D Range = bIsBag ? Looks->BagSizeRangeCm : Looks->PieceSizeRangeCm;
    const double Size = FMath::FRandRange(Range.X, Range.Y);
    const FBox MeshBox = PieceMesh->GetBounds();
    const FVector MeshSize = MeshBox.GetSize();
    // Scales the mesh so that its longest side equals Size: a mesh 80 long and a size of 40 give
    // 0.5. The floor of 1 avoids a division by zero for an empty box.
    const double Scale = Size / FMath::Max(FMath::Max(MeshSize.X, FMath::Max(MeshSize.Y, MeshSize.Z)), 1.0);
    const FRotator Rotation(FMath::FRandRange(-Looks->PieceMaxTiltDegrees, Looks->PieceMaxTiltDegrees),
                            FMath::FRandRange(0.f, 360.f),
                            FMath::FRandRange(-Looks->PieceMaxTiltDegrees, Looks->PieceMaxTiltDegrees));

    const FVector ContainerScale = ContainerMesh->GetComponentScale();
    const FVector AbsScale(FMath::Max(FMath::Abs(ContainerScale.X), 0.0001), FMath::Max(FMath::Abs(ContainerScale.Y), 0.0001),
                           FMath::Max(FMath::Abs(ContainerScale.Z), 0.0001));
    // The container may be scaled unevenly, so pieces use its smallest scale on all axes to keep
    // their shape. K / AbsScale then converts a piece's size into the container's space: at a
    // scale of 2.5, 2, 2 the factor for X is 2 / 2.5 = 0.8, and a half width of 20 becomes 16.
    const double K = FMath::Min(AbsScale.X, FMath::Min(AbsScale.Y, AbsScale.Z));
    // The piece's box turned by its rotation at its scale.
    FBox Turned(ForceInit);
    const FTransform PieceTransform(Rotation, FVector(0.0, 0.0, 0.0), FVector(Scale, Scale, Scale));
    // The three bits of Corner choose minimum or maximum per axis; 5, for instance, takes the
    // largest X, the smallest Y and the largest Z. All eight turned corners are needed because a
    // tilted box is wider and taller than its unturned bounds.
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        const FVector Local((Corner & 1) ? MeshBox.Max.X : MeshBox.Min.X, (Corner & 2) ? MeshBox.Max.Y : MeshBox.Min.Y,
                            (Corner & 4) ? MeshBox.Max.Z : MeshBox.Min.Z);
        Turned += PieceTransform.TransformPosition(Local);
    }
    const FBox FillBox = FillMesh->GetStaticMesh()->GetBounds();
    const FVector FillRelative = FillMesh->GetRelativeLocation();
    const FVector TurnedHalf = Turned.GetExtent();
    const FVector TurnedCentre = Turned.GetCenter();
    // How far the centre may move from the middle of the heap without the piece touching a wall. A
    // heap half width of 50, a piece half width of 16 and a clearance of 4 allow 30 to either
    // side. A piece too big for the container gets 0 and sits in the middle.
    const double FreeX = FMath::Max(0.0, FillBox.GetExtent().X - TurnedHalf.X * K / AbsScale.X - Looks->PieceWallClearanceCm);
    const double FreeY = FMath::Max(0.0, FillBox.GetExtent().Y - TurnedHalf.Y * K / AbsScale.Y - Looks->PieceWallClearanceCm);
    Piece.Spot = FVector2D(FillBox.GetCenter().X + FillRelative.X + FMath::FRandRange(-FreeX, FreeX),
                           FillBox.GetCenter().Y + FillRelative.Y + FMath::FRandRange(-FreeY, FreeY));
    Piece.CentreOffset = FVector(TurnedCentre.X * K / AbsScale.X, TurnedCentre.Y * K / AbsScale.Y, TurnedCentre.Z * K / AbsScale.Z);
    Piece.HalfHeight = float(TurnedHalf.Z * K / AbsScale.Z);

    UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(this);
    AddOwnedComponent(Mesh);
    Mesh->SetStaticMesh(PieceMesh);
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->SetGenerateOverlapEvents(false);
    Mesh->CastShadow = false;
    // The mesh ignores the scale of its parent, as an uneven container scale would distort a
    // turned piece. Its own world scale is set below instead. Attachment and scale are set before
    // RegisterComponent, so the piece enters the scene already in place on the container.
    Mesh->SetUsingAbsoluteScale(true);
    Mesh->SetupAttachment(ContainerMesh);
    Mesh->SetRelativeRotation(Rotation);
    Mesh->SetWorldScale3D(FVector(K * Scale, K * Scale, K * Scale));
    Mesh->LDMaxDrawDistance = Looks->PieceDrawDistanceCm;
    Mesh->RegisterComponent();
    Piece.Mesh = Mesh;
}

// Places the sign without touching its text and returns whether it is shown. Unlike RefreshSign it
// also hides the sign while the container is away. The height of 300 stands in when there is no
// container mesh to measure.
bool AWasteDropOffPointBase::ShowSignAboveContainer()
{
    const UWayfindingSettings* Wayfinding = GetDefault<UWayfindingSettings>();
    if (!bShowSign || !Wayfinding->bShowSiteSigns || bContainerAway)
    {
        Sign->SetSignHidden(true);
        return false;
    }
    Sign->SetSignHidden(false);
    double Top = 300.0;
    if (ContainerMesh && ContainerMesh->GetStaticMesh())
        Top = ContainerMesh->GetStaticMesh()->GetBounds().Max.Z * ContainerMesh->GetRelativeScale3D().Z +
              ContainerMesh->GetRelativeLocation().Z;
    Sign->SignOffset = FVector(0.0, 0.0, Top + 90.0);
    return true;
}

// Rebuilds place and text of the sign. The offset is the container's top plus 90: without a mesh,
// at the constructor's scale of 2 and height of 100, that is 50 * 2 + 100 = 200 and an offset of
// 290. The closed title appears only when every accepted type is refused by the regional rules.
void AWasteDropOffPointBase::RefreshSign()
{
    if (!Sign) return;
    const UWayfindingSettings* Wayfinding = GetDefault<UWayfindingSettings>();
    if (!bShowSign || !Wayfinding->bShowSiteSigns)
    {
        Sign->SetSignHidden(true);
        return;
    }
    Sign->SetSignHidden(false);
    double Height = 200.0;
    if (ContainerMesh)
    {
        double Top = 50.0;
        if (const UStaticMesh* Mesh = ContainerMesh->GetStaticMesh())
        {
            const FBox Box = Mesh->GetBounds();
            Top = Box.GetCenter().Z + Box.GetExtent().Z;
        }
        Height = Top * ContainerMesh->GetRelativeScale3D().Z + ContainerMesh->GetRelativeLocation().Z;
    }
    Sign->SignOffset = FVector(0.0, 0.0, Height + 90.0);
    FString Reason;
    FText Title;
    FText Line;
    if (IsClosedToAllTypes(Reason))
    {
        Title = NSLOCTEXT("Wayfinding", "Closed", "CLOSED");
        Line = FText::FromString(Reason);
    }
    else
    {
        Title = NSLOCTEXT("Wayfinding", "Accepts", "ACCEPTS");
        Line = FText::FromString(DropOffName);
    }
    Sign->SetSignForDropOff(AcceptedWasteTypes, Title, Line, Wayfinding->SiteSignTextSize);
}

// Looks for a raised bay from which this container can be filled and lays a second reception box
// over its approach. It does nothing if a box already exists or the drop-off takes no vehicles,
// and without a matching bay UpperBayArea stays null.
void AWasteDropOffPointBase::SetUpUpperBay()
{
    const UWasteUnloadSettings* Unload = GetDefault<UWasteUnloadSettings>();
    if (!Unload->bUseUpperBays || !bAcceptsTruckDeliveries || UpperBayArea) return;
    UWorld* World = GetWorld();
    if (!World) return;
    const FVector Container = GetActorLocation();
    AStaticMeshActor* Best = nullptr;
    // Starting at the allowed maximum makes the search for the nearest bay reject distant ones as
    // well, without a separate test.
    double BestDistance = Unload->UpperBayMaxContainerDistanceCm;
    for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
    {
        AStaticMeshActor* Bay = *It;
        const UStaticMeshComponent* BayMesh = Bay ? Bay->GetStaticMeshComponent() : nullptr;
        const UStaticMesh* Mesh = BayMesh ? BayMesh->GetStaticMesh() : nullptr;
        const USceneComponent* Root = Bay ? Bay->GetRootComponent() : nullptr;
        if (!Mesh || !Root || !Mesh->GetName().StartsWith(TEXT("SM_DropOffBay_"), ESearchCase::IgnoreCase)) continue;
        // The container as seen from the bay, turned into its axes but not scaled, so the limits
        // stay in centimetres. It must lie ahead of the bay, within its half width and far enough
        // below: with a minimum height of 100, a container 150 lower passes and one 80 lower does
        // not.
        const FVector Local = Root->GetComponentQuat().UnrotateVector(Container - Root->GetComponentLocation());
        if (Local.X <= 0.0 || FMath::Abs(Local.Y) > Unload->UpperBayHalfWidthCm || Local.Z > -Unload->UpperBayMinHeightCm)
            continue;
        const double Distance = FVector::Dist2D(Container, Root->GetComponentLocation());
        if (Distance < BestDistance)
        {
            BestDistance = Distance;
            Best = Bay;
        }
    }
    if (!Best) return;
    const USceneComponent* BayRoot = Best->GetRootComponent();
    UBoxComponent* Box = NewObject<UBoxComponent>(this, FName("UpperBayArea"));
    AddOwnedComponent(Box);
    Box->SetBoxExtent(FVector(Unload->UpperBayApproachLengthCm * 0.5, Unload->UpperBayHalfWidthCm, 300.0), false);
    Box->SetCollisionProfileName(FName("OverlapAllDynamic"), false);
    Box->SetupAttachment(ReceptionArea);
    Box->RegisterComponent();
    // The box reaches from the stop offset backwards over the approach length, because its centre
    // is set back by half that length. An offset of -100 and a length of 1000 put the centre at
    // -600 and cover -1100 to -100. Vertically it spans from the bay's origin to 600 above it.
    Box->SetWorldLocationAndRotation(
        BayRoot->GetComponentLocation() +
            BayRoot->GetComponentQuat().RotateVector(
                FVector(Unload->UpperBayStopOffsetCm - Unload->UpperBayApproachLengthCm * 0.5, 0.0, 300.0)),
        BayRoot->GetComponentRotation());
    UpperBayArea = Box;
}

// Gives the box to unload into: the visible container's, else the reception area's, so a
// hauled-away container still yields a zone. The half extent already includes the scale and the
// transform carries none, so callers must not scale it again.
void AWasteDropOffPointBase::GetUnloadZone(FTransform& OutTransform, FVector& OutHalfExtent) const
{
    if (ContainerMesh && ContainerMesh->IsVisible() && ContainerMesh->GetStaticMesh())
    {
        const FBox Box = ContainerMesh->GetStaticMesh()->GetBounds();
        const FTransform& World = ContainerMesh->GetComponentTransform();
        OutHalfExtent = Box.GetExtent() * World.GetScale3D().GetAbs();
        OutTransform = FTransform(World.GetRotation(), World.TransformPosition(Box.GetCenter()));
        return;
    }
    if (ReceptionArea)
    {
        const FTransform& World = ReceptionArea->GetComponentTransform();
        OutHalfExtent = ReceptionArea->GetScaledBoxExtent();
        OutTransform = FTransform(World.GetRotation(), World.GetLocation());
        return;
    }
    OutHalfExtent = FVector(100.0, 100.0, 100.0);
    const USceneComponent* Root = GetRootComponent();
    OutTransform = Root ? FTransform(Root->GetComponentQuat(), Root->GetComponentLocation()) : FTransform();
}

// World height of the heap's surface, using the same nine tenths of the full height as the pieces
// in RefreshFillVisuals; change both together or thrown waste and resting pieces will not agree.
// When it returns false OutZ is left unset by this method, so test the result before using it.
bool AWasteDropOffPointBase::GetFillSurfaceHeight(double& OutZ) const
{
    if (bContainerAway || !FillMesh || !FillMesh->GetStaticMesh() || !HasFillableContainer()) return false;
    const FVector Relative = FillMesh->GetRelativeLocation();
    const FVector Top(Relative.X, Relative.Y,
                      Relative.Z + GetFillFraction() * GetDefault<UContainerVisualSettings>()->FullFillHeightCm * 0.9);
    OutZ = ContainerMesh->GetComponentTransform().TransformPosition(Top).Z;
    return true;
}
