#pragma once
// A component that spawns an actor of its class when it registers, attached to itself, and destroys it
// when it unregisters.
#include "Engine/Framework/SceneComponent.h"

class UChildActorComponent : public USceneComponent
{
    KP_CLASS(UChildActorComponent, USceneComponent)

public:
    // Changing the class of a registered component replaces its child actor.
    void SetChildActorClass(UClass* InClass);
    UClass* GetChildActorClass() const { return ChildActorClass; }
    AActor* GetChildActor() const { return ChildActor; }
    void CreateChildActor();
    void DestroyChildActor();

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void OnComponentDestroyed(bool bDestroyingHierarchy) override;

private:
    UClass* ChildActorClass = nullptr;
    AActor* ChildActor = nullptr;
};
