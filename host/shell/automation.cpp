#include "shell/automation.hpp"

#include <string>

namespace dorven::shell {

#ifdef DORVEN_AUTOMATION

namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer view) {
    return WEBKIT_WEB_VIEW(view);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, "dorven-preparation-bac");
    webkit_application_info_set_version(info, 1, 0, 1);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), view);
}

void on_close(WebKitWebView*, gpointer window) {
    gtk_widget_destroy(GTK_WIDGET(window));
}

// WebKit makes window.print() a no-op in a page controlled by automation, before any signal reaches
// the application, so the call is replaced in every frame of ours by one that counts in the top
// window, where a test can read it.
constexpr char const* print_recorder_script = R"JS((() => {
  const compter = () => {
    try {
      window.top.__DORVEN_PRINTS__ = (window.top.__DORVEN_PRINTS__ || 0) + 1;
    } catch {
      // A frame of another origin cannot reach the top window; nothing is recorded.
    }
  };
  Object.defineProperty(window, 'print', { value: compter, configurable: true, writable: true });
})();)JS";

// WebKitGTK exposes no paint timing. The start-up bench reads this mark instead: the page clock
// (performance.now()) one frame after the page first put something in its root element.
constexpr char const* first_render_script = R"JS((() => {
  const observateur = new MutationObserver(() => {
    if (!document.getElementById('root')?.firstChild) return;
    observateur.disconnect();
    requestAnimationFrame(() => setTimeout(() => {
      window.__DORVEN_PREMIER_RENDU__ = performance.now();
    }));
  });
  observateur.observe(document, { childList: true, subtree: true });
})();)JS";

// WebKit's CPU drawing path answers a WebDriver screenshot only once a new frame has been painted,
// and an idle page paints none, so a capture taken once the screen has settled never came back (the
// first launch got away with it while fonts and images were still being drawn). One pixel in a
// corner that changes ten times a second keeps a frame coming; nothing of the page is moved or
// covered.
constexpr char const* frame_heartbeat_style = R"CSS(
@keyframes dorven-battement-automatisation {
  from { background-color: rgba(0, 0, 0, 0); }
  to { background-color: rgba(0, 0, 0, 0.004); }
}
html::after {
  content: '';
  position: fixed;
  right: 0;
  bottom: 0;
  width: 1px;
  height: 1px;
  pointer-events: none;
  animation: dorven-battement-automatisation 0.2s steps(2) infinite;
}
)CSS";

void add_script(WebKitUserContentManager* content, char const* source,
                WebKitUserContentInjectedFrames frames) {
    WebKitUserScript* script = webkit_user_script_new(
        source, frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

} // namespace

void attach_automation(commands::ApplicationContext const&, WebKitWebContext* web_context,
                       MainWindow const& window) {
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started),
                     window.view);
    g_signal_connect(window.view, "close", G_CALLBACK(on_close), window.window);
    auto* content = webkit_web_view_get_user_content_manager(window.view);
    add_script(content, print_recorder_script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
    add_script(content, first_render_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
    WebKitUserStyleSheet* heartbeat =
        webkit_user_style_sheet_new(frame_heartbeat_style, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                    WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, heartbeat);
    webkit_user_style_sheet_unref(heartbeat);
}

#else

void attach_automation(commands::ApplicationContext const&, WebKitWebContext*, MainWindow const&) {}

#endif

} // namespace dorven::shell
