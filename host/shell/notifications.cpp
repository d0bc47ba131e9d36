/*
 * Shows reminders as desktop notifications and, when one is clicked, raises the window and hands
 * its day to the page as a DOM event. The constructor sets up the application and its action, and
 * only a completed setup with a bus connection turns on the flag that show() checks first. The day
 * travels as the action's string target, from show() through the desktop to on_open_week().
 */
#include "shell/notifications.hpp"

#include <gtk/gtk.h>
#include <string>

namespace dorven::shell {

namespace {

constexpr char const* open_week_action = "ouvrir-semaine";
// The same action as seen from a notification: "app." selects the application's action map, so
// this text and the bare name above must change together.
constexpr char const* open_week_detailed = "app.ouvrir-semaine";

} // namespace

Notifications::Notifications(std::string_view identifier, GtkWindow* window, WebKitWebView* view)
    : m_window(window), m_view(view) {
    std::string const id{identifier};
    if (!g_application_id_is_valid(id.c_str()))
        return;
    // Not unique: the window is not a GtkApplication and a second instance stays a full one. The
    // application exists only to carry the notifications and their action.
    m_application = platform::adopt(g_application_new(id.c_str(), G_APPLICATION_NON_UNIQUE));
    auto action = platform::adopt(g_simple_action_new(open_week_action, G_VARIANT_TYPE_STRING));
    // The handler keeps this raw pointer, so the object must stay at one address while the action
    // can fire.
    g_signal_connect(action.get(), "activate", G_CALLBACK(on_open_week), this);
    g_action_map_add_action(G_ACTION_MAP(m_application.get()), G_ACTION(action.get()));
    platform::ErrorSlot error;
    if (!g_application_register(m_application.get(), nullptr, error.out()))
        return;
    // Registration can succeed without a bus, hence this separate check.
    m_available = g_application_get_dbus_connection(m_application.get()) != nullptr;
}

void Notifications::show(commands::Rappel const& rappel) {
    if (!m_available)
        return;
    auto notification = platform::adopt(g_notification_new(rappel.titre.c_str()));
    if (!rappel.corps.empty())
        g_notification_set_body(notification.get(), rappel.corps.c_str());
    g_notification_set_default_action_and_target_value(notification.get(), open_week_detailed,
                                                       g_variant_new_string(rappel.jour.c_str()));
    // The key serves as the notification id: sending the same key again replaces the earlier
    // notification.
    g_application_send_notification(m_application.get(), rappel.cle.c_str(), notification.get());
}

void Notifications::on_open_week(GSimpleAction*, GVariant* parameter, gpointer self) {
    auto const& notifications = *static_cast<Notifications const*>(self);
    std::string const jour = g_variant_get_string(parameter, nullptr);
    // The day goes into a script: only the exact "AAAA-MM-JJ" form passes.
    if (!commands::jour_valide(jour))
        return;
    gtk_window_present(notifications.m_window);
    std::string const script =
        "window.dispatchEvent(new CustomEvent('dorven-ouvrir-semaine', { detail: '" + jour +
        "' }));";
    webkit_web_view_evaluate_javascript(notifications.m_view, script.c_str(), -1, nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

} // namespace dorven::shell
