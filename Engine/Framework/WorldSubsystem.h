#pragma once
// A subsystem that lives as long as one world. By default it exists in game, editor and play-in-editor
// worlds.
#include "Engine/Framework/EngineTypes.h"
#include "Engine/Framework/Subsystem.h"

class UWorldSubsystem : public USubsystem
{
    KP_CLASS(UWorldSubsystem, USubsystem)

public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    // After every world subsystem has initialised.
    virtual void PostInitialize() {}
    // As the world begins play, before any actor does.
    virtual void OnWorldBeginPlay(UWorld& InWorld) {}
    virtual void OnWorldComponentsUpdated(UWorld& World) {}
    UWorld* GetWorld() const override;
    UWorld& GetWorldRef() const { return *GetWorld(); }

protected:
    virtual bool DoesSupportWorldType(const EWorldType::Type WorldType) const;

private:
    // A world subsystem lives and dies with the world it was made in: asked every frame by its tick.
    mutable UWorld* CachedWorld = nullptr;
};
