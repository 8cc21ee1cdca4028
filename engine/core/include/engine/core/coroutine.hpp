#pragma once
// The coroutine library types under one name. The standard library of the web build
// (libc++ 13) has them only in <experimental/coroutine>, inside std::experimental.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
