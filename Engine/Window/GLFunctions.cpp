/*
 * Defines the shared GL table and fills it, row by row, from the current context.
 */
#include "Engine/Window/GLFunctions.h"

#include <SDL.h>

FGLFunctions GL;

bool FGLFunctions::Load(const char** OutMissing)
{
// Returns at the first symbol not found, so the rows before it are set and those after keep what
// they had. The reported name is a string literal and stays valid.
#define KP_GL_LOAD(Type, Name, Symbol)                                                                       \
    Name = reinterpret_cast<Type>(SDL_GL_GetProcAddress(#Symbol));                                           \
    if (!Name)                                                                                               \
    {                                                                                                        \
        if (OutMissing) *OutMissing = #Symbol;                                                               \
        return false;                                                                                        \
    }
    KP_GL_FUNCTIONS(KP_GL_LOAD)
#undef KP_GL_LOAD
    return true;
}
