/*
 * Builds the one table of collision presets and channel names and answers lookups in it. The
 * constructor first gives each channel a default name, then adds the built-in presets, and last
 * lets the config rename game channels. Later calls may replace presets or names at any time. A
 * failed lookup is reported through the return value (false, NAME_None or ECC_MAX), so callers
 * have to test for it. The enum descriptions for the collision enums are also created here, each
 * on first use.
 */
#include "Engine/Physics/CollisionProfile.h"

#include "Engine/Config/ConfigCache.h"

// The table's constructor reads these names, so a first call of Get during another file's static
// initialisation might find them not yet set.
FName UCollisionProfile::NoCollision_ProfileName(TEXT("NoCollision"));
FName UCollisionProfile::BlockAll_ProfileName(TEXT("BlockAll"));
FName UCollisionProfile::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
FName UCollisionProfile::OverlapAll_ProfileName(TEXT("OverlapAll"));
FName UCollisionProfile::OverlapAllDynamic_ProfileName(TEXT("OverlapAllDynamic"));
FName UCollisionProfile::Pawn_ProfileName(TEXT("Pawn"));
FName UCollisionProfile::PhysicsActor_ProfileName(TEXT("PhysicsActor"));
FName UCollisionProfile::Vehicle_ProfileName(TEXT("Vehicle"));
FName UCollisionProfile::CustomCollisionProfileName(TEXT("Custom"));

UCollisionProfile* UCollisionProfile::Get()
{
    // Constructed on the first call, which is also when the config is read. Config loaded later
    // takes effect only after another LoadChannelNamesFromConfig.
    static UCollisionProfile Instance;
    return &Instance;
}

UCollisionProfile::UCollisionProfile()
{
    // Indexed by channel value, so the order here must follow ECollisionChannel.
    static const char* EngineNames[] = {"WorldStatic", "WorldDynamic", "Pawn", "Visibility", "Camera", "PhysicsBody",
                                        "Vehicle", "Destructible"};
    for (int32 I = 0; I < ECC_MAX; ++I)
    {
        // The first eight channels take their names from the list; the rest are numbered from one
        // within their group, so the channel two places after ECC_GameTraceChannel1 becomes
        // "GameTraceChannel3".
        if (I < 8) ChannelNames[I] = FName(EngineNames[I]);
        else if (I < ECC_GameTraceChannel1) ChannelNames[I] = FName(*FString::Printf("EngineTraceChannel%d", I - ECC_EngineTraceChannel1 + 1));
        else ChannelNames[I] = FName(*FString::Printf("GameTraceChannel%d", I - ECC_GameTraceChannel1 + 1));
    }

    // All is applied to every channel first and Except then overrides single ones; the other way
    // round the exceptions would be lost. Pawn, for example, blocks everything and then has
    // Visibility set back to ignore.
    auto Add = [this](FName Name, ECollisionEnabled::Type Enabled, ECollisionChannel Type, ECollisionResponse All,
                      std::initializer_list<std::pair<ECollisionChannel, ECollisionResponse>> Except) {
        FCollisionResponseTemplate T;
        T.Name = Name;
        T.CollisionEnabled = Enabled;
        T.ObjectType = Type;
        T.ResponseToChannels.SetAllChannels(All);
        for (const auto& [Channel, Response] : Except) T.ResponseToChannels.SetResponse(Channel, Response);
        AddProfile(T);
    };
    using namespace ECollisionEnabled;
    Add(NoCollision_ProfileName, NoCollision, ECC_WorldStatic, ECR_Ignore, {});
    Add(BlockAll_ProfileName, QueryAndPhysics, ECC_WorldStatic, ECR_Block, {});
    Add(OverlapAll_ProfileName, QueryOnly, ECC_WorldStatic, ECR_Overlap, {});
    Add(BlockAllDynamic_ProfileName, QueryAndPhysics, ECC_WorldDynamic, ECR_Block, {});
    Add(OverlapAllDynamic_ProfileName, QueryOnly, ECC_WorldDynamic, ECR_Overlap, {});
    // In this preset and the next, vehicles get the same exception as pawns.
    Add(FName("IgnoreOnlyPawn"), QueryOnly, ECC_WorldDynamic, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}});
    Add(FName("OverlapOnlyPawn"), QueryOnly, ECC_WorldDynamic, ECR_Ignore, {{ECC_Pawn, ECR_Overlap}, {ECC_Vehicle, ECR_Overlap}});
    Add(Pawn_ProfileName, QueryAndPhysics, ECC_Pawn, ECR_Block, {{ECC_Visibility, ECR_Ignore}});
    Add(FName("Spectator"), QueryOnly, ECC_Pawn, ECR_Ignore, {{ECC_WorldStatic, ECR_Block}});
    Add(PhysicsActor_ProfileName, QueryAndPhysics, ECC_PhysicsBody, ECR_Block, {});
    Add(Vehicle_ProfileName, QueryAndPhysics, ECC_Vehicle, ECR_Block, {});
    Add(FName("Trigger"), QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Ignore}, {ECC_Camera, ECR_Ignore}});
    Add(FName("UI"), QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Block}});

    // Has to follow the naming loop at the top, which would otherwise overwrite the configured
    // names with defaults.
    LoadChannelNamesFromConfig();
}

