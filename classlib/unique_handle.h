// Owning wrappers for Win32 handles: one owner, closed exactly once.
#pragma once
#include <windows.h>
#include <utility>

namespace classlib {

// Owns one handle; Traits gives the empty value, the validity test and the close call. The wrapper
// is move-only: a move hands the handle over and leaves the source holding Traits::invalid(), so
// each handle is closed by at most one wrapper.
template <typename Traits>
class UniqueResource {
public:
    using Handle = typename Traits::Handle;

    UniqueResource() noexcept = default;
    explicit UniqueResource(Handle h) noexcept : handle_(h) {}
    ~UniqueResource() { reset(); }

    UniqueResource(const UniqueResource &) = delete;
    UniqueResource &operator=(const UniqueResource &) = delete;
    UniqueResource(UniqueResource &&other) noexcept : handle_(other.release()) {}
    UniqueResource &operator=(UniqueResource &&other) noexcept {
        // Self-move is skipped; otherwise the target closes its own handle before it takes the
        // source's.
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const noexcept { return handle_; }
    // Tests validity, not the empty value: a kernel wrapper holding INVALID_HANDLE_VALUE tests
    // false and is never closed.
    explicit operator bool() const noexcept { return Traits::valid(handle_); }

    Handle release() noexcept { return std::exchange(handle_, Traits::invalid()); }
    void reset(Handle h = Traits::invalid()) noexcept {
        // The member is replaced before the old handle is closed, so the wrapper never holds a
        // handle that has been closed.
        Handle old = std::exchange(handle_, h);
        if (Traits::valid(old)) Traits::close(old);
    }

private:
    Handle handle_ = Traits::invalid();
};

struct KernelHandleTraits {            // CreateFile, CreateEvent, CreateMutex ...
    using Handle = HANDLE;
    static Handle invalid() noexcept { return nullptr; }
    // Both failure values count as empty. CreateFile reports failure with INVALID_HANDLE_VALUE,
    // while CreateEvent and CreateMutex report it with null.
    static bool valid(Handle h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Handle h) noexcept { ::CloseHandle(h); }
};

struct FindHandleTraits {              // FindFirstFile
    using Handle = HANDLE;
    // FindFirstFile reports failure with INVALID_HANDLE_VALUE, so that is the empty value here.
    static Handle invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool valid(Handle h) noexcept { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void close(Handle h) noexcept { ::FindClose(h); }
};

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle invalid() noexcept { return nullptr; }
    static bool valid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { ::RegCloseKey(h); }
};

struct ServiceHandleTraits {
    using Handle = SC_HANDLE;
    static Handle invalid() noexcept { return nullptr; }
    static bool valid(Handle h) noexcept { return h != nullptr; }
    static void close(Handle h) noexcept { ::CloseServiceHandle(h); }
};

using UniqueHandle = UniqueResource<KernelHandleTraits>;
using UniqueFindHandle = UniqueResource<FindHandleTraits>;
using UniqueRegKey = UniqueResource<RegistryKeyTraits>;
using UniqueServiceHandle = UniqueResource<ServiceHandleTraits>;

}  // namespace classlib
