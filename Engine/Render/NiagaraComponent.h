/*
 * Adds typed user variables and asset access to the shared effect component. Float, vector and
 * colour setters forward to the base class's parameter setters, while bool and int values go into
 * two maps declared here. The setters that take a string turn it into a name and call the matching
 * setter.
 */
#pragma once
// A playing niagara-style particle system with user variables.
#include "Engine/Render/FXSystemComponent.h"

class UNiagaraSystem;

class UNiagaraComponent : public UFXSystemComponent
{
    KP_CLASS(UNiagaraComponent, UFXSystemComponent)

public:
    TMap<FName, bool> BoolParameters;
    TMap<FName, int32> IntParameters;

    UNiagaraSystem* GetAsset() const;
    // Overrides are discarded by default, so set variables after the asset, or pass false to keep
    // earlier ones.
    void SetAsset(UNiagaraSystem* InAsset, bool bResetExistingOverrideParameters = true);
    void SetVariableFloat(FName InVariableName, float InValue) { SetFloatParameter(InVariableName, InValue); }
    void SetVariableVec3(FName InVariableName, FVector InValue) { SetVectorParameter(InVariableName, InValue); }
    void SetVariableLinearColor(FName InVariableName, const FLinearColor& InValue) { SetColorParameter(InVariableName, InValue); }
    void SetVariableBool(FName InVariableName, bool InValue) { BoolParameters.Add(InVariableName, InValue); }
    void SetVariableInt(FName InVariableName, int32 InValue) { IntParameters.Add(InVariableName, InValue); }
    void SetNiagaraVariableFloat(const FString& InVariableName, float InValue) { SetVariableFloat(FName(*InVariableName), InValue); }
    void SetNiagaraVariableVec3(const FString& InVariableName, FVector InValue) { SetVariableVec3(FName(*InVariableName), InValue); }
    // Restarts the system from age zero.
    void ResetSystem() { Activate(true); }
    void ReinitializeSystem() { Activate(true); }
};
