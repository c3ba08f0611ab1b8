#pragma once
// A blueprint class's changes to components it inherits from a parent blueprint class: per inherited
// node, a template that replaces the parent's.
#include "Engine/Object/Object.h"

class UActorComponent;
class USCS_Node;

// Names one construction-script node of one class.
struct FComponentKey
{
    FComponentKey() = default;
    FComponentKey(const USCS_Node* Node);

    bool IsValid() const { return OwnerClass != nullptr && !VariableName.IsNone(); }
    FName GetSCSVariableName() const { return VariableName; }
    UClass* GetComponentOwner() const { return OwnerClass; }
    bool Match(const FComponentKey& Other) const { return OwnerClass == Other.OwnerClass && VariableName == Other.VariableName; }

private:
    UClass* OwnerClass = nullptr;
    FName VariableName;
};

struct FComponentOverrideRecord
{
    UClass* ComponentClass = nullptr;
    UActorComponent* ComponentTemplate = nullptr;
    FComponentKey ComponentKey;
};

class UInheritableComponentHandler : public UObject
{
    KP_CLASS(UInheritableComponentHandler, UObject)

public:
    UActorComponent* GetOverridenComponentTemplate(const FComponentKey& Key) const;
    const TArray<FComponentOverrideRecord>& GetRecords() const { return Records; }
    // Adds (or replaces) the override of Key.
    void AddOverride(const FComponentKey& Key, UActorComponent* Template);

private:
    TArray<FComponentOverrideRecord> Records;
};
