/*
 * Keeps a script node's children and finds the component template that a given class should use
 * for the node.
 */
#include "Engine/Framework/SCS_Node.h"
#include "Engine/Framework/BlueprintGeneratedClass.h"
#include "Engine/Framework/InheritableComponentHandler.h"

KP_IMPLEMENT_CLASS(USCS_Node)

void USCS_Node::AddChildNode(USCS_Node* Node)
{
    // Null, the node itself and duplicates are ignored.
    if (Node && Node != this) ChildNodes.AddUnique(Node);
}

UActorComponent* USCS_Node::GetActualComponentTemplate(const UBlueprintGeneratedClass* ActualClass) const
{
    TArray<const UBlueprintGeneratedClass*> Chain;
    UBlueprintGeneratedClass::GetGeneratedClassesHierarchy(ActualClass, Chain);
    const FComponentKey Key(this);
    // The first override met wins, so the chain has to run from ActualClass towards its parents.
    for (const UBlueprintGeneratedClass* Class : Chain)
        if (const UInheritableComponentHandler* Handler = Class->InheritableComponentHandler)
            if (UActorComponent* Override = Handler->GetOverridenComponentTemplate(Key)) return Override;
    return ComponentTemplate;
}
