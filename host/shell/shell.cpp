/*
 * Opens the display, then assembles the window and runs the GTK loop until it ends. run_shell()
 * builds in dependency order: storage folders, web context with its scheme, content manager with
 * its bridge, window, and finally the notifier that lets commands reach the desktop. The caller's
 * command context is shared with the page's commands for the whole loop.
 */
#include "shell/shell.hpp"

#include "platform/environment.hpp"
#include "platform/gl_renderer.hpp"
#include "platform/gobject_ptr.hpp"
#include "platform/rendering_choice.hpp"
#include "shell/bridge_channel.hpp"
#include "shell/main_window.hpp"
#include "shell/notifications.hpp"
#include "shell/scheme_handler.hpp"
#include "shell/web_storage.hpp"

#include <gtk/gtk.h>
#include <string>

namespace dorven::shell {

Status start_display(commands::ApplicationIdentity const& identity) {
    // The program name becomes the window class, which the installed .desktop file matches.
    g_set_prgname(std::string{identity.identifier}.c_str());
    g_set_application_name("DORVEN Préparation Bac Pro");
    if (gtk_init_check(nullptr, nullptr))
        return success();
    auto const display = platform::environment_variable("DISPLAY");
    auto const wayland = platform::environment_variable("WAYLAND_DISPLAY");
    if (!display && !wayland)
        return Failure{"aucun affichage graphique (DISPLAY et WAYLAND_DISPLAY non définis)"};
    // At least one variable is set here, so the dereference holds. With DISPLAY=":0" and
    // WAYLAND_DISPLAY="wayland-0", the message names ":0".
    return Failure{"impossible d'ouvrir l'affichage graphique " + (display ? *display : *wayland)};
}

Status run_shell(commands::ApplicationContext const& context,
                 commands::CommandContext& command_context) {
    // Decided before WebKit starts, since its web process settles its drawing path at launch.
    auto const renderer = platform::read_gl_renderer();
    auto const rendering = platform::choose_rendering(renderer);
    auto folders = prepare_storage_folders(context.identity);
    if (!folders)
        return folders.failure();
    auto web_context = create_persistent_web_context(folders.value());
    register_application_scheme(web_context.get(), context.assets);

    auto content = platform::adopt(webkit_user_content_manager_new());
    install_command_bridge(content.get(), command_context);

    // Creating the window starts loading the entry page, so the scheme and the bridge must already
    // be in place.
    auto const window = create_main_window(context, rendering, web_context.get(), content.get());
    Notifications notifications{context.identity.identifier, GTK_WINDOW(window.window),
                                window.view};
    // The callback refers to a local object, while command_context belongs to the caller and
    // outlives this function.
    command_context.notifier = [&notifications](commands::Rappel const& rappel) {
        notifications.show(rappel);
    };
    gtk_main();
    // Cleared before `notifications` is destroyed, so that no later command calls through a
    // dangling reference.
    command_context.notifier = nullptr;
    return success();
}

} // namespace dorven::shell
