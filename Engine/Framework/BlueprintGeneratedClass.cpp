/*
 * Gives an actor the components that its blueprint class's construction script describes.
 * CreateComponents goes through the script's root nodes and finds what each attaches to, then
 * CreateNode builds the node and its children, parents first. Templates are chosen by the actor's
 * own class, so a subclass's overrides apply to nodes declared further up. Each class creates only
 * the nodes of its own script.
 */
#include "Engine/Framework/BlueprintGeneratedClass.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/BlueprintClassLoader.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/InheritableComponentHandler.h"
#include "Engine/Framework/SCS_Node.h"
#include "Engine/Framework/SimpleConstructionScript.h"

UBlueprintGeneratedClass::UBlueprintGeneratedClass(UClass* Parent)
    : UClass("", Parent, [](void* P) -> void* { return P; }, nullptr, nullptr, CLASS_CompiledFromBlueprint)
{
}

// The handler is made on demand, so without bCreateIfNecessary a class that overrides nothing
// returns nullptr.
UInheritableComponentHandler* UBlueprintGeneratedClass::GetInheritableComponentHandler(bool bCreateIfNecessary)
{
    if (!InheritableComponentHandler && bCreateIfNecessary)
        InheritableComponentHandler = NewObject<UInheritableComponentHandler>(nullptr, NAME_None, RF_Public | RF_Standalone);
    return InheritableComponentHandler;
}

bool UBlueprintGeneratedClass::GetGeneratedClassesHierarchy(const UClass* InClass, TArray<const UBlueprintGeneratedClass*>& OutBPGClasses)
{
    // Earlier contents of the output are dropped. Native classes are skipped but don't end the
    // walk.
    OutBPGClasses.Reset();
    for (const UClass* Class = InClass; Class; Class = Class->GetSuperClass())
        if (const auto* Generated = dynamic_cast<const UBlueprintGeneratedClass*>(Class)) OutBPGClasses.Add(Generated);
    return !OutBPGClasses.IsEmpty();
}

namespace
{
UActorComponent* FindComponentByName(const AActor* Actor, FName Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
        if (Component && Component->GetFName() == Name) return Component;
    return nullptr;
}

void CreateNode(AActor* Actor, const USCS_Node* Node, USceneComponent* Parent, const UBlueprintGeneratedClass* ActualClass, int32 Depth)
{
    // Roots have depth 0, so nodes down to depth 64 are created and deeper ones are dropped. This
    // bounds the recursion.
    if (!Node || Depth > 64) return;
    UActorComponent* Template = Node->GetActualComponentTemplate(ActualClass);
    // Returning here leaves out the node's whole subtree, as children are only visited at the end.
    if (!Template) return;
    UActorComponent* Component = NewObject<UActorComponent>(Actor, Template->GetClass(), Node->GetVariableName());
    if (!Component) return;
    // Values are copied before the actor takes the component, so it joins already configured.
    FBlueprintClassLoader::CopyComponentTemplate(Component, Template);
    Component->CreationMethod = EComponentCreationMethod::SimpleConstructionScript;
    Actor->AddOwnedComponent(Component);

    USceneComponent* Scene = Cast<USceneComponent>(Component);
    if (Scene)
    {
        // A scene component goes under the given parent; without one it becomes the actor's root,
        // or hangs under the root if there is one already.
        if (Parent) Scene->SetupAttachment(Parent, Node->AttachToName);
        else if (!Actor->GetRootComponent()) Actor->SetRootComponent(Scene);
        else Scene->SetupAttachment(Actor->GetRootComponent(), Node->AttachToName);
    }
    for (const USCS_Node* Child : Node->GetChildNodes())
        CreateNode(Actor, Child, Scene ? Scene : Parent, ActualClass, Depth + 1);
}
} // namespace

void UBlueprintGeneratedClass::CreateComponents(AActor* Actor) const
{
    if (!Actor || !SimpleConstructionScript) return;
    const auto* ActualClass = dynamic_cast<const UBlueprintGeneratedClass*>(Actor->GetClass());
    for (const USCS_Node* Root : SimpleConstructionScript->GetRootNodes())
    {
        USceneComponent* Parent = nullptr;
        if (!Root->ParentComponentOrVariableName.IsNone())
        {
            Parent = Cast<USceneComponent>(FindComponentByName(Actor, Root->ParentComponentOrVariableName));
            if (!Parent)
                UE_LOG(LogEngine, Warning, TEXT("%s: component %s attaches under %s, which the actor does not have"),
                       *GetName(), *Root->GetVariableName().ToString(), *Root->ParentComponentOrVariableName.ToString());
        }
        // If the named parent was missing, Parent is null and the component falls back to the
        // actor's root instead of being lost.
        CreateNode(Actor, Root, Parent, ActualClass ? ActualClass : this, 0);
    }
}
