/*
 * Judges whether a vehicle can do a contract and turns the verdict into a badge, a colour and a
 * sentence. EvaluateVehicleForContract decides service contracts by the vehicle's winter service
 * mode, and other contracts by counting which objectives its upgrade component can collect for.
 * The badge, colour and label functions only map that verdict. DescribeVehiclesForWasteType needs
 * no vehicle: it words its answer from the vehicle types and the upgrade settings. No state is
 * kept between calls.
 */
#include "Kelpmoor/UI/Screens/ContractFitCheck.h"

#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/WinterServiceComponent.h"

#define LOCTEXT_NAMESPACE "ContractRequirements"

namespace {
// Every waste type, in enumeration order.
TArray<EWasteType> AllWasteTypes()
{
    TArray<EWasteType> Types;
    const UEnum* Enum = StaticEnum<EWasteType>();
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
        Types.Add(static_cast<EWasteType>(Enum->GetValueByIndex(Index)));
    return Types;
}

// Adds Name unless an equal one (ignoring case) is there already; a type without a name of its own
// (a retired one) is left out.
void AddNameOnce(TArray<FString>& Names, const FString& Name)
{
    if (Name.IsEmpty())
        return;
    for (const FString& Known : Names)
        if (Known.Equals(Name, ESearchCase::IgnoreCase))
            return;
    Names.Add(Name);
}
} // namespace

EContractFitState EvaluateVehicleForContract(const UObject* WorldContext, const FFactoryContract& Contract,
                                             const ASorvoVanPawn* Vehicle, TArray<FObjectiveFitEntry>* OutEntries)
{
    if (Contract.bIsServiceContract)
    {
        // Without a vehicle or a service component, Serves falls to Gritter and means nothing.
        // bServes therefore tests Service first, or a vehicle with no service gear would match a
        // gritter contract.
        const UWinterServiceComponent* Service = Vehicle ? Vehicle->FindComponentByClass<UWinterServiceComponent>() : nullptr;
        const EVehicleType Serves = Service && Service->Mode == EWinterServiceMode::SnowPlough ? EVehicleType::SnowPlough
                                                                                              : EVehicleType::Gritter;
        const bool bServes = Service && Serves == Contract.RequiredVehicleType;
        // The mode suits the whole contract or none of it, so every objective gets the same
        // answer. The entries go in before the NoVehicle return, which keeps one per objective in
        // either case.
        if (OutEntries)
            for (int32 Index = 0; Index < Contract.Objectives.Num(); ++Index)
                OutEntries->Add(FObjectiveFitEntry{{}, bServes});
        if (!Vehicle)
            return EContractFitState::NoVehicle;
        return bServes ? EContractFitState::Full : EContractFitState::None;
    }
    const UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->UpgradeComponent : nullptr;
    int32 Able = 0, Unable = 0, Unknown = 0;
    for (const FContractObjective& Objective : Contract.Objectives)
    {
        FObjectiveFitEntry Entry;
        // Resolved even when there is no vehicle, so the caller can still show what the objective
        // needs; bCanCarry then stays false.
        Entry.WasteTypes = ResolveObjectiveWasteTypes(WorldContext, Contract, Objective);
        // One collectable type is enough, because each resolved type satisfies the objective by
        // itself.
        if (Upgrades)
            for (EWasteType Type : Entry.WasteTypes)
                if (Upgrades->CanCollectWasteType(Type))
                {
                    Entry.bCanCarry = true;
                    break;
                }
        if (Entry.WasteTypes.IsEmpty())
            ++Unknown;
        else if (Entry.bCanCarry)
            ++Able;
        else
            ++Unable;
        // The move empties Entry, so it has to follow the counting above, which reads its
        // WasteTypes.
        if (OutEntries)
            OutEntries->Add(MoveTemp(Entry));
    }
    if (!Upgrades)
        return EContractFitState::NoVehicle;
    // Has to precede the next test: with only unresolved objectives Unable is also 0 and the
    // verdict would be Partial, and with no objectives at all it would be Full.
    if (Able + Unable == 0)
        return EContractFitState::Unknown;
    // Two able and one unknown give Partial, as Full needs every objective to be resolved and
    // collectable.
    if (Unable == 0)
        return Unknown > 0 ? EContractFitState::Partial : EContractFitState::Full;
    // Unknown objectives don't soften a refusal: one unable and one unknown give None, while one
    // able and one unable give Partial.
    return Able == 0 ? EContractFitState::None : EContractFitState::Partial;
}

