/*
 * Reads JSON manifests into a table of entries keyed by package path and builds engine objects
 * from those entries on request. Looking up, listing or loading an entry first calls EnsureLoaded,
 * which feeds each manifest file through AddManifestText. LoadAsset then picks a class with
 * EntryClass, creates the object, records it and hands the entry's JSON to FillAsset, which
 * chooses the filling code by the object's type. Basic engine shapes bypass the entries and are
 * made in code. Both kinds share one weak table of loaded objects, so a path asked for twice gives
 * the same object while it lives.
 */
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Framework/ContentJson.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Audio/SoundMix.h"
#include "Engine/Audio/SoundWave.h"
#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputMappingContext.h"
#include "Engine/Input/InputModifierNegate.h"
#include "Engine/Input/InputModifierSwizzleAxis.h"
#include "Engine/Input/InputTriggerDown.h"
#include "Engine/Input/InputTriggerPressed.h"
#include "Engine/Input/InputTriggerReleased.h"
#include "Engine/Input/Keys.h"
#include "Engine/Object/Archive.h"
#include "Engine/Object/JsonReader.h"
#include "Engine/Render/FXSystemAsset.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MaterialInstanceConstant.h"
#include "Engine/Render/MaterialParameterCollection.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshSocket.h"
#include "Engine/Render/Texture2D.h"

using FJson = FContentJson::FJson;

