/* The reference of the start-up bench: the smallest WebKitGTK window, the application's size, loading a tiny
 * page. Everything the application does beyond this is the cost being measured. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char page[] = "<!doctype html><html lang=\"fr\"><meta charset=\"utf-8\"><title>Nue</title>"
                           "<body style=\"font-family:sans-serif\"><h1>Bonjour</h1>"
                           "<p>Une page minimale pour comparer.</p></body></html>";

int main(int argc, char **argv) {
    gtk_init(&argc, &argv);
    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    GtkWidget *view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
