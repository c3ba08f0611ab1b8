#pragma once
// Base of the game's settings classes: the constructor sets every default, and the "Game" config
// section named by the class path ("[/Script/Kelpmoor.WeatherSettings]") overrides them when an object
// is made (the class default object on first GetDefault<T>()).
#include "Engine/Config/ConfigCache.h"
#include "Engine/Object/Object.h"

class UDeveloperSettings : public UObject
{
    KP_CLASS(UDeveloperSettings, UObject)

public:
    // "Project", "Game" and the class name, as a settings editor would group them.
    virtual FName GetContainerName() const { return FName("Project"); }
    virtual FName GetCategoryName() const { return FName("Game"); }
    virtual FName GetSectionName() const { return GetClass()->GetFName(); }
    // The config file this class reads (GGameIni unless a subclass says otherwise).
    virtual FString GetConfigFileName() const { return GGameIni; }

    // Reads the class's section again (after the config changed); returns how many values were set.
    int32 LoadConfig();
    // Writes the current values to the user's layer (Saved/Config/<File>.ini).
    bool SaveConfig() const;

    void PostInitProperties() override;
};
