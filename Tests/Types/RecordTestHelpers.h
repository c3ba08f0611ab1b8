#pragma once
// Shared checks for the record tests: by-name archive round trips and defaults read back through reflection.
#include "Engine/Object/Archive.h"
#include "Engine/Object/Reflection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

namespace RecordTest {
using FJson = nlohmann::ordered_json;

template <typename T> std::string StructName()
{
    return std::string(*T::StaticStruct()->GetName());
}

// Writes a record to JSON text, reads it back into a fresh default record and compares the two.
template <typename T>::testing::AssertionResult RoundTrips(const T& Value)
{
    const UScriptStruct* Struct = T::StaticStruct();
    const FJson Written = FRecordArchive::ToJson(Struct, &Value);
    const FJson Parsed = FJson::parse(Written.dump());
    T Loaded;
    FString Error;
    if (!FRecordArchive::FromJson(Struct, &Loaded, Parsed, &Error))
    {
        return ::testing::AssertionFailure() << "FromJson failed (" << *Error << ") for " << Written.dump();
    }
    if (!FRecordArchive::Equals(Struct, &Value, &Loaded))
    {
        return ::testing::AssertionFailure()
               << "round trip changed " << Written.dump() << " into " << FRecordArchive::ToJson(Struct, &Loaded).dump();
    }
    return ::testing::AssertionSuccess();
}

// Round-trips a default-constructed record of every listed type.
template <typename T> void ExpectDefaultRoundTrips()
{
    EXPECT_TRUE(RoundTrips(T())) << StructName<T>();
}

template <typename... Ts> void ExpectDefaultsRoundTrip()
{
    (ExpectDefaultRoundTrips<Ts>(), ...);
}

// A non-default sample must differ from the default (so Equals is not vacuous) and survive the trip.
template <typename T> void ExpectSampleRoundTrips(const T& Sample)
{
    const T Default;
    EXPECT_FALSE(FRecordArchive::Equals(T::StaticStruct(), &Sample, &Default)) << StructName<T>();
    EXPECT_TRUE(RoundTrips(Sample)) << StructName<T>();
}

// Field name -> expected value of a default-constructed record, as the archive writes it.
// Numbers compare within float precision; enums are written by name.
using FExpectedFields = std::initializer_list<std::pair<const char*, FJson>>;

template <typename T> void ExpectDefaults(const FExpectedFields& Expected)
{
    const T Default;
    const FJson Written = FRecordArchive::ToJson(T::StaticStruct(), &Default);
    for (const auto& [Field, Value] : Expected)
    {
        SCOPED_TRACE(StructName<T>() + "." + Field);
        ASSERT_TRUE(Written.contains(Field)) << "not reflected";
        const FJson& Actual = Written[Field];
        if (Value.is_number() && Actual.is_number())
        {
            EXPECT_NEAR(Actual.template get<double>(), Value.template get<double>(), 1e-5);
        }
        else
        {
            EXPECT_EQ(Actual, Value);
        }
    }
}

// Runtime-only members must stay out of the archive.
template <typename T> void ExpectNotReflected(std::initializer_list<const char*> Fields)
{
    const T Default;
    const FJson Written = FRecordArchive::ToJson(T::StaticStruct(), &Default);
    for (const char* Field : Fields)
    {
        EXPECT_FALSE(Written.contains(Field)) << StructName<T>() << "." << Field;
    }
}
} // namespace RecordTest