namespace
{
// An asset as described, not yet built. The JSON is kept whole because the class choice and the
// filling read it only when they are asked for.
struct FManifestEntry
{
    // The section's class, which may be abstract; EntryClass narrows it to one that can be made.
    // It is not null, since AddManifestText skips sections that SectionClass does not know.
    UClass* BaseClass = nullptr;
    // Always a JSON object: an entry written as null, a string or a number is stored as an empty
    // object, so the filling code can test it for keys directly.
    FJson Data;
};

struct FManifestState
{
    TMap<FString, FManifestEntry> Entries;         // by package path
    // Weak, so this table does not keep an asset alive. A dead pointer reads as null, and the next
    // load of that path builds the asset anew.
    TMap<FString, FWeakObjectPtr> Loaded;  // by package path
};

// The tables are created on first use and never deleted, so they stay usable while other static
// objects are destroyed at exit.
FManifestState& State()
{
    static auto* S = new FManifestState();
    return *S;
}

// Section names are matched exactly, case included. Null for an unknown name makes AddManifestText
// skip the section and GetAssetPaths return an empty list.
UClass* SectionClass(const std::string& Section)
{
    if (Section == "Meshes") return UStaticMesh::StaticClass();
    if (Section == "Materials") return UMaterialInterface::StaticClass();
    if (Section == "Textures") return UTexture2D::StaticClass();
    if (Section == "Sounds") return USoundBase::StaticClass();
    if (Section == "SoundClasses") return USoundClass::StaticClass();
    if (Section == "SoundMixes") return USoundMix::StaticClass();
    if (Section == "ParameterCollections") return UMaterialParameterCollection::StaticClass();
    if (Section == "InputActions") return UInputAction::StaticClass();
    if (Section == "InputMappingContexts") return UInputMappingContext::StaticClass();
    if (Section == "Effects") return UFXSystemAsset::StaticClass();
    return nullptr;
}

// The class an entry makes: its "Class" when that is a kind of the section's class, else the section's own.
UClass* EntryClass(const FManifestEntry& Entry)
{
    UClass* Class = Entry.BaseClass;
    const FString Named = FContentJson::ReadString(Entry.Data, "Class");
    if (!Named.IsEmpty())
    {
        // A named class counts only when it derives from the section's class and is not abstract.
        // Otherwise the entry is still usable: a warning is logged and the choice falls through to
        // the defaults below.
        UClass* Found = UClass::FindClass(Named);
        if (Found && Found->IsChildOf(Entry.BaseClass) && !Found->IsAbstract()) return Found;
        UE_LOG(LogEngine, Warning, TEXT("Asset manifest: unknown class %s, using %s"), *Named, *Class->GetName());
    }
    // The material and sound sections are registered under base types, so a concrete class is
    // chosen here. A material entry with a "Parent" key becomes an instance constant, one without
    // it a full material; a sound becomes a wave.
    if (Class == UMaterialInterface::StaticClass())
        return Entry.Data.contains("Parent") ? UMaterialInstanceConstant::StaticClass() : UMaterial::StaticClass();
    if (Class == USoundBase::StaticClass()) return USoundWave::StaticClass();
    return Class;
}

UObject* LoadReferenced(const UClass* Class, const FJson& Json)
{
    // A reference has to be a path string. Anything else gives null here, where get<std::string>
    // would throw.
    if (!Json.is_string()) return nullptr;
    return StaticLoadObject(Class, nullptr, Json.get<std::string>().c_str());
}

void FillMesh(UStaticMesh* Mesh, const FJson& D)
{
    // Keys are tested before they are read because nlohmann's operator[] on a const object
    // requires the key to exist. An absent key leaves the mesh as it was constructed.
    if (D.contains("Bounds")) Mesh->SetBounds(FContentJson::ReadBox(D["Bounds"]));
    if (D.contains("Collision")) Mesh->CollisionBox = FContentJson::ReadBox(D["Collision"]);
    // At least one level is kept: 0 or -2 becomes 1, while 3 stays 3.
    if (D.contains("LODs") && D["LODs"].is_number_integer()) Mesh->NumLODs = std::max(1, D["LODs"].get<int32>());
    if (D.contains("MaterialSlots") && D["MaterialSlots"].is_array())
    {
        // Slots are added before the shapes are read, because a shape may look up its slot by name
        // among them. A plain string gives a slot without a material; the object form can name
        // one.
        for (const FJson& Slot : D["MaterialSlots"])
        {
            if (Slot.is_string()) Mesh->AddMaterialSlot(FName(Slot.get<std::string>().c_str()));
            else if (Slot.is_object())
                Mesh->AddMaterialSlot(FName(*FContentJson::ReadString(Slot, "Name")),
                                      Slot.contains("Material") ? Cast<UMaterialInterface>(LoadReferenced(UMaterialInterface::StaticClass(), Slot["Material"])) : nullptr);
        }
    }
    // "Shapes": [{"Shape": "Cylinder", "Min": [...], "Max": [...], "Slot": "Trunk"}, ...]; the slot by name
    // or index (the first slot when it has none).
    if (D.contains("Shapes") && D["Shapes"].is_array())
    {
        for (const FJson& Part : D["Shapes"])
        {
            if (!Part.is_object()) continue;
            FStaticMeshShapePart& Made = Mesh->ShapeParts.AddDefaulted_GetRef();
            Made.Shape = FContentJson::ReadString(Part, "Shape", TEXT("Cube"));
            Made.Box = FContentJson::ReadBox(Part);
            // A numeric slot is taken as the index itself, a named one is looked up in the mesh.
            // Negative results of either kind are raised to 0, so "Slot": -1 ends on the first
            // slot and "Slot": 2 stays 2.
            if (Part.contains("Slot") && Part["Slot"].is_number_integer()) Made.MaterialIndex = std::max(0, Part["Slot"].get<int32>());
            else if (Part.contains("Slot")) Made.MaterialIndex = std::max(0, Mesh->GetMaterialIndex(FName(*FContentJson::ReadString(Part, "Slot"))));
        }
    }
    if (D.contains("Sockets") && D["Sockets"].is_array())
    {
        for (const FJson& Socket : D["Sockets"])
        {
            const FString Name = FContentJson::ReadString(Socket, "Name");
            // Sockets are added under their name, so one without a name is dropped and the rest
            // are still read.
            if (Name.IsEmpty()) continue;
            UStaticMeshSocket* Made = Mesh->AddSocket(FName(*Name), FContentJson::ReadTransform(Socket));
            if (Made) Made->Tag = FContentJson::ReadString(Socket, "Tag");
        }
    }
}

void FillMaterial(UMaterialInterface* Material, const FJson& D)
{
    // A named local, because the references below may bind to it and it has to outlive them. For
    // an absent key the loops then run over an empty object and do nothing.
    const FJson Empty = FJson::object();
    const FJson& Scalars = D.contains("Scalars") ? D["Scalars"] : Empty;
    const FJson& Vectors = D.contains("Vectors") ? D["Vectors"] : Empty;
    // "Textures": {"BaseColorTexture": "/Game/Textures/T_Brick"}: texture parameters by asset path.
    const FJson& Textures = D.contains("Textures") && D["Textures"].is_object() ? D["Textures"] : Empty;
    // The same JSON keys serve both kinds of material: an instance stores them as its own
    // parameter values, a base material as its parameter defaults. Scalars that are not numbers
    // are left out.
    if (UMaterialInstance* Instance = Cast<UMaterialInstance>(Material))
    {
        // An instance named by "Class" may come without a parent.
        if (D.contains("Parent")) Instance->Parent = Cast<UMaterialInterface>(LoadReferenced(UMaterialInterface::StaticClass(), D["Parent"]));
        for (auto It = Scalars.begin(); It != Scalars.end(); ++It)
            if (It->is_number()) Instance->ScalarParameterValues.Add(FName(It.key().c_str()), It->get<float>());
        for (auto It = Vectors.begin(); It != Vectors.end(); ++It)
            Instance->VectorParameterValues.Add(FName(It.key().c_str()), FContentJson::ReadColor(*It, FLinearColor(0, 0, 0, 1)));
        for (auto It = Textures.begin(); It != Textures.end(); ++It)
            Instance->TextureParameterValues.Add(FName(It.key().c_str()), Cast<UTexture>(LoadReferenced(UTexture::StaticClass(), *It)));
    }
    else if (UMaterial* Base = Cast<UMaterial>(Material))
    {
        for (auto It = Scalars.begin(); It != Scalars.end(); ++It)
            if (It->is_number()) Base->ScalarParameterDefaults.Add(FName(It.key().c_str()), It->get<float>());
        for (auto It = Vectors.begin(); It != Vectors.end(); ++It)
            Base->VectorParameterDefaults.Add(FName(It.key().c_str()), FContentJson::ReadColor(*It, FLinearColor(0, 0, 0, 1)));
        for (auto It = Textures.begin(); It != Textures.end(); ++It)
            Base->TextureParameterDefaults.Add(FName(It.key().c_str()), Cast<UTexture>(LoadReferenced(UTexture::StaticClass(), *It)));
    }
}

// "Mappings": [ { "Action": "/Game/Input/IA_Throttle", "Key": "S", "Modifiers": ["Negate", "SwizzleYXZ"],
//                 "Triggers": ["Pressed"] } ]: keys, the modifiers of that key (in order) and its triggers.
void FillMappingContext(UInputMappingContext* Context, const FJson& D)
{
    if (!D.contains("Mappings") || !D["Mappings"].is_array()) return;
    for (const FJson& Entry : D["Mappings"])
    {
        const FString ActionPath = FContentJson::ReadString(Entry, "Action");
        const FString KeyName = FContentJson::ReadString(Entry, "Key");
        // An empty path is not sent to the loader; it becomes a null action and is reported
        // together with the other bad mappings below.
        const UInputAction* Action =
            ActionPath.IsEmpty() ? nullptr : Cast<UInputAction>(StaticLoadObject(UInputAction::StaticClass(), nullptr, *ActionPath));
        const FKey Key(*KeyName);
        // A mapping needs an action that loads and a key that EKeys knows. If either fails, only
        // this mapping is skipped, and the warning shows both strings so the entry can be found.
        if (!Action || KeyName.IsEmpty() || !EKeys::GetKeyDetails(Key))
        {
            UE_LOG(LogEngine, Warning, TEXT("Asset manifest: %s: mapping of '%s' to '%s' skipped"), *Context->GetName(),
                   *ActionPath, *KeyName);
            continue;
        }
        FEnhancedActionKeyMapping& Mapping = Context->MapKey(Action, Key);
        if (Entry.contains("Modifiers") && Entry["Modifiers"].is_array())
        {
            // Modifiers are added in the order they are listed. An unknown one is logged and left
            // out, but the mapping itself stays.
            for (const FJson& Name : Entry["Modifiers"])
            {
                // A value that is not a string becomes an empty name, which matches no kind and so
                // ends in the warning instead of throwing.
                const FString Kind = Name.is_string() ? FString(Name.get<std::string>().c_str()) : FString();
                if (Kind == TEXT("Negate")) Mapping.Modifiers.Add(NewObject<UInputModifierNegate>(Context));
                else if (Kind == TEXT("SwizzleYXZ")) Mapping.Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(Context));
                else UE_LOG(LogEngine, Warning, TEXT("Asset manifest: %s: unknown modifier %s"), *Context->GetName(), *Kind);
            }
        }
        if (Entry.contains("Triggers") && Entry["Triggers"].is_array())
        {
            // Handled like the modifiers: each trigger is a new object with the context as its
            // outer, and an unknown name costs only that trigger.
            for (const FJson& Name : Entry["Triggers"])
            {
                const FString Kind = Name.is_string() ? FString(Name.get<std::string>().c_str()) : FString();
                if (Kind == TEXT("Pressed")) Mapping.Triggers.Add(NewObject<UInputTriggerPressed>(Context));
                else if (Kind == TEXT("Released")) Mapping.Triggers.Add(NewObject<UInputTriggerReleased>(Context));
                else if (Kind == TEXT("Down")) Mapping.Triggers.Add(NewObject<UInputTriggerDown>(Context));
                else UE_LOG(LogEngine, Warning, TEXT("Asset manifest: %s: unknown trigger %s"), *Context->GetName(), *Kind);
            }
        }
    }
}

