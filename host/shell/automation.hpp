#pragma once

#include "commands/application_context.hpp"
#include "shell/main_window.hpp"

#include <webkit2/webkit2.h>

namespace dorven::shell {

// The desktop tests drive a separately built variant of the window through WebKitWebDriver. The
// delivered executable is compiled without DORVEN_AUTOMATION and cannot be driven at all.
#ifdef DORVEN_AUTOMATION
inline constexpr bool automation_enabled = true;
#else
inline constexpr bool automation_enabled = false;
#endif

// Lets a WebDriver session drive the main view: the session receives the existing view instead of a
// new one, closing it destroys the window, and printing is recorded instead of opening the print
// dialog (which would block the page): each call of print(), in the page or in one of its frames,
// adds one to `window.__DORVEN_PRINTS__` of the top window. `window.__DORVEN_PREMIER_RENDU__` marks
// the page's first render for the start-up bench. A one-pixel heartbeat keeps frames coming, so a
// screenshot of a settled page is answered.
void attach_automation(commands::ApplicationContext const& context, WebKitWebContext* web_context,
                       MainWindow const& window);

} // namespace dorven::shell
