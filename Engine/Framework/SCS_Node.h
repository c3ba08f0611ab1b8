#pragma once
// One node of a blueprint class's construction script: a named component template, the component it
// attaches under (a node of the same script, or a component of a parent class by name) and its children.
#include "Engine/Object/Object.h"

class UActorComponent;
class UBlueprintGeneratedClass;

class USCS_Node : public UObject
{
    KP_CLASS(USCS_Node, UObject)

public:
    UClass* ComponentClass = nullptr;
    // The template the spawned component copies (owned by the script; never registered).
    UActorComponent* ComponentTemplate = nullptr;
    // For a root node: the component of a parent class it attaches under; None attaches to the root.
    FName ParentComponentOrVariableName;
    bool bIsParentComponentNative = false;
    // The parent's socket it attaches to.
    FName AttachToName;

    FName GetVariableName() const { return InternalVariableName; }
    void SetVariableName(FName InName) { InternalVariableName = InName; }
    const TArray<USCS_Node*>& GetChildNodes() const { return ChildNodes; }
    void AddChildNode(USCS_Node* Node);
    // The template an actor of ActualClass uses: the most derived override of this node, else its own.
    UActorComponent* GetActualComponentTemplate(const UBlueprintGeneratedClass* ActualClass) const;

private:
    FName InternalVariableName;
    TArray<USCS_Node*> ChildNodes;
};
