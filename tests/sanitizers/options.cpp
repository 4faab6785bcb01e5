// What a test program of a sanitizer build starts with; ASAN_OPTIONS, TSAN_OPTIONS and the like are
// read after these and win. The suppression files name outside libraries only.
//
// allocator_may_return_null: the out-of-memory paths are tested with requests no allocator can grant;
// they fail as without a sanitizer (std::bad_alloc, a null from malloc) instead of ending the program.

#define LUMORA_SUPPRESSIONS(file) "suppressions=" LUMORA_SOURCE_DIR "/tests/sanitizers/" file

extern "C" {

const char* __asan_default_options() { return "allocator_may_return_null=1"; }
const char* __lsan_default_options() { return LUMORA_SUPPRESSIONS("lsan.supp"); }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
// ThreadSanitizer only counts its findings into the exit code, which a child's _Exit skips: stop at the
// first.
const char* __tsan_default_options() {
    return "allocator_may_return_null=1:halt_on_error=1:second_deadlock_stack=1:" LUMORA_SUPPRESSIONS(
        "tsan.supp");
}
}
