// The sanitizer build's defaults (-DKP_SANITIZE=ON), read by the sanitizers' runtimes at start-up in the
// game and in every test executable: any report ends the process with a failure, the undefined-behaviour
// checks' too (they would go on by default), so that a test or a script that runs the game sees it. The
// ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS variables still set other values.
#if defined(KP_SANITIZE_DEFAULTS)
extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// The leak check at exit stays on in every process, the window's too: a block of ours that nothing holds
// any more fails the run. Left out, by library name, are the system's own that keep what they allocate
// until the process ends: the GL driver (the vendor-neutral loader, Mesa's GLX and EGL, its driver, older
// as swrast_dri.so and newer as libgallium, and the LLVM that llvmpipe compiles its shaders with) and
// D-Bus. A leak is left out when one of these is on the stack that allocated it, so the list names none
// that calls back into our code.
//
// The driver is loaded at run time and unloaded as the window closes, and the leak check can neither name
// a library that is gone ("<unknown module>") nor see that the blocks it held were the library's own: in
// this build no library is unloaded (this dlclose, the executable's own, comes before the C library's).
extern "C" int dlclose(void*)
{
    return 0;
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGL.so\n"
           "leak:libGLX\n"
           "leak:libGLdispatch.so\n"
           "leak:libEGL\n"
           "leak:libglapi.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libdbus-1.so\n";
}
#endif
