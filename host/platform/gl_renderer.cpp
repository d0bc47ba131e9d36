/*
 * Finds out which GL implementation is in use without opening a window. It initialises the default
 * EGL display, asks the driver for its name, and only when that gives nothing creates a
 * short-lived OpenGL ES context to read the renderer string. A step that is unsupported or fails
 * ends in an empty result rather than an error.
 */
#include "platform/gl_renderer.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace dorven::platform {

namespace {

constexpr unsigned gl_renderer_name = 0x1F01; // GL_RENDERER, without pulling in a GL header.

bool has_extension(EGLDisplay display, char const* name) {
    char const* extensions = eglQueryString(display, EGL_EXTENSIONS);
    return extensions != nullptr && std::strstr(extensions, name) != nullptr;
}

std::optional<std::string> driver_name(EGLDisplay display) {
    if (!has_extension(display, "EGL_MESA_query_driver"))
        return std::nullopt;
    // An extension function has to be looked up at run time; the extension check comes first
    // because a non-null pointer alone does not prove that the display supports it.
    auto const get_name = reinterpret_cast<PFNEGLGETDISPLAYDRIVERNAMEPROC>(
        eglGetProcAddress("eglGetDisplayDriverName"));
    char const* name = get_name != nullptr ? get_name(display) : nullptr;
    if (name == nullptr)
        return std::nullopt;
    return std::string{name};
}

std::optional<std::string> context_renderer(EGLDisplay display) {
    // Together these two extensions allow a context with no framebuffer configuration that can be
    // made current without a window or buffer.
    if (!has_extension(display, "EGL_KHR_no_config_context") ||
        !has_extension(display, "EGL_KHR_surfaceless_context") || !eglBindAPI(EGL_OPENGL_ES_API))
        return std::nullopt;
    EGLint const attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        return std::nullopt;
    std::optional<std::string> renderer;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        using GetString = unsigned char const* (*)(unsigned);
        auto const get_string = reinterpret_cast<GetString>(eglGetProcAddress("glGetString"));
        auto const* text = get_string != nullptr ? get_string(gl_renderer_name) : nullptr;
        // The string belongs to the GL implementation, so it is copied while the context is still
        // current.
        if (text != nullptr)
            renderer = std::string{reinterpret_cast<char const*>(text)};
        // A context that is still current is only marked for deletion by eglDestroyContext, so it
        // is released first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, context);
    return renderer;
}

} // namespace

std::optional<std::string> read_gl_renderer() {
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return std::nullopt;
    // The display is deliberately left initialised: WebKit loads the same driver right after, and
    // terminating would unload it only for WebKit to load it again.
    if (auto name = driver_name(display))
        return name;
    return context_renderer(display);
}

} // namespace dorven::platform
