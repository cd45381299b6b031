#include "deepstack.h"

#include <pthread.h>

#include <cerrno>
#include <exception>
#include <system_error>

namespace callcheck {

namespace {

// A nesting level costs up to three frames (R, S, X for a parenthesis) and a
// text byte opens at most one level. Frames of an unoptimised, sanitised
// build stay well under this; the pages are only reserved, and touched only
// as deep as the text really goes.
constexpr std::size_t bytesPerTextByte = 1024;
constexpr std::size_t baseStack = std::size_t{1} << 20;

struct job {
    const std::function<void()>* work;
    std::exception_ptr error;
};

extern "C" void* runJob(void* arg) {
    auto* j = static_cast<job*>(arg);
    // Carried over to the waiting caller: an exception must not end the
    // thread, it belongs to whoever asked for the work.
    try {
        (*j->work)();
    } catch (...) {
        j->error = std::current_exception();
    }
    return nullptr;
}

void check(int rc, const char* what) {
    if (rc != 0)
        throw std::system_error(rc, std::generic_category(), what);
}

}  // namespace

std::size_t stackFor(std::size_t textLength) {
    return baseStack + textLength * bytesPerTextByte;
}

void runOnStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attr;
    check(pthread_attr_init(&attr), "pthread_attr_init");
    job j{&work, nullptr};
    pthread_t thread{};
    int rc = pthread_attr_setstacksize(&attr, stackBytes);
    if (rc == 0)
        rc = pthread_create(&thread, &attr, runJob, &j);
    pthread_attr_destroy(&attr);
    check(rc, "cannot start the checking thread");
    check(pthread_join(thread, nullptr), "pthread_join");
    if (j.error)
        std::rethrow_exception(j.error);
}

int parseDeep(parser& p, lexer::lexAnalyzer* source, std::size_t textLength) {
    if (textLength <= directLength)
        return p.parse(source);
    int result = 1;
    runOnStack(stackFor(textLength), [&] { result = p.parse(source); });
    return result;
}

}  // namespace callcheck
