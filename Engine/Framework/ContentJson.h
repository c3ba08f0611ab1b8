#pragma once
// Small readers for the values our content files share: vectors, rotators and transforms written as
// arrays ([X, Y, Z], [Pitch, Yaw, Roll]) or as objects ({"X": ..}).
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"

#include <nlohmann/json_fwd.hpp>

class FContentJson
{
public:
    using FJson = nlohmann::ordered_json;

    // Parses a file; false (with a reason) when it is missing or not JSON.
    static bool LoadFile(const FString& FileName, FJson& Out, FString* OutError = nullptr);

    static FVector ReadVector(const FJson& Json, const FVector& Default);
    static FRotator ReadRotator(const FJson& Json, const FRotator& Default);
    static FLinearColor ReadColor(const FJson& Json, const FLinearColor& Default);
    static FBox ReadBox(const FJson& Json);
    // "Location", "Rotation" and "Scale" members of Owner (each optional).
    static FTransform ReadTransform(const FJson& Owner);
    static FString ReadString(const FJson& Owner, const char* Key, const FString& Default = FString());
    static TArray<FName> ReadNames(const FJson& Owner, const char* Key);
};
