#pragma once
// A set of key mappings that is switched on and off as a whole ("driving", "menus"), with a priority
// chosen when it is added to a player.
#include "Engine/Core/Text.h"
#include "Engine/Input/EnhancedActionKeyMapping.h"
#include "Engine/Object/Object.h"

class UInputMappingContext : public UObject
{
    KP_CLASS(UInputMappingContext, UObject)

public:
    FText ContextDescription;

    const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }
    // The new mapping, whose Triggers and Modifiers the caller may fill (the reference lasts until the
    // next MapKey or UnmapKey).
    FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, FKey ToKey);
    void UnmapKey(const UInputAction* Action, FKey Key);
    void UnmapAllKeysFromAction(const UInputAction* Action);
    void UnmapAll()
    {
        Mappings.Empty();
        ++Revision;
    }
    // Counts every change of the mappings, so that players can tell when theirs need rebuilding.
    uint32 GetRevision() const { return Revision; }

    // Loads a mapping context by path; an unknown path yields an empty context of that name.
    static UInputMappingContext* LoadOrCreate(const FString& Path);

private:
    TArray<FEnhancedActionKeyMapping> Mappings;
    uint32 Revision = 0;
};
