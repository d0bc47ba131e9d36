// DORVEN Préparation Bac Pro: the native host. It owns the process and the one window, serves the
// embedded page and answers the page's commands; everything else lives in the page.
#include "commands/application_context.hpp"
#include "commands/command_bridge.hpp"
#include "lan/wifi_runtime.hpp"
#include "platform/environment.hpp"
#include "platform/process.hpp"
#include "platform/thread.hpp"
#include "shell/shell.hpp"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace {

constexpr int startup_failure = 101;
constexpr std::size_t context_thread_stack = std::size_t{8} * 1024 * 1024;

int fail(std::string const& message) {
    (void)std::fprintf(stderr, "%s\n", message.c_str());
    return startup_failure;
}

int run() {
    using namespace dorven;

    // The LAN server state exists, stopped, before the window; every command shares this instance.
    lan::WifiRuntime wifi;

    std::optional<Result<commands::ApplicationContext>> built;
    auto const started = platform::run_on_thread_with_stack(context_thread_stack, [&built] {
        try {
            built.emplace(commands::build_application_context());
        } catch (...) {
            built.emplace(Failure{"mémoire insuffisante"});
        }
    });
    if (!started)
        return fail("unable to create thread with 8MiB stack");
    if (!built || !built->ok())
        return fail("Le contexte d'application généré a échoué lors de sa création : " +
                    (built ? built->error() : std::string{"aucun résultat"}));
    auto const& context = built->value();

    commands::CommandContext command_context{
        .wifi = wifi,
        .assets = context.assets,
        .user_folders = platform::read_user_folders,
        .open = platform::open_with_default_application,
    };
    auto shown = shell::start_display(context.identity);
    if (shown)
        shown = shell::run_shell(context, command_context);
    if (!shown)
        return fail("Erreur au démarrage de l'application DORVEN: " + shown.error());
    return 0;
}

} // namespace

int main() {
    // Nothing is expected to throw this far; if something does, the user still reads why the
    // program stopped instead of a bare abort.
    try {
        return run();
    } catch (std::exception const& error) {
        (void)std::fprintf(stderr, "Erreur au démarrage de l'application DORVEN: %s\n",
                           error.what());
    } catch (...) {
        (void)std::fprintf(stderr, "Erreur au démarrage de l'application DORVEN.\n");
    }
    return startup_failure;
}
