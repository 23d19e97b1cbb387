#pragma once

// The coroutine handle and awaiters timed sequences are built on. The browser build's standard
// library has them only under their pre-standard names; the compiler finds either.
#if __has_include(<coroutine>)
#include <coroutine>
namespace rubble::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace rubble::coro
#else
#include <experimental/coroutine>
namespace rubble::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace rubble::coro
#endif
