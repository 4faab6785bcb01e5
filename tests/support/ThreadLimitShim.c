// Loaded with LD_PRELOAD: pthread_create succeeds for the first LUMORA_THREADS_ALLOWED threads of the
// process and then fails with EAGAIN, as when the system has no thread or no stack left to give. Without
// the variable every thread starts.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdlib.h>

typedef int (*CreateFunction)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

static atomic_int started;

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*),
                   void* argument) {
    static CreateFunction create;
    if (create == NULL) create = (CreateFunction)dlsym(RTLD_NEXT, "pthread_create");
    const char* allowed = getenv("LUMORA_THREADS_ALLOWED");
    // A start the system refused does not count.
    if (allowed != NULL && atomic_fetch_add(&started, 1) >= atoi(allowed)) {
        atomic_fetch_sub(&started, 1);
        return EAGAIN;
    }
    const int result = create(thread, attributes, body, argument);
    if (result != 0 && allowed != NULL) atomic_fetch_sub(&started, 1);
    return result;
}
