/*
 * Builds a blueprint class from its JSON file and fills components from JSON entries or from
 * templates. LoadClass finds the file and guards the cache, and ReadClassFile resolves the parent,
 * creates the class and hangs its defaults and instance set-up on it as callbacks. Component
 * entries become construction-script nodes with templates, while overrides become either changed
 * copies of inherited templates or edits replayed on native components. ApplyComponentJson is the
 * one place where an entry's keys are turned into component state, so templates, class defaults
 * and instances all read them alike.
 */
#include "Engine/Framework/BlueprintClassLoader.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/BlueprintGeneratedClass.h"
#include "Engine/Framework/ContentJson.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/InheritableComponentHandler.h"
#include "Engine/Framework/SCS_Node.h"
#include "Engine/Framework/SimpleConstructionScript.h"
#include "Engine/Object/Archive.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Render/InstancedStaticMeshComponent.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/UI/UserWidget.h"
#include "Engine/UI/WidgetTreeLoader.h"

#include <nlohmann/json.hpp>

using FJson = FContentJson::FJson;

namespace
{
// Finished classes by package path. The map is allocated once and never freed, so it stays usable
// while other statics are being destroyed at exit.
TMap<FString, UClass*>& LoadedClasses()
{
    static auto* Classes = new TMap<FString, UClass*>();
    return *Classes;
}

// Packages whose files are being read right now. LoadClass adds a package before the read and
// removes it afterwards, which is how a parent chain that returns to its start is noticed.
TArray<FString>& ClassesBeingLoaded()
{
    static auto* Loading = new TArray<FString>();
    return *Loading;
}

// Makes the archetype that a node's components are later copied from. The entry is applied here,
// once, so spawning needs no JSON for these components.
UActorComponent* MakeTemplate(UObject* Outer, UClass* Class, FName Name, const FJson& Entry)
{
    UActorComponent* Template = NewObject<UActorComponent>(Outer, Class, Name, RF_ArchetypeObject | RF_Public);
    if (Template) FBlueprintClassLoader::ApplyComponentJson(Template, Entry);
    return Template;
}

// The construction script of one class file.
void ReadComponents(UBlueprintGeneratedClass* Class, const FJson& Components, const FString& Package)
{
    auto* Script = NewObject<USimpleConstructionScript>(nullptr, FName(*(Class->GetName() + TEXT("_SCS"))), RF_Public | RF_Standalone);
    Script->SetOwnerClass(Class);
    Class->SimpleConstructionScript = Script;

    // These two arrays run in parallel: ParentNames[I] belongs to Nodes[I]. Skipped entries must
    // add to neither, or later nodes would be linked under the wrong parent.
    TArray<USCS_Node*> Nodes;
    TArray<FString> ParentNames;
    for (const FJson& Entry : Components)
    {
        const FString Name = FContentJson::ReadString(Entry, "Name");
        const FString ClassPath = FContentJson::ReadString(Entry, "Class", TEXT("/Script/Kelpmoor.SceneComponent"));
        UClass* ComponentClass = StaticLoadClass(UActorComponent::StaticClass(), nullptr, *ClassPath);
        // A bad entry costs only itself. Children that name it as their parent still get nodes,
        // but find no match below and are then treated as attaching to an inherited component.
        if (Name.IsEmpty() || !ComponentClass || ComponentClass->IsAbstract())
        {
            UE_LOG(LogEngine, Warning, TEXT("%s: component '%s' of class %s skipped"), *Package, *Name, *ClassPath);
            continue;
        }
        auto* Node = NewObject<USCS_Node>(Script, FName(*Name));
        Node->SetVariableName(FName(*Name));
        Node->ComponentClass = ComponentClass;
        // The suffix tells the template apart from its node: "Cab" gives the template
        // "Cab_GEN_VARIABLE", while the node and its variable stay "Cab", the name the spawned
        // component gets.
        Node->ComponentTemplate = MakeTemplate(Script, ComponentClass, FName(*(Name + TEXT("_GEN_VARIABLE"))), Entry);
        const FString Socket = FContentJson::ReadString(Entry, "Socket");
        if (!Socket.IsEmpty()) Node->AttachToName = FName(*Socket);
        Nodes.Add(Node);
        ParentNames.Add(FContentJson::ReadString(Entry, "Parent"));
    }
    // Parents may be listed after their children: link once every node exists.
    for (int32 I = 0; I < Nodes.Num(); ++I)
    {
        // A node can't be its own parent, as it is left out of the search. The loop doesn't stop
        // at a match, so among nodes of the same name the last one becomes the parent.
        USCS_Node* ParentNode = nullptr;
        if (!ParentNames[I].IsEmpty())
            for (USCS_Node* Candidate : Nodes)
                if (Candidate != Nodes[I] && Candidate->GetVariableName() == FName(*ParentNames[I])) ParentNode = Candidate;
        if (ParentNode)
        {
            ParentNode->AddChildNode(Nodes[I]);
            continue;
        }
        if (!ParentNames[I].IsEmpty())
        {
            // The name isn't in this file, so it is kept on the node and looked up among the
            // actor's components when CreateComponents runs. Such a node is still added as a root
            // of this script.
            Nodes[I]->ParentComponentOrVariableName = FName(*ParentNames[I]);
            Nodes[I]->bIsParentComponentNative = true;
        }
        Script->AddNode(Nodes[I]);
    }
    // Rule out cycles: a node that is its own ancestor would never be reached from a root.
    const TArray<USCS_Node*> Reached = Script->GetAllNodes();
    // With A under B and B under A, both take the child branch above and neither is added as a
    // root. The warning is all that happens to them here.
    for (USCS_Node* Node : Nodes)
        if (!Reached.Contains(Node)) UE_LOG(LogEngine, Warning, TEXT("%s: component %s is in a parent cycle and is skipped"), *Package, *Node->GetName());
}

// Changes to inherited components: a copy of the inherited template with the entry's values on top. An
// entry naming a component the native parent makes itself is applied to each new instance instead
// (returned in NativeOverrides).
void ReadOverrides(UBlueprintGeneratedClass* Class, const FJson& Overrides, const FString& Package,
                   TArray<std::pair<FName, FJson>>& NativeOverrides)
{
    // Finds the nearest ancestor that is not a blueprint class and whose default object is an
    // actor. Its component list decides which names count as native.
    const AActor* NativeDefaults = nullptr;
    for (UClass* C = Class->GetSuperClass(); C && !NativeDefaults; C = C->GetSuperClass())
        if (!dynamic_cast<UBlueprintGeneratedClass*>(C)) NativeDefaults = Cast<AActor>(C->GetDefaultObject());
    // The chain starts at the parent class and runs from most derived to least, so the first
    // script that has the node is the nearest one.
    TArray<const UBlueprintGeneratedClass*> Chain;
    UBlueprintGeneratedClass::GetGeneratedClassesHierarchy(Class->GetSuperClass(), Chain);
    for (const FJson& Entry : Overrides)
    {
        const FName Name(*FContentJson::ReadString(Entry, "Name"));
        USCS_Node* Inherited = nullptr;
        for (const UBlueprintGeneratedClass* Ancestor : Chain)
            if (Ancestor->SimpleConstructionScript && (Inherited = Ancestor->SimpleConstructionScript->FindSCSNode(Name))) break;
        // The template is asked for on behalf of the parent class rather than the class that
        // declared the node, because the copy should start from what the parent class uses.
        UActorComponent* Source = Inherited ? Inherited->GetActualComponentTemplate(dynamic_cast<UBlueprintGeneratedClass*>(Class->GetSuperClass())) : nullptr;
        if (!Source)
        {
            bool bNative = false;
            if (NativeDefaults)
                for (const UActorComponent* Component : NativeDefaults->GetComponents())
                    if (Component && Component->GetFName() == Name) bNative = true;
            // There is no script template to copy for a native component, so the raw entry is kept
            // for the caller to apply to real objects.
            if (bNative) NativeOverrides.push_back({Name, Entry});
            else UE_LOG(LogEngine, Warning, TEXT("%s: override of unknown inherited component %s"), *Package, *Name.ToString());
            continue;
        }
        // Passing true creates the handler on the first override, which is why
        // InheritableComponentHandler can be used without a check below.
        UActorComponent* Template = NewObject<UActorComponent>(Class->GetInheritableComponentHandler(true), Source->GetClass(),
                                                               FName(*(Name.ToString() + TEXT("_GEN_VARIABLE"))), RF_ArchetypeObject | RF_Public);
        // The copy must come before the entry. An override holding only "Location" then changes
        // the location and keeps the inherited mesh, tags and materials; the other way round, the
        // copy could overwrite the entry's values.
        FBlueprintClassLoader::CopyComponentTemplate(Template, Source);
        FBlueprintClassLoader::ApplyComponentJson(Template, Entry);
        Class->InheritableComponentHandler->AddOverride(FComponentKey(Inherited), Template);
    }
}

// Components are matched by name, so an entry that matches nothing on this actor has no effect. It
// serves both the class defaults and new instances.
void ApplyNativeOverrides(AActor* Actor, const TArray<std::pair<FName, FJson>>& NativeOverrides)
{
    for (const auto& [Name, Entry] : NativeOverrides)
        for (UActorComponent* Component : Actor->GetComponents())
            if (Component && Component->GetFName() == Name) FBlueprintClassLoader::ApplyComponentJson(Component, Entry);
}

UClass* ReadClassFile(const FString& Package, const FString& File)
{
    FJson Doc;
    FString Error;
    if (!FContentJson::LoadFile(File, Doc, &Error) || !Doc.is_object())
    {
        UE_LOG(LogEngine, Warning, TEXT("Blueprint class %s not loaded: %s"), *Package, Error.IsEmpty() ? "not an object" : *Error);
        return nullptr;
    }
    // A file without "Parent" derives from the plain actor class. When the parent is itself a
    // blueprint class, resolving it can lead back into LoadClass before this class is finished.
    const FString ParentPath = FContentJson::ReadString(Doc, "Parent", TEXT("/Script/Kelpmoor.Actor"));
    UClass* Parent = StaticLoadClass(nullptr, nullptr, *ParentPath);
    if (!Parent)
    {
        UE_LOG(LogEngine, Warning, TEXT("Blueprint class %s not loaded: parent %s not found"), *Package, *ParentPath);
        return nullptr;
    }
    // "/Game/Blueprints/Vans/BP_Van" gives the class name "BP_Van_C" and the full path
    // "/Game/Blueprints/Vans/BP_Van.BP_Van_C".
    const FString AssetName = FContentManager::GetAssetName(Package);
    const FString ClassName = AssetName + TEXT("_C");
    auto* Class = new UBlueprintGeneratedClass(Parent);
    UClass::CreateDerivedClass(ClassName, Parent, Package + TEXT(".") + ClassName, Class);

    if (Doc.contains("Defaults") && Doc["Defaults"].is_object())
    {
        // The section is copied and captured by value, because Doc ends with this function while
        // the callback lives on in the class.
        const FJson Defaults = Doc["Defaults"];
        Class->InitializeDefaults = [Defaults, Package](UObject* ClassDefaults) {
            FString DefaultsError;
            // A failure here is only logged; the class stays loaded.
            if (!FRecordArchive::FromJson(ClassDefaults, Defaults, &DefaultsError))
                UE_LOG(LogEngine, Warning, TEXT("%s defaults: %s"), *Package, *DefaultsError);
        };
    }
    // A user widget class builds its tree from the file when a widget of it is made, before the widget
    // initialises, so the widget finds its named parts in place.
    if (Parent->IsChildOf(UUserWidget::StaticClass()) && Doc.contains("WidgetTree") && Doc["WidgetTree"].is_object())
    {
        const FJson Tree = Doc["WidgetTree"];
        Class->InitializeInstance = [Tree, Package](UObject* Object) {
            UUserWidget* Widget = Cast<UUserWidget>(Object);
            // The class default object gets no tree, only real widgets do.
            if (!Widget || Widget->HasAnyFlags(RF_ClassDefaultObject)) return;
            if (!FWidgetTreeLoader::BuildTree(Widget, Tree, Package))
                UE_LOG(LogEngine, Warning, TEXT("%s: widget tree not built"), *Package);
        };
    }
    // "Components" and "Overrides" are read only for actor classes; in any other class file they
    // are ignored.
    if (Parent->IsChildOf(AActor::StaticClass()))
    {
        if (Doc.contains("Components") && Doc["Components"].is_array()) ReadComponents(Class, Doc["Components"], Package);
        TArray<std::pair<FName, FJson>> NativeOverrides;
        if (Doc.contains("Overrides") && Doc["Overrides"].is_array()) ReadOverrides(Class, Doc["Overrides"], Package, NativeOverrides);
        // The class defaults carry the overrides of native components too, so what a class's body mesh or
        // tank size is can be read without spawning one.
        if (NativeOverrides.Num() > 0)
        {
            // The callback set from "Defaults" is saved before it is replaced, and may be empty
            // when the file has no such section. It runs first, so a native override wins where
            // both set the same value.
            TFunction<void(UObject*)> OwnDefaults = Class->InitializeDefaults;
            Class->InitializeDefaults = [OwnDefaults, NativeOverrides](UObject* ClassDefaults) {
                if (OwnDefaults) OwnDefaults(ClassDefaults);
                if (AActor* Actor = Cast<AActor>(ClassDefaults)) ApplyNativeOverrides(Actor, NativeOverrides);
            };
        }
        // New actors are set up in two steps. Native overrides go first, while this class's script
        // components don't exist yet, so the match by name can't hit one of those. The default
        // object is left out, since it gets its overrides through InitializeDefaults and no script
        // components.
        Class->InitializeInstance = [Class, NativeOverrides](UObject* Object) {
            AActor* Actor = Cast<AActor>(Object);
            if (!Actor || Actor->HasAnyFlags(RF_ClassDefaultObject)) return;
            ApplyNativeOverrides(Actor, NativeOverrides);
            Class->CreateComponents(Actor);
        };
    }
    return Class;
}
} // namespace