// Sets bit n for the waste type of value n, so collecting only the types 0 and 3 gives 1 + 8 = 9.
// No vehicle, or one without the upgrade component, gives 0, the same as a vehicle that can
// collect nothing.
uint64 GetCapableWasteTypeMask(const ASorvoVanPawn* Vehicle)
{
    const UTruckUpgradeComponent* Upgrades = Vehicle ? Vehicle->UpgradeComponent : nullptr;
    uint64 Mask = 0;
    if (!Upgrades)
        return Mask;
    // Shifting a 64-bit value by 64 or more is undefined, hence the limit; the uint64 cast keeps
    // bits from 31 up from overflowing an int.
    for (EWasteType Type : AllWasteTypes())
        if (static_cast<int32>(Type) < 64 && Upgrades->CanCollectWasteType(Type))
            Mask |= uint64(1) << static_cast<int32>(Type);
    return Mask;
}

FText GetCompatibilityBadgeText(EContractFitState State)
{
    switch (State)
    {
    case EContractFitState::Full: return LOCTEXT("BadgeFull", "OK");
    case EContractFitState::Partial: return LOCTEXT("BadgePartial", "PART");
    case EContractFitState::None: return LOCTEXT("BadgeNone", "NO");
    // Unknown and NoVehicle share this badge, and the grey below; only the label tells them apart.
    default: return LOCTEXT("BadgeUnknown", "?");
    }
}

FLinearColor GetCompatibilityColor(EContractFitState State)
{
    switch (State)
    {
    case EContractFitState::Full: return FLinearColor(0.35f, 0.9f, 0.4f, 1.f);
    case EContractFitState::Partial: return FLinearColor(1.f, 0.75f, 0.1f, 1.f);
    case EContractFitState::None: return FLinearColor(0.95f, 0.35f, 0.3f, 1.f);
    default: return FLinearColor(0.6f, 0.6f, 0.6f, 1.f);
    }
}

FText GetCompatibilityLabel(EContractFitState State)
{
    switch (State)
    {
    case EContractFitState::Full: return LOCTEXT("LabelFull", "Your vehicle can do this");
    case EContractFitState::Partial: return LOCTEXT("LabelPartial", "Your vehicle can only do part of this");
    case EContractFitState::None: return LOCTEXT("LabelNone", "Your vehicle can't do this");
    case EContractFitState::Unknown: return LOCTEXT("LabelUnknown", "Can't tell what this needs yet");
    default: return LOCTEXT("LabelNoVehicle", "Get in a vehicle to check");
    }
}

FString DescribeVehiclesForWasteType(EWasteType WasteType)
{
    TArray<EVehicleType> Capable;
    UFactoryContractSubsystem::CollectVehicleTypesCarrying(WasteType, Capable);
    // No vehicle type carries it as it stands, so look for an upgrade that adds it. The first tier
    // listing the type is named, whatever its capacity, so the order of Tiers matters.
    if (Capable.IsEmpty())
    {
        const UTruckUpgradeSettings* Upgrades = GetDefault<UTruckUpgradeSettings>();
        const FTruckUpgradeCategoryDefinition* Handling = Upgrades ? Upgrades->FindCategory(EUpgradeCategory::WasteHandling) : nullptr;
        if (Handling)
            for (const FTruckUpgradeTierDefinition& Tier : Handling->Tiers)
                if (Tier.SpecializedWasteTypeCapacities.ContainsByPredicate(
                        [WasteType](const FWasteTypeCapacity& Entry) { return Entry.WasteType == WasteType; }))
                    return FString::Printf(TEXT("any vehicle with the %s upgrade"), *Tier.TierName);
        return TEXT("no vehicle yet");
    }
    TArray<FString> Incapable;
    const UEnum* Enum = StaticEnum<EVehicleType>();
    for (int32 Index = 0; Index < Enum->NumEnums(); ++Index)
    {
        const EVehicleType Type = static_cast<EVehicleType>(Enum->GetValueByIndex(Index));
        // Collects display names rather than types, so types sharing a name count once in the
        // tests below.
        if (!Capable.Contains(Type))
            AddNameOnce(Incapable, UTruckYardSettings::GetVehicleTypeDisplayName(Type).ToString());
    }
    if (Incapable.IsEmpty())
        return TEXT("any vehicle");
    // Naming the exceptions is shorter when few are left out: five capable types and two incapable
    // names give "any vehicle except A / B". With three capable types the capable ones are listed
    // instead.
    if (Capable.Num() >= 4 && Incapable.Num() <= 2)
        return FString::Printf(TEXT("any vehicle except %s"), *FString::Join(Incapable, TEXT(" / ")));
    TArray<FString> Names;
    for (EVehicleType Type : Capable)
        AddNameOnce(Names, UTruckYardSettings::GetVehicleTypeDisplayName(Type).ToString());
    TArray<FString> First;
    // At most three names are written out and the rest counted, so five names read "A / B / C +2
    // more".
    for (int32 Index = 0; Index < Names.Num() && Index < 3; ++Index)
        First.Add(Names[Index]);
    FString Phrase = FString::Join(First, TEXT(" / "));
    if (Names.Num() > 3)
        Phrase += FString::Printf(TEXT(" +%d more"), Names.Num() - 3);
    return Phrase;
}

#undef LOCTEXT_NAMESPACE