// "Scalars": {"Wetness": 0}, "Vectors": {"Tint": [1, 1, 1, 1]}: the collection's parameters and defaults.
void FillParameterCollection(UMaterialParameterCollection* Collection, const FJson& D)
{
    // The braces build one parameter from its name and default value. Scalars that are not numbers
    // are skipped, while vectors go through ReadColor with an all-zero fallback, unlike the
    // materials above, whose fallback has alpha 1.
    if (D.contains("Scalars") && D["Scalars"].is_object())
        for (auto It = D["Scalars"].begin(); It != D["Scalars"].end(); ++It)
            if (It->is_number()) Collection->ScalarParameters.Add({FName(It.key().c_str()), It->get<float>()});
    if (D.contains("Vectors") && D["Vectors"].is_object())
        for (auto It = D["Vectors"].begin(); It != D["Vectors"].end(); ++It)
            Collection->VectorParameters.Add({FName(It.key().c_str()), FContentJson::ReadColor(*It, FLinearColor(0, 0, 0, 0))});
}

// Dispatches on the object's actual class, and the first matching branch wins. For plain numbers
// and flags, a key that is absent or of the wrong type leaves the constructed value, so an entry
// may give only what differs. A new asset type with keys of its own needs a branch here as well as
// a section in SectionClass.
void FillAsset(UObject* Asset, const FJson& D)
{
    if (UStaticMesh* Mesh = Cast<UStaticMesh>(Asset)) FillMesh(Mesh, D);
    else if (UMaterialParameterCollection* Collection = Cast<UMaterialParameterCollection>(Asset))
        FillParameterCollection(Collection, D);
    else if (UMaterialInterface* Material = Cast<UMaterialInterface>(Asset)) FillMaterial(Material, D);
    else if (UTexture2D* Texture = Cast<UTexture2D>(Asset))
    {
        if (D.contains("Width") && D["Width"].is_number_integer()) Texture->SizeX = D["Width"].get<int32>();
        if (D.contains("Height") && D["Height"].is_number_integer()) Texture->SizeY = D["Height"].get<int32>();
    }
    else if (USoundBase* Sound = Cast<USoundBase>(Asset))
    {
        // Negative lengths are raised to 0, so -2 is stored as 0 and 1.5 is kept.
        if (D.contains("Duration") && D["Duration"].is_number()) Sound->Duration = std::max(0.f, D["Duration"].get<float>());
        if (D.contains("Looping") && D["Looping"].is_boolean()) Sound->bLooping = D["Looping"].get<bool>();
        // "SoundClass": the class whose volume (and the mixes' adjustments of it) the sound plays at.
        if (D.contains("SoundClass")) Sound->SoundClassObject = Cast<USoundClass>(LoadReferenced(USoundClass::StaticClass(), D["SoundClass"]));
        // "Parameters": {"RPM": {"Pitch": [0.55, 1.6], "Volume": [0.6, 1]}}: what a component's parameter
        // does to the sound's pitch and volume between its values 0 and 1.
        if (D.contains("Parameters") && D["Parameters"].is_object())
        {
            // Writes both ends or neither: the pair must be an array of exactly two numbers,
            // checked before the first write. Otherwise the response keeps its constructed values.
            // Each end is clamped to 0..8, so [0.55, 1.6] is kept and [-1, 10] becomes 0 and 8.
            auto ReadPair = [](const FJson& Entry, const char* Key, float& OutAtZero, float& OutAtOne)
            {
                if (!Entry.contains(Key) || !Entry[Key].is_array() || Entry[Key].size() != 2) return;
                if (!Entry[Key][0].is_number() || !Entry[Key][1].is_number()) return;
                OutAtZero = std::clamp(Entry[Key][0].get<float>(), 0.f, 8.f);
                OutAtOne = std::clamp(Entry[Key][1].get<float>(), 0.f, 8.f);
            };
            for (auto It = D["Parameters"].begin(); It != D["Parameters"].end(); ++It)
            {
                if (!It->is_object()) continue;
                // Made afresh for each parameter, so a missing "Pitch" or "Volume" falls back to
                // the defaults and not to the previous parameter's numbers.
                FSoundParameterResponse Response;
                Response.Parameter = FName(It.key().c_str());
                ReadPair(*It, "Pitch", Response.PitchAtZero, Response.PitchAtOne);
                ReadPair(*It, "Volume", Response.VolumeAtZero, Response.VolumeAtOne);
                Sound->ParameterResponses.Add(Response);
            }
        }
    }
    else if (USoundClass* SoundClass = Cast<USoundClass>(Asset))
    {
        // "Parent": the class above it; "Volume", "Pitch" and "UISound" its own properties.
        if (D.contains("Parent")) SoundClass->SetParent(Cast<USoundClass>(LoadReferenced(USoundClass::StaticClass(), D["Parent"])));
        if (D.contains("Volume") && D["Volume"].is_number()) SoundClass->Properties.Volume = std::max(0.f, D["Volume"].get<float>());
        if (D.contains("Pitch") && D["Pitch"].is_number()) SoundClass->Properties.Pitch = std::max(0.f, D["Pitch"].get<float>());
        if (D.contains("UISound") && D["UISound"].is_boolean()) SoundClass->Properties.bIsUISound = D["UISound"].get<bool>();
    }
    else if (USoundMix* Mix = Cast<USoundMix>(Asset))
    {
        // "FadeInTime", "FadeOutTime" and "Duration" (negative: until popped), "InitialDelay"; class
        // adjustments come from the game's overrides.
        if (D.contains("FadeInTime") && D["FadeInTime"].is_number()) Mix->FadeInTime = std::max(0.f, D["FadeInTime"].get<float>());
        if (D.contains("FadeOutTime") && D["FadeOutTime"].is_number()) Mix->FadeOutTime = std::max(0.f, D["FadeOutTime"].get<float>());
        // Not raised to 0 like the other times of the mix, because a negative value has a meaning
        // of its own here.
        if (D.contains("Duration") && D["Duration"].is_number()) Mix->Duration = D["Duration"].get<float>();
        if (D.contains("InitialDelay") && D["InitialDelay"].is_number()) Mix->InitialDelay = std::max(0.f, D["InitialDelay"].get<float>());
    }
    else if (UFXSystemAsset* Effect = Cast<UFXSystemAsset>(Asset))
    {
        if (D.contains("Duration") && D["Duration"].is_number()) Effect->Duration = std::max(0.f, D["Duration"].get<float>());
    }
    else if (UInputAction* Action = Cast<UInputAction>(Asset))
    {
        // Built once and shared by later calls. A "ValueType" that is not among these names leaves
        // the action's constructed type.
        static const TMap<FString, EInputActionValueType> Types = {{TEXT("Boolean"), EInputActionValueType::Boolean},
                                                                   {TEXT("Axis1D"), EInputActionValueType::Axis1D},
                                                                   {TEXT("Axis2D"), EInputActionValueType::Axis2D},
                                                                   {TEXT("Axis3D"), EInputActionValueType::Axis3D}};
        if (const EInputActionValueType* Type = Types.Find(FContentJson::ReadString(D, "ValueType"))) Action->ValueType = *Type;
    }
    else if (UInputMappingContext* Context = Cast<UInputMappingContext>(Asset))
    {
        FillMappingContext(Context, D);
    }
    // Anything else the asset class lists, by field name.
    if (D.contains("Properties") && D["Properties"].is_object())
    {
        // Runs after the typed branches and for any asset type, so it can overwrite what they set.
        // A failure is only logged; LoadAsset still returns the asset.
        FString Error;
        if (!FRecordArchive::FromJson(Asset, D["Properties"], &Error))
            UE_LOG(LogEngine, Warning, TEXT("Asset manifest: %s: %s"), *Asset->GetName(), *Error);
    }
}

