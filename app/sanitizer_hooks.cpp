// In a sanitizer build: what LeakSanitizer leaves out of its report.
//
// fontconfig keeps its configuration and font caches for the life of the
// process and gives them back only when told to (FcFini, which Qt never
// calls). When the X server goes away, Qt ends the program from inside the
// event loop with exit(1); nothing of the program's own is left unreleased
// then, but fontconfig's keep would be reported as leaked.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_LEAK_CHECKED 1
#endif
#endif

#ifdef TAVRIX_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
