#pragma once
// Level files: "/Game/Levels/L_World" (or just "L_World") is Content/Levels/L_World.level.json:
//   { "GameMode": "/Script/Kelpmoor.MyGameMode",
//     "Actors": [ { "Name": "Depot", "Class": "/Script/Kelpmoor.StaticMeshActor",
//                   "Location": [0,0,0], "Rotation": [0,0,0], "Scale": [1,1,1], "Tags": ["Depot"],
//                   "Properties": { <actor fields by name> },
//                   "References": { "<reference field>": "<name of another placed actor>",
//                                   "<reference list field>": ["<name>", ...] },
//                   "Components": { "<component name>": { <as a blueprint component entry> } } } ] }
// A component entry naming a component the actor lacks adds one of its "Class" (for instance
// "/Script/Kelpmoor.SplineMeshComponent" with "StaticMesh", "StartPos", "StartTangent", "EndPos" and
// "EndTangent"), attached under its "Parent" or the root.
// Placed actors keep the names the file gives them, in file order (an actor without a name gets the
// spawned "<Class>_<n>" form); the game mode applies when the level is the persistent one. Each load
// logs "Loaded level <name>: <n> actors in <t> ms (<p> ms of processor time)": the time it took, and the
// loading thread's own share of the processor (what a busy machine does not stretch).
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/LevelLoader.h"

class ULevel;

class FLevelFileLoader : public ILevelLoader
{
public:
    // Into the world's current level.
    bool LoadLevelActors(UWorld& World, const FString& LevelName) override;

    // The file of a level name or path; empty when the name cannot be a level in Content/.
    static FString GetLevelFile(const FString& LevelName);
    static bool DoesLevelFileExist(const FString& LevelName);
    // Spawns the level's placed actors into Level, each placed by LevelTransform after its own; false
    // when there is no readable file.
    static bool SpawnLevelActors(UWorld& World, ULevel* Level, const FString& LevelName,
                                 const FTransform& LevelTransform = FTransform::Identity);
};
