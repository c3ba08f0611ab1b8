#pragma once
// TOptional, shared and unique pointers: thin engine-named wrappers over the standard library.
#include "Engine/Core/CoreTypes.h"
#include <functional>
#include <memory>
#include <optional>
#include <utility>

template <typename T>
class TOptional
{
public:
    TOptional() = default;
    TOptional(const T& V) : Value(V) {}
    TOptional(T&& V) : Value(std::move(V)) {}
    bool IsSet() const { return Value.has_value(); }
    explicit operator bool() const { return Value.has_value(); }
    const T& GetValue() const { return *Value; }
    T& GetValue() { return *Value; }
    T Get(const T& Default) const { return Value ? *Value : Default; }
    const T* GetPtrOrNull() const { return Value ? &*Value : nullptr; }
    T* GetPtrOrNull() { return Value ? &*Value : nullptr; }
    void Reset() { Value.reset(); }
    template <typename... ArgsType>
    T& Emplace(ArgsType&&... Args) { return Value.emplace(std::forward<ArgsType>(Args)...); }
    const T& operator*() const { return *Value; }
    T& operator*() { return *Value; }
    const T* operator->() const { return &*Value; }
    T* operator->() { return &*Value; }
    bool operator==(const TOptional& O) const { return Value == O.Value; }

private:
    std::optional<T> Value;
};

template <typename T>
class TSharedPtr : public std::shared_ptr<T>
{
public:
    using std::shared_ptr<T>::shared_ptr;
    TSharedPtr() = default;
    TSharedPtr(const std::shared_ptr<T>& P) : std::shared_ptr<T>(P) {}
    template <typename U>
    TSharedPtr(const std::shared_ptr<U>& P) : std::shared_ptr<T>(P) {}
    bool IsValid() const { return this->get() != nullptr; }
    T* Get() const { return this->get(); }
    void Reset() { this->reset(); }
    T& ToSharedRef() const { return *this->get(); }
};

template <typename T>
using TSharedRef = TSharedPtr<T>;

template <typename T>
class TWeakPtr : public std::weak_ptr<T>
{
public:
    using std::weak_ptr<T>::weak_ptr;
    TWeakPtr() = default;
    TWeakPtr(const std::shared_ptr<T>& P) : std::weak_ptr<T>(P) {}
    TSharedPtr<T> Pin() const { return TSharedPtr<T>(this->lock()); }
    bool IsValid() const { return !this->expired(); }
    void Reset() { this->reset(); }
};

template <typename T, typename... ArgsType>
TSharedPtr<T> MakeShared(ArgsType&&... Args)
{
    return TSharedPtr<T>(std::make_shared<T>(std::forward<ArgsType>(Args)...));
}

template <typename T>
using TUniquePtr = std::unique_ptr<T>;

template <typename T, typename... ArgsType>
TUniquePtr<T> MakeUnique(ArgsType&&... Args)
{
    return std::make_unique<T>(std::forward<ArgsType>(Args)...);
}

template <typename T>
using TFunction = std::function<T>;

using std::move;
#define MoveTemp(x) std::move(x)
