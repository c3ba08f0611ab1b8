/*
 * Gives the shared effect component access to its asset as a cascade template, without a cast by
 * the caller.
 */
#pragma once
// A playing cascade-style particle system.
#include "Engine/Render/FXSystemComponent.h"

class UParticleSystem;

class UParticleSystemComponent : public UFXSystemComponent
{
    KP_CLASS(UParticleSystemComponent, UFXSystemComponent)

public:
    UParticleSystem* GetTemplate() const;
    void SetTemplate(UParticleSystem* NewTemplate);
};
