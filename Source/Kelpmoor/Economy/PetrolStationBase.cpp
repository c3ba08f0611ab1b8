/*
 * Builds a petrol station and sells fuel and electricity against the company's funds. The
 * constructor hangs the parts on the pump area, and OnConstruction and BeginPlay then fit
 * collision to the station's flags. For a sale, the caller passes the amount wanted; the charge
 * method applies the card discount, cuts the amount to what the funds cover, books the cost and
 * returns what was paid for. The caller must add only that returned amount to the vehicle.
 */
#include "Kelpmoor/Economy/PetrolStationBase.h"

#include "Engine/Framework/GameInstance.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/WidgetComponent.h"
#include "Engine/UI/UserWidget.h"
#include "Kelpmoor/Economy/InteractionRangeIndicatorComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/UI/HUD/RefuelPromptWidget.h"
#include "Kelpmoor/UI/HUD/StationPrompt.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"

KP_BEGIN_CLASS(APetrolStationBase)
KP_PROPERTY(StationName, Editable)
KP_PROPERTY(FuelPricePerLitre, Editable)
KP_PROPERTY(bStationMeshBlocks, Editable)
KP_PROPERTY(bHasEVCharging, Editable)
KP_PROPERTY(EVChargePricePerUnit, Editable)
KP_END_CLASS()

namespace
{
// Gives null for a missing component, a widget not yet created or one of another class; both
// prompt setters rely on this to do nothing in those cases.
URefuelPromptWidget* PetrolStationPrompt(const UWidgetComponent* Component)
{
    return Component ? Cast<URefuelPromptWidget>(Component->GetUserWidgetObject()) : nullptr;
}
} // namespace

APetrolStationBase::APetrolStationBase()
{
    PrimaryActorTick.bCanEverTick = false;
    PumpArea = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("PumpArea")));
    SetRootComponent(PumpArea);
    // Half sizes again: the area reaches 1000 units either way along X, so the islands at 420
    // stand well inside it.
    PumpArea->SetBoxExtent(FVector(1000.0, 1650.0, 150.0));
    PumpArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    RefuelPromptWidgetComponent = CreateDefaultSubobject<UWidgetComponent>(FName(TEXT("RefuelPromptWidget")));
    RefuelPromptWidgetComponent->SetupAttachment(PumpArea);
    RefuelPromptWidgetComponent->SetWidgetClass(URefuelPromptWidget::StaticClass());
    RefuelPromptWidgetComponent->SetWidgetSpace(EWidgetSpace::Screen);
    RefuelPromptWidgetComponent->SetDrawSize(FVector2D(300.0, 60.0));
    // Sized to its text, so that a long prompt is never cut off at the box's edge.
    RefuelPromptWidgetComponent->SetDrawAtDesiredSize(true);
    EVChargeArea = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("EVChargeArea")));
    EVChargeArea->SetupAttachment(PumpArea);
    // With a half size of 340, the charging area runs from X = 1160 to 1840. It starts 160 units
    // past the pump area's edge at 1000, so the two boxes do not overlap.
    EVChargeArea->SetRelativeLocation(FVector(1500.0, -100.0, 0.0));
    EVChargeArea->SetBoxExtent(FVector(340.0, 1500.0, 150.0));
    EVChargeArea->SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
    EVChargeMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("EVChargeMesh")));
    EVChargeMesh->SetupAttachment(PumpArea);
    EVChargeMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, EVBaysMeshPath));
    EVChargeMesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
    // The forecourt: painted ground under the lanes (a slab no thicker than a lawn's turf, driven over),
    // the pump islands and their canopy. The pumps stand inside the pump area, so that a van drawn up
    // beside them can fill up.
    ForecourtMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("ForecourtMesh")));
    ForecourtMesh->SetupAttachment(PumpArea);
    ForecourtMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, ForecourtMeshPath));
    PumpIslandNear = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("PumpIslandNear")));
    PumpIslandNear->SetupAttachment(PumpArea);
    // Both islands use the same offset with opposite signs, which keeps the middle lane centred
    // and their centres 840 units apart.
    PumpIslandNear->SetRelativeLocation(FVector(-PumpIslandOffsetCm, 0.0, 0.0));
    PumpIslandNear->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, PumpIslandMeshPath));
    PumpIslandFar = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("PumpIslandFar")));
    PumpIslandFar->SetupAttachment(PumpArea);
    PumpIslandFar->SetRelativeLocation(FVector(PumpIslandOffsetCm, 0.0, 0.0));
    PumpIslandFar->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, PumpIslandMeshPath));
    CanopyMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("CanopyMesh")));
    CanopyMesh->SetupAttachment(PumpArea);
    CanopyMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, CanopyMeshPath));
    InteractionRangeIndicator = CreateDefaultSubobject<UInteractionRangeIndicatorComponent>(FName(TEXT("InteractionRangeIndicator")));
    InteractionRangeIndicator->SetupAttachment(PumpArea);
    // The ring follows the reach of the vehicle's refuelling sensor, so it changes with that
    // sphere and not with the size of the pump area.
    InteractionRangeIndicator->SphereComponentClass = UVehicleRefuelComponent::StaticClass();
    InteractionRangeIndicator->IndicatorColor = FColor(243, 156, 18, 255);
}

