#pragma once
// A waste facility of the town by its catalogue id, and the van backed into its bay as a player parks it
// to unload: its back towards the building, its rear a metre inside the bay's mouth.
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

inline AWasteFacility* FindFacilityById(UWorld* World, FName FacilityId)
{
    for (TActorIterator<AWasteFacility> It(World); It; ++It)
        if (It->FacilityId == FacilityId) return *It;
    return nullptr;
}

inline void ReverseIntoFacilityBay(ASorvoVanPawn* Van, const AWasteFacility* Facility)
{
    const FTransform Bay = Facility->ReceptionArea->GetComponentTransform();
    const FVector Mouth = Bay.GetLocation() + Bay.GetRotation().RotateVector(FVector(Facility->BayHalfExtent.X - 100.0, 0.0, 0.0));
    Van->SetActorLocationAndRotation(FVector(Mouth.X, Mouth.Y, 60.0), Bay.GetRotation().Rotator(), false, nullptr,
                                     ETeleportType::ResetPhysics);
    const FVector Rear = Van->DisposalSphere->GetRearUnloadPoint();
    Van->SetActorLocation(Van->GetActorLocation() + FVector(Mouth.X - Rear.X, Mouth.Y - Rear.Y, 0.0), false, nullptr,
                          ETeleportType::ResetPhysics);
}

// Kilograms of one type aboard, as a career's saved hold puts them there.
inline void LoadWasteAboard(ASorvoVanPawn* Van, EWasteType Type, float Kg)
{
    FWasteCargoLoad Load;
    Load.WasteType = Type;
    Load.WeightKg = Kg;
    Van->CollectionSphere->RestoreCargoLoads({Load});
}

// The town opened in Play with the van backed into the bay of the facility FacilityId, Kg of Type aboard,
// settled for two seconds; null (a test failure) without the van or the facility.
inline ASorvoVanPawn* OpenTownWithVanInBay(FPlayTest& Play, FName FacilityId, EWasteType Type, float Kg)
{
    if (!Play.OpenLevel(TEXT("L_World"))) return nullptr;
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    const AWasteFacility* Facility = FindFacilityById(Play.World(), FacilityId);
    EXPECT_TRUE(Van && Facility) << "the town's van and " << *FacilityId.ToString();
    if (!Van || !Facility) return nullptr;
    LoadWasteAboard(Van, Type, Kg);
    ReverseIntoFacilityBay(Van, Facility);
    Play.StepSeconds(2.0);
    return Van;
}
