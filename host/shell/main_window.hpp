#pragma once

#include "commands/application_context.hpp"
#include "platform/rendering_choice.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace dorven::shell {

// The one window of the process and its web view. Destroying the window ends the event loop.
struct MainWindow {
    GtkWidget* window;
    WebKitWebView* view;
};

// Creates the window as configured, drawing as `rendering` says, with the web view on `web_context`
// and `content`, and starts loading the entry document. `context` must outlive the window.
MainWindow create_main_window(commands::ApplicationContext const& context,
                              platform::Rendering rendering, WebKitWebContext* web_context,
                              WebKitUserContentManager* content);

} // namespace dorven::shell
