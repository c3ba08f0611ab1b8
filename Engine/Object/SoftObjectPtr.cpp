/*
 * Resolves soft references, kept as path text, into objects and classes on demand. SetPath brings
 * the accepted spellings to one package.asset form, which the name getters split at the first dot.
 * The pointer types try their cached result first, then a lookup among what is already loaded, and
 * only their Load methods go on to load content.
 */
#include "Engine/Object/SoftObjectPtr.h"

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
    if (Object) Path = Object->GetPathName();
}

void FSoftObjectPath::SetPath(const FString& InPath)
{
    FString S = InPath.TrimStartAndEnd();
    // Class'/Game/X.X' -> /Game/X.X
    const int32 Quote = S.Find("'");
    // For Class'/Game/X.X' Quote is 5 and the length 16, so 9 characters from index 6 remain. The
    // length test stops a lone trailing quote from serving as both ends.
    if (Quote != INDEX_NONE && S.EndsWith("'") && S.Len() > Quote + 1) S = S.Mid(Quote + 1, S.Len() - Quote - 2);
    S = S.TrimQuotes();
    // Runs after the quotes are stripped, so Class'None' also ends as an empty path.
    if (S.Equals("None", ESearchCase::IgnoreCase)) S.Empty();
    // "/Game/SFX/Horn" names the asset "Horn" in package "/Game/SFX/Horn".
    if (S.StartsWith("/") && !S.Contains("."))
    {
        const int32 Slash = S.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
        // With the last slash at index 9, /Game/SFX/Horn becomes /Game/SFX/Horn.Horn.
        S = S + "." + S.Mid(Slash + 1);
    }
    Path = S;
}

FString FSoftObjectPath::GetLongPackageName() const
{
    const int32 Dot = Path.Find(".");
    return Dot == INDEX_NONE ? Path : Path.Left(Dot);
}

FString FSoftObjectPath::GetAssetName() const
{
    const int32 Dot = Path.Find(".");
    if (Dot != INDEX_NONE) return Path.Mid(Dot + 1);
    const int32 Slash = Path.Find("/", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    return Slash == INDEX_NONE ? Path : Path.Mid(Slash + 1);
}

UObject* FSoftObjectPath::TryLoad() const
{
    return IsNull() ? nullptr : StaticLoadObject(UObject::StaticClass(), nullptr, *Path);
}

UObject* FSoftObjectPath::ResolveObject() const
{
    return IsNull() ? nullptr : FContentLoaders::FindLoadedObject(Path);
}

UObject* FSoftObjectPtr::GetObject() const
{
    if (UObject* O = Cached.Get()) return O;
    UObject* O = Path.ResolveObject();
    // A failed lookup stores null, so the next call searches again.
    Cached = O;
    return O;
}

UObject* FSoftObjectPtr::LoadObject() const
{
    if (UObject* O = GetObject()) return O;
    UObject* O = Path.TryLoad();
    Cached = O;
    return O;
}

FSoftClassPtr::FSoftClassPtr(const UClass* Class) : Cached(const_cast<UClass*>(Class))
{
    if (Class) Path = FSoftObjectPath(Class->GetPathName());
}

UClass* FSoftClassPtr::GetClass() const
{
    // Once set, the cached class is returned without another lookup.
    if (!Cached && !IsNull())
    {
        // Native classes are always loaded; content classes once something loaded them.
        const FString P = Path.ToString();
        if (!P.StartsWith("/Game/")) Cached = UClass::FindClass(P);
        else if (UClass* Found = UClass::FindClass(P)) Cached = Found;
    }
    return Cached;
}

UClass* FSoftClassPtr::LoadClass() const
{
    if (UClass* C = GetClass()) return C;
    if (!IsNull()) Cached = StaticLoadClass(UObject::StaticClass(), nullptr, *Path.ToString());
    return Cached;
}
