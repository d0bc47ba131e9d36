#pragma once

#include <glib-object.h>

#include <memory>

namespace dorven::platform {

// Owning pointers for the GLib types the host touches, so that every reference taken is released on
// every path, including early returns.

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Adopts a reference that the caller already owns (the result of a *_new function).
template <typename T> GObjectPtr<T> adopt(T* object) {
    return GObjectPtr<T>{object};
}

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GBytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

// Collects a GError through the usual `GError**` out-parameter and owns it afterwards.
class ErrorSlot {
public:
    ErrorSlot() = default;
    ErrorSlot(ErrorSlot const&) = delete;
    ErrorSlot& operator=(ErrorSlot const&) = delete;
    ~ErrorSlot() {
        if (m_error != nullptr)
            g_error_free(m_error);
    }

    GError** out() { return &m_error; }
    explicit operator bool() const { return m_error != nullptr; }
    char const* message() const { return m_error != nullptr ? m_error->message : ""; }

private:
    GError* m_error = nullptr;
};

} // namespace dorven::platform