// Makes a mesh with the given bounds and a single material slot. Its material is loaded by path;
// LoadBasicShape makes that name without calling this function, so a shape does not lead back to
// itself.
UStaticMesh* MakeBasicShape(const FString& Name, const FBox& Bounds)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>(nullptr, FName(*Name), RF_Public | RF_Standalone);
    Mesh->SetBounds(Bounds);
    UMaterial* Material = Cast<UMaterial>(StaticLoadObject(UMaterial::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/BasicShapeMaterial")));
    Mesh->AddMaterialSlot(FName(TEXT("BasicShapeMaterial")), Material);
    return Mesh;
}
} // namespace

FAssetManifest& FAssetManifest::Get()
{
    static auto* Manifest = new FAssetManifest();
    return *Manifest;
}

// Forgets the entries, including those added directly as text, and lets the next query read the
// files again. The table of loaded objects is kept, so assets still alive are returned as they are
// and do not pick up changed JSON.
void FAssetManifest::Reset()
{
    State().Entries.Empty();
    bLoaded = false;
}

void FAssetManifest::EnsureLoaded()
{
    if (bLoaded) return;
    // Set before any file is read, so a query made during the reading does not start it again. A
    // file that fails is not retried until Reset.
    bLoaded = true;
    const FString Dir = FContentManager::GetContentDir();
    TArray<FString> Files;
    IFileManager::Get().FindFilesRecursive(Files, *Dir, TEXT("*.manifest.json"), true, false);
    // Sorting, with the main manifest put in front, gives a fixed reading order, so a package
    // listed in several files is resolved the same way on each run.
    Files.Sort();
    const FString Main = Dir + TEXT("AssetManifest.json");
    if (IFileManager::Get().FileExists(*Main)) Files.Insert(Main, 0);
    for (const FString& File : Files)
    {
        FString Text;
        FString Error;
        // A bad file is logged and the loop goes on, so it does not hide the entries of the
        // others.
        if (!FFileHelper::LoadFileToString(Text, *File) || !AddManifestText(Text, &Error))
            UE_LOG(LogEngine, Warning, TEXT("Asset manifest %s not read: %s"), *File, *Error);
    }
}