// Applies bHasEVCharging here and not in the constructor, because a placed station's edited values
// are not yet known when the constructor runs.
void APetrolStationBase::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    if (EVChargeMesh) EVChargeMesh->SetVisibility(bHasEVCharging, true);
    // Query-only collision lets the area detect overlaps without physically stopping a vehicle.
    // Without charging it is switched off, so no vehicle is detected there.
    if (EVChargeArea)
        EVChargeArea->SetCollisionEnabled(bHasEVCharging ? ECollisionEnabled::QueryOnly : ECollisionEnabled::NoCollision);
    ApplyStationMeshCollision();
}

void APetrolStationBase::BeginPlay()
{
    Super::BeginPlay();
    // Applied again at the start of play to cover meshes or flags that changed after construction.
    ApplyStationMeshCollision();
    SetRefuelPromptVisible(false);
}

// Goes through all static mesh components on the actor, including those a derived class or a
// placed station adds. With bStationMeshBlocks off, it leaves their collision as it is.
void APetrolStationBase::ApplyStationMeshCollision()
{
    if (!bStationMeshBlocks) return;
    TArray<UStaticMeshComponent*> Meshes;
    GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes)
    {
        if (!Mesh) continue;
        // This test must come before the general one, or a station without charging would have
        // hidden bays that still block vehicles. Components with no mesh assigned are left alone.
        if (Mesh == EVChargeMesh && !bHasEVCharging) Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        else if (Mesh->GetStaticMesh()) Mesh->SetCollisionProfileName(FName(TEXT("BlockAll")));
    }
}

// The result is a factor on the price, not an amount off: 0.8 turns 2.00 into 1.60. Without the
// card subsystem it is 1, the full price.
float APetrolStationBase::GetCardDiscount() const
{
    const UGameInstance* Instance = GetGameInstance();
    const UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr;
    return Cards ? Cards->GetReductionMultiplier(ECardEffectType::FuelCostDiscount) : 1.f;
}

// Returns 0 and books nothing if the request is not positive or the economy subsystem is missing.
float APetrolStationBase::ChargeForFuel(float Litres)
{
    UGameInstance* Instance = GetGameInstance();
    USorvoEconomySubsystem* Funds = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (Litres <= 0.f || !Funds) return 0.f;
    const float Price = GetCardDiscount() * FuelPricePerLitre;
    const float Available = Funds->GetFunds();
    // At a price of 2, 50 litres cost 100; with funds of 60 the sale is cut to 30 litres for 60.
    // The floor only prevents a division by zero, and negative funds give negative litres, which
    // the next check turns into 0.
    if (Available < Price * Litres) Litres = Available / FMath::Max(Price, 0.0001f);
    if (Litres <= 0.0001f) return 0.f;
    // Litres may have been cut above, so the cost is worked out from the final amount. The minus
    // sign makes this an expense.
    Funds->AddCreditsWithCategory(-(Price * Litres), ECompanyTransactionCategory::Fuel, TEXT("Fuel purchase"));
    Funds->RecordFuelPurchase(Litres, Price * Litres);
    return Litres;
}

// Follows the same steps as ChargeForFuel, but also needs the charging lane to be present and
// switched on.
float APetrolStationBase::ChargeForElectricity(float Units)
{
    UGameInstance* Instance = GetGameInstance();
    USorvoEconomySubsystem* Funds = Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
    if (Units <= 0.f || !bHasEVCharging || !EVChargeArea || !Funds) return 0.f;
    // Here the floor is part of the price itself, so the division below needs no guard. With a 0.8
    // discount, 0.75 becomes 0.60; 40 units then cost 24, and funds of 12 buy 20 units.
    const float Price = FMath::Max(GetCardDiscount() * EVChargePricePerUnit, 0.0001f);
    const float Available = Funds->GetFunds();
    if (Available < Price * Units) Units = Available / Price;
    if (Units <= 0.0001f) return 0.f;
    // Electricity is booked under the fuel category and told apart by its text; it is not passed
    // to RecordFuelPurchase.
    Funds->AddCreditsWithCategory(-(Price * Units), ECompanyTransactionCategory::Fuel, TEXT("EV charge"));
    return Units;
}

void APetrolStationBase::SetRefuelPromptVisible(bool bVisible)
{
    if (URefuelPromptWidget* Prompt = PetrolStationPrompt(RefuelPromptWidgetComponent)) SetPromptVisible(Prompt, bVisible);
}

void APetrolStationBase::SetRefuelPromptRefueling(bool bRefueling)
{
    if (URefuelPromptWidget* Prompt = PetrolStationPrompt(RefuelPromptWidgetComponent)) Prompt->SetRefueling(bRefueling);
}
