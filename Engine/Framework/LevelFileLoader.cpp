/*
 * Builds a level's actors from its JSON file. SpawnLevelActors resolves the name, parses the file,
 * lets the persistent level choose a game mode, then goes over the actors three times: spawn them
 * unfinished, link their references, finish them. FPlacedActor carries each actor with its JSON
 * entry and transform from one pass to the next. A bad entry, field or name costs a warning and is
 * passed over, while a level that can't be found or parsed makes the load return false.
 */
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/BlueprintClassLoader.h"
#include "Engine/Framework/ContentJson.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/Archive.h"

#include <nlohmann/json.hpp>
#include <time.h>

using FJson = FContentJson::FJson;

namespace
{
UActorComponent* FindComponentByName(const AActor* Actor, const FString& Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
        if (Component && Component->GetName().Equals(Name)) return Component;
    return nullptr;
}

// A component the level adds to one placed actor: attached under its "Parent" (a component of the actor)
// or the root, or the root itself when the actor has none.
UActorComponent* AddPlacedComponent(AActor* Actor, const FString& Name, const FJson& Entry, const FString& LevelName)
{
    const FString ClassPath = FContentJson::ReadString(Entry, "Class");
    UClass* Class = ClassPath.IsEmpty() ? nullptr : StaticLoadClass(UActorComponent::StaticClass(), nullptr, *ClassPath);
    // An empty class path gives a null class, so an entry that merely misspells an existing
    // component's name ends here with a warning, unless it also names a class.
    if (Name.IsEmpty() || !Class || Class->IsAbstract())
    {
        UE_LOG(LogWorld, Warning, TEXT("%s: actor %s has no component %s"), *LevelName, *Actor->GetName(), *Name);
        return nullptr;
    }
    UActorComponent* Component = NewObject<UActorComponent>(Actor, Class, FName(*Name));
    if (!Component) return nullptr;
    Actor->AddOwnedComponent(Component);
    // Owner, attachment and JSON values are all in place before RegisterComponent, so the
    // component is registered in its final shape.
    if (USceneComponent* Scene = Cast<USceneComponent>(Component))
    {
        // The parent must already be on the actor. If the level adds both, the parent's entry has
        // to be reached first, or the child goes under the root.
        USceneComponent* Parent = Cast<USceneComponent>(FindComponentByName(Actor, FContentJson::ReadString(Entry, "Parent")));
        if (!Parent) Parent = Actor->GetRootComponent();
        if (Parent) Scene->SetupAttachment(Parent);
        else Actor->SetRootComponent(Scene);
    }
    FBlueprintClassLoader::ApplyComponentJson(Component, Entry);
    Component->RegisterComponent();
    return Component;
}

void ApplyComponentOverrides(AActor* Actor, const FJson& Components, const FString& LevelName)
{
    // A name the actor already has changes that component; any other name adds one.
    auto Apply = [&](const FString& Name, const FJson& Entry) {
        if (UActorComponent* Component = FindComponentByName(Actor, Name))
            FBlueprintClassLoader::ApplyComponentJson(Component, Entry);
        else
            AddPlacedComponent(Actor, Name, Entry, LevelName);
    };
    // Accepts an object keyed by component name or an array whose entries carry a "Name". Any
    // other JSON kind is ignored without a message.
    if (Components.is_object())
        for (auto It = Components.begin(); It != Components.end(); ++It) Apply(FString(It.key().c_str()), *It);
    else if (Components.is_array())
        for (const FJson& Entry : Components) Apply(FContentJson::ReadString(Entry, "Name"), Entry);
}

// Entry points into the parsed document, so a record is usable only while that document lives
// unchanged.
struct FPlacedActor
{
    AActor* Actor = nullptr;
    const FJson* Entry = nullptr;
    FTransform Transform;
};

// The actor comes back unfinished, and the caller must call FinishSpawning with OutTransform. On a
// null return OutTransform is left as it was.
AActor* SpawnPlacedActor(UWorld& World, ULevel* Level, const FJson& Entry, const FString& LevelName, const FTransform& LevelTransform,
                         FTransform& OutTransform)
{
    const FString ClassPath = FContentJson::ReadString(Entry, "Class", TEXT("/Script/Kelpmoor.Actor"));
    UClass* Class = StaticLoadClass(AActor::StaticClass(), nullptr, *ClassPath);
    if (!Class)
    {
        UE_LOG(LogWorld, Warning, TEXT("%s: actor %s skipped, class %s not found"), *LevelName,
               *FContentJson::ReadString(Entry, "Name"), *ClassPath);
        return nullptr;
    }
    // The entry's transform is relative to the level. With a level moved by (1000, 0, 0) and no
    // rotation or scale, an entry at (50, 0, 0) spawns at (1050, 0, 0).
    const FTransform Transform = FContentJson::ReadTransform(Entry) * LevelTransform;
    FActorSpawnParameters Params;
    const FString Name = FContentJson::ReadString(Entry, "Name");
    if (!Name.IsEmpty()) Params.Name = FName(*Name);
    Params.OverrideLevel = Level;
    // Holds back construction, so the tags, properties, component changes and links set later are
    // there when it runs.
    Params.bDeferConstruction = true;
    AActor* Actor = World.SpawnActor(Class, &Transform, Params);
    if (!Actor) return nullptr;
    if (Entry.contains("Tags")) Actor->Tags = FContentJson::ReadNames(Entry, "Tags");
    if (Entry.contains("Properties") && Entry["Properties"].is_object())
    {
        FString Error;
        // A failure is logged and the actor is kept, so one bad property does not remove it from
        // the level.
        if (!FRecordArchive::FromJson(Actor, Entry["Properties"], &Error))
            UE_LOG(LogWorld, Warning, TEXT("%s: actor %s: %s"), *LevelName, *Actor->GetName(), *Error);
    }
    if (Entry.contains("Components")) ApplyComponentOverrides(Actor, Entry["Components"], LevelName);
    OutTransform = Transform;
    return Actor;
}

// This level's own actors win over others with the same name: if two loaded levels each place a
// "Door", a link made in one finds its own. A target in a level that loads later is not found,
// since links are made once, during this load.
AActor* FindLinkTarget(UWorld& World, const TArray<FPlacedActor>& LevelActors, const FString& TargetName)
{
    for (const FPlacedActor& Other : LevelActors)
        if (Other.Actor->GetName().Equals(TargetName)) return Other.Actor;
    for (const ULevel* OtherLevel : World.GetLevels())
        for (AActor* Other : OtherLevel->Actors)
            if (IsValid(Other) && Other->GetName().Equals(TargetName)) return Other;
    return nullptr;
}

// "References": { "<field>": "<placed actor name>" } points an actor's reference field at another
// actor, found among this level's actors first, then anywhere in the world; a list field takes
// [ "<name>", ... ]. Only fields that know the class they hold can be linked, and only to an actor of
// that class.
void LinkReferences(UWorld& World, const FPlacedActor& Placed, const TArray<FPlacedActor>& LevelActors, const FString& LevelName)
{
    // The entry is const, and the JSON library's const lookup requires the key to exist. The
    // caller checks for "References" before calling.
    const FJson& Links = (*Placed.Entry)["References"];
    if (!Links.is_object()) return;
    AActor* Actor = Placed.Actor;
    for (auto It = Links.begin(); It != Links.end(); ++It)
    {
        const FString Field(It.key().c_str());
        const FProperty* Property = Actor->GetClass()->FindPropertyByName(FName(*Field));
        const FPropType* Type = Property ? Property->GetType() : nullptr;
        // A list counts as linkable when its element type can take an object; a list of numbers,
        // for example, is refused below.
        const bool bList = Type && Type->Type == EPropType::Array && Type->Inner && Type->Inner->SetObject;
        if (!Type || (!Type->SetObject && !bList))
        {
            UE_LOG(LogWorld, Warning, TEXT("%s: actor %s has no reference field %s"), *LevelName, *Actor->GetName(), *Field);
            continue;
        }
        // A list field takes an array of names, in order; a single field takes one name.
        void* Value = Property->ContainerPtrToValuePtr(Actor);
        // The list is emptied before any name is looked up, so [] clears what the class or the
        // properties had put there, and names replace the old contents instead of adding to them.
        if (bList) Type->Empty(Value);
        TArray<FString> TargetNames;
        if (It->is_array())
        {
            // An entry that is not a string still takes a place as an empty name, so it counts in
            // the check for a single name below.
            for (const FJson& Name : *It) TargetNames.Add(Name.is_string() ? FString(Name.get<std::string>()) : FString());
        }
        else
            TargetNames.Add(It->is_string() ? FString(It->get<std::string>()) : FString());
        // An array with exactly one name is fine for a single field: ["Door"] works like "Door".
        // With ["A", "B"] the field keeps its value.
        if (!bList && TargetNames.Num() != 1)
        {
            UE_LOG(LogWorld, Warning, TEXT("%s: actor %s: %s takes one actor name"), *LevelName, *Actor->GetName(), *Field);
            continue;
        }
        for (const FString& TargetName : TargetNames)
        {
            AActor* Target = FindLinkTarget(World, LevelActors, TargetName);
            if (!Target)
            {
                UE_LOG(LogWorld, Warning, TEXT("%s: actor %s: %s names no actor \"%s\""), *LevelName, *Actor->GetName(), *Field, *TargetName);
                continue;
            }
            const FPropType* TargetType = bList ? Type->Inner : Type;
            // A list grows by a slot before the target's class is checked, so a refused target
            // leaves an empty slot for the cleanup below.
            void* Slot = bList ? Type->AddDefaulted(Value) : Value;
            if (!TargetType->SetObject(Slot, Target))
            {
                UE_LOG(LogWorld, Warning, TEXT("%s: actor %s: %s can't hold %s (a %s)"), *LevelName, *Actor->GetName(), *Field,
                       *TargetName, *Target->GetClass()->GetName());
            }
        }
        // A list keeps no empty slots for names that did not link.
        if (bList)
        {
            // The list is rebuilt from its filled slots, in order. If B is of the wrong class,
            // ["A", "B", "C"] first gives A, empty, C and ends as A, C.
            TArray<UObject*> Linked;
            for (int32 I = 0; I < Type->Num(Value); ++I)
                if (UObject* Object = *static_cast<UObject**>(Type->At(Value, I))) Linked.Add(Object);
            Type->Empty(Value);
            for (UObject* Object : Linked) Type->Inner->SetObject(Type->AddDefaulted(Value), Object);
        }
    }
}
} // namespace