// Adds to the entries already held. False means that the text was not a JSON object and nothing
// was added; unknown sections and bad paths inside a valid document are skipped and still give
// true. OutError may be null.
bool FAssetManifest::AddManifestText(const FString& JsonText, FString* OutError)
{
    FJson Doc;
    if (!FJsonReader::Parse(JsonText.Std(), Doc) || !Doc.is_object())
    {
        if (OutError) *OutError = TEXT("not a JSON object");
        return false;
    }
    for (auto Section = Doc.begin(); Section != Doc.end(); ++Section)
    {
        UClass* Base = SectionClass(Section.key());
        if (!Base || !Section->is_object()) continue;
        for (auto Item = Section->begin(); Item != Section->end(); ++Item)
        {
            // Keys are stored in the form GetPackagePath gives, and HasAsset, GetAssetClass and
            // LoadAsset convert their argument the same way. Storing the raw key would let the two
            // forms miss each other.
            const FString Package = FContentManager::GetPackagePath(FString(Item.key().c_str()));
            if (Package.IsEmpty())
            {
                UE_LOG(LogEngine, Warning, TEXT("Asset manifest: %s is not a content path"), Item.key().c_str());
                continue;
            }
            State().Entries.Add(Package, FManifestEntry{Base, Item->is_object() ? *Item : FJson::object()});
        }
    }
    return true;
}

