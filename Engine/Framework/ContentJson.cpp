/*
 * Loads content files as JSON documents and turns fragments of them into engine values. The
 * numeric readers go through one lookup, Component, which takes a value by array position or by
 * member name and falls back to that component's own default. ReadBox and ReadTransform build on
 * ReadVector and ReadRotator. Only LoadFile reports errors; the other readers keep no state and
 * answer missing or wrongly typed input with a default or an empty result.
 */
#include "Engine/Framework/ContentJson.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Object/JsonReader.h"

#include <nlohmann/json.hpp>

bool FContentJson::LoadFile(const FString& FileName, FJson& Out, FString* OutError)
{
    FString Text;
    if (!FFileHelper::LoadFileToString(Text, *FileName))
    {
        if (OutError) *OutError = FString::Printf("cannot read %s", *FileName);
        return false;
    }
    // Every content file is read by the game's one JSON reader, by the same rules as the saves.
    if (!FJsonReader::Parse(Text.Std(), Out))
    {
        if (OutError) *OutError = FString::Printf("%s is not valid JSON", *FileName);
        return false;
    }
    return true;
}

namespace
{
// Tries the array slot, then the object member, and returns Default when neither holds a number.
// With a default of (0, 0, 0), both [4, 5] and {"X": 4, "Y": 5} read as (4, 5, 0).
double Component(const FContentJson::FJson& Json, int32 Index, const char* Key, double Default)
{
    if (Json.is_array() && Index < int32(Json.size()) && Json[Index].is_number()) return Json[Index].get<double>();
    if (Json.is_object())
    {
        auto It = Json.find(Key);
        if (It != Json.end() && It->is_number()) return It->get<double>();
    }
    return Default;
}
} // namespace

FVector FContentJson::ReadVector(const FJson& Json, const FVector& Default)
{
    // A bare number fills all three axes, so "Scale": 2 scales by (2, 2, 2).
    if (Json.is_number()) return FVector(Json.get<double>());
    return FVector(Component(Json, 0, "X", Default.X), Component(Json, 1, "Y", Default.Y), Component(Json, 2, "Z", Default.Z));
}

FRotator FContentJson::ReadRotator(const FJson& Json, const FRotator& Default)
{
    return FRotator(Component(Json, 0, "Pitch", Default.Pitch), Component(Json, 1, "Yaw", Default.Yaw),
                    Component(Json, 2, "Roll", Default.Roll));
}

FLinearColor FContentJson::ReadColor(const FJson& Json, const FLinearColor& Default)
{
    return FLinearColor(float(Component(Json, 0, "R", Default.R)), float(Component(Json, 1, "G", Default.G)),
                        float(Component(Json, 2, "B", Default.B)), float(Component(Json, 3, "A", Default.A)));
}

FBox FContentJson::ReadBox(const FJson& Json)
{
    if (!Json.is_object()) return FBox(ForceInit);
    // Min with Max wins even when Extent is present too. The contains checks must come first,
    // because indexing a const JSON object with a missing key is undefined.
    if (Json.contains("Min") && Json.contains("Max"))
        return FBox(ReadVector(Json["Min"], FVector::ZeroVector), ReadVector(Json["Max"], FVector::ZeroVector));
    if (Json.contains("Extent"))
    {
        const FVector Origin = Json.contains("Origin") ? ReadVector(Json["Origin"], FVector::ZeroVector) : FVector::ZeroVector;
        const FVector Extent = ReadVector(Json["Extent"], FVector::ZeroVector);
        // Extent is the half size: Origin [10, 0, 0] with Extent [5, 5, 5] spans 5 to 15 on X and
        // -5 to 5 on Y and Z.
        return FBox(Origin - Extent, Origin + Extent);
    }
    return FBox(ForceInit);
}

FTransform FContentJson::ReadTransform(const FJson& Owner)
{
    FTransform Result;
    if (!Owner.is_object()) return Result;
    // A nested Transform object replaces Owner as the source altogether, so a Location beside it
    // is then ignored.
    const FJson& Source = Owner.contains("Transform") && Owner["Transform"].is_object() ? Owner["Transform"] : Owner;
    if (Source.contains("Location")) Result.SetLocation(ReadVector(Source["Location"], FVector::ZeroVector));
    if (Source.contains("Rotation")) Result.SetRotation(FQuat(ReadRotator(Source["Rotation"], FRotator::ZeroRotator)));
    if (Source.contains("Scale")) Result.SetScale3D(ReadVector(Source["Scale"], FVector::OneVector));
    return Result;
}

FString FContentJson::ReadString(const FJson& Owner, const char* Key, const FString& Default)
{
    if (!Owner.is_object()) return Default;
    auto It = Owner.find(Key);
    return It != Owner.end() && It->is_string() ? FString(It->get<std::string>().c_str()) : Default;
}

TArray<FName> FContentJson::ReadNames(const FJson& Owner, const char* Key)
{
    // Entries that are not strings are skipped; the rest keep the file's order, duplicates
    // included.
    TArray<FName> Names;
    if (!Owner.is_object()) return Names;
    auto It = Owner.find(Key);
    if (It == Owner.end() || !It->is_array()) return Names;
    for (const FJson& Entry : *It)
        if (Entry.is_string()) Names.Add(FName(Entry.get<std::string>().c_str()));
    return Names;
}
