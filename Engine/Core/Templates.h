#pragma once
// TOptional, shared and unique pointers: thin engine-named wrappers over the standard library.
#include "Engine/Core/CoreTypes.h"
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

struct FNullOpt
{
    explicit constexpr FNullOpt(int) {}
};
inline constexpr FNullOpt NullOpt{0};

template <typename T>
class TOptional
{
public:
    TOptional() = default;
    TOptional(FNullOpt) {}
    TOptional& operator=(FNullOpt) { Value.reset(); return *this; }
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
    TSharedPtr ToSharedRef() const { check(this->get()); return *this; }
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
TSharedPtr<T> MakeShareable(T* Object)
{
    return TSharedPtr<T>(Object);
}

template <typename To, typename From>
TSharedPtr<To> StaticCastSharedPtr(const TSharedPtr<From>& P)
{
    return TSharedPtr<To>(std::static_pointer_cast<To>(static_cast<const std::shared_ptr<From>&>(P)));
}
template <typename To, typename From>
TSharedPtr<To> StaticCastSharedRef(const TSharedPtr<From>& P)
{
    return StaticCastSharedPtr<To>(P);
}

// Lets an object owned by a TSharedPtr hand out further shared or weak pointers to itself.
template <typename T>
class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
    TSharedPtr<T> AsShared() { return TSharedPtr<T>(this->shared_from_this()); }
    TSharedPtr<const T> AsShared() const { return TSharedPtr<const T>(this->shared_from_this()); }
    TWeakPtr<T> AsWeak() { return TWeakPtr<T>(this->weak_from_this().lock()); }
};

template <typename T>
using TUniquePtr = std::unique_ptr<T>;

template <typename T, typename... ArgsType>
TUniquePtr<T> MakeUnique(ArgsType&&... Args)
{
    return std::make_unique<T>(std::forward<ArgsType>(Args)...);
}

template <typename T>
using TFunction = std::function<T>;

template <typename T>
constexpr T&& Forward(std::remove_reference_t<T>& Arg) noexcept
{
    return static_cast<T&&>(Arg);
}
template <typename T>
constexpr T&& Forward(std::remove_reference_t<T>&& Arg) noexcept
{
    return static_cast<T&&>(Arg);
}
template <typename T>
void Swap(T& A, T& B)
{
    std::swap(A, B);
}

using std::move;
#define MoveTemp(x) std::move(x)