bool FAssetManifest::HasAsset(const FString& Path)
{
    EnsureLoaded();
    return State().Entries.Contains(FContentManager::GetPackagePath(Path));
}

TArray<FString> FAssetManifest::GetAssetPaths(const FString& Section)
{
    EnsureLoaded();
    TArray<FString> Paths;
    const UClass* Base = SectionClass(Section.Std());
    // Compares the section's class by identity, so an entry whose "Class" names a subclass is
    // still listed under its section. An unknown section has a null class and matches nothing.
    for (const auto& Pair : State().Entries)
        if (Base && Pair.Value.BaseClass == Base) Paths.Add(Pair.Key);
    Paths.Sort();
    return Paths;
}

TArray<FString> FAssetManifest::GetPackagesInFolder(const FString& Folder, bool bRecursive)
{
    EnsureLoaded();
    FString Prefix = Folder;
    while (Prefix.EndsWith(TEXT("/"))) Prefix = Prefix.LeftChop(1);
    // Exactly one slash ends the prefix, so "/Game/Meshes" and "/Game/Meshes//" both become
    // "/Game/Meshes/", which does not match a package in "/Game/MeshesOld".
    Prefix += TEXT("/");
    TArray<FString> Paths;
    for (const auto& Pair : State().Entries)
    {
        if (!Pair.Key.StartsWith(Prefix)) continue;
        // A slash in the rest of the path means a subfolder: under "/Game/Meshes/", "Props/SM_A"
        // is left out of a flat listing and "SM_A" is kept.
        if (!bRecursive && Pair.Key.Mid(Prefix.Len()).Contains(TEXT("/"))) continue;
        Paths.Add(Pair.Key);
    }
    Paths.Sort();
    return Paths;
}

