#include "Kelpmoor/Jobs/HaulageDestination.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Jobs/ContainerHaulageSettings.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"

KP_BEGIN_CLASS(AHaulageDestination)
KP_PROPERTY(DestinationName, Editable)
KP_PROPERTY(DestinationType, Editable)
KP_PROPERTY(BusinessId, Editable)
KP_PROPERTY(BusinessName, Editable)
KP_PROPERTY(CityId, Editable)
KP_PROPERTY(AcceptedWasteTypesOverride, Editable)
KP_PROPERTY(PayoutMultiplierScale, Editable)
KP_PROPERTY(MinPlayerLevelOverride, Editable)
KP_PROPERTY(MinCityReputationOverride, Editable)
KP_PROPERTY(MinBusinessReputationOverride, Editable)
KP_PROPERTY(RequiresOwnedHaulageOverride, Editable)
KP_PROPERTY(MinHaulageTierOverride, Editable)
KP_PROPERTY(bUseTypeFeatureGate, Editable)
KP_PROPERTY(bAcceptsDirectTruckUnloading, Editable)
KP_PROPERTY(DirectUnloadFeePerTon, Editable)
KP_PROPERTY(DirectUnloadCapacityKg, Editable)
KP_END_CLASS()

AHaulageDestination::AHaulageDestination()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))));
    DestinationName = NSLOCTEXT("ContainerHaulage", "DefaultDestinationName", "Haulage Destination");
}

void AHaulageDestination::BeginPlay()
{
    Super::BeginPlay();
    UGameInstance* Instance = GetGameInstance();
    if (UContainerHaulageSubsystem* Haulage = Instance ? Instance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr)
        Haulage->RegisterHaulageDestination(this);
}

void AHaulageDestination::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    UGameInstance* Instance = GetGameInstance();
    if (UContainerHaulageSubsystem* Haulage = Instance ? Instance->GetSubsystem<UContainerHaulageSubsystem>() : nullptr)
        Haulage->UnregisterHaulageDestination(this);
    Super::EndPlay(EndPlayReason);
}

bool AHaulageDestination::AcceptsSupply(FName /*SupplyId*/) const
{
    return false;
}

bool AHaulageDestination::IsSupplyDestination() const
{
    return false;
}

void AHaulageDestination::ReceiveSupply(FName /*SupplyId*/)
{
}

FHaulDestinationProfile AHaulageDestination::GetEffectiveProfile() const
{
    const UContainerHaulageSettings* Settings = GetDefault<UContainerHaulageSettings>();
    const FHaulDestinationProfile* Found = Settings ? Settings->FindDestinationProfile(DestinationType) : nullptr;
    FHaulDestinationProfile Profile = Found ? *Found : FHaulDestinationProfile();
    Profile.Type = DestinationType;
    if (!AcceptedWasteTypesOverride.IsEmpty())
        Profile.AcceptedWasteTypes = AcceptedWasteTypesOverride;
    Profile.PayoutMultiplier *= PayoutMultiplierScale;
    if (MinPlayerLevelOverride >= 0)
        Profile.MinPlayerLevel = MinPlayerLevelOverride;
    if (MinCityReputationOverride >= 0.f)
        Profile.MinCityReputation = MinCityReputationOverride;
    if (MinBusinessReputationOverride >= 0.f)
        Profile.MinBusinessReputation = MinBusinessReputationOverride;
    if (RequiresOwnedHaulageOverride >= 0)
        Profile.bRequiresOwnedHaulageTruck = RequiresOwnedHaulageOverride > 0;
    if (MinHaulageTierOverride >= 0)
        Profile.MinHaulageTier = MinHaulageTierOverride;
    return Profile;
}

bool AHaulageDestination::AcceptsWasteType(EWasteType Type) const
{
    return GetEffectiveProfile().AcceptedWasteTypes.Contains(Type);
}

FName AHaulageDestination::GetBusinessId() const
{
    if (!BusinessId.IsNone())
        return BusinessId;
    return FName(*(FString(TEXT("Business.")) + DestinationName.ToString().Replace(TEXT(" "), TEXT(""))));
}

FName AHaulageDestination::GetCityId() const
{
    if (!CityId.IsNone())
        return CityId;
    const UContainerHaulageSettings* Settings = GetDefault<UContainerHaulageSettings>();
    return Settings ? Settings->DefaultCityId : FName(TEXT("City.Main"));
}

FText AHaulageDestination::GetCityName() const
{
    const UContainerHaulageSettings* Settings = GetDefault<UContainerHaulageSettings>();
    return Settings ? Settings->DefaultCityName : NSLOCTEXT("ContainerHaulage", "DefaultCity", "Sorvo City");
}
