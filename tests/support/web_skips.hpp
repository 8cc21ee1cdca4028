#pragma once
// What the web build cannot do, and the tests that need it skip there (and say why): it runs
// no threads of its own, starts no child processes, and its SDL makes no virtual game
// controllers.

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#define SKIP_WITHOUT_THREADS() GTEST_SKIP() << "the web build runs no threads of its own"
#define SKIP_WITHOUT_PROCESSES() GTEST_SKIP() << "the web build starts no child processes"
#define SKIP_WITHOUT_VIRTUAL_PADS() GTEST_SKIP() << "the web build's SDL has no virtual game controllers"
#else
#define SKIP_WITHOUT_THREADS() static_cast<void>(0)
#define SKIP_WITHOUT_PROCESSES() static_cast<void>(0)
#define SKIP_WITHOUT_VIRTUAL_PADS() static_cast<void>(0)
#endif
