/*
 * Flattens the tree below the root nodes into a list and searches that list by variable name,
 * walking the tree afresh on each call.
 */
#include "Engine/Framework/SimpleConstructionScript.h"
#include "Engine/Framework/SCS_Node.h"

KP_IMPLEMENT_CLASS(USimpleConstructionScript)

namespace
{
void Gather(USCS_Node* Node, TArray<USCS_Node*>& Out, int32 Depth)
{
    // A node reached twice is listed once, which also ends cycles; nodes more than 64 levels below
    // a root are left out.
    if (!Node || Depth > 64 || Out.Contains(Node)) return;
    Out.Add(Node);
    for (USCS_Node* Child : Node->GetChildNodes()) Gather(Child, Out, Depth + 1);
}
} // namespace

TArray<USCS_Node*> USimpleConstructionScript::GetAllNodes() const
{
    TArray<USCS_Node*> Nodes;
    for (USCS_Node* Root : RootNodes) Gather(Root, Nodes, 0);
    return Nodes;
}

USCS_Node* USimpleConstructionScript::FindSCSNode(FName InName) const
{
    for (USCS_Node* Node : GetAllNodes())
        if (Node->GetVariableName() == InName) return Node;
    return nullptr;
}

void USimpleConstructionScript::AddNode(USCS_Node* Node)
{
    if (Node) RootNodes.AddUnique(Node);
}
