#pragma once
// The standard <coroutine> where the library has it; libc++ 13 (the web build) only ships
// <experimental/coroutine>, whose types we lift into std so that the rest of the code can
// be written against the standard names.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
