/*
 * Picks a billboard's mesh from its kind and waste type. The constructor sets up one static,
 * blocking mesh component as the root; OnConstruction then resolves the mesh by asset name, so a
 * change to either property shows when construction runs again.
 */
#include "Kelpmoor/UI/HUD/TriBillboard.h"

#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(ATriBillboard)
KP_PROPERTY(Kind, Editable)
KP_PROPERTY(WasteType, Editable)
KP_REFERENCE(Sign, Plain)
KP_END_CLASS()

ATriBillboard::ATriBillboard()
{
    Sign = CreateDefaultSubobject<UStaticMeshComponent>(FName("Sign"));
    Sign->SetMobility(EComponentMobility::Static);
    Sign->SetCollisionProfileName(FName("BlockAll"));
    Sign->SetCanEverAffectNavigation(false);
    RootComponent = Sign;
}

UStaticMesh* ATriBillboard::ResolveMesh() const
{
    FString Name;
    switch (Kind)
    {
    case ETriBillboardKind::PetrolStation:
        Name = TEXT("SM_TriBillboard_Petrol");
        break;
    case ETriBillboardKind::RestStop:
        Name = TEXT("SM_TriBillboard_RestStop");
        break;
    case ETriBillboardKind::TruckYard:
        Name = TEXT("SM_TriBillboard_TruckYard");
        break;
    case ETriBillboardKind::Workshop:
        Name = TEXT("SM_TriBillboard_Workshop");
        break;
    case ETriBillboardKind::Showroom:
        Name = TEXT("SM_TriBillboard_Showroom");
        break;
    // Waste sites land here: the enumerator's name completes the asset name, so MixedWaste gives
    // SM_TriBillboard_Waste_MixedWaste. Renaming an enumerator means renaming its mesh.
    default:
        Name = TEXT("SM_TriBillboard_Waste_") + StaticEnum<EWasteType>()->GetNameStringByValue(int64(WasteType));
        break;
    }
    const FString Path = FString::Printf(TEXT("/Game/Meshes/Sites/Billboards/%s.%s"), *Name, *Name);
    // The flags keep a missing mesh from logging a warning; the result is then null.
    return LoadObject<UStaticMesh>(nullptr, *Path, nullptr, LOAD_Quiet | LOAD_NoWarn);
}

void ATriBillboard::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    if (!Sign) return;
    Sign->SetStaticMesh(ResolveMesh());
    // The BlockAll profile blocks the camera channel too, so this one response is overridden.
    Sign->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore);
}