FString FLevelFileLoader::GetLevelFile(const FString& LevelName)
{
    // " Harbor " becomes /Game/Levels/Harbor, while a name that starts with a slash, such as
    // /Game/Maps/Harbor, is used as a full content path. An empty name gives an empty result,
    // which DoesLevelFileExist reports as no file.
    FString Name = LevelName.TrimStartAndEnd();
    if (Name.IsEmpty()) return FString();
    if (Name.StartsWith(TEXT("/"))) return FContentManager::GetContentFile(Name, TEXT(".level.json"));
    // A bare name is a level in Content/Levels/.
    return FContentManager::GetContentFile(TEXT("/Game/Levels/") + Name, TEXT(".level.json"));
}

bool FLevelFileLoader::DoesLevelFileExist(const FString& LevelName)
{
    const FString File = GetLevelFile(LevelName);
    return !File.IsEmpty() && IFileManager::Get().FileExists(*File);
}

bool FLevelFileLoader::LoadLevelActors(UWorld& World, const FString& LevelName)
{
    return SpawnLevelActors(World, World.GetCurrentLevel(), LevelName);
}
// The calling thread's processor time: a load's own cost, whatever else the machine is doing.
static double ThreadProcessorSeconds()
{
    // Seconds and nanoseconds are joined into one number. The clock belongs to the calling thread,
    // so both readings of a measurement must be taken on the same thread.
    timespec Now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}