// Returns the same class object for each spelling of a path, because cache and guard are both
// keyed by the package path and not by Path itself.
UClass* FBlueprintClassLoader::LoadClass(const FString& Path)
{
    const FString File = FContentManager::GetContentFile(Path, TEXT(".class.json"));
    if (File.IsEmpty()) return nullptr;
    const FString Package = FContentManager::GetPackagePath(Path);
    // The cache is asked before the disk, so a loaded class is still returned if its file has
    // since gone.
    if (UClass** Found = LoadedClasses().Find(Package)) return *Found;
    if (!IFileManager::Get().FileExists(*File)) return nullptr;
    // A class whose parent chain leads back to itself does not load.
    if (ClassesBeingLoaded().Contains(Package))
    {
        // If A's parent is B and B's parent is A, the inner request for A ends here with nullptr.
        // B then has no parent and fails, and so does A.
        UE_LOG(LogEngine, Warning, TEXT("Blueprint class %s is its own ancestor"), *Package);
        return nullptr;
    }
    ClassesBeingLoaded().Add(Package);
    UClass* Class = ReadClassFile(Package, File);
    ClassesBeingLoaded().Remove(Package);
    // Only successes are cached. A class that failed is no longer marked as loading either, so the
    // next request reads its file again.
    if (Class) LoadedClasses().Add(Package, Class);
    return Class;
}

