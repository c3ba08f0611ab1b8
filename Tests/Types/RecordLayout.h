#pragma once
// Checks a record's reflected field list: names in declared order and the kind of every field.
#include "Engine/Object/Reflection.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace RecordTest {
template <typename T> void ExpectLayout(EPropertyKind Kind, std::initializer_list<const char*> Fields)
{
    const UScriptStruct* Struct = T::StaticStruct();
    SCOPED_TRACE(std::string(*Struct->GetName()));
    const TArray<const FProperty*>& Properties = Struct->GetProperties();
    ASSERT_EQ(Properties.Num(), static_cast<int32>(Fields.size()));
    int32 Index = 0;
    for (const char* Field : Fields)
    {
        const FProperty* Property = Properties[Index++];
        EXPECT_EQ(Property->GetNameStd(), std::string(Field));
        EXPECT_EQ(Property->GetKind(), Kind) << Field;
    }
}

// Enumerators are saved by name: every name at its value, and no more.
template <typename TEnum> void ExpectEnumNames(std::initializer_list<const char*> Names)
{
    const UEnum* Enum = StaticEnum<TEnum>();
    SCOPED_TRACE(std::string(*Enum->GetName()));
    ASSERT_EQ(Enum->NumEnums(), static_cast<int32>(Names.size()));
    int32 Value = 0;
    for (const char* Name : Names)
    {
        EXPECT_EQ(Enum->GetNameStringByValue(Value++).Std(), std::string(Name));
    }
}
} // namespace RecordTest