bool FLevelFileLoader::SpawnLevelActors(UWorld& World, ULevel* Level, const FString& LevelName, const FTransform& LevelTransform)
{
    // A null level or absent file returns false without a log line, whereas a file that exists but
    // can't be used is logged as an error below.
    if (!Level || !DoesLevelFileExist(LevelName)) return false;
    const double StartSeconds = FPlatformTime::Seconds();
    const double StartProcessorSeconds = ThreadProcessorSeconds();
    FJson Doc;
    FString Error;
    if (!FContentJson::LoadFile(GetLevelFile(LevelName), Doc, &Error) || !Doc.is_object())
    {
        // Error is empty when the file parsed but its top value is, say, an array, so that case
        // gets its own text.
        UE_LOG(LogWorld, Error, TEXT("Level %s not loaded: %s"), *LevelName, Error.IsEmpty() ? "not an object" : *Error);
        return false;
    }
    // Only the persistent level may choose the game mode; a "GameMode" in any other level's file
    // is ignored. A class that can't be found leaves the override null, not at its former value.
    if (Level == World.PersistentLevel)
    {
        const FString GameMode = FContentJson::ReadString(Doc, "GameMode");
        if (!GameMode.IsEmpty())
        {
            World.GameModeOverride = StaticLoadClass(AGameModeBase::StaticClass(), nullptr, *GameMode);
            if (!World.GameModeOverride) UE_LOG(LogWorld, Warning, TEXT("%s: game mode %s not found"), *LevelName, *GameMode);
        }
    }
    // Every actor is spawned before any is finished, so references between placed actors are linked
    // before construction; they are then finished in file order.
    TArray<FPlacedActor> Placed;
    if (Doc.contains("Actors") && Doc["Actors"].is_array())
        for (const FJson& Entry : Doc["Actors"])
        {
            FPlacedActor Item;
            // Points into Doc, which is not changed after this and outlives Placed's use, so the
            // later passes can read the entry again.
            Item.Entry = &Entry;
            Item.Actor = SpawnPlacedActor(World, Level, Entry, LevelName, LevelTransform, Item.Transform);
            if (Item.Actor) Placed.Add(Item);
        }
    // Runs once the list is complete, so the first actor in the file can refer to the last.
    for (const FPlacedActor& Item : Placed)
        if (Item.Entry->contains("References")) LinkReferences(World, Item, Placed, LevelName);
    // Finishing one actor may destroy another that is still waiting, so validity is checked at
    // each turn.
    for (const FPlacedActor& Item : Placed)
        if (IsValid(Item.Actor)) Item.Actor->FinishSpawning(Item.Transform);
    const int32 Milliseconds = int32((FPlatformTime::Seconds() - StartSeconds) * 1000.0);
    const int32 ProcessorMilliseconds = int32((ThreadProcessorSeconds() - StartProcessorSeconds) * 1000.0);
    FString ShortName = LevelName;
    int32 Slash = INDEX_NONE;
    // Shortens the name for the log: /Game/Levels/Harbor.Harbor becomes Harbor.Harbor after the
    // last slash, then Harbor before the first dot.
    if (ShortName.FindLastChar(TEXT('/'), Slash)) ShortName = ShortName.Mid(Slash + 1);
    int32 Dot = INDEX_NONE;
    if (ShortName.FindChar(TEXT('.'), Dot)) ShortName = ShortName.Left(Dot);
    // The count is of actors that spawned, so entries skipped with a warning are not in it.
    UE_LOG(LogWorld, Log, TEXT("Loaded level %s: %d actors in %d ms (%d ms of processor time)"), *ShortName, Placed.Num(), Milliseconds,
           ProcessorMilliseconds);
    // True means the file was read, not that every entry worked: a level with no actors, or with
    // some skipped, also returns true.
    return true;
}