// Works from general to specific component types, each block applying only if the cast succeeds. A
// null component or an entry that isn't an object changes nothing.
void FBlueprintClassLoader::ApplyComponentJson(UActorComponent* Component, const nlohmann::ordered_json& Entry)
{
    if (!Component || !Entry.is_object()) return;
    if (USceneComponent* Scene = Cast<USceneComponent>(Component))
    {
        // The transform keys may sit in a "Transform" object or directly in the entry. When the
        // object is there, location, rotation and scale beside it are not read. Each key stands
        // alone: with only "Location": [0,0,50], rotation and scale keep their values.
        const FJson& Source = Entry.contains("Transform") && Entry["Transform"].is_object() ? Entry["Transform"] : Entry;
        if (Source.contains("Location")) Scene->SetRelativeLocation(FContentJson::ReadVector(Source["Location"], FVector::ZeroVector));
        if (Source.contains("Rotation")) Scene->SetRelativeRotation(FContentJson::ReadRotator(Source["Rotation"], FRotator::ZeroRotator));
        if (Source.contains("Scale")) Scene->SetRelativeScale3D(FContentJson::ReadVector(Source["Scale"], FVector::OneVector));
        if (Entry.contains("Visible") && Entry["Visible"].is_boolean()) Scene->SetVisibility(Entry["Visible"].get<bool>());
        if (Entry.contains("HiddenInGame") && Entry["HiddenInGame"].is_boolean()) Scene->SetHiddenInGame(Entry["HiddenInGame"].get<bool>());
    }
    // The list replaces the component's tags and is not merged with them, so an override must
    // repeat the inherited tags it wants to keep.
    if (Entry.contains("Tags")) Component->ComponentTags = FContentJson::ReadNames(Entry, "Tags");
    if (UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(Component); MeshComponent && Entry.contains("StaticMesh"))
        MeshComponent->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, *FContentJson::ReadString(Entry, "StaticMesh")));
    if (UAudioComponent* Audio = Cast<UAudioComponent>(Component); Audio && Entry.contains("Sound"))
        Audio->SetSound(LoadObject<USoundBase>(nullptr, *FContentJson::ReadString(Entry, "Sound")));
    // A spline mesh's segment: "StartPos", "StartTangent", "EndPos", "EndTangent" ([x, y, z], component
    // space) and "StartScale", "EndScale" ([x, y]).
    if (USplineMeshComponent* Spline = Cast<USplineMeshComponent>(Component))
    {
        // Params refers to the component's own data, and each read passes the present value as its
        // fallback.
        FSplineMeshParams& Params = Spline->SplineParams;
        if (Entry.contains("StartPos")) Params.StartPos = FContentJson::ReadVector(Entry["StartPos"], Params.StartPos);
        if (Entry.contains("StartTangent")) Params.StartTangent = FContentJson::ReadVector(Entry["StartTangent"], Params.StartTangent);
        if (Entry.contains("EndPos")) Params.EndPos = FContentJson::ReadVector(Entry["EndPos"], Params.EndPos);
        if (Entry.contains("EndTangent")) Params.EndTangent = FContentJson::ReadVector(Entry["EndTangent"], Params.EndTangent);
        // A scale needs exactly two numbers: [1, 1.5] is taken, while [1] or [1, 1, 1] leaves the
        // old scale.
        auto ReadScale = [&](const char* Key, FVector2D& Scale) {
            if (!Entry.contains(Key) || !Entry[Key].is_array() || Entry[Key].size() != 2) return;
            if (Entry[Key][0].is_number() && Entry[Key][1].is_number())
                Scale = FVector2D(Entry[Key][0].get<double>(), Entry[Key][1].get<double>());
        };
        ReadScale("StartScale", Params.StartScale);
        ReadScale("EndScale", Params.EndScale);
        // Rebuilds once after all the segment values are in place, not once per key.
        Spline->UpdateMesh();
    }
    // An instanced mesh's instances: "Instances": [ { "Location": [..], "Rotation": [..], "Scale": [..] }, ... ],
    // in the component's space; they replace any it had.
    if (UInstancedStaticMeshComponent* Instanced = Cast<UInstancedStaticMeshComponent>(Component);
        Instanced && Entry.contains("Instances") && Entry["Instances"].is_array())
    {
        // Clearing comes first, so an empty "Instances" list removes the instances a copied
        // template brought along.
        Instanced->ClearInstances();
        TArray<FTransform> Transforms;
        for (const FJson& Instance : Entry["Instances"])
            if (Instance.is_object()) Transforms.Add(FContentJson::ReadTransform(Instance));
        Instanced->AddInstances(Transforms, false);
    }
    if (UMeshComponent* Mesh = Cast<UMeshComponent>(Component); Mesh && Entry.contains("Materials") && Entry["Materials"].is_array())
    {
        // The slot is the position in the list and moves on even past entries that aren't strings.
        // With [null, "/Game/M"], slot 0 is untouched and slot 1 gets the material.
        int32 Slot = 0;
        for (const FJson& Material : Entry["Materials"])
        {
            if (Material.is_string()) Mesh->SetMaterial(Slot, LoadObject<UMaterialInterface>(nullptr, Material.get<std::string>().c_str()));
            ++Slot;
        }
    }
    if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
    {
        const FString Profile = FContentJson::ReadString(Entry, "CollisionProfile");
        // An absent or empty profile keeps the current one, so it can't be used to clear a
        // profile.
        if (!Profile.IsEmpty()) Primitive->SetCollisionProfileName(FName(*Profile), false);
        if (Entry.contains("GenerateOverlapEvents") && Entry["GenerateOverlapEvents"].is_boolean())
            Primitive->SetGenerateOverlapEvents(Entry["GenerateOverlapEvents"].get<bool>());
    }
    // Reflected fields come last, so they have the final say over a field that one of the keys
    // above also set.
    if (Entry.contains("Properties") && Entry["Properties"].is_object())
    {
        FString Error;
        if (!FRecordArchive::FromJson(Component, Entry["Properties"], &Error))
            UE_LOG(LogEngine, Warning, TEXT("Component %s: %s"), *Component->GetName(), *Error);
    }
}