// Answers from the entry alone, without creating the asset; null when the path has no entry.
UClass* FAssetManifest::GetAssetClass(const FString& Path)
{
    EnsureLoaded();
    const FManifestEntry* Entry = State().Entries.Find(FContentManager::GetPackagePath(Path));
    return Entry ? EntryClass(*Entry) : nullptr;
}

UObject* FAssetManifest::LoadAsset(const UClass* ExpectedClass, const FString& Path)
{
    EnsureLoaded();
    const FString Package = FContentManager::GetPackagePath(Path);
    if (Package.IsEmpty()) return nullptr;
    FManifestState& S = State();
    // A living object is returned whatever the entries now say. If it is not of the expected class
    // the result is null, and no second object is made for the path.
    if (FWeakObjectPtr* Found = S.Loaded.Find(Package))
        if (UObject* Existing = Found->Get()) return !ExpectedClass || Existing->IsA(ExpectedClass) ? Existing : nullptr;
    const FManifestEntry* Entry = S.Entries.Find(Package);
    if (!Entry) return nullptr;
    UClass* Class = EntryClass(*Entry);
    // Checked before the object is created, so a request for the wrong type leaves nothing behind
    // in the table.
    if (ExpectedClass && !Class->IsChildOf(ExpectedClass)) return nullptr;
    UObject* Asset = KpNewObject(Class, nullptr, FName(*FContentManager::GetAssetName(Package)), RF_Public | RF_Standalone);
    if (!Asset) return nullptr;
    // Recorded before it is filled, because filling can load other assets. If one of them refers
    // back to this path, the lookup above finds this object, perhaps half filled, where it would
    // otherwise build another and recurse without end.
    S.Loaded.Add(Package, FWeakObjectPtr(Asset));
    FillAsset(Asset, Entry->Data);
    // The files of its geometry and pixels mirror the path; only the window reads them.
    if (UStaticMesh* Mesh = Cast<UStaticMesh>(Asset)) Mesh->GeometryFile = FContentManager::GetContentFile(Package, TEXT(".obj"));
    else if (UTexture2D* Texture = Cast<UTexture2D>(Asset)) Texture->SourceFile = FContentManager::GetContentFile(Package, TEXT(".png"));
    // Comes last, so that PostLoad sees the filled values and the source file names.
    Asset->PostLoad();
    return Asset;
}

