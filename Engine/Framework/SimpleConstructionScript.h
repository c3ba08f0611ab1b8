#pragma once
// A blueprint class's tree of component templates, as read from its .class.json.
#include "Engine/Object/Object.h"

class UBlueprintGeneratedClass;
class USCS_Node;

class USimpleConstructionScript : public UObject
{
    KP_CLASS(USimpleConstructionScript, UObject)

public:
    // Nodes with no parent node in this script, in file order.
    const TArray<USCS_Node*>& GetRootNodes() const { return RootNodes; }
    // Every node, depth first from the roots.
    TArray<USCS_Node*> GetAllNodes() const;
    USCS_Node* FindSCSNode(FName InName) const;
    void AddNode(USCS_Node* Node);
    UBlueprintGeneratedClass* GetOwnerClass() const { return OwnerClass; }
    void SetOwnerClass(UBlueprintGeneratedClass* InClass) { OwnerClass = InClass; }

private:
    TArray<USCS_Node*> RootNodes;
    UBlueprintGeneratedClass* OwnerClass = nullptr;
};
