#include "shell/bridge_channel.hpp"

#include "platform/gobject_ptr.hpp"

#include <exception>
#include <string>

namespace dorven::shell {

namespace {

constexpr char const* channel_name = "dorven";

// The handler is captured before any page script runs, so the page cannot swap it later. Arguments
// travel as JSON text, the answer too, which keeps the host side to plain JSON; a throwing
// JSON.stringify (a BigInt, a cycle) becomes a rejection like any other failure.
constexpr char const* bridge_script = R"JS((() => {
  const canal = window.webkit.messageHandlers.dorven;
  const invoquer = async (commande, args = {}) =>
    JSON.parse(await canal.postMessage({ cmd: String(commande), args: JSON.stringify(args) }));
  Object.defineProperty(window, '__DORVEN_INVOKE__', { value: invoquer });
})();)JS";

std::string string_property(JSCValue* object, char const* name) {
    if (!jsc_value_is_object(object))
        return {};
    auto property = platform::adopt(jsc_value_object_get_property(object, name));
    if (!property || !jsc_value_is_string(property.get()))
        return {};
    platform::GCharPtr text{jsc_value_to_string(property.get())};
    return text ? std::string{text.get()} : std::string{};
}

// No exception may leave a GTK signal handler: anything a command throws becomes its error text.
Result<nlohmann::json> run_command(std::string const& name, std::string const& arguments,
                                   commands::CommandContext& command_context) {
    try {
        return commands::dispatch_command(name, arguments, command_context);
    } catch (std::exception const& error) {
        return Failure{"Commande " + name + " : erreur interne (" + error.what() + ")"};
    }
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer user_data) {
    auto& command_context = *static_cast<commands::CommandContext*>(user_data);
    auto result = run_command(string_property(message, "cmd"), string_property(message, "args"),
                              command_context);
    if (!result) {
        webkit_script_message_reply_return_error_message(reply, result.error().c_str());
        return TRUE;
    }
    // Texts that are not valid UTF-8 (a path from the environment) are written with U+FFFD.
    std::string const text =
        result.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    auto value =
        platform::adopt(jsc_value_new_string(jsc_value_get_context(message), text.c_str()));
    webkit_script_message_reply_return_value(reply, value.get());
    return TRUE;
}

} // namespace

void install_command_bridge(WebKitUserContentManager* manager,
                            commands::CommandContext& command_context) {
    g_signal_connect(manager, "script-message-with-reply-received::dorven", G_CALLBACK(on_message),
                     &command_context);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, channel_name,
                                                                           nullptr);
    static char const* const application_pages[] = {"dorven://localhost/*", nullptr};
    WebKitUserScript* script = webkit_user_script_new(
        bridge_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, application_pages, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

} // namespace dorven::shell
