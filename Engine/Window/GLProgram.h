#pragma once
// A linked shader program with its uniform locations looked up by name (and cached).
#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"

class FGLProgram
{
public:
    ~FGLProgram() { Release(); }
    // Attribute locations are bound in the order given (0, 1, ...). False, logging why, on failure.
    bool Build(const char* VertexSource, const char* FragmentSource, const TArray<const char*>& Attributes);
    void Release();
    void Use() const;
    int Uniform(const char* Name);
    unsigned GetHandle() const { return Program; }

private:
    unsigned Program = 0;
    TMap<FString, int> Locations;
};