namespace
{
const TCHAR* CollisionProfileSection = TEXT("/Script/Engine.CollisionProfile");

// "(Channel=ECC_GameTraceChannel1,Name="Vehicle",DefaultResponse=ECR_Block)" as key/value pairs; commas
// inside quotes belong to the value.
TMap<FString, FString> ParseChannelLine(const FString& Line)
{
    TMap<FString, FString> Fields;
    FString Body = Line.TrimStartAndEnd();
    // The brackets are removed only as a pair; a line without them is parsed as it stands.
    if (Body.StartsWith(TEXT("(")) && Body.EndsWith(TEXT(")"))) Body = Body.Mid(1, Body.Len() - 2);
    const std::string& Text = Body.Std();
    std::string Part;
    bool bInQuotes = false;
    // Ends the current part and stores it as a pair. A part without "=" is dropped, so a stray
    // comma at the end adds no entry.
    auto Flush = [&Fields, &Part] {
        const FString Pair(Part.c_str());
        FString Key, Value;
        if (Pair.Split(TEXT("="), &Key, &Value)) Fields.Add(Key.TrimStartAndEnd(), Value.TrimStartAndEnd().TrimQuotes());
        Part.clear();
    };
    for (char C : Text)
    {
        // The quote only toggles the state and is still added to Part; TrimQuotes removes it in
        // Flush. Name="A,B" therefore stays one pair with the value A,B.
        if (C == '"') bInQuotes = !bInQuotes;
        if (C == ',' && !bInQuotes) Flush();
        else Part += C;
    }
    // No comma follows the last pair, so it has to be stored here.
    Flush();
    return Fields;
}

// ECC_GameTraceChannel1..18 (the only channels a project names); ECC_MAX otherwise.
ECollisionChannel ParseGameChannel(const FString& Text)
{
    const FString Prefix = TEXT("ECC_GameTraceChannel");
    if (!Text.StartsWith(Prefix, ESearchCase::IgnoreCase)) return ECC_MAX;
    int32 Number = 0;
    if (!LexTryParseString(Number, *Text.RightChop(Prefix.Len()))) return ECC_MAX;
    // The number in the text counts from one, so 1 gives ECC_GameTraceChannel1 itself. A 0 would
    // land on the channel before it and a number past the last on ECC_MAX or beyond, which is why
    // the range is checked before the cast.
    const int32 Index = ECC_GameTraceChannel1 + Number - 1;
    return Number >= 1 && Index < ECC_MAX ? ECollisionChannel(Index) : ECC_MAX;
}
} // namespace