FString FAssetManifest::FindPackagePath(const UObject* Asset)
{
    // This test is needed for the search below: a dead weak pointer also reads as null, so a null
    // asset would match the path of an object that is gone.
    if (!Asset) return FString();
    for (const auto& Pair : State().Loaded)
        if (Pair.Value.Get() == Asset) return Pair.Key;
    return FString();
}

// Works without the manifest entries and does not read the files. Its objects go into the same
// table as LoadAsset's, so FindPackagePath can name them too. An unknown shape name gives null and
// is not recorded.
UObject* FAssetManifest::LoadBasicShape(const FString& Path)
{
    const FString Package = FContentManager::GetPackagePath(Path);
    if (!Package.StartsWith(TEXT("/Engine/BasicShapes/"))) return nullptr;
    FManifestState& S = State();
    if (FWeakObjectPtr* Found = S.Loaded.Find(Package))
        if (UObject* Existing = Found->Get()) return Existing;
    const FString Name = FContentManager::GetAssetName(Package);
    UObject* Made = nullptr;
    // Basic shapes are 100 cm across, centred on their origin; the plane lies flat at Z = 0.
    if (Name.Equals(TEXT("BasicShapeMaterial"))) Made = NewObject<UMaterial>(nullptr, FName(*Name), RF_Public | RF_Standalone);
    else if (Name.Equals(TEXT("Plane"))) Made = MakeBasicShape(Name, FBox(FVector(-50, -50, 0), FVector(50, 50, 0)));
    else if (Name.Equals(TEXT("Cube")) || Name.Equals(TEXT("Sphere")) || Name.Equals(TEXT("Cylinder")) || Name.Equals(TEXT("Cone")))
        Made = MakeBasicShape(Name, FBox(FVector(-50), FVector(50)));
    if (Made) S.Loaded.Add(Package, FWeakObjectPtr(Made));
    return Made;
}
