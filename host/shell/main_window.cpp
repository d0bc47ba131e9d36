/*
 * Builds the GTK window and its WebKit view, and filters where that view may go. The navigation
 * filter and, in automation builds, the test hooks are attached before the first load starts, so
 * that load passes through them too. Destroying the window quits the GTK main loop, which the
 * caller enters once the window has been created.
 */
#include "shell/main_window.hpp"

#include "platform/gobject_ptr.hpp"
#include "shell/automation.hpp"
#include "shell/navigation_policy.hpp"

#include <string>

namespace dorven::shell {

namespace {

constexpr std::string_view window_icon_key = "medias/logos/logo-preparation-bac-256.png";

// Loads and leaves the page only for the application's own documents; foreign pages and new windows
// are refused, and answers the view cannot display are dropped rather than downloaded.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        char const* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        // A request without an address is refused like a foreign one.
        if (uri != nullptr && navigation_allowed(uri))
            webkit_policy_decision_use(decision);
        else
            webkit_policy_decision_ignore(decision);
        // TRUE tells WebKit that the decision was made here; FALSE would hand it to the default
        // handler as well.
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        webkit_policy_decision_ignore(decision);
        return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        if (!webkit_response_policy_decision_is_mime_type_supported(
                WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        // An answer the view can display is left to WebKit's default handling, which loads it.
        return FALSE;
    }
    return FALSE;
}

// The icon is optional: a missing asset, an unavailable PNG loader or a decoding error leaves the
// window without one, and nothing is reported.
void set_window_icon(GtkWindow* window, assets::AssetTable const& table) {
    auto png = table.read(window_icon_key);
    if (!png)
        return;
    auto loader = platform::adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (!loader)
        return;
    platform::ErrorSlot error;
    // The pixbuf is taken only once both calls succeed, since closing is what finishes the
    // decoding and reports truncated data. A failed write skips the first close, so the slot
    // receives at most one error.
    if (gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<guchar const*>(png->data()),
                                png->size(), error.out()) &&
        gdk_pixbuf_loader_close(loader.get(), error.out()))
        gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader.get()));
    else
        gdk_pixbuf_loader_close(loader.get(), nullptr);
}

// Returns a new reference that the caller must release.
WebKitSettings* create_settings(commands::WindowConfiguration const& window,
                                platform::Rendering rendering) {
    auto* settings = webkit_settings_new_with_settings(
        "enable-developer-extras", window.developer_tools ? TRUE : FALSE,
        "javascript-can-open-windows-automatically", FALSE,
        "enable-write-console-messages-to-stdout", FALSE, nullptr);
    // The accelerated path stays WebKit's default; only a software renderer turns it off.
    if (rendering == platform::Rendering::cpu)
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    return settings;
}

} // namespace

MainWindow create_main_window(commands::ApplicationContext const& context,
                              platform::Rendering rendering, WebKitWebContext* web_context,
                              WebKitUserContentManager* content) {
    auto const& config = context.window;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), std::string{config.title}.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), config.width, config.height);
    // GDK reads only the fields named by GDK_HINT_MIN_SIZE, so the zeros left in the rest of the
    // structure set no limit.
    GdkGeometry minimum{};
    minimum.min_width = config.minimum_width;
    minimum.min_height = config.minimum_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window), config.resizable ? TRUE : FALSE);
    set_window_icon(GTK_WINDOW(window), context.assets);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    // The view takes its own reference to the settings, so this one can go when the function
    // returns.
    auto settings = platform::adopt(create_settings(config, rendering));
    // The view is floating until the window takes it.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                              "user-content-manager", content, "settings",
                                              settings.get(), "is-controlled-by-automation",
                                              automation_enabled ? TRUE : FALSE, nullptr));
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

    // These are plain pointers that own nothing: GTK keeps the window, the window keeps the view,
    // and neither may be used after the window is destroyed.
    MainWindow main_window{window, view};
    // Outside a template both sides of `if constexpr` must compile, which is why ordinary builds
    // still define an empty attach_automation. Its scripts run at document start, so adding them
    // after the load began could miss the first page.
    if constexpr (automation_enabled)
        attach_automation(context, web_context, main_window);

    // This load also goes through on_decide_policy, so the entry address must be one that
    // navigation_allowed accepts, or the view stays empty.
    webkit_web_view_load_uri(view, std::string{context.entry_address}.c_str());
    gtk_widget_show_all(window);
    // Keyboard input reaches the page without a first click.
    gtk_widget_grab_focus(GTK_WIDGET(view));
    return main_window;
}

} // namespace dorven::shell
