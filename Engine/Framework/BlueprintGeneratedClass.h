#pragma once
// A class read from a ".class.json": derived from a native class (or another blueprint class), with a
// construction script of component templates that every spawned actor of the class gets, and the
// overrides it makes to templates inherited from a parent blueprint class.
#include "Engine/Object/Class.h"

class AActor;
class UInheritableComponentHandler;
class USimpleConstructionScript;

class UBlueprintGeneratedClass : public UClass
{
public:
    explicit UBlueprintGeneratedClass(UClass* Parent);

    USimpleConstructionScript* SimpleConstructionScript = nullptr;
    UInheritableComponentHandler* InheritableComponentHandler = nullptr;

    UInheritableComponentHandler* GetInheritableComponentHandler(bool bCreateIfNecessary = false);
    // InClass and its ancestors that are blueprint classes, most derived first; false when there are none.
    static bool GetGeneratedClassesHierarchy(const UClass* InClass, TArray<const UBlueprintGeneratedClass*>& OutBPGClasses);

    // Creates this class's construction-script components on a new actor of the class (or a subclass).
    void CreateComponents(AActor* Actor) const;
};
