/*
 * Keeps the class default object from ticking; other instances tick when IsTickable allows it.
 */
#include "Engine/Framework/TickableWorldSubsystem.h"

KP_IMPLEMENT_ABSTRACT_CLASS(UTickableWorldSubsystem)

ETickableTickType UTickableWorldSubsystem::GetTickableTickType() const
{
    return HasAnyFlags(RF_ClassDefaultObject) ? ETickableTickType::Never : ETickableTickType::Conditional;
}
