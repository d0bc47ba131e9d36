/* The reference of the start-up bench: the smallest WebKitGTK window, the application's size,
 * loading a tiny page, drawing the way the application would on this machine (the same renderer
 * probe and the same choice), so the comparison measures the application's own cost rather than a
 * different drawing path. Given an HTML file, it loads that instead, under an http origin so the
 * page may open IndexedDB: the bench's runtime floor. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/gl_renderer.hpp"
#include "platform/rendering_choice.hpp"

static const char page[] =
    "<!doctype html><html lang=\"fr\"><meta charset=\"utf-8\"><title>Nue</title>"
    "<body style=\"font-family:sans-serif\"><h1>Bonjour</h1>"
    "<p>Une page minimale pour comparer.</p></body></html>";

int main(int argc, char** argv) {
    gchar* file_page = nullptr;
    if (argc > 1 && !g_file_get_contents(argv[1], &file_page, nullptr, nullptr)) {
        g_printerr("fenetre-nue: %s illisible\n", argv[1]);
        return 1;
    }
    // Decided before WebKit starts, as the application does.
    auto const renderer = dorven::platform::read_gl_renderer();
    auto const rendering = dorven::platform::choose_rendering(renderer);
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* view = webkit_web_view_new();
    if (rendering == dorven::platform::Rendering::cpu)
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
            WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    gtk_container_add(GTK_CONTAINER(window), view);
    if (file_page != nullptr)
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), file_page, "http://plancher.localhost/");
    else
        webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
    gtk_widget_show_all(window);
    g_printerr("fenetre-nue: rendu %s\n",
               rendering == dorven::platform::Rendering::cpu ? "cpu" : "accelere");
    gtk_main();
    g_free(file_page);
    return 0;
}
