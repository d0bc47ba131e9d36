/*
 * Runs a callable to completion on a POSIX thread with a chosen stack size, blocking the caller
 * until it ends, so the callable can be passed by pointer without a copy.
 */
#include "platform/thread.hpp"

#include "platform/file_system.hpp"

#include <pthread.h>

namespace dorven::platform {

namespace {

void* run_work(void* work) {
    (*static_cast<std::function<void()> const*>(work))();
    return nullptr;
}

} // namespace

Status run_on_thread_with_stack(std::size_t stack_bytes, std::function<void()> const& work) {
    pthread_attr_t attributes;
    if (int const error = ::pthread_attr_init(&attributes); error != 0)
        return Failure{system_error_text(error)};
    // A size the system rejects, such as one below PTHREAD_STACK_MIN, skips creation and is
    // reported after the attributes are destroyed.
    int error = ::pthread_attr_setstacksize(&attributes, stack_bytes);
    pthread_t thread{};
    if (error == 0)
        error = ::pthread_create(&thread, &attributes, run_work,
                                 const_cast<std::function<void()>*>(&work));
    ::pthread_attr_destroy(&attributes);
    if (error != 0)
        return Failure{system_error_text(error)};
    ::pthread_join(thread, nullptr);
    return success();
}

} // namespace dorven::platform
