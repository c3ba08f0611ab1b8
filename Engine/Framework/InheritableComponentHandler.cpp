/*
 * Keeps at most one template per inherited node and finds it by comparing keys one by one. A key
 * is built from a node's variable name and the class that owns its script; adding checks the key,
 * looking up does not.
 */
#include "Engine/Framework/InheritableComponentHandler.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Framework/BlueprintGeneratedClass.h"
#include "Engine/Framework/SCS_Node.h"
#include "Engine/Framework/SimpleConstructionScript.h"

KP_IMPLEMENT_CLASS(UInheritableComponentHandler)

FComponentKey::FComponentKey(const USCS_Node* Node)
{
    // A null node leaves the key invalid, and AddOverride ignores such a key.
    if (!Node) return;
    VariableName = Node->GetVariableName();
    if (const USimpleConstructionScript* Script = Node->GetTypedOuter<USimpleConstructionScript>())
        OwnerClass = Script->GetOwnerClass();
}

UActorComponent* UInheritableComponentHandler::GetOverridenComponentTemplate(const FComponentKey& Key) const
{
    for (const FComponentOverrideRecord& Record : Records)
        if (Record.ComponentKey.Match(Key)) return Record.ComponentTemplate;
    return nullptr;
}

void UInheritableComponentHandler::AddOverride(const FComponentKey& Key, UActorComponent* Template)
{
    if (!Key.IsValid() || !Template) return;
    for (FComponentOverrideRecord& Record : Records)
    {
        if (Record.ComponentKey.Match(Key))
        {
            // Template and class change together, so the record never names the class of the
            // replaced template.
            Record.ComponentTemplate = Template;
            Record.ComponentClass = Template->GetClass();
            return;
        }
    }
    Records.Add(FComponentOverrideRecord{Template->GetClass(), Template, Key});
}
