#pragma once
// Reads blueprint classes from ".class.json" files ("/Game/Blueprints/Vans/BP_Van", or the same with
// ".BP_Van_C" or ".BP_Van", is Content/Blueprints/Vans/BP_Van.class.json):
//   { "Parent": "/Script/Kelpmoor.SorvoVanPawn",
//     "Defaults": { <class-default fields by name> },
//     "Components": [ { "Name": "Cab", "Class": "/Script/Kelpmoor.StaticMeshComponent", "Parent": "VanMesh",
//                       "Socket": "", "Location": [0,0,0], "Rotation": [0,0,0], "Scale": [1,1,1],
//                       "Tags": ["OptionalTrailer"], "StaticMesh": "/Game/...", "Materials": ["/Game/..."],
//                       "CollisionProfile": "NoCollision", "Properties": { <fields by name> },
//                       "StartPos": [0,0,0], "StartTangent": [..], "EndPos": [..], "EndTangent": [..] } ],
//     "Overrides": [ { "Name": "<inherited component>", <the same fields but Class and Parent> } ] }
// A user widget class may carry a "WidgetTree" (see Engine/UI/WidgetTreeLoader.h) instead of components.
// A component's "Parent" names another component of the file, or a component of the parent class; the
// four segment keys (and "StartScale", "EndScale") apply to spline meshes, "Instances" (a list of
// transforms) to instanced meshes.
#include "Engine/Core/String.h"

#include <nlohmann/json_fwd.hpp>

class UActorComponent;
class UClass;

class FBlueprintClassLoader
{
public:
    // The class (read on first use, then the same class for every spelling of the path); nullptr when
    // the file is missing or unreadable, or its parent does not load.
    static UClass* LoadClass(const FString& Path);

    // Sets a component (or template) from its JSON entry: transform, tags, mesh, materials, collision
    // profile and reflected fields. Keys that are absent leave the component as it is.
    static void ApplyComponentJson(UActorComponent* Component, const nlohmann::ordered_json& Entry);
    // Gives a new component what its template holds.
    static void CopyComponentTemplate(UActorComponent* Component, const UActorComponent* Template);
};
