#pragma once
// What the web build cannot do, and the tests that need it skip there (and say why): it runs
// no threads of its own and starts no child processes.

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#define SKIP_WITHOUT_THREADS() GTEST_SKIP() << "the web build runs no threads of its own"
#define SKIP_WITHOUT_PROCESSES() GTEST_SKIP() << "the web build starts no child processes"
#else
#define SKIP_WITHOUT_THREADS() static_cast<void>(0)
#define SKIP_WITHOUT_PROCESSES() static_cast<void>(0)
#endif
