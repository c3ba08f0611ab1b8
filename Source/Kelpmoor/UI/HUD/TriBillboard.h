#pragma once
// A roadside billboard whose three-sided board shows the kind of site it advertises (a waste site of one
// waste type, a petrol station, a rest stop, the truck yard, a workshop, the showroom). The camera
// passes through it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/WasteType.h"

class UStaticMesh;
class UStaticMeshComponent;

KP_ENUM(ETriBillboardKind, uint8, WasteSite, PetrolStation, RestStop, TruckYard, Workshop, Showroom)

class ATriBillboard : public AActor
{
    KP_CLASS(ATriBillboard, AActor)

public:
    ATriBillboard();

    ETriBillboardKind Kind = ETriBillboardKind::WasteSite;
    // The waste type a waste-site billboard advertises.
    EWasteType WasteType = EWasteType::MixedWaste;
    UStaticMeshComponent* Sign = nullptr;

    void OnConstruction(const FTransform& Transform) override;
    // The kind's board from "/Game/Meshes/Sites/Billboards/", or null when it is missing.
    UStaticMesh* ResolveMesh() const;
};
