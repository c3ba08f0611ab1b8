// The sanitizer build's defaults (-DKP_SANITIZE=ON), read by the sanitizers' runtimes at start-up in the
// game and in every test executable: any report ends the process with a failure, the undefined-behaviour
// checks' too (they would go on by default), so that a test or a script that runs the game sees it. The
// ASAN_OPTIONS and UBSAN_OPTIONS variables still set other values.
#if defined(KP_SANITIZE_DEFAULTS)
extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
#endif
