#pragma once

#include "commands/rappels.hpp"
#include "platform/gobject_ptr.hpp"

#include <gio/gio.h>
#include <string_view>
#include <webkit2/webkit2.h>

namespace dorven::shell {

// The application's desktop notifications: a GApplication registered on the session bus under the
// application identifier (GNotification needs one), whose "ouvrir-semaine" action brings the window
// forward and tells the page which day to show. Without a session bus nothing is shown and nothing
// is said; a bus without a notification service drops the notifications the same way.
class Notifications {
public:
    Notifications(std::string_view identifier, GtkWindow* window, WebKitWebView* view);
    Notifications(Notifications const&) = delete;
    Notifications& operator=(Notifications const&) = delete;

    void show(commands::Rappel const& rappel);

private:
    static void on_open_week(GSimpleAction* action, GVariant* parameter, gpointer self);

    platform::GObjectPtr<GApplication> m_application;
    GtkWindow* m_window;
    WebKitWebView* m_view;
    bool m_available = false;
};

} // namespace dorven::shell
