/*
 * Builds a bare level in code instead of loading a map, then spawns the van, hands it to the
 * player controller and sets the funds, in that order, since the last steps need the opened level.
 */
#pragma once
// The fast-travel tests' world: flat ground 4 km across, the player's van standing still in its middle,
// and 10,000 in the bank.
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Support/PlayTest.h"

inline ASorvoVanPawn* OpenFastTravelTestWorld(FPlayTest& Play)
{
    Play.OpenBuiltLevel([](UWorld& World) {
        AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>();
        Ground->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        Ground->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("BlockAll")));
        // The cube is 100 cm high, so centred at -50 its top lies at Z 0, just below the van.
        Ground->SetActorLocation(FVector(0.0, 0.0, -50.0));
        Ground->SetActorScale3D(FVector(2000.0, 2000.0, 1.0));
    });
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 0.0, 60.0));
    // Without simulation the van can't roll or settle, so distances can be reckoned from X 0.
    Van->VanMesh->SetSimulatePhysics(false);
    Play.PlayerController()->Possess(Van);
    Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>()->FundsGBP = 10000.f;
    return Van;
}