// Used both for copying an inherited template before an override and for filling a component on a
// spawned actor. Some state is passed through setters besides the general property copy, so a new
// kind of component state that reflection doesn't cover needs its own step here.
void FBlueprintClassLoader::CopyComponentTemplate(UActorComponent* Component, const UActorComponent* Template)
{
    if (!Component || !Template) return;
    if (auto* Instanced = Cast<UInstancedStaticMeshComponent>(Component))
        if (const auto* From = Cast<UInstancedStaticMeshComponent>(Template); From && From->GetInstanceCount() > 0)
        {
            // Instances are gathered first and added in one call. A template with no instances
            // leaves those of the target alone.
            TArray<FTransform> Transforms;
            for (int32 I = 0; I < From->GetInstanceCount(); ++I)
                if (FTransform T; From->GetInstanceTransform(I, T)) Transforms.Add(T);
            Instanced->ClearInstances();
            Instanced->AddInstances(Transforms, false);
        }
    // The property list is that of the template's class, so Component must be of that class or
    // derived from it. The callers here ensure this by creating it from Template->GetClass().
    FRecordArchive::CopyProperties(Template->GetClass(), Component, Template);
    Component->ComponentTags = Template->ComponentTags;
    // The mesh is passed on even when it is null, whereas a template without a sound leaves the
    // target's sound as it is.
    if (auto* Mesh = Cast<UStaticMeshComponent>(Component))
        if (const auto* From = Cast<UStaticMeshComponent>(Template)) Mesh->SetStaticMesh(From->GetStaticMesh());
    if (auto* Audio = Cast<UAudioComponent>(Component))
        if (const auto* From = Cast<UAudioComponent>(Template); From && From->GetSound()) Audio->SetSound(From->GetSound());
    if (auto* Mesh = Cast<UMeshComponent>(Component))
        if (const auto* From = Cast<UMeshComponent>(Template))
            for (int32 Slot = 0; Slot < From->OverrideMaterials.Num(); ++Slot)
                if (From->OverrideMaterials[Slot]) Mesh->SetMaterial(Slot, From->OverrideMaterials[Slot]);
    if (auto* Primitive = Cast<UPrimitiveComponent>(Component))
        if (const auto* From = Cast<UPrimitiveComponent>(Template))
        {
            // A profile named None is not copied, but the overlap flag always is.
            if (!From->GetCollisionProfileName().IsNone()) Primitive->SetCollisionProfileName(From->GetCollisionProfileName(), false);
            Primitive->SetGenerateOverlapEvents(From->GetGenerateOverlapEvents());
        }
}