// The pointer parameter is never read; its type alone selects the overload.
const UEnum* KpStaticEnum(ECollisionChannel*)
{
    static const UEnum* Enum = [] {
        FString List = TEXT("ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn, ECC_Visibility, ECC_Camera, ECC_PhysicsBody, "
                            "ECC_Vehicle, ECC_Destructible");
        // The counts come from the enum's own constants, so the list keeps step when a group grows
        // or shrinks.
        for (int32 N = 1; N <= ECC_GameTraceChannel1 - ECC_EngineTraceChannel1; ++N)
            List += FString::Printf(", ECC_EngineTraceChannel%d", N);
        for (int32 N = 1; N <= ECC_MAX - ECC_GameTraceChannel1; ++N)
            List += FString::Printf(", ECC_GameTraceChannel%d", N);
        return new UEnum("ECollisionChannel", *List, sizeof(ECollisionChannel), false);
    }();
    return Enum;
}

const UEnum* KpStaticEnum(ECollisionResponse*)
{
    static const UEnum* Enum =
        new UEnum("ECollisionResponse", "ECR_Ignore, ECR_Overlap, ECR_Block", sizeof(ECollisionResponse), false);
    return Enum;
}

const UEnum* ECollisionEnabled::KpStaticEnum(Type*)
{
    static const UEnum* Enum = new UEnum("ECollisionEnabled", "NoCollision, QueryOnly, PhysicsOnly, QueryAndPhysics",
                                         sizeof(Type), false);
    return Enum;
}

int32 UCollisionProfile::LoadChannelNamesFromConfig()
{
    int32 Named = 0;
    // The game file last, so its lines win over the engine file's.
    for (const TCHAR* File : {GEngineIni, GGameIni})
    {
        TArray<FString> Lines;
        FConfigCache::Get().GetArray(CollisionProfileSection, TEXT("DefaultChannelResponses"), Lines, File);
        for (const FString& Line : Lines)
        {
            const TMap<FString, FString> Fields = ParseChannelLine(Line);
            const FString* ChannelText = Fields.Find(TEXT("Channel"));
            const FString* NameText = Fields.Find(TEXT("Name"));
            // A missing Channel field and one that does not parse both end as ECC_MAX, so the
            // single test below covers them.
            const ECollisionChannel Channel = ChannelText ? ParseGameChannel(*ChannelText) : ECC_MAX;
            if (Channel == ECC_MAX || !NameText || NameText->IsEmpty())
            {
                UE_LOG(LogConfig, Warning,
                       TEXT("%s [%s] DefaultChannelResponses: skipped \"%s\" (needs a game channel and a name)"), File,
                       CollisionProfileSection, *Line);
                continue;
            }
            SetChannelName(Channel, FName(**NameText));
            ++Named;
        }
    }
    return Named;
}

bool UCollisionProfile::GetProfileTemplate(FName ProfileName, FCollisionResponseTemplate& Out) const
{
    const FCollisionResponseTemplate* Found = Profiles.Find(ProfileName);
    if (!Found) return false;
    // Out receives a copy, so a later AddProfile under the same name does not change it.
    Out = *Found;
    return true;
}

void UCollisionProfile::AddProfile(const FCollisionResponseTemplate& Template)
{
    Profiles.Add(Template.Name, Template);
}

FName UCollisionProfile::GetChannelName(ECollisionChannel Channel) const
{
    return Channel < ECC_MAX ? ChannelNames[Channel] : NAME_None;
}

void UCollisionProfile::SetChannelName(ECollisionChannel Channel, FName Name)
{
    // None is ignored, so a channel keeps the name it has and is not left without one.
    if (Channel < ECC_MAX && !Name.IsNone()) ChannelNames[Channel] = Name;
}

ECollisionChannel UCollisionProfile::FindChannel(FName Name) const
{
    if (Name.IsNone()) return ECC_MAX;
    // Current names are searched before default spellings, and if two channels share a name the
    // lower index wins.
    for (int32 I = 0; I < ECC_MAX; ++I)
        if (ChannelNames[I] == Name) return ECollisionChannel(I);
    // The default spelling still names a renamed channel.
    for (int32 I = ECC_GameTraceChannel1; I < ECC_MAX; ++I)
        if (Name == FName(*FString::Printf("GameTraceChannel%d", I - ECC_GameTraceChannel1 + 1))) return ECollisionChannel(I);
    return ECC_MAX;
}
